/*
 * Gathers shared helpers for SQL and report-formula text, path shortening, whole-number input
 * checks and their messages, file copying and folder creation. It also reaches per-user settings,
 * the log-on name, sounds, shell opening and help through the settings object and the UI services.
 * Most failures are reported through ShowMessage and answered with false or a message id.
 */
#include "Helpers.h"

#include "Messages.h"
#include "UiServices.h"
#include "cApp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

QString DoubleApostrophes(const QString &text)
{
    // A copy is made because replace changes the string in place.
    return QString(text).replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString BracketName(const QString &name)
{
    // A name with a blank that already starts with "[" is left unchanged, and a name without
    // blanks is never bracketed.
    if (name.contains(QLatin1Char(' ')) && !name.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + name + QLatin1Char(']');
    return name;
}

QVariant NullIfEmpty(const QVariant &value)
{
    if (value.isNull() || value.toString().isEmpty())
        return QVariant();
    // A non-empty value comes back as its text, so a number becomes a string.
    return value.toString();
}

QString EmptyIfNull(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QString SqlDate(const QDate &date)
{
    if (!date.isValid())
        return QStringLiteral("Null");
    // Month and day have no leading zeros. An invalid date gives the SQL keyword Null.
    return QLatin1Char('#') + date.toString(QStringLiteral("M/d/yyyy")) + QLatin1Char('#');
}

QString ReportDate(const QDate &date)
{
    return QStringLiteral(" Date(%1, %2, %3) ").arg(date.year()).arg(date.month()).arg(date.day());
}

QString ShortenPath(const QString &path, int n)
{
    if (path.size() <= n)
        return path;
    // For a 30-character path with n = 20, start is 30 - 14 - 1 = 15. Without a separator from
    // there, the result is 3 + 3 + 15 = 21 characters.
    const qsizetype start = qMax<qsizetype>(0, path.size() - (n - 6) - 1);
    qsizetype cut = -1;
    for (qsizetype i = start; i < path.size() && cut < 0; ++i) {
        if (path.at(i) == QLatin1Char('/') || path.at(i) == QLatin1Char('\\'))
            cut = i;
    }
    const QString tail = cut >= 0 ? path.mid(cut) : path.mid(start);
    return path.left(3) + QStringLiteral("...") + tail;
}

long PosIntCheck(const QString &text, long max, long min)
{
    if (text.isEmpty())
        return 9061;
    // Digits with at most a sign and a decimal point (so that "-1" and "1.5" get their own
    // messages); exponents, "nan", "inf" and the like are no numbers here.
    static const QRegularExpression decimal(
        QStringLiteral("^\\s*-?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)\\s*$"));
    if (!decimal.match(text).hasMatch())
        return 9105;
    // The order of the checks gives "-1" message 9090 before any range test. "1.5" and "1." get
    // 9105.
    if (text.contains(QLatin1Char('-')))
        return 9090;
    if (text.contains(QLatin1Char('.')))
        return 9105;
    // The pattern has already matched, so the conversion succeeds. For example, " 12 " with range
    // 1 to 10 answers 9058.
    const double value = text.trimmed().toDouble();
    if (value < min || value > max)
        return 9058;
    return 0;
}

QString PosIntMessage(long id, const QString &text, long max, long min)
{
    if (id != 9058)
        return GetMessage(id);
    // Only the range message is completed. "12" with range 1 to 10 reads as "12", the message,
    // then " 1 to 10.".
    return text + QLatin1Char(' ') + GetMessage(9058)
        + QStringLiteral(" %1 to %2.").arg(min).arg(max);
}

bool IsPosIntOK(const QString &text, long max, long min, const QString &procedure)
{
    const long id = PosIntCheck(text, max, min);
    if (id == 0)
        return true;
    ShowMessage(procedure, QStringLiteral("IsPosIntOK"), MsgExclamation | MsgNoLog,
        PosIntMessage(id, text, max, min), id);
    return false;
}

bool CopyFileTo(const QString &source, const QString &target)
{
    // Copy beside the target first, so that a failed copy leaves the old target intact.
    const QString partial = target + QStringLiteral(".partial");
    // A leftover partial file is removed first, because QFile::copy does not overwrite an existing
    // file.
    QFile::remove(partial);
    bool ok = QFile::copy(source, partial);
    if (ok) {
        // The target is removed before the rename, because QFile::rename does not replace an
        // existing file.
        QFile::remove(target);
        ok = QFile::rename(partial, target);
    }
    if (!ok) {
        QFile::remove(partial);
        ShowMessage(QStringLiteral("CopyFileTo"), QStringLiteral("Empty"),
            MsgExclamation | MsgNoLog, GetMessage(9080), 9080);
    }
    return ok;
}

bool FileExists(const QString &path)
{
    // An empty path answers false without touching the file system.
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool FolderExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool MakeDirIfNotExist(const QString &path)
{
    if (FolderExists(path))
        return true;
    if (QDir().mkpath(path))
        return true;
    // The failure is reported with error number 75 and the folder named in the text.
    ReportError(QStringLiteral("MakeDirIfNotExist"), 75,
        QStringLiteral("The folder %1 could not be created.").arg(path));
    return false;
}

QString ReadRegistry(RegistryRoot root, const QString &keyPath, const QString &valueName,
    const QString &defaultValue)
{
    if (!HasApp())
        return defaultValue;
    // The classes root is read from the same per-user store under the prefix "Classes\".
    const QString path
        = root == RegistryRoot::ClassesRoot ? QStringLiteral("Classes\\") + keyPath : keyPath;
    // The value read is cut to 16299 characters.
    return App().ReadUserKey(path, valueName, defaultValue).left(16299);
}

QString GetLogonName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    // The name is cut at an embedded NUL character before the 255-character limit applies.
    const qsizetype nul = name.indexOf(QChar(0));
    if (nul >= 0)
        name.truncate(nul);
    return name.left(255);
}

void Run(const QString &target)
{
    const int result = Ui().shellOpen(target);
    // A shell result of 33 or more counts as success. A result of 2, for example, shows message
    // 402.
    if (result >= 33)
        return;
    const long id = result + 400;
    ShowMessage(
        QStringLiteral("Run"), QStringLiteral("Empty"), MsgOk | MsgNoLog, GetMessage(id), id);
}

void PlaySound(const QString &event)
{
    if (!HasApp() || !App().UseSounds())
        return;
    QString key = QStringLiteral("AppEvents\\Schemes\\Apps\\Calidora\\") + event;
    // An event without a backslash gets "\.Current" appended. One with a backslash is used as the
    // full subkey.
    if (!event.contains(QLatin1Char('\\')))
        key += QStringLiteral("\\.Current");
    const QString file = ReadRegistry(RegistryRoot::CurrentUser, key, QString());
    // A missing or empty entry plays nothing.
    if (!file.isEmpty())
        Ui().playSoundFile(file);
}

void ShowHelp(int topic)
{
    Ui().showHelp(topic);
}
