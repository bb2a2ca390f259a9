#include "WorkFile.h"

#include "CrashPoint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace
{

QString prefix(const QString &forPath, const QString &kind)
{
    // For "data.mdb" and kind "new", this gives ".data.mdb~new-".
    return QLatin1Char('.') + QFileInfo(forPath).fileName() + QLatin1Char('~') + kind
        + QLatin1Char('-');
}

std::filesystem::path native(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

QString WorkFile::unique(const QString &forPath, const QString &kind)
{
    const QString folder = QFileInfo(forPath).absolutePath() + QLatin1Char('/');
    for (;;) {
        // The suffix is a random 64-bit number in base 36. A name is also rejected when only its
        // "-journal" file exists, since remove deletes that journal together with the file.
        const QString candidate = folder + prefix(forPath, kind)
            + QString::number(QRandomGenerator::global()->generate64(), 36);
        if (!QFileInfo::exists(candidate)
            && !QFileInfo::exists(candidate + QStringLiteral("-journal")))
            return candidate;
    }
}

QStringList WorkFile::leftOver(const QString &forPath, const QString &kind)
{
    const QFileInfo info(forPath);
    QStringList found;
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList(
        { prefix(forPath, kind) + QLatin1Char('*') }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!name.endsWith(QStringLiteral("-journal")))
            found.append(folder.filePath(name));
    }
    return found;
}

void WorkFile::remove(const QString &path)
{
    CrashPoint::step();
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

bool WorkFile::replace(const QString &source, const QString &target, QString *error)
{
    CrashPoint::step();
    std::error_code code;
    std::filesystem::rename(native(source), native(target), code);
    if (code && error)
        *error = QString::fromStdString(code.message());
    return !code;
}

bool WorkFile::keep(const QString &path, const QString &keptPath, QString *error)
{
    CrashPoint::step();
    std::error_code code;
    std::filesystem::create_hard_link(native(path), native(keptPath), code);
    // When the link cannot be made, QFile::copy is tried, and it does not overwrite an existing
    // keptPath.
    if (!code)
        return true;
    QFile source(path);
    if (source.copy(keptPath))
        return true;
    if (error)
        *error = source.errorString();
    return false;
}
