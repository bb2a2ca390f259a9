/*
 * Writes rows to the "Audit Trail" table and converts row values to and from the text stored
 * there. Every public operation ends in insert, which stores values as text through valueText,
 * with empty texts as null. RecordChange and the deletion operations check App().UseAuditTrail
 * first; AddRecord, Add and Undelete do not. Each runs inside audited, which turns an engine
 * DbError into an AuditError carrying the operation name and the text to show. Deletions store the
 * whole row as one image, built by rowImage and read back by splitRowImage.
 */
#include "AuditTrail.h"

#include "AuditError.h"
#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "Transaction.h"
#include "cApp.h"

#include <QDateTime>

namespace
{

const QString kNotApplicable = QStringLiteral("N/A");
// The separator goes before each value of a row image; the escape is used when a value holds the
// separator.
const QChar kSeparator = QLatin1Char('~');
const QChar kEscape = QLatin1Char('\\');

QVariant nullIfEmpty(const QVariant &v)
{
    // Converting first means a non-null value whose text is empty, such as an empty string, is
    // also stored as null.
    const QString text = AuditTrail::valueText(v);
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size() + 4);
    for (const QChar c : text) {
        // Both characters are prefixed, so the reader can tell a literal "~" or "\" from a
        // separator.
        if (c == kSeparator || c == kEscape)
            out += kEscape;
        out += c;
    }
    return out;
}

QVariantList splitEscaped(const QString &image)
{
    QVariantList values;
    QString current;
    bool started = false;
    // The loop starts at 1 to skip the leading escape marker. Example: "\~x\~y~" gives "x~y", then
    // null for the empty last value.
    for (qsizetype i = 1; i < image.size(); ++i) {
        const QChar c = image.at(i);
        // A trailing "\" with nothing after it is kept as a plain character.
        if (c == kEscape && i + 1 < image.size()) {
            current += image.at(++i);
        } else if (c == kSeparator) {
            // The first "~" only starts the first value; each later one closes the value before
            // it.
            if (started)
                values.append(current.isEmpty() ? QVariant() : QVariant(current));
            current.clear();
            started = true;
        } else {
            current += c;
        }
    }
    if (started)
        values.append(current.isEmpty() ? QVariant() : QVariant(current));
    return values;
}

QVariantList currentRow(Recordset &rs)
{
    QVariantList row;
    row.reserve(rs.fieldCount());
    for (int i = 0; i < rs.fieldCount(); ++i)
        row.append(rs.value(i));
    return row;
}

} // namespace

AuditTrail::AuditTrail(Database &db)
    : m_db(db)
{
}

QString AuditTrail::valueText(const QVariant &value)
{
    // Invalid and null variants both give empty text, which insert then stores as null.
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString AuditTrail::rowImage(const QVariantList &row)
{
    QStringList texts;
    texts.reserve(row.size());
    bool needsEscape = false;
    for (const QVariant &v : row) {
        texts.append(valueText(v));
        // A single "~" inside any value switches the whole image to the escaped form.
        needsEscape = needsEscape || texts.last().contains(kSeparator);
    }
    QString image = needsEscape ? QString(kEscape) : QString();
    for (const QString &t : texts)
        image += kSeparator + (needsEscape ? escaped(t) : t);
    return image;
}

QVariantList AuditTrail::splitRowImage(const QString &image)
{
    if (image.startsWith(kEscape))
        return splitEscaped(image);
    QVariantList values;
    // Part 0 is the empty text before the first "~", so values start at part 1. For example,
    // "~a~b~~d" gives a, b, null, d, and an empty image gives no values.
    const QStringList parts = image.split(kSeparator);
    for (qsizetype i = 1; i < parts.size(); ++i)
        values.append(parts.at(i).isEmpty() ? QVariant() : QVariant(parts.at(i)));
    return values;
}

void AuditTrail::insert(const QString &action, const QString &tableName, const QString &recordId,
    const QString &fieldName, const QVariant &oldValue, const QVariant &newValue, qint64 historyId)
{
    // The time stamp is written as text from Clock::now(). The full name, record id, field name
    // and values pass through nullIfEmpty, while action, table name and history id go in as given.
    m_db.executeNative(
        QStringLiteral("INSERT INTO \"Audit Trail\" (\"Action\", \"Time Stamp\", \"Full Name\", "
                       "\"Table Name\", \"Record ID\", \"Field Name\", \"Old Value\", "
                       "\"New Value\", \"History ID\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        { action, Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            nullIfEmpty(App().UserFullName()), tableName, nullIfEmpty(recordId),
            nullIfEmpty(fieldName), nullIfEmpty(oldValue), nullIfEmpty(newValue), historyId });
}

namespace
{

const QString kModuleName = QStringLiteral("modAuditTrail");

// Runs one audit operation and turns an engine failure into the AuditError its caller
// presents: "RecordChange" tells message 9056 before the engine's text.
template <typename Write> void audited(const QString &operation, Write write)
{
    // The guard gets "AddRecord" instead of the full "AddRecord in Audit Trail"; other operations
    // use their own name.
    ProcGuard guard(operation == QLatin1String("AddRecord in Audit Trail")
            ? QStringLiteral("AddRecord")
            : operation,
        kModuleName);
    try {
        write();
    } catch (const AuditError &) {
        throw;
    } catch (const DbError &e) {
        // Only edit failures put message 9056 before the engine text and use MsgNoLog; all others
        // show the engine text with MsgExclamation.
        if (operation == QLatin1String("RecordChange"))
            throw AuditError(
                e, operation, GetMessage(9056) + QLatin1Char(' ') + e.description(), MsgNoLog);
        throw AuditError(e, operation, e.description(), MsgExclamation);
    }
}

const QString kAddRecord = QStringLiteral("AddRecord in Audit Trail");
const QString kRecordChange = QStringLiteral("RecordChange");
const QString kRecordDeletion = QStringLiteral("RecordDeletion");

} // namespace

void AuditTrail::AddRecord(const QString &action, const QString &tableName, const QString &recordId,
    const QString &fieldName, const QVariant &oldValue, const QVariant &newValue, qint64 historyId)
{
    audited(kAddRecord,
        [&] { insert(action, tableName, recordId, fieldName, oldValue, newValue, historyId); });
}

void AuditTrail::Add(const QString &tableName, const QString &recordId, qint64 historyId)
{
    AddRecord(QStringLiteral("Add"), tableName, recordId, kNotApplicable, kNotApplicable,
        kNotApplicable, historyId);
}

void AuditTrail::Undelete(const QString &tableName, const QString &recordId, qint64 historyId)
{
    AddRecord(QStringLiteral("Undele"), tableName, recordId, kNotApplicable, kNotApplicable,
        kNotApplicable, historyId);
}

void AuditTrail::RecordChange(const QString &tableName, const QString &recordId,
    const QList<AuditFieldChange> &changes, qint64 historyId)
{
    // An empty change list writes nothing and opens no transaction.
    if (!App().UseAuditTrail() || changes.isEmpty())
        return;
    audited(kRecordChange, [&] {
        // All edit rows share one transaction; commit is reached only after every insert has
        // succeeded.
        Transaction t(m_db);
        for (const AuditFieldChange &c : changes)
            insert(QStringLiteral("Edit"), tableName, recordId, c.fieldName, c.oldValue, c.newValue,
                historyId);
        t.commit();
    });
}

void AuditTrail::RecordChange(const QString &tableName, const QString &recordId,
    const QString &fieldName, const QVariant &oldValue, const QVariant &newValue, qint64 historyId)
{
    // A single change becomes a one-entry list, so it takes the same checks and transaction.
    RecordChange(tableName, recordId, { { fieldName, oldValue, newValue } }, historyId);
}

void AuditTrail::writeDeletion(
    const QString &tableName, const QString &recordId, const QVariantList &row, qint64 historyId)
{
    insert(QStringLiteral("Delete"), tableName, recordId, kNotApplicable, rowImage(row),
        kNotApplicable, historyId);
}

void AuditTrail::RecordItemDeletion(qint64 itemNo)
{
    if (!App().UseAuditTrail())
        return;
    audited(kRecordDeletion, [&] {
        Transaction t(m_db);
        // The item number as text is the record id of every row written here, the History rows
        // included.
        const QString key = QString::number(itemNo);
        auto item = m_db.openRecordset(
            QStringLiteral("SELECT * FROM ItemMaster WHERE [Item No] = %1").arg(itemNo),
            RecordsetType::Snapshot);
        // A missing item becomes a NoCurrentRecord DbError, reported as an AuditError under
        // RecordDeletion.
        if (item->eof())
            throw DbError::of(DbError::NoCurrentRecord);
        // The ItemMaster row gets history id 0; each History row then gets its own ID.
        writeDeletion(QStringLiteral("ItemMaster"), key, currentRow(*item), 0);
        auto history = m_db.openRecordset(
            QStringLiteral("SELECT * FROM History WHERE [Item No] = %1 ORDER BY ID").arg(itemNo),
            RecordsetType::Snapshot);
        const int idField = history->fieldIndex(QStringLiteral("ID"));
        for (; !history->eof(); history->moveNext())
            writeDeletion(QStringLiteral("History"), key, currentRow(*history),
                history->value(idField).toLongLong());
        t.commit();
    });
}

void AuditTrail::RecordDeletion(const QString &tableName, Recordset &current, qint64 historyId)
{
    if (!App().UseAuditTrail())
        return;
    // The row is read inside audited, so a failure while reading the recordset is also reported
    // under RecordDeletion.
    audited(kRecordDeletion, [&] { RecordDeletion(tableName, currentRow(current), historyId); });
}

void AuditTrail::RecordDeletion(const QString &tableName, const QVariantList &row, qint64 historyId)
{
    if (!App().UseAuditTrail())
        return;
    audited(kRecordDeletion, [&] {
        // An empty row has no field 0 to use as record id, so it is treated as no current record.
        if (row.isEmpty())
            throw DbError::of(DbError::NoCurrentRecord);
        // The row is copied so that masking the password leaves the caller's row unchanged.
        QVariantList image = row;
        const QString key = valueText(row.at(0));
        if (tableName == QLatin1String("History")) {
            // Item No at ordinal 0, ID last.
            historyId = row.last().toLongLong();
        } else if (tableName == QLatin1String("UserList") && image.size() > 1) {
            // Only the image is masked; the record id is still field 0.
            image[1] = QStringLiteral("Secret");
        }
        writeDeletion(tableName, key, image, historyId);
    });
}
