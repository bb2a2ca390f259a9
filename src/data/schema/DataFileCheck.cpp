/*
 * Opens a data file and records its health in a DataFileReport. A Checker adds each finding to the
 * report's lines, and each fault also to problems, which clears ok. If the file cannot be opened,
 * that is the only finding. Otherwise the format, integrity, foreign keys and row counts are
 * checked in that order. The first engine error stops the checks that remain and is recorded as a
 * problem itself.
 */
#include "DataFileCheck.h"

#include "Database.h"
#include "DbConnection.h"
#include "DbError.h"
#include "Schema.h"
#include "SqlStatement.h"

namespace
{

class Checker
{
public:
    explicit Checker(DataFileReport &report)
        : m_report(report)
    {
    }

    void run(const QString &path, const QString &password)
    {
        Database db;
        try {
            openForCheck(db, path, password);
        } catch (const DbError &error) {
            problem(QStringLiteral("cannot open: %1 (%2)")
                        .arg(error.description())
                        .arg(error.number()));
            // Nothing else can be checked without an open connection, so the report ends with this
            // one problem.
            return;
        }
        try {
            checkFormat(db);
            checkIntegrity(db);
            checkRelationships(db);
            countRows(db);
        } catch (const DbError &error) {
            problem(QStringLiteral("check failed: %1 (%2)")
                        .arg(error.description())
                        .arg(error.number()));
        }
    }

private:
    // Writable, so that the journal of a write cut off by a crash is rolled back first (a
    // read-only connection cannot, and would report the file as damaged); read-only where
    // the file cannot be written.
    static void openForCheck(Database &db, const QString &path, const QString &password)
    {
        try {
            db.open(path, password);
        } catch (const DbError &error) {
            // A wrong password would fail the read-only retry in the same way, so the error is
            // passed on and reported as it stands.
            if (error.number() == DbError::NotAValidPassword)
                throw;
            db.open(path, password, false, true);
        }
    }

    void fact(const QString &line) { m_report.lines.append(line); }
    void problem(const QString &line)
    {
        m_report.ok = false;
        m_report.problems.append(line);
        m_report.lines.append(QStringLiteral("PROBLEM: ") + line);
    }

    // Steps through every row and keeps the first column as text, in row order; a result with no
    // rows gives an empty list.
    QStringList column0(Database &db, const QString &sql)
    {
        QStringList values;
        const auto statement = db.connection()->prepare(sql);
        while (statement->step())
            values.append(statement->value(0).toString());
        return values;
    }

    void checkFormat(Database &db)
    {
        const bool current = Schema::isCurrentFormat(db);
        fact(QStringLiteral("format: %1 %2")
                 .arg(Schema::formatQueryName(), current ? "present" : "missing"));
        if (!current)
            problem(QStringLiteral("older data format: no %1").arg(Schema::formatQueryName()));
        const int version = db.userVersion();
        fact(QStringLiteral("user_version: %1").arg(version));
        // The two marks are tested separately, so a file can report one problem, the other, or
        // both.
        if (version != Schema::FormatVersion)
            problem(QStringLiteral("user_version %1, expected %2")
                        .arg(version)
                        .arg(Schema::FormatVersion));
    }

    void checkIntegrity(Database &db)
    {
        const QStringList result = column0(db, QStringLiteral("PRAGMA integrity_check"));
        fact(QStringLiteral("integrity_check: %1").arg(result.join(QStringLiteral("; "))));
        // A healthy file answers with exactly one row, "ok"; any other answer, including several
        // rows, is recorded as one problem joined with "; ".
        if (result != QStringList { QStringLiteral("ok") })
            problem(QStringLiteral("integrity_check: %1").arg(result.join(QStringLiteral("; "))));
    }

    void checkRelationships(Database &db)
    {
        // Gives one row per broken reference, with the table name first. For example, three bad
        // rows spread over two tables count 3, but removeDuplicates names each table once.
        QStringList tables = column0(db, QStringLiteral("PRAGMA foreign_key_check"));
        fact(QStringLiteral("foreign_key_check: %1 broken reference(s)").arg(tables.size()));
        if (!tables.isEmpty()) {
            tables.removeDuplicates();
            problem(QStringLiteral("rows refer to missing rows in: %1").arg(tables.join(", ")));
        }
    }

    void countRows(Database &db)
    {
        // Every table the connection lists is counted; counts are facts only and never raise a
        // problem.
        for (const QString &table : db.tableNames()) {
            const QVariant n = db.scalar(QStringLiteral("SELECT Count(*) FROM [%1]").arg(table));
            fact(QStringLiteral("rows %1: %2").arg(table).arg(n.toLongLong()));
        }
    }

    DataFileReport &m_report;
};

} // namespace

// The report starts ok, and only problem() turns it false.
DataFileReport DataFileCheck::run(const QString &path, const QString &password)
{
    DataFileReport report;
    Checker(report).run(path, password);
    return report;
}
