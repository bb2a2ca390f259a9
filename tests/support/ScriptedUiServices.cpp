#include "ScriptedUiServices.h"

ScriptedUiServices::ScriptedUiServices()
{
    m_previous = SetUi(this);
}

ScriptedUiServices::~ScriptedUiServices()
{
    SetUi(m_previous);
}

QList<ScriptedUiServices::Shown> ScriptedUiServices::shownOf(const QString &kind) const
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
        if (s.kind == QLatin1String("message"))
            ids.append(s.report.number);
    return ids;
}

const MessageReport *ScriptedUiServices::lastMessage() const
{
    for (auto it = m_shown.crbegin(); it != m_shown.crend(); ++it)
        if (it->kind == QLatin1String("message"))
            return &it->report;
    return nullptr;
}

void ScriptedUiServices::record(const QString &kind, const QString &text, int number)
{
    Shown s;
    s.kind = kind;
    s.text = text;
    s.number = number;
    m_shown.append(s);
}

int ScriptedUiServices::showMessage(const MessageReport &report)
{
    Shown s;
    s.kind = QStringLiteral("message");
    s.text = report.description;
    s.report = report;
    s.number = int(report.number);
    m_shown.append(s);
    if (!m_messageAnswers.isEmpty())
        return m_messageAnswers.dequeue();
    const quint32 buttons = report.style & 7u;
    return (buttons == 3 || buttons == 4) ? 6 : 1;
}

void ScriptedUiServices::systemMessage(const QString &text, const QString &caption)
{
    record(QStringLiteral("system"), text + QLatin1Char('|') + caption);
}

std::optional<QString> ScriptedUiServices::inputBox(const QString &prompt, const QString &title,
                                                    const QString &defaultText)
{
    Q_UNUSED(title);
    record(QStringLiteral("input"), prompt);
    if (!m_inputAnswers.isEmpty())
        return m_inputAnswers.dequeue();
    return defaultText;
}

QString ScriptedUiServices::openFileName(const FileDialogRequest &request)
{
    record(QStringLiteral("open"), request.title);
    return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue();
}

QString ScriptedUiServices::saveFileName(const FileDialogRequest &request)
{
    record(QStringLiteral("save"), request.title);
    return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue();
}

QString ScriptedUiServices::folderName(const QString &title, const QString &directory)
{
    Q_UNUSED(directory);
    record(QStringLiteral("folder"), title);
    return m_fileAnswers.isEmpty() ? QString() : m_fileAnswers.dequeue();
}

std::optional<quint32> ScriptedUiServices::colour(quint32 initial)
{
    record(QStringLiteral("colour"), QString::number(initial, 16));
    return m_colourAnswers.isEmpty() ? std::nullopt : m_colourAnswers.dequeue();
}

bool ScriptedUiServices::printDialog(QPrinter &printer)
{
    Q_UNUSED(printer);
    record(QStringLiteral("print"), QString());
    return m_printAnswers.isEmpty() ? false : m_printAnswers.dequeue();
}

int ScriptedUiServices::shellOpen(const QString &target)
{
    record(QStringLiteral("shell"), target);
    return m_shellAnswers.isEmpty() ? 42 : m_shellAnswers.dequeue();
}

bool ScriptedUiServices::startProgram(const QString &program, const QStringList &arguments)
{
    record(QStringLiteral("start"), program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
    return true;
}

void ScriptedUiServices::playSoundFile(const QString &path)
{
    record(QStringLiteral("sound"), path);
}

void ScriptedUiServices::showHelp(int topic)
{
    record(QStringLiteral("help"), QString(), topic);
}
