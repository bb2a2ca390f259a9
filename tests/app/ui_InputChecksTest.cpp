/*
 * Tests the input checks, which judge a text box, show a numbered message through the UI services
 * and colour a failing box red. TestSettings.start installs services that record each message, so
 * the tests read back the recorded ids and fields instead of clicking dialogs. The apostrophe
 * filter tests type and paste into real widgets and expect the apostrophes gone, with a single
 * message.
 */
#include "InputChecks.h"
#include "Messages.h"
#include "TestSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

bool isRed(const QWidget *box)
{
    // A failure is seen as the Base palette role turning pure red; other tests compare the
    // background with the colour read before the check.
    return box->palette().color(QPalette::Base) == QColor(255, 0, 0);
}

struct Window {
    QWidget window;
    QLineEdit *box = new QLineEdit;
    QLineEdit *other = new QLineEdit;
    Window()
    {
        // The name matters: a failing check reports the box's object name as the procedure of its
        // message.
        box->setObjectName("txtActionInterval");
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        window.show();
        // The window is made active and focus moved to the second box, so a failing check can be
        // seen moving focus back to the first box.
        QApplication::setActiveWindow(&window);
        other->setFocus();
    }
};

} // namespace

TEST(IsPosIntOK, WholeNumbersInRangePassOthersFailWithTheirMessage)
{
    // With the arguments 9 and 0, both 0 and 9 pass; each kind of failure maps to its own message
    // id, and empty text has its own id too.
    const QList<std::pair<QString, long>> cases {
        { "0", 0 },
        { "9", 0 },
        { "10", 9058 },
        { "-1", 9090 },
        { "1.5", 9105 },
        { "x", 9105 },
        { "", 9061 },
    };
    for (const auto &[text, id] : cases) {
        // Settings and window are made anew for each case, so the recorded ids hold only the
        // message of this case.
        TestSettings settings;
        settings.start();
        Window w;
        const QColor normal = w.box->palette().color(QPalette::Base);
        w.box->setText(text);
        EXPECT_EQ(IsPosIntOK(w.box, 9, 0), id == 0) << text.toStdString();
        if (id == 0) {
            EXPECT_TRUE(settings.ui.messageIds().isEmpty());
            EXPECT_EQ(w.box->palette().color(QPalette::Base), normal);
            continue;
        }
        ASSERT_EQ(settings.ui.messageIds(), QList<long> { id }) << text.toStdString();
        EXPECT_EQ(settings.ui.lastMessage()->procedure, "txtActionInterval");
        EXPECT_EQ(settings.ui.lastMessage()->module, "IsPosIntOK");
        EXPECT_TRUE(isRed(w.box));
        EXPECT_TRUE(w.box->hasFocus());
        // A failing box gets the focus with its whole text selected, ready to be typed over.
        EXPECT_EQ(w.box->selectedText(), text);
    }
}

TEST(IsPosIntOK, CorrectedEntryGetsItsNormalBackgroundBack)
{
    TestSettings settings;
    settings.start();
    Window w;
    const QColor normal = w.box->palette().color(QPalette::Base);
    w.box->setText("100");
    EXPECT_FALSE(IsPosIntOK(w.box, 9, 0));
    EXPECT_TRUE(isRed(w.box));
    w.box->setText("7");
    // The next check that passes restores the background that was read before the failure.
    EXPECT_TRUE(IsPosIntOK(w.box, 9, 0));
    EXPECT_EQ(w.box->palette().color(QPalette::Base), normal);
}

TEST(LimitLength, LongerTextIsRefusedWithTheLimit)
{
    TestSettings settings;
    settings.start();
    QPlainTextEdit memo("abcdef");
    memo.setObjectName("txtComment");
    const QColor normal = memo.palette().color(QPalette::Base);
    EXPECT_FALSE(LimitLength(5, &memo));
    ASSERT_EQ(settings.ui.messageIds(), QList<long> { 9067 });
    // The message text carries the limit passed in, 5 here.
    EXPECT_EQ(settings.ui.lastMessage()->description, "Please limit entry to 5 characters.");
    EXPECT_TRUE(settings.ui.lastMessage()->style & MsgNoLog);
    EXPECT_EQ(settings.ui.lastMessage()->style & 0x70, 0u);
    EXPECT_TRUE(isRed(&memo));

    memo.setPlainText("abcde");
    EXPECT_TRUE(LimitLength(5, &memo));
    EXPECT_EQ(memo.palette().color(QPalette::Base), normal);
    // Still one id, because text that passes shows no message.
    EXPECT_EQ(settings.ui.messageIds().size(), 1);
}

TEST(StripApostrophes, RemovesThemAndSaysSo)
{
    TestSettings settings;
    settings.start();
    QLineEdit box("O'Brien's gauge");
    EXPECT_TRUE(StripApostrophes(&box));
    EXPECT_EQ(box.text(), "OBriens gauge");
    ASSERT_EQ(settings.ui.messageIds(), QList<long> { 275 });
    EXPECT_TRUE(settings.ui.lastMessage()->style & MsgNoLog);

    // With nothing left to strip, the call answers false and shows no second message.
    EXPECT_FALSE(StripApostrophes(&box));
    EXPECT_EQ(settings.ui.messageIds().size(), 1);
}

TEST(ApostropheFilter, TypedApostropheIsDroppedWithMessage9129)
{
    TestSettings settings;
    settings.start();
    Window w;
    ApostropheFilter::install(w.box);
    QTest::keyClicks(w.box, "ab'c");
    EXPECT_EQ(w.box->text(), "abc");
    EXPECT_EQ(settings.ui.messageIds(), QList<long> { 9129 });
}

TEST(ApostropheFilter, PastedApostrophesAreDroppedToo)
{
    TestSettings settings;
    settings.start();
    Window w;
    ApostropheFilter::install(w.box);
    w.box->setText("xy");
    w.box->setCursorPosition(1);
    QApplication::clipboard()->setText("A'B'C");
    w.box->paste();
    EXPECT_EQ(w.box->text(), "xABCy");
    // Three letters land at position 1, which leaves the cursor at 4; two apostrophes still give
    // only one message.
    EXPECT_EQ(w.box->cursorPosition(), 4);
    EXPECT_EQ(settings.ui.messageIds(), QList<long> { 9129 });
}

TEST(ApostropheFilter, WorksOnEditableComboBoxes)
{
    TestSettings settings;
    settings.start();
    QComboBox combo;
    combo.setEditable(true);
    combo.show();
    // Installed on the combo box itself, the filter still acts on what is typed into its line
    // edit.
    ApostropheFilter::install(&combo);
    QTest::keyClicks(combo.lineEdit(), "Smith's");
    EXPECT_EQ(combo.currentText(), "Smiths");
    EXPECT_EQ(settings.ui.messageIds(), QList<long> { 9129 });
}
