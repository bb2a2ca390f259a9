/*
 * Wraps one prepared sqlite3_stmt. The constructor prepares exactly one statement; bind and
 * bindAll convert values to their stored forms before binding. step advances and turns failures
 * into DbError, and value reads a column back as qint64, double, QString, QByteArray or null.
 * reset rewinds the statement and clears its bindings so it can be run again, and the destructor
 * finalizes it.
 */
#include "SqlStatement.h"

#include "SqliteError.h"

#include <QDate>
#include <QDateTime>
#include <sqlcipher/sqlite3.h>

SqlStatement::SqlStatement(sqlite3 *db, const QString &sql)
    : m_db(db)
    , m_sql(sql)
{
    // A null handle is reported as a closed object before SQLite is called.
    if (!db)
        throw DbError::of(DbError::ObjectClosed);
    const QByteArray utf8 = sql.toUtf8();
    const char *tail = nullptr;
    // The byte length is passed explicitly, and tail receives the position just after the first
    // statement.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, &tail);
    if (rc != SQLITE_OK) {
        // Finalizing a null statement is a harmless no-op in SQLite, so this is done without
        // checking.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw sqliteError(db, rc);
    }
    // SQLite succeeds with no statement for empty or comment-only text; that is reported as a
    // syntax error.
    if (!m_stmt)
        throw DbError::of(DbError::QuerySyntax, sql);
    // Any non-blank text after the first statement, as in "SELECT 1; SELECT 2", is rejected, so
    // exactly one statement is held.
    if (tail && QByteArray(tail).trimmed().size() > 0) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw DbError::of(DbError::QuerySyntax, sql);
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

QVariant SqlStatement::storedForm(const QVariant &value)
{
    // Null and invalid values both map to an invalid QVariant, which bind turns into SQL NULL.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // Seconds precision with a space separator, no fraction and no time zone.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::Bool:
        return qint64(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Every integer type is widened to qint64, so bind only has to test for LongLong.
        return value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QByteArray:
        return value;
    default:
        // Everything else, including QString, is bound as its string form.
        return value.toString();
    }
}

void SqlStatement::bind(int index, const QVariant &value)
{
    const QVariant v = storedForm(value);
    int rc = SQLITE_OK;
    if (!v.isValid()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else if (v.typeId() == QMetaType::LongLong) {
        rc = sqlite3_bind_int64(m_stmt, index, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
        rc = sqlite3_bind_double(m_stmt, index, v.toDouble());
    } else if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b and t are destroyed at the end of
        // their branch.
        rc = sqlite3_bind_blob64(
            m_stmt, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray t = v.toString().toUtf8();
        rc = sqlite3_bind_text64(
            m_stmt, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    // Any bind failure, such as an index beyond the parameters, is reported as an invalid argument
    // without detail.
    if (rc != SQLITE_OK)
        throw DbError::of(DbError::InvalidArgument);
}

void SqlStatement::bindAll(const QVariantList &values)
{
    // The count must match exactly; values are bound to parameters 1 to n in order.
    if (values.size() != bindCount())
        throw DbError(DbError::InvalidArgument,
            QStringLiteral("The statement takes %1 parameters, %2 were given.")
                .arg(bindCount())
                .arg(values.size()));
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
}

bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // sqlite3_reset hands back the precise (extended) code of the failure.
    const int code = sqlite3_reset(m_stmt);
    // Falls back to the step code when reset reports no error.
    throw sqliteError(m_db, code != SQLITE_OK ? code : rc);
}

void SqlStatement::reset()
{
    // Return codes are ignored; an earlier step failure was already raised.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString SqlStatement::columnName(int i) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString SqlStatement::declaredType(int i) const
{
    // SQLite gives no declared type for an expression column, so the result is empty there;
    // SourceFields relies on this.
    return QString::fromUtf8(sqlite3_column_decltype(m_stmt, i));
}

QString SqlStatement::originTable(int i) const
{
    // Empty for expression columns, which is how SourceFields tells them apart.
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, i));
}

QString SqlStatement::originColumn(int i) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, i));
}

QVariant SqlStatement::value(int i) const
{
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, i));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, i);
    case SQLITE_TEXT:
        // Text is read before its byte count, so the count refers to the UTF-8 form.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i)),
            sqlite3_column_bytes(m_stmt, i));
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(m_stmt, i);
        return QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(m_stmt, i));
    }
    default:
        // SQL NULL comes out as an invalid QVariant.
        return QVariant();
    }
}

qint64 SqlStatement::integer(int i) const
{
    // Uses SQLite's own conversion, so NULL reads as 0.
    return sqlite3_column_int64(m_stmt, i);
}

int SqlStatement::bindCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}
