/*
 * Maps an SQLite result to a DbError. Extended codes are checked first for the specific cases: a
 * moved file, key, not-null, check and trigger failures. Remaining results fall back to the
 * primary code.
 */
#include "SqliteError.h"

#include "Messages.h"

#include <QRegularExpression>
#include <sqlcipher/sqlite3.h>

long raisedNumber(const QString &message, QString *text)
{
    // Accepts four digits starting with 3 or 9, whitespace, then any text including newlines.
    // "9001 Bad value" gives 9001 with text "Bad value".
    static const QRegularExpression re(QStringLiteral("^(3\\d{3}|9\\d{3})\\s+(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(message);
    if (!m.hasMatch())
        return 0;
    if (text)
        *text = m.captured(2);
    return m.captured(1).toLong();
}

DbError sqliteError(sqlite3 *db, int rc)
{
    // Without a connection, rc itself serves as the extended code, and the message comes from
    // sqlite3_errstr.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString message
        = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    switch (extended) {
    case SQLITE_READONLY_DBMOVED:
        return DbError(FileReplaced, GetMessage(FileReplaced));
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_ROWID:
        return DbError::of(DbError::DuplicateKey);
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return DbError::of(DbError::RelatedRecordsExist, QString());
    case SQLITE_CONSTRAINT_NOTNULL:
        // The part after the first colon is kept, so "NOT NULL constraint failed: t.c" gives
        // "t.c".
        return DbError::of(DbError::Required, message.section(QLatin1Char(':'), 1).trimmed());
    case SQLITE_CONSTRAINT_CHECK:
        return DbError::of(DbError::ValidationRule, message);
    case SQLITE_CONSTRAINT_TRIGGER: {
        QString text;
        if (const long n = raisedNumber(message, &text))
            return DbError(n, text);
        // A trigger message without a leading number gives a generic constraint error carrying the
        // full message.
        return DbError(DbError::SqliteBase + SQLITE_CONSTRAINT, message);
    }
    default:
        break;
    }
    // Masking with 0xff reduces an extended code to its primary code.
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return DbError::of(DbError::NotAValidPassword,
            db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError::of(DbError::Locked);
    case SQLITE_READONLY:
        return DbError::of(DbError::ReadOnly);
    case SQLITE_INTERRUPT:
        return DbError::of(DbError::ActionCancelled);
    default:
        return DbError(DbError::SqliteBase + (rc & 0xff), message);
    }
}
