/*
 * Tests the message catalogue file and the message pipeline. Catalogue tests check the file's line
 * format, that it holds every id the program's sources name, the text looked up for chosen ids,
 * and that lookup matches ids only at line starts. A small scanner finds ids in source text with
 * regular expressions and by splitting ShowMessage's arguments. ShowMessage tests run in a fixture
 * with a frozen clock, a set user and a named active window. They check the filled report, help
 * topics, when the log is written, locale-formatted dates, and what happens when the log cannot be
 * written.
 */
#include "TestLocale.h"
#include "TestSettings.h"

#include "Clock.h"
#include "MessageCatalogue.h"
#include "Messages.h"
#include "ProcedureStack.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

QByteArray catalogueFile()
{
    // The source folder comes from an environment variable. An unset variable or an unreadable
    // file gives empty bytes, which FileFormat rejects.
    QFile file(qEnvironmentVariable("CALIDORA_SOURCE_DIR") + "/resources/messages.txt");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The arguments of the call whose opening parenthesis is at open, split at top-level commas.
QStringList CallArguments(const QString &source, qsizetype open)
{
    // The list starts with one empty argument so characters before the first comma have a place to
    // go. A call with no arguments yields one empty string.
    QStringList arguments(QString {});
    int depth = 0;
    for (qsizetype i = open; i < source.size(); ++i) {
        const QChar c = source.at(i);
        // Every bracket kind counts toward depth. The outer opening parenthesis is skipped, while
        // inner brackets are copied into the argument.
        if (c == '(' || c == '[' || c == '{') {
            if (depth++ == 0)
                continue;
        } else if (c == ')' || c == ']' || c == '}') {
            // The bracket that returns depth to 0 ends the scan, and only commas at depth 1 split
            // arguments. For example, f(a, g(b, c), d) gives a, g(b, c) and d.
            if (--depth == 0)
                break;
        } else if (c == ',' && depth == 1) {
            arguments.append(QString());
            continue;
        }
        arguments.last().append(c);
    }
    for (QString &argument : arguments)
        argument = argument.trimmed();
    return arguments;
}

// The message ids a source text names: literal ids of GetMessage and ShowMessage (its fifth
// argument; 0 means the text is given) and named id constants.
QList<long> MessageIdsIn(const QString &source)
{
    QList<long> ids;
    // Each of the two alternatives has one group, and lastCapturedIndex picks the group of
    // whichever alternative matched.
    static const QRegularExpression named(
        "GetMessage\\(\\s*([0-9]+)\\s*\\)|static constexpr long \\w+ = ([0-9]+);");
    static const QRegularExpression shown("\\bShowMessage\\(");
    static const QRegularExpression number("^[0-9]+$");
    // All GetMessage and constant matches are appended before any ShowMessage id, which fixes the
    // order the scan test expects.
    for (const QRegularExpressionMatch &m : named.globalMatch(source))
        ids.append(m.captured(m.lastCapturedIndex()).toLong());
    for (const QRegularExpressionMatch &m : shown.globalMatch(source)) {
        // capturedEnd() - 1 is the opening parenthesis the pattern ended on.
        const QStringList arguments = CallArguments(source, m.capturedEnd() - 1);
        // Only a fifth argument made of digits and nonzero counts. A variable, or 0 for text given
        // directly, is skipped.
        if (arguments.size() >= 5 && number.match(arguments[4]).hasMatch()
            && arguments[4].toLong() != 0)
            ids.append(arguments[4].toLong());
    }
    return ids;
}

// Every message id the sources under folder name, with a file that names it.
QMap<long, QString> MessageIdsUsedIn(const QString &folder)
{
    QMap<long, QString> used;
    // Every .cpp and .h file under folder is walked recursively. When several files name the same
    // id, the later file's path replaces the earlier one in the map.
    QDirIterator files(folder, { "*.cpp", "*.h" }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        for (long id : MessageIdsIn(QString::fromUtf8(readAll(path))))
            used.insert(id, path);
    }
    return used;
}

// A run with a logged-in user, a frozen clock and a named active window.
struct MessageFixture : TestSettings {
    // The clock is frozen so report and log dates can be compared exactly. The provider fixes the
    // name used for empty modules and procedures.
    MessageFixture()
    {
        cApp &app = start();
        app.setUserFullName("Jane Doe");
        app.setUserSecurityLevel("Power User");
        Clock::set(QDateTime(QDate(2006, 3, 5), QTime(14, 5, 9)));
        SetActiveWindowNameProvider([] { return QStringLiteral("frmCalidora"); });
    }
    // Restores the clock and clears the provider so later tests see neither.
    ~MessageFixture()
    {
        Clock::reset();
        SetActiveWindowNameProvider(nullptr);
    }
    QString logPath() const { return dataFolder() + "/Calidora.Log"; }
};

} // namespace

TEST(Catalogue, FileFormat)
{
    const QByteArray text = catalogueFile();
    ASSERT_FALSE(text.isEmpty());
    // The file starts with id 101 and two blanks and has no trailing line break.
    EXPECT_TRUE(text.startsWith("101  "));
    EXPECT_FALSE(text.endsWith("\n"));
    const QList<QByteArray> lines = text.split('\n');
    QSet<QByteArray> ids;
    // Each line must be an id, exactly two blanks, then non-blank text; a repeated id fails the
    // test.
    const QRegularExpression shape("^([0-9]+)  \\S");
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        // Every line but the last ends in a carriage return, so the lines are CRLF-separated.
        if (i + 1 < lines.size()) {
            EXPECT_TRUE(line.endsWith('\r')) << i;
        }
        const QRegularExpressionMatch m = shape.match(QString::fromUtf8(line));
        ASSERT_TRUE(m.hasMatch()) << line.constData();
        EXPECT_FALSE(ids.contains(m.captured(1).toUtf8())) << "duplicate " << line.constData();
        ids.insert(m.captured(1).toUtf8());
    }
}

TEST(Catalogue, HoldsEveryIdTheProgramUses)
{
    const QMap<long, QString> used
        = MessageIdsUsedIn(qEnvironmentVariable("CALIDORA_SOURCE_DIR") + "/src");
    // Guards against a scan that finds nothing, for example under a wrong source folder, where the
    // loop below would pass with no checks.
    ASSERT_GT(used.size(), 100); // the scan found the program's messages
    const MessageCatalogue catalogue = MessageCatalogue::parse(catalogueFile());
    for (auto it = used.cbegin(); it != used.cend(); ++it)
        EXPECT_TRUE(catalogue.contains(it.key()))
            << it.key() << " used in " << it.value().toStdString();
}

TEST(Catalogue, ScanFindsIdsInEveryFormTheSourcesUse)
{
    const QString source = QStringLiteral(
        "x = GetMessage( 9125 );\n"
        "ShowMessage(QStringLiteral(\"p\"), Empty, MsgYesNo | MsgQuestion,\n"
        "    f(a, b), 3509, 12);\n"
        "ShowMessage(procedure, module, 0, QString(), id);\n" // not a literal: left out
        "ShowMessage(p, m, 0, QStringLiteral(\"text\"), 0);\n" // 0: the text is given
        "static constexpr long SameName = 9103;\n");
    // 3509 comes last because ShowMessage ids are appended after every GetMessage and constant
    // match.
    EXPECT_EQ(MessageIdsIn(source), (QList<long> { 9125, 9103, 3509 }));
}

TEST(Catalogue, GetMessageAnswersEachIdsOwnText)
{
    struct Case {
        long id;
        const char *expected;
    };
    // Unknown ids, 0 and negative ids give Unspecified Error. Ids must match whole, so 3 does not
    // find 9003 and 101 does not find 9101. Trailing blanks are trimmed.
    const Case cases[] = {
        { 9125,
            "was not found in the lookup table. Would you like to add the value to the lookup "
            "table? Click 'No' to select an item already on the list." },
        { 1, "Unspecified Error" },
        { 3, "Unspecified Error" }, // "9003  " must not be mistaken for it
        { 2, "Unspecified Error" },
        { 101, "System not ready for network communication." },
        { 9101, "Cannot edit this record" },
        { 102, "Winsock version 1.1 not supported." },
        { 9102, "must be edited from the Form View" },
        { 975, "Password changed!" }, // trimmed
        { 3509, "Save changes?" },
        { 8024, "Past Due Items:" },
        { 9005, "not found in user list, try again!" },
        { 9058, "is an invalid entry, entry must be an integer from" },
        { 402, "The specified file was not found." },
        { 411,
            "The .exe file is invalid (non-Microsoft Win32\u00ae .exe or error in .exe image)." },
        { 432, "The specified dynamic-link library (DLL) was not found." },
        { 401, "Unspecified Error" },
        { 9202, "/tutorials/AddEquipment.htm" },
        { 0, "Unspecified Error" },
        { -5, "Unspecified Error" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(GetMessage(c.id), QString::fromUtf8(c.expected)) << c.id;
    // Long entries are checked by their start only.
    EXPECT_TRUE(GetMessage(261).startsWith("SELECT History.[Item No], Max(History.[Date Due])"));
    EXPECT_TRUE(GetMessage(9200).startsWith("https://"));
}

TEST(Catalogue, LookupIsAnchoredToLineStarts)
{
    // These lines show the parsing rules. Text is trimmed, a line not starting with digits is
    // skipped, and for a repeated id the first line is kept, so three ids remain.
    const MessageCatalogue catalogue
        = MessageCatalogue::parse("9101  nine one zero one\r\n101  one zero one\r\n"
                                  "x 55  not an entry\r\n55  fifty-five  \r\n55  second wins not");
    EXPECT_EQ(catalogue.text(101), "one zero one");
    EXPECT_EQ(catalogue.text(9101), "nine one zero one");
    EXPECT_EQ(catalogue.text(55), "fifty-five");
    EXPECT_FALSE(catalogue.contains(1));
    EXPECT_EQ(catalogue.size(), 3);
}

TEST(ShowMessageTest, FillsTheReport)
{
    MessageFixture f;
    // The two guards form the stack, which the report lists innermost first.
    ProcGuard outer("Form_Load", "frmCalidora");
    ProcGuard inner("cmdSave_Click", "frmRecord");
    f.ui.answerMessage(AnsNo);
    // The style value is passed into the report unchanged.
    const int answer = ShowMessage("cmdSave_Click", "frmRecord", 0x200024, GetMessage(3509), 3509);
    EXPECT_EQ(answer, AnsNo);
    const MessageReport *r = f.ui.lastMessage();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->number, 3509);
    EXPECT_EQ(r->description, "Save changes?");
    EXPECT_EQ(r->dllError, "None");
    EXPECT_EQ(r->module, "frmRecord");
    EXPECT_EQ(r->procedure, "cmdSave_Click");
    EXPECT_EQ(r->style, 0x200024u);
    // No help topic was given, so the report's topic is 1.
    EXPECT_EQ(r->helpTopic, 1);
    EXPECT_EQ(r->source, "Calidora Version 3.0.0");
    EXPECT_EQ(r->stack, "cmdSave_Click in frmRecord\r\nForm_Load in frmCalidora\r\n");
    EXPECT_EQ(r->dateTime, "3/5/2006 - 2:05:09 PM");
    EXPECT_EQ(r->userFullName, "Jane Doe");
    EXPECT_EQ(r->userSecurityLevel, "Power User");
    EXPECT_FALSE(QFile::exists(f.logPath()));
}

TEST(ShowMessageTest, EmptyModuleAndProcedureStandForTheActiveWindow)
{
    MessageFixture f;
    // An empty procedure or the module name Empty is replaced by the active window's name.
    const MessageReport byEmpty = BuildMessageReport("", "Empty", 0, "text", 0);
    EXPECT_EQ(byEmpty.module, "frmCalidora");
    EXPECT_EQ(byEmpty.procedure, "frmCalidora");
    const MessageReport named = BuildMessageReport("DoIt", "modGeneric", 0, "text", 0);
    EXPECT_EQ(named.module, "modGeneric");
    EXPECT_EQ(named.procedure, "DoIt");
}

TEST(ShowMessageTest, HelpTopic)
{
    MessageFixture f;
    struct Case {
        long id;
        int given;
        int expected;
    };
    // Ids from 9000 to 9998 use themselves as topic. Other ids keep the given topic when it is
    // positive, and get 1 when it is 0 or negative.
    const Case cases[] = { { 9034, 5, 9034 }, { 9000, 1, 9000 }, { 9998, 1, 9998 },
        { 9999, 71, 71 }, { 3509, 96, 96 }, { 3509, 0, 1 }, { 3509, -1, 1 }, { 0, 150, 150 } };
    for (const Case &c : cases)
        EXPECT_EQ(BuildMessageReport("p", "m", 0, "t", c.id, c.given).helpTopic, c.expected)
            << c.id << " " << c.given;
}

TEST(ShowMessageTest, LogsUnlessTheNoLogBitIsSet)
{
    MessageFixture f;
    ProcGuard a("Outer", "modA");
    ProcGuard b("Inner", "modB");
    f.ui.answerMessage(AnsYes);
    ShowMessage("Inner", "Empty", MsgYesNo | MsgQuestion | MsgNoLog, "not logged", 9059);
    EXPECT_FALSE(QFile::exists(f.logPath()));

    // ReportError logs with the active window as module. The entry ends with the stack, a blank
    // line and one more line break.
    ReportError("Inner", 3022, "The changes you requested were not successful.");
    const QByteArray entry = "Descrip:\tThe changes you requested were not successful.\r\n"
                             "Date-Time:\t3/5/2006 - 2:05:09 PM\r\n"
                             "Error #:\t3022\r\n"
                             "Module:\t\tfrmCalidora\r\n"
                             "Procedure:\tInner\r\n"
                             "Source:\t\tCalidora Version 3.0.0\r\n"
                             "DLL Error:\tNone\r\n"
                             "User Name:\tJane Doe\r\n"
                             "Sec Level:\tPower User\r\n"
                             "Stack:\tInner in modB\r\nOuter in modA\r\n\r\n"
                             "\r\n";
    EXPECT_EQ(readAll(f.logPath()), entry);
    // A later entry is appended after the first rather than written over it.
    ShowMessage("Inner", "modB", MsgOk, "again", 7);
    EXPECT_TRUE(readAll(f.logPath()).startsWith(entry + "Descrip:\tagain\r\n"));
    // All three messages are shown, whether logged or not.
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9059, 3022, 7 }));
}

TEST(ShowMessageTest, TheReportAndTheLogDateAsTheUserReadsDates)
{
    MessageFixture f;
    const struct {
        QLocale::Language language;
        QLocale::Country country;
        QString dateTime;
    } cases[] = {
        { QLocale::German, QLocale::Germany, "05.03.2006 - 14:05:09" },
        { QLocale::English, QLocale::UnitedKingdom, "05/03/2006 - 14:05:09" },
    };
    for (const auto &c : cases) {
        // Each case removes the log first, so the file's date line comes from this case alone.
        const TestLocale locale(c.language, c.country);
        QFile::remove(f.logPath());
        ReportError("Inner", 3022, "The changes you requested were not successful.");
        EXPECT_EQ(f.ui.lastMessage()->dateTime, c.dateTime);
        EXPECT_TRUE(readAll(f.logPath()).contains("Date-Time:\t" + c.dateTime.toUtf8() + "\r\n"))
            << readAll(f.logPath()).constData();
    }
}

TEST(ShowMessageTest, ReportErrorFromAnException)
{
    MessageFixture f;
    ReportError("CheckForItemsDue", std::runtime_error("file is encrypted or is not a database"));
    const MessageReport *r = f.ui.lastMessage();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->description, "file is encrypted or is not a database");
    EXPECT_EQ(r->procedure, "CheckForItemsDue");
    EXPECT_EQ(r->module, "frmCalidora");
    // An exception's text becomes the description, with style 0, and the entry is logged.
    EXPECT_EQ(r->style, 0u);
    EXPECT_TRUE(readAll(f.logPath()).contains("file is encrypted or is not a database"));
}

TEST(ShowMessageTest, LogFailureIsShownUnderLogErrWithoutLogging)
{
    MessageFixture f;
    // The data path points at a folder that does not exist, so writing the log fails.
    f.app->setDataPath(f.dir.path() + "/no/such/folder");
    f.ui.answerMessage(AnsCancel); // LogErr's notice is an OK message, not a question
    // The failed log write is shown first under LogErr with MsgNoLog, then the original message,
    // whose answer is returned. No log file is created.
    EXPECT_EQ(ShowMessage("Save", "frmRecord", MsgOkCancel, "something failed", 0), AnsCancel);
    const auto shown = f.ui.shownOf(UiKind::Message);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].report.procedure, "LogErr");
    EXPECT_TRUE(shown[0].report.style & MsgNoLog);
    EXPECT_EQ(shown[1].report.description, "something failed");
    EXPECT_FALSE(QFile::exists(f.dir.path() + "/no/such/folder/Calidora.Log"));
}
