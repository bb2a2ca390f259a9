/*
 * Checks the window helpers against real Qt widgets. FormPosition saves a window's place, size and
 * maximised state on "Unload" and puts them back on "Load", keyed by the window's object name, and
 * it centres a window when nothing was saved. RestoredGeometry is tested as a plain function that
 * fits a saved rectangle onto an available area. The other tests cover centring, clearing tool
 * tips, the stay-on-top flag, the active window's name in message reports and list box scrolling.
 * Tests that touch settings call TestSettings::start before reading or writing them.
 */
#include "ListBoxHelpers.h"
#include "Messages.h"
#include "WindowHelpers.h"
#include "TestSettings.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// Measures the centre of the frame, title bar included, which the centring tests compare with the
// screen's centre.
QPoint frameCentre(const QWidget &window)
{
    return window.frameGeometry().center();
}

} // namespace

TEST(FormPosition, WindowNeverSavedIsCentred)
{
    TestSettings settings;
    settings.start();
    QWidget window;
    window.setObjectName("frmNeverSaved");
    window.resize(300, 200);
    window.move(0, 0);
    window.show();
    FormPosition("Load", &window);
    const QPoint centre = window.screen()->geometry().center();
    // A tolerance of 2 in Manhattan distance allows for rounding when the free space on a side is
    // odd.
    EXPECT_LE((frameCentre(window) - centre).manhattanLength(), 2);
}

TEST(FormPosition, UnloadThenLoadRestoresPlaceAndSize)
{
    TestSettings settings;
    settings.start();
    QPoint savedFrame;
    {
        QWidget window;
        window.setObjectName("frmLabels");
        window.setGeometry(40, 30, 620, 540);
        window.show();
        // The frame's top-left is kept, not the inner position, because loading must put the frame
        // back on the same spot, while the stored width and height are those of the inside.
        savedFrame = window.frameGeometry().topLeft();
        FormPosition("Unload", &window);
    }
    EXPECT_EQ(App().GetSetting("FormLocations", "FormHeightfrmLabels"), "540");
    EXPECT_EQ(App().GetSetting("FormLocations", "FormWidthfrmLabels"), "620");

    settings.start(); // a new run
    QWidget again;
    again.setObjectName("frmLabels");
    // A different place and size before loading proves that the saved values are applied, not the
    // current ones.
    again.setGeometry(300, 300, 510, 505);
    again.show();
    FormPosition("Load", &again);
    EXPECT_EQ(again.size(), QSize(620, 540));
    EXPECT_EQ(again.frameGeometry().topLeft(), savedFrame);
}

TEST(FormPosition, HiddenWindowsAreLeftAloneAndTheMaximisedStateIsKept)
{
    TestSettings settings;
    settings.start();
    QWidget hidden;
    hidden.setObjectName("frmHidden");
    hidden.setGeometry(10, 10, 600, 600);
    // A window that was never shown is skipped on unload, so nothing is stored under its name.
    FormPosition("Unload", &hidden);
    EXPECT_TRUE(App().GetSetting("FormLocations", "FormTopfrmHidden").isEmpty());

    {
        QWidget maximised;
        maximised.setObjectName("frmMax");
        maximised.setGeometry(40, 50, 300, 200);
        maximised.show();
        maximised.showMaximized();
        // Maximising may complete only after window-system events are processed, so the test polls
        // for up to 2000 ms before saving.
        ASSERT_TRUE(QTest::qWaitFor([&] { return maximised.isMaximized(); }, 2000));
        FormPosition("Unload", &maximised);
    }
    EXPECT_EQ(App().GetSetting("FormLocations", "FormMaximizedfrmMax"), "1");
    // The maximised flag is stored separately, so the stored width stays the 300 set before
    // maximising rather than the screen's width.
    EXPECT_EQ(App().GetSetting("FormLocations", "FormWidthfrmMax"), "300") << "the normal size";

    settings.start(); // a new run
    QWidget again;
    again.setObjectName("frmMax");
    again.resize(200, 100);
    again.show();
    FormPosition("Load", &again);
    EXPECT_TRUE(again.isMaximized());
    // Returning to normal must give the stored normal size, which may also arrive asynchronously.
    again.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return again.size() == QSize(300, 200); }, 2000))
        << "back to its normal size";
}

// Positions are those of the window's inside; the frame adds a title bar of 30 pixels and
// borders of 4. The available area is a 1024 x 768 screen less a panel of 40 at the bottom.
TEST(FormPosition, RestoredWindowsLieWhollyOnTheAvailableArea)
{
    const QRect available(0, 0, 1024, 728);
    const QMargins frame(4, 30, 4, 4);
    // Each case pairs a saved inner rectangle with the expected result; no value means the window
    // is centred instead.
    struct Case {
        QRect saved;
        std::optional<QRect> expected;
    };
    const QList<Case> cases {
        { QRect(300, 0, 800, 600), std::nullopt }, // never saved: centre
        { QRect(100, 200, 800, 500), QRect(100, 200, 800, 500) }, // as saved
        { QRect(-50, 200, 800, 500), QRect(4, 200, 800, 500) }, // left edge off screen
        { QRect(900, 200, 800, 500), QRect(220, 200, 800, 500) }, // right edge off screen
        { QRect(100, 10, 800, 500), QRect(100, 30, 800, 500) }, // title bar off screen
        { QRect(100, 600, 800, 500), QRect(100, 224, 800, 500) }, // bottom under the panel
        { QRect(100, 100, 1220, 760), QRect(4, 30, 1016, 694) }, // bigger: shrinks
        { QRect(100, 200, 20, 10), QRect(100, 200, 33, 33) }, // at least 33 each
    };
    // Tracing the right-edge case: the inner right edge may reach 1024 less the 4-pixel border, so
    // x is at most 1024 - 4 - 800 = 220. In the oversized case the width is capped at 1024 - 8 =
    // 1016 and the height at 728 - 34 = 694, placed at (4, 30), just inside the border and under
    // the title bar.
    for (const Case &c : cases)
        EXPECT_EQ(RestoredGeometry(c.saved, available, frame), c.expected)
            << c.saved.x() << "," << c.saved.y() << " " << c.saved.width() << "x"
            << c.saved.height();
}

TEST(FormPosition, AWindowBiggerThanItsScreenOpensWholeOnIt)
{
    TestSettings settings;
    settings.start();
    QWidget window;
    window.setObjectName("frmHuge");
    // The window is made 400 by 300 larger than the available area, so a load must both shrink it
    // and place it.
    const QRect available = window.screen()->availableGeometry();
    window.resize(available.width() + 400, available.height() + 300);
    window.show();
    FormPosition("Load", &window);
    EXPECT_TRUE(available.contains(window.frameGeometry())) << "centred and shrunk";

    // Storing the bottom-right corner of the available area as the top-left puts nearly the whole
    // window off screen, so the second load has to pull it back.
    App().SaveSetting("FormLocations", "FormTopfrmHuge", QString::number(available.bottom()));
    App().SaveSetting("FormLocations", "FormLeftfrmHuge", QString::number(available.right()));
    FormPosition("Load", &window);
    EXPECT_TRUE(available.contains(window.frameGeometry())) << "moved back on the screen";
}

TEST(WindowHelpers, CenterFormCentresOnTheScreen)
{
    QWidget window;
    window.resize(333, 222);
    window.show();
    CenterForm(&window);
    EXPECT_LE((frameCentre(window) - window.screen()->geometry().center()).manhattanLength(), 2);
}

TEST(WindowHelpers, ClearToolTipsOnlyWhenToolTipsAreOff)
{
    TestSettings settings;
    settings.start();
    QWidget window;
    auto *button = new QPushButton("&OK", &window);
    auto *label = new QLabel("x", &window);
    button->setToolTip("Save changes");
    label->setToolTip("A label");

    // With tool tips on, ClearToolTips leaves them alone; with them off, it empties the tip of
    // every child, the label as well as the button.
    App().setShowToolTips(true);
    ClearToolTips(&window);
    EXPECT_EQ(button->toolTip(), "Save changes");

    App().setShowToolTips(false);
    ClearToolTips(&window);
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(WindowHelpers, MakeTopmostKeepsPlaceAndVisibility)
{
    QWidget window;
    window.setGeometry(50, 60, 400, 300);
    window.show();
    // Changing the flags of a shown Qt window hides it, so the helper must show it again and keep
    // its geometry; both directions are checked.
    MakeTopmost(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(50, 60, 400, 300));
    MakeTopmost(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), QRect(50, 60, 400, 300));
}

TEST(WindowHelpers, ActiveWindowNameStandsForTheModuleEmpty)
{
    TestSettings settings;
    settings.start();
    // Installed before reports are built so that a module given as Empty can be replaced.
    InstallActiveWindowName();
    QDialog window;
    window.setObjectName("frmRecord");
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(ActiveWindowName(), "frmRecord");
    // A report whose module is Empty takes the active window's object name, while a real module
    // name passes through unchanged.
    EXPECT_EQ(BuildMessageReport("cmdOK_Click", "Empty", MsgOk, "x", 9073).module, "frmRecord");
    EXPECT_EQ(BuildMessageReport("cmdOK_Click", "modMain", MsgOk, "x", 9073).module, "modMain");
}

TEST(ListBoxHelpers, RowsShownAndScrollingARowIntoView)
{
    QListWidget list;
    for (int i = 0; i < 100; ++i)
        list.addItem(QString("Row %1").arg(i));
    list.resize(200, 160);
    list.show();
    const int rowHeight = list.sizeHintForRow(0);
    // Visible rows are the whole rows that fit: viewport height divided by row height with integer
    // division, so a partial row at the bottom is not counted.
    const int shown = VisibleRowCount(&list);
    EXPECT_EQ(shown, list.viewport()->height() / rowHeight);
    ASSERT_GT(shown, 2);

    // Scrolling to a row below the view brings it in at the bottom edge, with its bottom within
    // one row height of the viewport's bottom.
    ScrollToRow(&list, 50);
    const QRect below = list.visualRect(list.model()->index(50, 0));
    EXPECT_LE(below.bottom(), list.viewport()->height());
    EXPECT_GT(below.bottom(), list.viewport()->height() - rowHeight) << "at the bottom";

    list.setCurrentRow(10);
    // Without a row number the current row is used, and a row above the view lands at the top.
    ScrollToRow(&list);
    EXPECT_EQ(list.visualRect(list.model()->index(10, 0)).top(), 0) << "at the top";

    QListWidget empty;
    // An empty list must still give a non-negative count and accept a scroll to a row it lacks
    // without failing.
    EXPECT_GE(VisibleRowCount(&empty), 0);
    ScrollToRow(&empty, 5);
}
