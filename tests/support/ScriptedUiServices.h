#pragma once

#include "UiServices.h"

#include <QList>
#include <QQueue>
#include <QString>

// What a test sees of one request to the UI services.
enum class UiKind {
    Message, // the message window (a question or a plain notice)
    System, // the last-resort system message box
    Input, // an input box
    Open, // an open-file dialog
    Save, // a save-file dialog
    Folder, // a folder dialog
    Colour, // a colour dialog
    Print, // a print dialog
    Shell, // a document or address opened with its program
    Start, // a program started
    Sound, // a sound played
    Help, // the help window at a topic
};

// The strict test double of the UI services: records every request and answers questions from
// a script. Construction installs it; destruction restores what was installed before.
//
// A question is a request whose answer changes what the program does: a message whose buttons
// offer a choice (OK/Cancel, Yes/No, Yes/No/Cancel, Abort/Retry/Ignore, Retry/Cancel), an input
// box, and the file, folder, colour and print dialogs. Each question takes the next scripted
// answer of its kind; a question with no scripted answer fails the test (and is given the
// cancel-like answer so that the test can go on). A plain OK message, the system box, shell
// open, program start, sounds and help are only recorded (shell open answers "opened" unless
// scripted). Answers still queued when the double is destroyed fail the test.
class ScriptedUiServices : public UiServices
{
public:
    struct Shown {
        UiKind kind = UiKind::Message;
        QString text; // description, prompt, title, target or file
        MessageReport report; // for UiKind::Message
        int number = 0; // message id, help topic
        bool question = false; // it took a scripted answer
    };

    ScriptedUiServices();
    ~ScriptedUiServices() override;
    ScriptedUiServices(const ScriptedUiServices &) = delete;
    ScriptedUiServices &operator=(const ScriptedUiServices &) = delete;

    // Script: the answer to the next question of each kind.
    // A message button: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No; it must be one
    // of the buttons the message offers.
    void answerMessage(int button) { m_messageAnswers.enqueue(button); }
    // An input box: the text typed, or nullopt for Cancel.
    void answerInput(std::optional<QString> text) { m_inputAnswers.enqueue(text); }
    // An open, save or folder dialog: the path chosen, or an empty text for Cancel.
    void answerFile(const QString &path) { m_fileAnswers.enqueue(path); }
    // A colour dialog: 0xRRGGBB, or nullopt for Cancel.
    void answerColour(std::optional<quint32> colour) { m_colourAnswers.enqueue(colour); }
    // A print dialog: true for Print, false for Cancel.
    void answerPrint(bool ok) { m_printAnswers.enqueue(ok); }
    // Shell open (not a question; scripted only to make it fail): the shell's result code.
    void answerShell(int result) { m_shellAnswers.enqueue(result); }

    // Whether a message asks a question (its buttons offer a choice).
    static bool isQuestion(const MessageReport &report);

    // What was shown, in order.
    const QList<Shown> &shown() const { return m_shown; }
    QList<Shown> shownOf(UiKind kind) const;
    // Ids of the messages shown, in order.
    QList<long> messageIds() const;
    const MessageReport *lastMessage() const;
    void clear() { m_shown.clear(); }

    int showMessage(const MessageReport &report) override;
    void systemMessage(const QString &text, const QString &caption) override;
    std::optional<QString> inputBox(
        const QString &prompt, const QString &title, const QString &defaultText) override;
    QString openFileName(const FileDialogRequest &request) override;
    QString saveFileName(const FileDialogRequest &request) override;
    QString folderName(const QString &title, const QString &directory) override;
    std::optional<quint32> colour(quint32 initial) override;
    bool printDialog(QPrinter &printer) override;
    int shellOpen(const QString &target) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    void playSoundFile(const QString &path) override;
    void showHelp(int topic) override;

private:
    Shown &record(UiKind kind, const QString &text, int number = 0);
    QString nextFile(UiKind kind, const QString &title);
    void unscripted(const Shown &question) const;
    void failOnUnusedAnswers() const;

    UiServices *m_previous = nullptr;
    QList<Shown> m_shown;
    QQueue<int> m_messageAnswers;
    QQueue<std::optional<QString>> m_inputAnswers;
    QQueue<QString> m_fileAnswers;
    QQueue<std::optional<quint32>> m_colourAnswers;
    QQueue<bool> m_printAnswers;
    QQueue<int> m_shellAnswers;
};

// The name of a kind, for failure messages.
QString UiKindName(UiKind kind);
