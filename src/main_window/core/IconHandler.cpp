/*
 * Copies the data file's key-word icons out to a per-data-file working folder so the image list
 * can load them as files. LoadImageList compares the folder's ".ico" names with the icon rows and
 * rewrites every file from the qryIcons recordset when they differ or a rewrite is asked for.
 * IconFromDB writes a single icon, and IconToDB reads a file back into the store. Every name is
 * checked by isPlainFileName before it is joined to the folder path. Folder and file failures
 * throw std::runtime_error.
 */
#include "IconHandler.h"

#include "Database.h"
#include "Recordset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <stdexcept>

namespace
{

// Icon files are readable and writable by their owner only.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The message reads "reason: path".
std::runtime_error fileError(const QString &text, const QString &path)
{
    return std::runtime_error((text + QStringLiteral(": ") + path).toStdString());
}

} // namespace

QString IconHandler::defaultFolder(const QString &dataFilePath)
{
    // The folder name is the first 16 hex digits of the SHA-256 of the cleaned absolute path.
    // Spellings such as "a/../b.mdb" and "b.mdb" resolve to the same folder; different data files
    // get different folders.
    const QByteArray key = QCryptographicHash::hash(
        QDir::cleanPath(QFileInfo(dataFilePath).absoluteFilePath()).toUtf8(),
        QCryptographicHash::Sha256);
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/icons/") + QString::fromLatin1(key.toHex().left(16));
}

IconHandler::IconHandler(Database &db)
    : IconHandler(db, defaultFolder(db.path()))
{
}

IconHandler::IconHandler(Database &db, QString workingFolder)
    : m_db(db)
    , m_store(db)
    , m_folder(std::move(workingFolder))
{
}

bool IconHandler::isPlainFileName(const QString &fileName)
{
    // Rejects empty names, "." and "..", either path separator and the NUL character, so a name
    // can never leave the working folder.
    return !fileName.isEmpty() && fileName != QLatin1String(".") && fileName != QLatin1String("..")
        && !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
        && !fileName.contains(QChar(0));
}

QList<IconFile> IconHandler::LoadImageList(bool rewrite)
{
    // The rows are read before the folder is made; makeFolder throws when the folder cannot be
    // created.
    const QList<IconRow> rows = m_store.rows();
    makeFolder();
    if (rewrite || !filesMatch(rows)) {
        const auto rs
            = m_db.openRecordset(QStringLiteral("SELECT IconIconFileName, IconBlob FROM qryIcons"),
                RecordsetType::Snapshot);
        // Names are compared in lower case: of two rows whose names differ only by case, only the
        // first is written, which keeps case-insensitive file systems consistent.
        QSet<QString> written;
        for (; !rs->eof(); rs->moveNext()) {
            const QString fileName = rs->value(0).toString();
            if (isPlainFileName(fileName) && !written.contains(fileName.toLower())) {
                writeFile(fileName, rs->value(1).toByteArray());
                written.insert(fileName.toLower());
            }
        }
    }
    QList<IconFile> files;
    const QDir folder(m_folder);
    // The list comes from the store's rows, not from the recordset: every row with a plain name
    // gets a path, whether or not this call wrote its file.
    for (const IconRow &row : rows) {
        if (isPlainFileName(row.fileName))
            files.append({ row.keyWord, folder.filePath(row.fileName) });
    }
    return files;
}

QString IconHandler::IconFromDB(const QString &keyWord)
{
    const std::optional<IconRow> row = m_store.row(keyWord);
    // An unknown key word or a name that is not plain gives an empty path and writes nothing.
    if (!row || !isPlainFileName(row->fileName))
        return {};
    makeFolder();
    // Always writes, replacing any file of that name.
    return writeFile(row->fileName, m_store.bytes(row->keyWord));
}

void IconHandler::IconToDB(const QString &path, const QString &keyWord)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(file.errorString(), path);
    const QByteArray bytes = file.readAll();
    // Only the name part of the path is stored as the icon's file name, with the bytes unchanged.
    m_store.addIcon(keyWord, QFileInfo(path).fileName(), bytes);
}

// The folder's ".ico" files are the data file's icon files, by name (without regard to case).
bool IconHandler::filesMatch(const QList<IconRow> &rows) const
{
    // Only ".ico" names count on both sides. Other files in the folder, hidden ones included,
    // never cause a rewrite, and rows with other extensions are not expected on disk.
    QSet<QString> expected;
    for (const IconRow &row : rows) {
        if (isPlainFileName(row.fileName)
            && row.fileName.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive))
            expected.insert(row.fileName.toLower());
    }
    QSet<QString> present;
    for (const QString &entry : QDir(m_folder).entryList(QDir::Files | QDir::Hidden)) {
        if (entry.endsWith(QLatin1String(".ico"), Qt::CaseInsensitive))
            present.insert(entry.toLower());
    }
    return present == expected;
}

QString IconHandler::writeFile(const QString &fileName, const QByteArray &bytes) const
{
    const QString path = QDir(m_folder).filePath(fileName);
    QFile file(path);
    // Truncate makes a shorter icon replace a longer file completely.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw fileError(file.errorString(), path);
    file.setPermissions(kOwnerOnly);
    // A short write or a failed flush throws, so a partial file is never reported as written.
    if (file.write(bytes) != bytes.size() || !file.flush())
        throw fileError(file.errorString(), path);
    return path;
}

void IconHandler::makeFolder() const
{
    // mkpath also succeeds when the folder already exists; the owner-only mode is then applied on
    // every call.
    if (!QDir().mkpath(m_folder))
        throw fileError(QStringLiteral("The folder cannot be made"), m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
