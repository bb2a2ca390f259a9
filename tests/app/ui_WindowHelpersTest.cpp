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
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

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
        savedFrame = window.frameGeometry().topLeft();
        FormPosition("Unload", &window);
    }
    EXPECT_EQ(App().GetSetting("FormLocations", "FormHeightfrmLabels"), "540");
    EXPECT_EQ(App().GetSetting("FormLocations", "FormWidthfrmLabels"), "620");

    settings.start(); // a new run
    QWidget again;
    again.setObjectName("frmLabels");
    again.setGeometry(300, 300, 510, 505);
    again.show();
    FormPosition("Load", &again);
    EXPECT_EQ(again.size(), QSize(620, 540));
    EXPECT_EQ(again.frameGeometry().topLeft(), savedFrame);
}

TEST(FormPosition, HiddenMinimisedOrMaximisedWindowsAreLeftAlone)
{
    TestSettings settings;
    settings.start();
    QWidget hidden;
    hidden.setObjectName("frmHidden");
    hidden.setGeometry(10, 10, 600, 600);
    FormPosition("Unload", &hidden);
    EXPECT_TRUE(App().GetSetting("FormLocations", "FormTopfrmHidden").isEmpty());

    QWidget maximised;
    maximised.setObjectName("frmMax");
    maximised.showMaximized();
    FormPosition("Unload", &maximised);
    EXPECT_TRUE(App().GetSetting("FormLocations", "FormTopfrmMax").isEmpty());
}

TEST(FormPosition, RestoredGeometryFollowsTheClampingRules)
{
    const QSize screen(1920, 1080);
    struct Case {
        int left, top, width, height;
        std::optional<QRect> expected;
    };
    // Limits: 1920 - 67 = 1853 across, 1080 - 67 = 1013 down; fallback 7; at least 33.
    const QList<Case> cases {
        { 300, 0, 800, 600, std::nullopt }, // never saved: centre
        { 300, 200, 800, 600, QRect(300, 200, 800, 600) }, // as saved
        { -1, 200, 800, 600, QRect(7, 200, 800, 600) }, // left off screen
        { 1853, 200, 800, 600, QRect(1853, 200, 800, 600) }, // left at the limit
        { 1854, 200, 800, 600, QRect(7, 200, 800, 600) }, // left past the limit
        { 300, -20, 800, 600, QRect(300, 7, 800, 600) }, // top off screen
        { 300, 1013, 800, 600, QRect(300, 1013, 800, 600) }, // top at the limit
        { 300, 1014, 800, 600, QRect(300, 7, 800, 600) }, // top past the limit
        { 300, 200, 20, 10, QRect(300, 200, 33, 33) }, // at least 33 each
    };
    for (const Case &c : cases)
        EXPECT_EQ(RestoredGeometry(c.left, c.top, c.width, c.height, screen), c.expected)
            << c.left << "," << c.top << " " << c.width << "x" << c.height;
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
    InstallActiveWindowName();
    QDialog window;
    window.setObjectName("frmRecord");
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(ActiveWindowName(), "frmRecord");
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
    const int shown = VisibleRowCount(&list);
    EXPECT_EQ(shown, list.viewport()->height() / rowHeight);
    ASSERT_GT(shown, 2);

    ScrollToRow(&list, 50);
    const QRect below = list.visualRect(list.model()->index(50, 0));
    EXPECT_LE(below.bottom(), list.viewport()->height());
    EXPECT_GT(below.bottom(), list.viewport()->height() - rowHeight) << "at the bottom";

    list.setCurrentRow(10);
    ScrollToRow(&list);
    EXPECT_EQ(list.visualRect(list.model()->index(10, 0)).top(), 0) << "at the top";

    QListWidget empty;
    EXPECT_GE(VisibleRowCount(&empty), 0);
    ScrollToRow(&empty, 5);
}
