/*
 * Reads and changes the icon rows of qryIcons. Every lookup reads the whole query through rows()
 * and compares key words and file names without regard to case in C++, so no caller text is used
 * as a pattern. Each change first checks existence or duplicates through these lookups, then opens
 * an AuditedChange, runs its statement, records the audit detail and commits as its last step.
 * Intrinsic rows are refused through refuseIntrinsic before a rename or delete.
 */
#include "IconStore.h"

#include "AuditTrail.h"
#include "AuditedChange.h"
#include "Database.h"
#include "DbError.h"
#include "Messages.h"
#include "Recordset.h"

namespace
{

const QString kIcon = QStringLiteral("Icon");
const QString kKeyword = QStringLiteral("Keyword");
// What the audit trail records for the bytes of an icon.
const QString kBinary = QStringLiteral("Cannot save binary info");

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IconStore::IconStore(Database &db)
    : m_db(db)
{
}

// A snapshot in load order, read afresh on each call, so row, hasKeyWord, fileNames and the checks
// before each change all see the current data.
QList<IconRow> IconStore::rows() const
{
    const auto rs = m_db.openRecordset(
        QStringLiteral("SELECT KeyWord, IconFileName, Intrinsic FROM qryIcons"),
        RecordsetType::Snapshot);
    QList<IconRow> list;
    for (; !rs->eof(); rs->moveNext())
        list.append({ rs->value(0).toString(), rs->value(1).toString(), rs->value(2).toBool() });
    return list;
}

// Linear scan for the first row whose key word equals the argument without regard to case; "gauge"
// finds "Gauge".
std::optional<IconRow> IconStore::row(const QString &keyWord) const
{
    for (const IconRow &row : rows()) {
        if (sameText(row.keyWord, keyWord))
            return row;
    }
    return std::nullopt;
}

bool IconStore::hasKeyWord(const QString &keyWord) const
{
    return row(keyWord).has_value();
}

bool IconStore::hasFileName(const QString &fileName) const
{
    for (const QString &name : fileNames()) {
        if (sameText(name, fileName))
            return true;
    }
    return false;
}

// Keeps the first spelling of each name: "A.ico" followed by "a.ico" gives one entry.
QStringList IconStore::fileNames() const
{
    QStringList names;
    for (const IconRow &row : rows()) {
        if (!names.contains(row.fileName, Qt::CaseInsensitive))
            names.append(row.fileName);
    }
    return names;
}

QByteArray IconStore::bytes(const QString &keyWord) const
{
    const std::optional<IconRow> found = row(keyWord);
    if (!found)
        return {};
    // Binds the stored spelling found by row(), not the caller's, so the SQL equality matches even
    // when the case differs.
    return m_db
        .scalar(
            QStringLiteral("SELECT IconBlob FROM qryIcons WHERE KeyWord = ?"), { found->keyWord })
        .toByteArray();
}

void IconStore::addIcon(const QString &keyWord, const QString &fileName, const QByteArray &bytes)
{
    // Both the key word and the file name must be new; a file that already exists can only get
    // another key word through addKeyWord.
    if (hasKeyWord(keyWord) || hasFileName(fileName))
        throw DbError::of(DbError::DuplicateKey);
    AuditedChange change(m_db, kIcon, fileName);
    m_db.executeNative(QStringLiteral("INSERT INTO qryIcons (KeyWord, IconFileName, "
                                      "IconIconFileName, IconBlob, Intrinsic) "
                                      "VALUES (?, ?, ?, ?, 0)"),
        { keyWord, fileName, fileName, bytes });
    // The icon addition is recorded under the file name, then a separate Keyword addition is
    // written before the single commit.
    change.added();
    AuditTrail(m_db).Add(kKeyword, keyWord);
    change.commit();
}

void IconStore::addKeyWord(const QString &keyWord, const QString &fileName)
{
    if (hasKeyWord(keyWord))
        throw DbError::of(DbError::DuplicateKey);
    // The file must already be shown by some row, else RelatedRecordRequired.
    if (!hasFileName(fileName))
        throw DbError::of(DbError::RelatedRecordRequired);
    AuditedChange change(m_db, kKeyword, keyWord);
    m_db.executeNative(QStringLiteral("INSERT INTO qryIcons (KeyWord, IconFileName, Intrinsic) "
                                      "VALUES (?, ?, 0)"),
        { keyWord, fileName });
    change.added();
    change.commit();
}

void IconStore::renameKeyWord(const QString &keyWord, const QString &newKeyWord)
{
    const IconRow old = existing(keyWord);
    refuseIntrinsic(old, 9054);
    const std::optional<IconRow> other = row(newKeyWord);
    // Renaming to the same key word in another case is allowed, because other is then the same
    // row.
    if (other && other->keyWord != old.keyWord)
        throw DbError::of(DbError::DuplicateKey);
    AuditedChange change(m_db, kKeyword, old.keyWord);
    m_db.executeNative(QStringLiteral("UPDATE qryIcons SET KeyWord = ? WHERE KeyWord = ?"),
        { newKeyWord, old.keyWord });
    change.setField(QStringLiteral("KeyWord"), old.keyWord, newKeyWord);
    change.commit();
}

void IconStore::replaceIcon(const QString &keyWord, const QByteArray &bytes)
{
    const IconRow row = existing(keyWord);
    AuditedChange change(m_db, kIcon, row.keyWord);
    m_db.executeNative(QStringLiteral("UPDATE qryIcons SET IconBlob = ? WHERE KeyWord = ?"),
        { bytes, row.keyWord });
    // The bytes themselves are not audited: the fixed kBinary text stands as both old and new
    // value.
    change.setFieldChanged(QStringLiteral("IconBlob"), kBinary, kBinary);
    change.commit();
}

void IconStore::deleteKeyWord(const QString &keyWord)
{
    const IconRow row = existing(keyWord);
    refuseIntrinsic(row, 9053);
    // The image of the Keyword row in table order, so that an undelete puts it back.
    AuditedChange change(m_db, kKeyword);
    // The row image is taken before the DELETE, while the row still exists.
    change.deleting(QVariantList { row.keyWord, row.fileName, row.intrinsic });
    m_db.executeNative(QStringLiteral("DELETE FROM qryIcons WHERE KeyWord = ?"), { row.keyWord });
    change.commit();
}

IconRow IconStore::existing(const QString &keyWord) const
{
    const std::optional<IconRow> found = row(keyWord);
    if (!found)
        throw DbError::of(DbError::NoCurrentRecord);
    return *found;
}

void IconStore::refuseIntrinsic(const IconRow &row, long messageId) const
{
    if (row.intrinsic)
        throw DbError(messageId, GetMessage(messageId));
}
