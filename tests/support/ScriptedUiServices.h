#pragma once

#include "UiServices.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QVariant>

// The test double of the UI services: records every request and answers from a script.
// Answers are queued per kind; when a queue is empty a neutral answer is given
// (message: the first button of its style, i.e. OK or Yes; dialogs: cancelled).
// Construction installs it; destruction restores what was installed before.
class ScriptedUiServices : public UiServices
{
public:
    struct Shown
    {
        QString kind;     // "message", "system", "input", "open", "save", "folder", "colour",
                          // "print", "shell", "start", "sound", "help"
        QString text;     // description, prompt, title, target or file
        MessageReport report; // for "message"
        int number = 0;   // message id, help topic
    };

    ScriptedUiServices();
    ~ScriptedUiServices() override;

    // Script.
    void answerMessage(int button) { m_messageAnswers.enqueue(button); }
    void answerInput(std::optional<QString> text) { m_inputAnswers.enqueue(text); }
    void answerFile(const QString &path) { m_fileAnswers.enqueue(path); }
    void answerColour(std::optional<quint32> colour) { m_colourAnswers.enqueue(colour); }
    void answerPrint(bool ok) { m_printAnswers.enqueue(ok); }
    void answerShell(int result) { m_shellAnswers.enqueue(result); }

    // What was shown, in order.
    const QList<Shown> &shown() const { return m_shown; }
    QList<Shown> shownOf(const QString &kind) const;
    // Ids of the messages shown, in order.
    QList<long> messageIds() const;
    const MessageReport *lastMessage() const;
    void clear() { m_shown.clear(); }

    int showMessage(const MessageReport &report) override;
    void systemMessage(const QString &text, const QString &caption) override;
    std::optional<QString> inputBox(const QString &prompt, const QString &title,
                                    const QString &defaultText) override;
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
    void record(const QString &kind, const QString &text, int number = 0);

    UiServices *m_previous = nullptr;
    QList<Shown> m_shown;
    QQueue<int> m_messageAnswers;
    QQueue<std::optional<QString>> m_inputAnswers;
    QQueue<QString> m_fileAnswers;
    QQueue<std::optional<quint32>> m_colourAnswers;
    QQueue<bool> m_printAnswers;
    QQueue<int> m_shellAnswers;
};
