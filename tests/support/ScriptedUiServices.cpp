/*
 * Implements the scripted UI double. Each request is first appended to m_shown by record. A
 * question then takes the head of its own queue. With an empty queue, unscripted adds a GoogleTest
 * failure and the method returns a cancel-like value. ButtonsOf decides from a message's style
 * whether it is a question and which answers it may take. The constructor swaps this object in
 * with SetUi, and the destructor swaps the previous one back and then fails the test for any queue
 * that still holds answers.
 */
#include "ScriptedUiServices.h"

#include <gtest/gtest.h>

namespace
{

// The buttons each message style offers, as the answers they give.
QList<int> ButtonsOf(const MessageReport &report)
{
    // Only the low three bits choose the button set, so style 0x23 reads as 3 (Yes, No, Cancel);
    // 0, 6 and 7 fall to OK alone.
    switch (report.style & 7u) {
    case 1:
        return { 1, 2 }; // OK, Cancel
    case 2:
        return { 3, 4, 5 }; // Abort, Retry, Ignore
    case 3:
        return { 6, 7, 2 }; // Yes, No, Cancel
    case 4:
        return { 6, 7 }; // Yes, No
    case 5:
        return { 4, 2 }; // Retry, Cancel
    default:
        return { 1 }; // OK
    }
}

// The answer a message gives when closed without a choice: Cancel where offered, else the
// last button.
int CancelOf(const MessageReport &report)
{
    const QList<int> buttons = ButtonsOf(report);
    // With no Cancel button the last one is used: Yes/No gives No (7), Abort/Retry/Ignore gives
    // Ignore (5), and OK alone gives OK (1).
    return buttons.contains(2) ? 2 : buttons.last();
}

// Builds failure text such as: message 12 (style 4): "Save changes?". The id and style are added
// only for messages, and the quoted text only when it is non-empty.
std::string Describe(const ScriptedUiServices::Shown &shown)
{
    QString text = UiKindName(shown.kind);
    if (shown.kind == UiKind::Message)
        text += QStringLiteral(" %1 (style %2)").arg(shown.number).arg(shown.report.style & 7u);
    if (!shown.text.isEmpty())
        text += QStringLiteral(": \"%1\"").arg(shown.text);
    return text.toStdString();
}

} // namespace

QString UiKindName(UiKind kind)
{
    switch (kind) {
    case UiKind::Message:
        return QStringLiteral("message");
    case UiKind::System:
        return QStringLiteral("system message");
    case UiKind::Input:
        return QStringLiteral("input box");
    case UiKind::Open:
        return QStringLiteral("open dialog");
    case UiKind::Save:
        return QStringLiteral("save dialog");
    case UiKind::Folder:
        return QStringLiteral("folder dialog");
    case UiKind::Colour:
        return QStringLiteral("colour dialog");
    case UiKind::Print:
        return QStringLiteral("print dialog");
    case UiKind::Shell:
        return QStringLiteral("shell open");
    case UiKind::Start:
        return QStringLiteral("program start");
    case UiKind::Sound:
        return QStringLiteral("sound");
    case UiKind::Help:
        return QStringLiteral("help");
    }
    // Reached only for a value outside the enumerators; it gives an empty name.
    return QString();
}

ScriptedUiServices::ScriptedUiServices()
{
    // Keeps the services this object replaced so the destructor can put them back, which means
    // nested doubles must end in reverse order of creation.
    m_previous = SetUi(this);
}

ScriptedUiServices::~ScriptedUiServices()
{
    SetUi(m_previous);
    // ADD_FAILURE records a failure and returns, so the destructor still completes after restoring
    // the previous services.
    failOnUnusedAnswers();
}

bool ScriptedUiServices::isQuestion(const MessageReport &report)
{
    // Style 0, OK alone, is the only set with one button, so it is the only style that is not a
    // question.
    return ButtonsOf(report).size() > 1;
}

QList<ScriptedUiServices::Shown> ScriptedUiServices::shownOf(UiKind kind) const
{
    QList<Shown> out;
    for (const Shown &s : m_shown)
        if (s.kind == kind)
            out.append(s);
    return out;
}

QList<long> ScriptedUiServices::messageIds() const
{
    QList<long> ids;
    for (const Shown &s : m_shown)
        if (s.kind == UiKind::Message)
            ids.append(s.report.number);
    return ids;
}

const MessageReport *ScriptedUiServices::lastMessage() const
{
    // Walks from the newest record backwards; the returned pointer aims into m_shown and holds
    // only until that list changes.
    for (auto it = m_shown.crbegin(); it != m_shown.crend(); ++it)
        if (it->kind == UiKind::Message)
            return &it->report;
    return nullptr;
}

ScriptedUiServices::Shown &ScriptedUiServices::record(UiKind kind, const QString &text, int number)
{
    Shown s;
    s.kind = kind;
    s.text = text;
    s.number = number;
    m_shown.append(s);
    // The reference lets callers set question and report after appending; it holds only until the
    // next append or clear.
    return m_shown.last();
}

void ScriptedUiServices::unscripted(const Shown &question) const
{
    ADD_FAILURE() << "Unscripted question: " << Describe(question);
}

void ScriptedUiServices::failOnUnusedAnswers() const
{
    // Open, save and folder dialogs share one queue, so a single count covers all three.
    const auto unused = [](const char *what, qsizetype count) {
        if (count > 0)
            ADD_FAILURE() << count << " scripted " << what << " answer(s) never asked for";
    };
    unused("message", m_messageAnswers.size());
    unused("input box", m_inputAnswers.size());
    unused("file dialog", m_fileAnswers.size());
    unused("colour dialog", m_colourAnswers.size());
    unused("print dialog", m_printAnswers.size());
    unused("shell open", m_shellAnswers.size());
}

int ScriptedUiServices::showMessage(const MessageReport &report)
{
    Shown &s = record(UiKind::Message, report.description, int(report.number));
    s.report = report;
    // A plain notice answers OK (1) without touching the queue, so scripted answers are kept for
    // the next real question.
    if (!isQuestion(report))
        return 1;
    s.question = true;
    if (m_messageAnswers.isEmpty()) {
        unscripted(s);
        // For example, an unscripted Yes/No message answers No (7) after the failure is added.
        return CancelOf(report);
    }
    const int answer = m_messageAnswers.dequeue();
    // A scripted answer that is not one of the offered buttons is still returned after the
    // failure, so the test goes on with it.
    if (!ButtonsOf(report).contains(answer))
        ADD_FAILURE() << "Scripted answer " << answer << " is not a button of " << Describe(s);
    return answer;
}

void ScriptedUiServices::systemMessage(const QString &text, const QString &caption)
{
    // Text and caption are kept as one text joined by '|', for example "Disk error|Calidora".
    record(UiKind::System, text + QLatin1Char('|') + caption);
}

std::optional<QString> ScriptedUiServices::inputBox(
    const QString &prompt, const QString &title, const QString &defaultText)
{
    Q_UNUSED(title);
    Q_UNUSED(defaultText);
    Shown &s = record(UiKind::Input, prompt);
    s.question = true;
    if (m_inputAnswers.isEmpty()) {
        unscripted(s);
        // nullopt is the Cancel answer of an input box.
        return std::nullopt;
    }
    return m_inputAnswers.dequeue();
}

QString ScriptedUiServices::nextFile(UiKind kind, const QString &title)
{
    // Open, save and folder dialogs draw from one queue in the order they are asked, each recorded
    // under its own kind with its title.
    Shown &s = record(kind, title);
    s.question = true;
    if (m_fileAnswers.isEmpty()) {
        unscripted(s);
        // An empty path is the Cancel answer.
        return QString();
    }
    return m_fileAnswers.dequeue();
}

QString ScriptedUiServices::openFileName(const FileDialogRequest &request)
{
    return nextFile(UiKind::Open, request.title);
}

QString ScriptedUiServices::saveFileName(const FileDialogRequest &request)
{
    return nextFile(UiKind::Save, request.title);
}

QString ScriptedUiServices::folderName(const QString &title, const QString &directory)
{
    Q_UNUSED(directory);
    return nextFile(UiKind::Folder, title);
}

std::optional<quint32> ScriptedUiServices::colour(quint32 initial)
{
    // The initial colour is recorded in hexadecimal, for example 16711680 as ff0000.
    Shown &s = record(UiKind::Colour, QString::number(initial, 16));
    s.question = true;
    if (m_colourAnswers.isEmpty()) {
        unscripted(s);
        return std::nullopt;
    }
    return m_colourAnswers.dequeue();
}

bool ScriptedUiServices::printDialog(QPrinter &printer)
{
    Q_UNUSED(printer);
    Shown &s = record(UiKind::Print, QString());
    s.question = true;
    if (m_printAnswers.isEmpty()) {
        unscripted(s);
        // false is the Cancel answer.
        return false;
    }
    return m_printAnswers.dequeue();
}

int ScriptedUiServices::shellOpen(const QString &target)
{
    record(UiKind::Shell, target);
    // Not a question: with nothing scripted it answers 42 and adds no failure.
    return m_shellAnswers.isEmpty() ? 42 : m_shellAnswers.dequeue();
}

bool ScriptedUiServices::startProgram(const QString &program, const QStringList &arguments)
{
    record(UiKind::Start, program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
    // Recorded as the program followed by each argument after a single space; it always reports
    // success.
    return true;
}

void ScriptedUiServices::playSoundFile(const QString &path)
{
    record(UiKind::Sound, path);
}

void ScriptedUiServices::showHelp(int topic)
{
    // The topic goes into number, and the text stays empty.
    record(UiKind::Help, QString(), topic);
}
