#include "DbConnection.h"

#include "CurrencyUnits.h"
#include "DbError.h"
#include "JetSql.h"
#include "OwnerOnlyFiles.h"
#include "SqlStatement.h"
#include "SqliteError.h"

#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace
{
// The short wait applies only while the file is opened, keyed and locked; once setup is done the
// connection waits BusyTimeoutMs for locks held by others.
constexpr int OpenTimeoutMs = 500;
constexpr int BusyTimeoutMs = 2000;

// The first word of a statement and the table it writes.
struct WriteTarget {
    QString verb;
    QString table;
};

// The verb is the first word, upper-cased. The table is the word after INTO, the word after FROM
// in a DELETE, or the second word of an UPDATE. Example: "INSERT OR REPLACE INTO Items VALUES (?)"
// gives verb INSERT and table Items.
WriteTarget writeTarget(const QString &sql)
{
    WriteTarget t;
    QList<JetSql::Token> words;
    try {
        for (const auto &tok : JetSql::tokenizeSqlite(sql))
            if (tok.kind != JetSql::Kind::Space)
                words.append(tok);
    } catch (const DbError &) {
        // A text the tokenizer cannot read gives an empty verb and table instead of an error,
        // because the result only labels an error or decides on a schema reset.
        return t;
    }
    if (words.isEmpty())
        return t;
    t.verb = words.first().text.toUpper();
    for (int i = 1; i < words.size(); ++i) {
        const auto &w = words.at(i);
        const bool nameFollows = (t.verb == QLatin1String("UPDATE") && i == 1) || w.is("INTO")
            || (t.verb == QLatin1String("DELETE") && w.is("FROM"));
        if (t.verb == QLatin1String("UPDATE") && i == 1 && w.is("OR"))
            continue;
        if (nameFollows) {
            // For UPDATE the name is the current word; after INTO or FROM it is the next word.
            // Example: "DELETE FROM Orders WHERE Id = ?" matches FROM at i = 1 and takes word 2,
            // "Orders".
            const int at = (t.verb == QLatin1String("UPDATE") && i == 1) ? i : i + 1;
            if (at < words.size())
                t.table = words.at(at).text;
            // Only the first match counts, so a later INTO or FROM, for example in a subquery, is
            // not read.
            break;
        }
    }
    return t;
}
} // namespace

DbConnection::~DbConnection()
{
    // close() drops the statement cache before the handle is closed.
    close();
}

sqlite3 *DbConnection::handle() const
{
    // Every call that needs the handle goes through here, so any use after close() reports 3420.
    if (!m_db)
        throw DbError::of(DbError::ObjectClosed);
    return m_db;
}

void DbConnection::open(
    const QString &path, const QString &password, bool exclusive, bool readOnly, bool create)
{
    // Reopening first ends the previous file's handle, cache and transaction depth.
    close();
    const bool exists = QFileInfo::exists(path);
    if (create && exists)
        throw DbError::of(DbError::AlreadyExists, path);
    if (!create && !exists)
        throw DbError::of(DbError::FileNotFound, path);
    if (create && password.isEmpty())
        throw DbError(DbError::InvalidArgument, QStringLiteral("A data file needs a password."));
    // Attached files (a compacted copy) take the main file's flags: a writable connection
    // may create. The main file's existence was checked above.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLite may hand back a handle even when the open fails; the error is read from that handle
    // before close() releases it.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const DbError err = sqliteError(m_db, rc);
        close();
        throw err;
    }
    // A data file is the owner's only; SQLite gives its journal the same permissions.
    if (create)
        OwnerOnlyFiles::restrict(path);
    // Path and flags are stored before keying so that key() can name the file in a 3031 error.
    m_path = path;
    m_exclusive = exclusive;
    m_readOnly = readOnly;
    try {
        // Extended result codes let write() tell a foreign-key failure apart from other constraint
        // failures.
        sqlite3_extended_result_codes(m_db, 1);
        sqlite3_busy_timeout(m_db, OpenTimeoutMs);
        // The key must be set before any read. probe() then makes a wrong key fail here rather
        // than at the first real query.
        key(password);
        probe();
        // Pages are decrypted on each read from disk: keep a good share of them in memory.
        exec(QStringLiteral("PRAGMA foreign_keys=ON; PRAGMA cache_size=-32768;"));
        if (exclusive) {
            // In exclusive locking mode a lock is kept once taken. The empty exclusive transaction
            // takes the write lock now, so other connections are shut out until close.
            exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
            // A write transaction takes the exclusive lock, which this locking mode keeps.
            if (!readOnly)
                exec(QStringLiteral("BEGIN EXCLUSIVE; COMMIT;"));
        }
        sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    } catch (const DbError &e) {
        close();
        // A lock met while opening means another connection holds the file exclusively. A key
        // failure is reported again with this file's path.
        if (e.number() == DbError::Locked)
            throw DbError::of(DbError::OpenedExclusively);
        if (e.number() == DbError::NotAValidPassword)
            throw DbError::of(DbError::NotAValidPassword, path);
        throw;
    }
}

void DbConnection::key(const QString &password)
{
    // The password is stored for passwordMatches() even when it is empty; an empty password leaves
    // the file unkeyed.
    m_password = password;
    if (password.isEmpty())
        return;
    QByteArray k = password.toUtf8();
    const int rc = sqlite3_key(m_db, k.constData(), int(k.size()));
    k.fill('\0'); // no copy of the key left behind in freed memory
    if (rc != SQLITE_OK)
        throw DbError::of(DbError::NotAValidPassword, m_path);
}

void DbConnection::probe()
{
    // A wrong key shows only at the first read.
    SqlStatement st(m_db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    st.step();
}

void DbConnection::close()
{
    // The cached statements must be finalized first, because sqlite3_close_v2 postpones the real
    // close while any statement on the handle is unfinalized.
    m_cache.clear();
    schemaChanged();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    // An open transaction does not outlive the handle, so the savepoint count starts again at
    // zero.
    m_depth = 0;
    m_password.clear();
}

bool DbConnection::passwordMatches(const QString &password) const
{
    return password == m_password;
}

void DbConnection::exec(const QString &sql)
{
    char *error = nullptr;
    // SQLite's message text is freed at once; the thrown error is built from the handle by
    // sqliteError.
    const int rc = sqlite3_exec(handle(), sql.toUtf8().constData(), nullptr, nullptr, &error);
    sqlite3_free(error);
    if (rc != SQLITE_OK)
        throw sqliteError(m_db, rc);
}

std::unique_ptr<SqlStatement> DbConnection::prepare(const QString &sql) const
{
    return std::make_unique<SqlStatement>(handle(), sql);
}

SqlStatement &DbConnection::cached(const QString &sql)
{
    // Statements are keyed by exact SQL text, so texts that differ only in spacing or case get
    // separate statements.
    auto it = m_cache.find(sql);
    if (it == m_cache.end())
        it = m_cache.insert(sql, std::make_shared<SqlStatement>(handle(), sql));
    // The reset makes a statement that an earlier caller left mid-step run again from the start.
    it.value()->reset();
    return *it.value();
}

int DbConnection::write(const QString &sql, const QVariantList &params)
{
    // Checked before any SQL runs, so a read-only connection reports 3027.
    if (m_readOnly)
        throw DbError::of(DbError::ReadOnly);
    auto st = prepare(sql);
    st->bindAll(params);
    try {
        // Stepping to the end runs the statement fully; any rows it returns are ignored.
        while (st->step()) { }
    } catch (const DbError &e) {
        // Only foreign-key failures are reclassified; every other error passes on unchanged.
        if (sqlite3_extended_errcode(m_db) != SQLITE_CONSTRAINT_FOREIGNKEY)
            throw;
        // The failed statement is finalized before the probe runs the same SQL again.
        st.reset();
        const int number = classifyForeignKeyFailure(sql, params);
        const WriteTarget target = writeTarget(sql);
        throw DbError::of(number, target.table);
    }
    const QString verb = writeTarget(sql).verb;
    // A CREATE, ALTER or DROP makes the cached field lists and currency columns stale.
    if (verb == QLatin1String("CREATE") || verb == QLatin1String("ALTER")
        || verb == QLatin1String("DROP"))
        schemaChanged();
    // sqlite3_changes counts the rows changed directly by this statement, not rows changed by
    // triggers.
    return sqlite3_changes(m_db);
}

// SQLite says only that a foreign key failed. Running the statement again with the checks
// deferred and asking which rows of the written table break a key tells the two cases apart:
// the written rows themselves break one (3201), or rows elsewhere refer to them (3200).
int DbConnection::classifyForeignKeyFailure(const QString &sql, const QVariantList &params)
{
    // An insert can only fail by referring to a missing parent, so it needs no probe. A DELETE, or
    // an UPDATE whose table cannot be read, is taken to be blocked by rows that refer to it
    // (3200).
    const WriteTarget target = writeTarget(sql);
    if (target.verb == QLatin1String("INSERT") || target.verb == QLatin1String("REPLACE"))
        return DbError::RelatedRecordRequired;
    if (target.verb != QLatin1String("UPDATE") || target.table.isEmpty())
        return DbError::RelatedRecordsExist;
    bool childBroken = false;
    // The probe runs inside its own savepoint with the checks deferred, so the statement completes
    // and its rows can be inspected before everything is undone.
    exec(QStringLiteral("SAVEPOINT fk_probe; PRAGMA defer_foreign_keys=ON;"));
    try {
        auto again = prepare(sql);
        again->bindAll(params);
        while (again->step()) { }
        auto check = prepare(QStringLiteral("PRAGMA foreign_key_check(%1)")
                                 .arg(JetSql::quoteIdentifier(target.table)));
        // foreign_key_check reports rows of the written table that point at missing parents, so
        // any row here means the update itself broke a key (3201).
        childBroken = check->step();
    } catch (const DbError &) {
    }
    // The rollback and release run even when the probe threw, which leaves the caller's
    // transaction as it was. A probe that threw leaves childBroken false and gives 3200.
    exec(QStringLiteral("PRAGMA defer_foreign_keys=OFF; ROLLBACK TO fk_probe; RELEASE fk_probe;"));
    return childBroken ? DbError::RelatedRecordRequired : DbError::RelatedRecordsExist;
}

qint64 DbConnection::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(handle());
}

// total_changes counts every row changed on the handle since it was opened, trigger changes
// included. Adding the rollback count makes the value grow when rolled-back rows come back, so two
// readings that differ show that something moved.
qint64 DbConnection::changeCount() const
{
    // Rows restored by a rollback are changes too.
    return sqlite3_total_changes(handle()) + m_rollbacks;
}

// Three tests, in order: an autoincrement field (a sole INTEGER key), a primary key of exactly one
// column, or a unique index over that column alone. A column that is one part of a two-column key
// and has no index of its own answers false.
bool DbConnection::isUniqueColumn(const QString &table, const QString &column) const
{
    for (const auto &f : tableFields(table))
        if (f.name.compare(column, Qt::CaseInsensitive) == 0 && f.autoIncrement)
            return true;
    int keyColumns = 0;
    bool isKey = false;
    auto info
        = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(JetSql::quoteIdentifier(table)));
    while (info->step()) {
        // Column 5 of table_info is the column's position in the primary key, and 0 when the
        // column is not part of it.
        if (info->integer(5) > 0) {
            ++keyColumns;
            isKey = isKey || info->value(1).toString().compare(column, Qt::CaseInsensitive) == 0;
        }
    }
    if (keyColumns == 1 && isKey)
        return true;
    auto list
        = prepare(QStringLiteral("PRAGMA index_list(%1)").arg(JetSql::quoteIdentifier(table)));
    while (list->step()) {
        // Column 2 of index_list is the unique flag; an index that is not unique cannot identify a
        // row.
        if (list->integer(2) == 0)
            continue;
        auto cols = prepare(QStringLiteral("PRAGMA index_info(%1)")
                                .arg(JetSql::quoteIdentifier(list->value(1).toString())));
        QStringList names;
        while (cols->step())
            names.append(cols->value(2).toString());
        if (names.size() == 1 && names.first().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool DbConnection::hasInsteadOfTriggers(const QString &view) const
{
    auto st = prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' "
                                     "AND tbl_name = ? COLLATE NOCASE"));
    st->bind(1, view);
    // SQLite allows only INSTEAD OF triggers on a view, so counting the triggers on that name
    // answers the question.
    return st->step() && st->integer(0) > 0;
}

// Savepoint names carry the depth: the outermost is calidora_0 and opens the transaction itself,
// the next is calidora_1. commit() and rollback() address the innermost one as depth - 1.
void DbConnection::begin()
{
    exec(QStringLiteral("SAVEPOINT calidora_%1").arg(m_depth));
    ++m_depth;
}

void DbConnection::commit()
{
    if (m_depth == 0)
        throw DbError(DbError::InvalidOperation, QStringLiteral("Commit without a transaction."));
    // Releasing the outermost savepoint commits the transaction.
    exec(QStringLiteral("RELEASE calidora_%1").arg(m_depth - 1));
    --m_depth;
}

void DbConnection::rollback()
{
    if (m_depth == 0)
        throw DbError(DbError::InvalidOperation, QStringLiteral("Rollback without a transaction."));
    const QString name = QStringLiteral("calidora_%1").arg(m_depth - 1);
    --m_depth;
    // This count feeds changeCount().
    ++m_rollbacks;
    // ROLLBACK TO undoes the changes but keeps the savepoint open; the RELEASE after it ends the
    // savepoint, so SQLite's nesting matches m_depth.
    exec(QStringLiteral("ROLLBACK TO %1; RELEASE %1;").arg(name));
    // A rolled-back CREATE, ALTER or DROP would leave the cached schema wrong, so it is dropped.
    schemaChanged();
}

QString DbConnection::objectType(const QString &name) const
{
    auto st = prepare(QStringLiteral("SELECT type FROM sqlite_master WHERE type IN "
                                     "('table','view') AND name = ? COLLATE NOCASE"));
    st->bind(1, name);
    return st->step() ? st->value(0).toString() : QString();
}

QString DbConnection::objectName(const QString &name) const
{
    auto st
        = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
    st->bind(1, name);
    return st->step() ? st->value(0).toString() : QString();
}

QString DbConnection::objectSql(const QString &name) const
{
    auto st
        = prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ? COLLATE NOCASE"));
    st->bind(1, name);
    return st->step() ? st->value(0).toString() : QString();
}

QList<FieldDef> DbConnection::tableFields(const QString &table) const
{
    // Cached under the lower-cased name, matching the case-insensitive lookups in the rest of this
    // class.
    const QString key = table.toLower();
    auto it = m_fieldCache.constFind(key);
    if (it != m_fieldCache.constEnd())
        return it.value();
    QList<FieldDef> fields;
    int keyColumns = 0;
    auto st = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(JetSql::quoteIdentifier(table)));
    while (st->step()) {
        // Columns 1 and 2 of table_info are the column's name and declared type.
        FieldDef f = FieldDef::fromDeclaredType(st->value(1).toString(), st->value(2).toString());
        f.baseTable = table;
        f.baseColumn = f.name;
        if (st->integer(5) > 0) {
            ++keyColumns;
            // Only a key column declared exactly INTEGER is SQLite's rowid alias, which numbers
            // new rows itself.
            f.autoIncrement
                = f.declaredType.trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive)
                == 0;
        }
        fields.append(f);
    }
    // A key of several columns is no rowid alias. Example: a key of (A INTEGER, B INTEGER) first
    // marks both columns, and this loop clears them.
    if (keyColumns != 1)
        for (auto &f : fields)
            f.autoIncrement = false;
    // A table that does not exist gives an empty list, which is cached too until schemaChanged().
    m_fieldCache.insert(key, fields);
    return fields;
}

QStringList DbConnection::currencyColumns() const
{
    // Computed on first use and kept until the schema changes.
    if (!m_currencyColumns)
        m_currencyColumns = CurrencyUnits::columns(*this);
    return *m_currencyColumns;
}

void DbConnection::schemaChanged()
{
    m_currencyColumns.reset();
    m_fieldCache.clear();
}
