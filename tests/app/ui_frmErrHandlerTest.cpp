/*
 * Drives the message window built from a MessageReport and checks what the user sees and what each
 * answer returns. The report's style bits pick the icon and the buttons; each button stores its
 * answer in result() and closes the window, and showModal returns that answer. Expanding the
 * window lists the report as two columns of lines, with labels in txtValue and values in txtData,
 * long descriptions wrapped and the call stack split one frame per line. Help and Report Error
 * hand their work to the UI recorder in TestSettings, which the tests read back.
 */
#include "Messages.h"
#include "TestSettings.h"
#include "frmErrHandler.h"
#include "Screenshot.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

// Builds a report with every field filled, so the expanded lines can be compared field by field;
// only the style and the help topic vary.
MessageReport reportWith(quint32 style, int helpTopic = 1)
{
    MessageReport report;
    report.number = 9061;
    report.description = QStringLiteral("This value cannot be null.");
    report.style = style;
    report.helpTopic = helpTopic;
    report.module = QStringLiteral("frmRecord");
    report.procedure = QStringLiteral("txtCost_Validate");
    report.source = QStringLiteral("Calidora Version 3.0.0");
    report.dateTime = QStringLiteral("12/13/2026 - 10:15:00");
    report.userFullName = QStringLiteral("Ann Example");
    report.userSecurityLevel = QStringLiteral("Administrator");
    return report;
}

// Collects the four answer buttons that are visible and orders them by x, so the names read left
// to right.
QStringList visibleButtons(const frmErrHandler &window)
{
    QList<QPushButton *> shown;
    for (const char *name : { "cmdOK", "cmdYes", "cmdNo", "cmdCancel" }) {
        auto *button = window.findChild<QPushButton *>(name);
        if (button && button->isVisible())
            shown.append(button);
    }
    std::sort(
        shown.begin(), shown.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    QStringList names;
    for (QPushButton *button : shown)
        names.append(button->objectName());
    return names;
}

// Splits a box's plain text on newlines, so each wrapped or stack line is one entry, and entries
// line up by index across the two boxes.
QStringList linesOf(const frmErrHandler &window, const char *box)
{
    return window.findChild<QPlainTextEdit *>(box)->toPlainText().split('\n');
}

// One row per style: the buttons expected from left to right, the icon's picture key, and the
// answer each button gives, index for index.
struct StyleCase {
    quint32 style;
    QStringList buttons; // left to right
    QString icon;
    QList<int> results; // result of each button, same order
};

// The last row gives a raw style number instead of named flags and still expects Yes/No with a
// question icon; the MsgNoLog row shows that this flag leaves the buttons and icon unchanged.
const QList<StyleCase> styleCases {
    { MsgOk, { "cmdOK" }, "INFORMATION", { AnsOk } },
    { MsgOkCancel | MsgCritical, { "cmdOK", "cmdCancel" }, "CRITICAL", { AnsOk, AnsCancel } },
    { MsgYesNoCancel | MsgQuestion, { "cmdYes", "cmdNo", "cmdCancel" }, "QUESTION",
        { AnsYes, AnsNo, AnsCancel } },
    { MsgYesNo | MsgExclamation, { "cmdYes", "cmdNo" }, "EXCLAMATION", { AnsYes, AnsNo } },
    { MsgOk | MsgInformation | MsgNoLog, { "cmdOK" }, "INFORMATION", { AnsOk } },
    { 0x200024, { "cmdYes", "cmdNo" }, "QUESTION", { AnsYes, AnsNo } },
};

} // namespace

TEST(frmErrHandler, StyleChoosesIconAndButtonsInOrder)
{
    TestSettings settings;
    settings.start();
    // The pixmap check ensures the picture key leads to an image that actually loaded, not just a
    // name.
    for (const StyleCase &c : styleCases) {
        frmErrHandler window(reportWith(c.style));
        window.show();
        EXPECT_EQ(visibleButtons(window), c.buttons) << c.style;
        EXPECT_EQ(window.findChild<QLabel *>("imgIcon")->property("pictureKey").toString(), c.icon)
            << c.style;
        EXPECT_FALSE(window.findChild<QLabel *>("imgIcon")->pixmap().isNull());
    }
}

TEST(frmErrHandler, EachButtonStoresItsResultAndCloses)
{
    TestSettings settings;
    settings.start();
    for (const StyleCase &c : styleCases) {
        // A fresh window is built for each button, since each click closes the window it was in.
        for (int i = 0; i < c.buttons.size(); ++i) {
            frmErrHandler window(reportWith(c.style));
            window.show();
            QTest::mouseClick(window.findChild<QPushButton *>(c.buttons[i]), Qt::LeftButton);
            EXPECT_EQ(window.result(), c.results[i]) << c.buttons[i].toStdString();
            EXPECT_FALSE(window.isVisible());
        }
    }
}

TEST(frmErrHandler, ShownModallyAnswersTheButtonOrZeroWhenClosed)
{
    TestSettings settings;
    settings.start();
    frmErrHandler question(reportWith(MsgYesNo | MsgQuestion));
    // A zero-delay timer fires only once the modal loop is running, so the click or close reaches
    // a window that is already waiting in showModal.
    QTimer::singleShot(0, &question, [&question] {
        QTest::mouseClick(question.findChild<QPushButton *>("cmdNo"), Qt::LeftButton);
    });
    EXPECT_EQ(question.showModal(), AnsNo);

    frmErrHandler closed(reportWith(MsgOkCancel));
    QTimer::singleShot(0, &closed, [&closed] { closed.close(); });
    // Closing without pressing a button yields AnsClosed rather than any button's answer.
    EXPECT_EQ(closed.showModal(), AnsClosed);
}

TEST(frmErrHandler, WindowLooksAsTheProgramsOwn)
{
    TestSettings settings;
    settings.start();
    frmErrHandler window(reportWith(MsgOk));
    window.show();
    // The title carries a leading space before the program name.
    EXPECT_EQ(window.windowTitle(), " Calidora");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // Equal minimum and maximum sizes make the window fixed in size, to match the missing minimise
    // and maximise buttons.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    auto *description = window.findChild<QLabel *>("txtDescription");
    EXPECT_EQ(description->text(), "This value cannot be null.");
    EXPECT_TRUE(description->font().bold());
    EXPECT_TRUE(description->alignment().testFlag(Qt::AlignVCenter));
    auto *more = window.findChild<QToolButton *>("imgMore");
    EXPECT_EQ(more->toolTip(), "Show more information");
    // The Report Error button stays hidden until the window is expanded.
    EXPECT_FALSE(window.findChild<QPushButton *>("cmdReportError")->isVisible());
    SaveScreenshot(&window, "message_information");
}

TEST(frmErrHandler, HelpButtonOpensTheTopicAndIsHiddenForMinusOne)
{
    TestSettings settings;
    settings.start();
    frmErrHandler withHelp(reportWith(MsgOk, 9061));
    withHelp.show();
    auto *help = withHelp.findChild<QPushButton *>("cmdHelp");
    ASSERT_TRUE(help->isVisible());
    EXPECT_EQ(help->text(), "&Help");
    EXPECT_EQ(help->toolTip(), "Show help for this screen");
    QTest::mouseClick(help, Qt::LeftButton);
    // Clicking Help records one help request carrying the report's topic number and leaves the
    // message open.
    ASSERT_EQ(settings.ui.shownOf(UiKind::Help).size(), 1);
    EXPECT_EQ(settings.ui.shownOf(UiKind::Help).first().number, 9061);
    EXPECT_TRUE(withHelp.isVisible()) << "help leaves the message open";

    frmErrHandler withoutHelp(reportWith(MsgOk, -1));
    withoutHelp.show();
    // A topic of -1 hides the Help button.
    EXPECT_FALSE(withoutHelp.findChild<QPushButton *>("cmdHelp")->isVisible());
}

TEST(frmErrHandler, ExpandShowsTheReportLineForLine)
{
    TestSettings settings;
    settings.start();
    MessageReport report = reportWith(MsgCritical, 1);
    report.number = 3021;
    report.description = QStringLiteral(
        "No current record. The item you were looking at was deleted by another window while "
        "it was being shown, so the form could not be refreshed with its values.");
    report.stack = QStringLiteral("GetHistory in frmCalidora\r\nDisplayCurrentRecord in "
                                  "frmCalidora\r\nForm_Activate in frmCalidora\r\n");
    frmErrHandler window(report);
    window.show();
    // The compact height is taken after show, so the expanded height can be checked as exactly the
    // compact height plus ExpandBy.
    const int compact = window.height();
    SaveScreenshot(&window, "error_compact");
    window.findChild<QToolButton *>("imgMore")->click();

    EXPECT_TRUE(window.isExpanded());
    EXPECT_EQ(window.height(), compact + frmErrHandler::ExpandBy);
    EXPECT_FALSE(window.findChild<QToolButton *>("imgMore")->isVisible());
    auto *reportButton = window.findChild<QPushButton *>("cmdReportError");
    EXPECT_TRUE(reportButton->isVisible());
    EXPECT_EQ(reportButton->text(), "&Report Error");
    EXPECT_EQ(reportButton->toolTip(), "Email an Error Report to Calidora ");

    const QStringList labels = linesOf(window, "txtValue");
    const QStringList values = linesOf(window, "txtData");
    // The description fills the value lines before the Date-Time label; this long text must wrap,
    // so the labels beside its continuation lines are blank.
    const int wrapped = static_cast<int>(labels.indexOf("Date-Time:"));
    ASSERT_GT(wrapped, 1) << "a long description wraps to several lines";
    for (int i = 1; i < wrapped; ++i)
        EXPECT_TRUE(labels[i].isEmpty());
    // Joining the wrapped lines and collapsing spaces must give back the description, which proves
    // wrapping drops no words.
    EXPECT_EQ(values.mid(0, wrapped).join(' ').simplified(), report.description.simplified());
    const QList<std::pair<QString, QString>> expected {
        { "Date-Time:", "12/13/2026 - 10:15:00" },
        { "Error #:", "3021" },
        { "Module:", "frmRecord" },
        { "Procedure:", "txtCost_Validate" },
        { "Source:", "Calidora Version 3.0.0" },
        { "DLL Error:", "None" },
        { "User Name:", "Ann Example" },
        { "Sec. Level:", "Administrator" },
        { "Stack:", "GetHistory in frmCalidora" },
    };
    // After the description, labels and values pair line for line; the stack's first frame sits
    // beside Stack: and the remaining frames follow on unlabelled lines.
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(labels[wrapped + i], expected[i].first);
        EXPECT_EQ(values[wrapped + i], expected[i].second);
    }
    // The stack's CRLF separators and trailing break give exactly three lines at the end, with no
    // empty line after the last frame.
    EXPECT_EQ(values.mid(values.size() - 3),
        QStringList({ "GetHistory in frmCalidora", "DisplayCurrentRecord in frmCalidora",
            "Form_Activate in frmCalidora" }));

    window.expand();
    // A second expand must not grow the window again.
    EXPECT_EQ(window.height(), compact + frmErrHandler::ExpandBy) << "expands once only";
}

TEST(frmErrHandler, ReportErrorOpensTheMailLink)
{
    TestSettings settings;
    settings.start();
    frmErrHandler window(reportWith(MsgCritical));
    window.show();
    window.expand();
    // The report goes out as a mailto link through the recorded shell request, with a subject and
    // the procedure name inside it.
    QTest::mouseClick(window.findChild<QPushButton *>("cmdReportError"), Qt::LeftButton);
    const auto shell = settings.ui.shownOf(UiKind::Shell);
    ASSERT_EQ(shell.size(), 1);
    EXPECT_TRUE(shell.first().text.startsWith("mailto:"));
    EXPECT_TRUE(shell.first().text.contains("Subject="));
    EXPECT_TRUE(shell.first().text.contains("txtCost_Validate"));
    EXPECT_TRUE(window.isVisible()) << "reporting leaves the message open";
}

TEST(frmErrHandler, QuestionScreenshot)
{
    TestSettings settings;
    settings.start();
    MessageReport report = reportWith(MsgYesNo | MsgQuestion | MsgNoLog, 3509);
    report.number = 3509;
    report.description = QStringLiteral("Save changes?");
    frmErrHandler window(report);
    window.show();
    EXPECT_EQ(visibleButtons(window), QStringList({ "cmdYes", "cmdNo" }));
    // Yes is the default button, so Enter answers Yes.
    EXPECT_TRUE(window.findChild<QPushButton *>("cmdYes")->isDefault());
    SaveScreenshot(&window, "message_question");
}

TEST(frmErrHandler, ErrorReportScreenshot)
{
    TestSettings settings;
    settings.start();
    MessageReport report = reportWith(MsgOk, 1);
    report.number = 3021;
    report.description = QStringLiteral("No current record.");
    report.procedure = QStringLiteral("GetHistory");
    report.module = QStringLiteral("frmCalidora");
    report.stack = QStringLiteral("GetHistory in frmCalidora\r\nDisplayCurrentRecord in "
                                  "frmCalidora\r\nForm_Activate in frmCalidora\r\n");
    frmErrHandler window(report);
    window.show();
    window.expand();
    auto *data = window.findChild<QPlainTextEdit *>("txtData");
    EXPECT_FALSE(data->verticalScrollBar()->isVisible()) << "a short report fits";
    // Twelve lines: one for the short description, nine labelled lines ending with the first stack
    // frame, and two more stack frames.
    EXPECT_EQ(linesOf(window, "txtData").size(), 12);
    SaveScreenshot(&window, "error_expanded");
}

TEST(frmErrHandler, VeryLongTextKeepsTheWindowOnScreen)
{
    TestSettings settings;
    settings.start();
    MessageReport report = reportWith(MsgCritical);
    // A 28-character sentence repeated 200 times gives 5600 characters, far more than one screen
    // line.
    report.description = QString("A long failure description. ").repeated(200);
    frmErrHandler window(report);
    window.show();
    // The window stays under 450 pixels high, yet the label keeps the whole text, so the long text
    // is held in a limited height rather than cut.
    EXPECT_LT(window.height(), 450);
    EXPECT_EQ(window.findChild<QLabel *>("txtDescription")->text(), report.description);
}

TEST(frmErrHandler, ReportLinesForEmptyValues)
{
    MessageReport report;
    // With an empty report the two lists still match in length, so the boxes line up row for row.
    const QStringList labels = frmErrHandler::reportLabels(1);
    const QStringList values = frmErrHandler::reportValues(report, {});
    EXPECT_EQ(labels.size(), values.size());
    EXPECT_EQ(labels.first(), "Description:");
    EXPECT_EQ(labels.last(), "Stack:");
}

TEST(frmErrHandler, WrapTextKeepsLineBreaksAndWords)
{
    QFont font;
    const QStringList lines
        = frmErrHandler::wrapText("one two three four five six seven eight\r\nnine", font,
            QFontMetrics(font).horizontalAdvance("one two three "));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.last(), "nine");
    EXPECT_EQ(lines.join(' ').simplified(), "one two three four five six seven eight nine");
}
