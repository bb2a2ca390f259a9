/*
 * Gives the program one data file through a shared DbConnection, which open and create replace.
 * Jet SQL statements are translated to SQLite tokens, their money is scaled by CurrencyUnits, and
 * they are rendered before they run; native statements run as given. Recordsets and TableDefs hold
 * the same connection, so closing the Database closes it for them too. Most calls first check that
 * the connection is open and throw ObjectClosed if it is not.
 */
#include "Database.h"

#include "CurrencyUnits.h"
#include "DbConnection.h"
#include "DbError.h"
#include "JetSql.h"
#include "QueryDef.h"
#include "SourceFields.h"
#include "SqlStatement.h"
#include "TableDef.h"
#include "ValueCodec.h"

#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

Database::Database()
    : m_conn(std::make_shared<DbConnection>())
{
}

Database::~Database()
{
    // Closing here also closes the connection for any recordset still holding it.
    close();
}

// Each open gets a connection of its own: recordsets of a file opened before keep the old,
// closed one and cannot read the new file by mistake.
void Database::fresh()
{
    m_conn->close();
    m_conn = std::make_shared<DbConnection>();
}

void Database::open(const QString &path, const QString &password, bool exclusive, bool readOnly)
{
    // create differs from open only in the last flag passed to DbConnection::open.
    fresh();
    m_conn->open(path, password, exclusive, readOnly, false);
    JetSql::installFunctions(m_conn->handle());
}

void Database::create(const QString &path, const QString &password)
{
    fresh();
    m_conn->open(path, password, false, false, true);
    JetSql::installFunctions(m_conn->handle());
}

// "ODBC;PWD=abc" gives "abc"; the key matches in any case, the first match wins, and without one
// the answer is empty.
QString Database::passwordFromConnect(const QString &connect)
{
    for (const QString &part : connect.split(QLatin1Char(';'))) {
        if (part.startsWith(QLatin1String("PWD="), Qt::CaseInsensitive))
            return part.mid(4);
    }
    return QString();
}

bool Database::isOpen() const
{
    return m_conn->isOpen();
}

bool Database::isExclusive() const
{
    return m_conn->exclusive();
}

bool Database::isReadOnly() const
{
    return m_conn->readOnly();
}

QString Database::path() const
{
    return m_conn->path();
}

void Database::close()
{
    // Recordsets share the connection object and see it closed.
    m_conn->close();
}

void Database::requireOpen() const
{
    if (!m_conn->isOpen())
        throw DbError::of(DbError::ObjectClosed);
}

int Database::execute(const QString &jetSql, const QVariantList &params)
{
    requireOpen();
    auto tokens = JetSql::translateTokens(jetSql);
    QVariantList values = params;
    // Works on a copy, so the caller's parameters keep their plain amounts.
    CurrencyUnits::apply(tokens, values, m_conn->currencyColumns());
    return m_conn->write(JetSql::render(tokens), values);
}

void Database::executeNative(const QString &sqliteSql)
{
    requireOpen();
    m_conn->exec(sqliteSql);
    // Native SQL may create or change objects, so the connection is told its schema may have
    // changed; the parameterised form below does not do this.
    m_conn->schemaChanged();
}

int Database::executeNative(const QString &sqliteSql, const QVariantList &params)
{
    requireOpen();
    return m_conn->write(sqliteSql, params);
}

QVariant Database::scalar(const QString &jetSql, const QVariantList &params)
{
    requireOpen();
    auto tokens = JetSql::translateTokens(jetSql);
    QVariantList values = params;
    CurrencyUnits::apply(tokens, values, m_conn->currencyColumns());
    auto st = m_conn->prepare(JetSql::render(tokens));
    st->bindAll(values);
    // No row, or a statement with no columns, gives a null value; otherwise the first column of
    // the first row is converted for its source field.
    if (!st->step() || st->columnCount() == 0)
        return QVariant();
    return ValueCodec::toPublic(st->value(0), SourceFields::of(*st, *m_conn).first());
}

qint64 Database::lastInsertId() const
{
    return m_conn->lastInsertRowId();
}

std::unique_ptr<Recordset> Database::openRecordset(
    const QString &source, RecordsetType type, const QVariantList &params)
{
    requireOpen();
    // The recordset shares the connection and sees it closed when this Database closes or reopens.
    return std::make_unique<Recordset>(m_conn, source, type, params);
}

void Database::beginTrans()
{
    requireOpen();
    m_conn->begin();
}

void Database::commitTrans()
{
    requireOpen();
    m_conn->commit();
}

void Database::rollback()
{
    requireOpen();
    m_conn->rollback();
}

int Database::transactionDepth() const
{
    return m_conn->depth();
}

void Database::newPassword(const QString &oldPassword, const QString &newPassword)
{
    requireOpen();
    // A key change needs the file opened exclusively, the old password to match and a new password
    // that is not empty.
    if (!m_conn->exclusive())
        throw DbError::of(DbError::SharedPasswordChange);
    if (!m_conn->passwordMatches(oldPassword))
        throw DbError::of(DbError::NotAValidPassword, m_conn->path());
    if (newPassword.isEmpty())
        throw DbError(DbError::InvalidArgument, QStringLiteral("A data file needs a password."));
    const QByteArray k = newPassword.toUtf8();
    // SQLite codes are reported offset by SqliteBase; the stored password changes only after the
    // rekey succeeds.
    const int rc = sqlite3_rekey(m_conn->handle(), k.constData(), int(k.size()));
    if (rc != SQLITE_OK)
        throw DbError(
            DbError::SqliteBase + rc, QString::fromUtf8(sqlite3_errmsg(m_conn->handle())));
    m_conn->setPassword(newPassword);
}

void Database::compactInto(const QString &targetPath, const QString &targetPassword)
{
    requireOpen();
    if (QFileInfo::exists(targetPath))
        throw DbError::of(DbError::AlreadyExists, targetPath);
    if (targetPassword.isEmpty())
        throw DbError(DbError::InvalidArgument, QStringLiteral("A data file needs a password."));
    // SQLite refuses ATTACH inside a transaction.
    if (m_conn->depth() > 0)
        throw DbError::of(DbError::InvalidOperation);
    // Read before the export and set on the copy afterwards, so the copy keeps the source's
    // version.
    const int version = userVersion();
    {
        // Scoped so that the ATTACH statement is released before the export runs.
        auto attach
            = m_conn->prepare(QStringLiteral("ATTACH DATABASE ? AS calidora_compact KEY ?"));
        attach->bindAll({ targetPath, targetPassword });
        attach->step();
    }
    try {
        // Rows are copied table by table: relationships are checked once all are in.
        m_conn->exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        m_conn->exec(QStringLiteral("SELECT sqlcipher_export('calidora_compact')"));
        m_conn->exec(QStringLiteral("PRAGMA calidora_compact.user_version=%1").arg(version));
        auto check = m_conn->prepare(QStringLiteral("PRAGMA calidora_compact.foreign_key_check"));
        // Any row from foreign_key_check means the copy breaks a relationship.
        if (check->step())
            throw DbError(DbError::SqliteBase + SQLITE_CONSTRAINT,
                QStringLiteral("The compacted copy breaks a relationship."));
    } catch (...) {
        // On any failure the copy is detached, foreign keys are turned back on and the partial
        // target file is removed before the error goes on.
        m_conn->exec(QStringLiteral("DETACH DATABASE calidora_compact; PRAGMA foreign_keys=ON"));
        QFile::remove(targetPath);
        throw;
    }
    m_conn->exec(QStringLiteral("DETACH DATABASE calidora_compact; PRAGMA foreign_keys=ON"));
}

void Database::compact(const QString &sourcePath, const QString &targetPath,
    const QString &sourcePassword, const QString &targetPassword)
{
    Database source;
    // Opened exclusive and writable; if compactInto throws, the destructor closes the source.
    source.open(sourcePath, sourcePassword, true, false);
    source.compactInto(targetPath, targetPassword);
    source.close();
}

int Database::userVersion() const
{
    requireOpen();
    auto st = m_conn->prepare(QStringLiteral("PRAGMA user_version"));
    return st->step() ? int(st->integer(0)) : 0;
}

void Database::setUserVersion(int version)
{
    requireOpen();
    m_conn->exec(QStringLiteral("PRAGMA user_version=%1").arg(version));
}

namespace
{
QStringList objectNames(DbConnection &conn, const char *type)
{
    // The underscore is escaped because LIKE takes it as any one character; only names starting
    // with "sqlite_" are left out, and the names come sorted.
    auto st = conn.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name "
                                          "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    st->bind(1, QString::fromLatin1(type));
    QStringList names;
    while (st->step())
        names.append(st->value(0).toString());
    return names;
}
} // namespace

QStringList Database::tableNames() const
{
    requireOpen();
    return objectNames(*m_conn, "table");
}

QStringList Database::queryNames() const
{
    requireOpen();
    return objectNames(*m_conn, "view");
}

TableDef Database::tableDef(const QString &name)
{
    requireOpen();
    return TableDef(m_conn, name);
}

QList<TableDef> Database::tableDefs()
{
    // tableNames does the open check.
    QList<TableDef> defs;
    for (const QString &name : tableNames())
        defs.append(TableDef(m_conn, name));
    return defs;
}

QueryDef Database::queryDef(const QString &name) const
{
    requireOpen();
    // Only views count as queries; a table of that name also gives ItemNotFound.
    if (m_conn->objectType(name) != QLatin1String("view"))
        throw DbError::of(DbError::ItemNotFound, name);
    return QueryDef { m_conn->objectName(name), m_conn->objectSql(name) };
}

QList<QueryDef> Database::queryDefs() const
{
    QList<QueryDef> defs;
    for (const QString &name : queryNames())
        defs.append(queryDef(name));
    return defs;
}

bool Database::hasTable(const QString &name) const
{
    requireOpen();
    return m_conn->objectType(name) == QLatin1String("table");
}

bool Database::hasQuery(const QString &name) const
{
    requireOpen();
    return m_conn->objectType(name) == QLatin1String("view");
}
