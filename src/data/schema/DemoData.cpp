/*
 * Generates a demo data set in an open database. Generator::run enlarges the cache and keeps
 * temporary storage in memory for its own scope. Within one transaction it adds the lookup rows,
 * drops the schema's indexes, streams items and their history through two batch inserters, and
 * rebuilds the indexes before committing. All randomness comes from one 64-bit Mersenne Twister
 * seeded from the options, and every date is placed relative to one fixed today, so a given seed
 * and day repeat the same contents.
 */
#include "DemoData.h"

#include "BatchInserter.h"
#include "Clock.h"
#include "Database.h"
#include "DbConnection.h"
#include "DemoCatalog.h"
#include "SchemaQueries.h"
#include "SchemaTables.h"
#include "SqlStatement.h"
#include "Transaction.h"

#include <random>

namespace
{

// For example, a cost of 50 is stored as 500000.
constexpr qint64 kCurrencyUnit = 10000; // currency is kept in 1/10000 units

QString iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QString emailOf(const QString &person)
{
    return person.toLower().replace(' ', '.') + QStringLiteral("@example.com");
}

// Sets a connection setting for a scope and puts the old value back.
class PragmaScope
{
public:
    PragmaScope(Database &db, const QString &name, const QString &value)
        : m_db(db)
        , m_name(name)
    {
        const auto statement = db.connection()->prepare(QStringLiteral("PRAGMA ") + name);
        if (statement->step())
            m_old = statement->value(0).toString();
        set(value);
    }
    // Locals in run() are destroyed in reverse order, so this runs after the Transaction is gone
    // and the settings cover the whole write and commit.
    ~PragmaScope()
    {
        try {
            set(m_old);
        } catch (...) {
            // The connection keeps the larger setting; nothing is lost.
        }
    }
    PragmaScope(const PragmaScope &) = delete;
    PragmaScope &operator=(const PragmaScope &) = delete;

private:
    void set(const QString &value)
    {
        if (!value.isEmpty())
            m_db.executeNative(QStringLiteral("PRAGMA %1 = %2").arg(m_name, value));
    }

    Database &m_db;
    QString m_name;
    QString m_old;
};

class Generator
{
public:
    Generator(Database &db, const DemoOptions &options)
        : m_db(db)
        , m_options(options)
        , m_random(options.seed)
        , m_today(options.today.isValid() ? options.today : Clock::today())
    {
    }

    DemoSummary run()
    {
        // In SQLite a negative cache_size is a size in KiB, here 64 MiB; temp_store 2 keeps
        // temporary tables and sort files in memory, which helps the index rebuild.
        const PragmaScope cache(m_db, QStringLiteral("cache_size"), QStringLiteral("-65536"));
        const PragmaScope sorting(m_db, QStringLiteral("temp_store"), QStringLiteral("2"));
        Transaction transaction(m_db);
        addLookups();
        dropIndexes();
        addItems();
        createIndexes();
        transaction.commit();
        return m_summary;
    }

private:
    // Gives 0 to n-1; a zero or negative n gives 0 without drawing a number, which leaves the rest
    // of the sequence unshifted.
    int pick(int n) { return n <= 0 ? 0 : int(m_random() % quint64(n)); }
    // Both ends are included: between(10, 999) can return 10 or 999.
    int between(int low, int high) { return low + pick(high - low + 1); }
    bool chance(int percent) { return pick(100) < percent; }
    template <typename List> const auto &any(const List &list)
    {
        return list.at(pick(int(list.size())));
    }

    // Indexes are built once from the loaded rows: far quicker than keeping them up to date
    // through a million inserts.
    void dropIndexes()
    {
        // Takes the third space-separated word of each CREATE INDEX statement as the index name,
        // so each statement must read "CREATE INDEX name ..." with no extra word before the name.
        // The same list rebuilds the indexes in createIndexes.
        for (const QString &index : SchemaQueries::indexes())
            m_db.executeNative(QStringLiteral("DROP INDEX %1").arg(index.section(' ', 2, 2)));
    }

    void createIndexes()
    {
        for (const QString &index : SchemaQueries::indexes())
            m_db.executeNative(index);
    }

    void addCompanies(const QString &table, const QList<DemoCompany> &companies)
    {
        // The row below gives its 14 values in this column order, so any change to the company
        // columns needs a matching change to the row.
        const QStringList columns = SchemaTables::table(table).columnNames();
        for (const DemoCompany &c : companies) {
            const QString phone = QStringLiteral("555-%1").arg(between(1000, 9999));
            const QVariantList row
                = { c.key, c.name, any(DemoCatalog::people()), QStringLiteral("Sales Manager"),
                      QStringLiteral("%1 Industrial Way").arg(between(10, 999)), QVariant(), c.city,
                      QString::number(between(10000, 99999)), c.state, c.country, phone, QVariant(),
                      QStringLiteral("Approved"),
                      QStringLiteral("info@%1.example.com").arg(c.key.toLower().remove(' ')) };
            insertIgnoring(table, columns, row);
        }
    }

    // Uses one "?" per value. A row that clashes with an existing key is dropped without an error,
    // so this can run on a file that already holds some of these lookups.
    void insertIgnoring(const QString &table, const QStringList &columns, const QVariantList &row)
    {
        QStringList quoted;
        for (const QString &column : columns)
            quoted.append(SchemaTables::quoted(column));
        m_db.executeNative(QStringLiteral("INSERT OR IGNORE INTO %1 (%2) VALUES (%3)")
                               .arg(SchemaTables::quoted(table), quoted.join(','),
                                   QStringList(int(row.size()), QStringLiteral("?")).join(',')),
            row);
    }

    void addValues(const QString &table, const QStringList &values)
    {
        for (const QString &value : values)
            insertIgnoring(table, { table }, { value });
    }

    void addLookups()
    {
        addCompanies(QStringLiteral("Manufacturer"), DemoCatalog::manufacturers());
        addCompanies(QStringLiteral("Contract Agency"), DemoCatalog::agencies());
        for (const QString &person : DemoCatalog::people())
            insertIgnoring(QStringLiteral("Custodian"),
                { QStringLiteral("Custodian"), QStringLiteral("EmailAddress") },
                { person, emailOf(person) });
        addValues(QStringLiteral("Location"), DemoCatalog::locations());
        addValues(QStringLiteral("Department"), DemoCatalog::departments());
        addValues(QStringLiteral("Category"), DemoCatalog::categories());
    }

    QString status()
    {
        // Picks 0-84 give Active (85%), 85-91 Inactive, 92-94 Out for Repair and 95-99 Retired.
        const int r = pick(100);
        if (r < 85)
            return QStringLiteral("Active");
        if (r < 92)
            return QStringLiteral("Inactive");
        if (r < 95)
            return QStringLiteral("Out for Repair");
        return QStringLiteral("Retired");
    }

    int interval()
    {
        // 365 appears three times, so a one-year interval is picked 3 times in 9, and each other
        // interval once in 9.
        static const int intervals[] = { 30, 60, 90, 180, 365, 365, 365, 540, 730 };
        return intervals[pick(int(std::size(intervals)))];
    }

    // The open due date of an active item: some past due, some near due, most later.
    QDate openDueDate(int days)
    {
        // Picks 0-7 give 1 to 60 days past due, picks 8-17 give due within ten days, and the rest
        // give 11 days up to the interval. The max keeps that range valid; a 30-day interval gives
        // 11 to 30 days.
        const int r = pick(100);
        if (r < 8)
            return m_today.addDays(-between(1, 60));
        if (r < 18)
            return m_today.addDays(between(0, 10));
        return m_today.addDays(between(11, std::max(11, days)));
    }

    void addItems()
    {
        // Numbers continue after the highest existing item. On an empty table Max is null, which
        // reads as 0, so numbering starts at 1.
        const qint64 firstNo
            = m_db.scalar(QStringLiteral("SELECT Max([Item No]) FROM ItemMaster")).toLongLong() + 1;
        BatchInserter items(m_db, QStringLiteral("ItemMaster"),
            SchemaTables::table(QStringLiteral("ItemMaster")).columnNames());
        QStringList historyColumns = SchemaTables::table(QStringLiteral("History")).columnNames();
        // This relies on the counter being the last of History's columns.
        historyColumns.removeLast(); // the counter numbers itself
        BatchInserter history(m_db, QStringLiteral("History"), historyColumns);
        // The history inserter is set to write after the item inserter, and the final flushes keep
        // the same order, items first.
        history.writeAfter(&items);
        for (qint64 no = firstNo; no < firstNo + m_options.items; ++no)
            addItem(no, items, history);
        items.flush();
        history.flush();
        m_summary.items = items.rowsWritten();
        m_summary.historyRows = history.rowsWritten();
    }

    void addItem(qint64 no, BatchInserter &items, BatchInserter &history)
    {
        const DemoKind &kind = any(DemoCatalog::kinds());
        const QString itemStatus = status();
        const bool active = itemStatus == QLatin1String("Active");
        const int days = interval();
        const QString agency = chance(30) ? any(DemoCatalog::agencies()).key : QString();
        // An item that is not Active gets a past due date, between 30 days and its interval plus
        // 30 days ago, and no open row.
        const QDate due = active ? openDueDate(days) : m_today.addDays(-between(30, days + 30));
        // A maxHistory below minHistory is raised to match it, so every item then gets exactly
        // minHistory rows.
        const int rows
            = between(m_options.minHistory, std::max(m_options.minHistory, m_options.maxHistory));
        QList<QVariantList> rowsOfItem;
        // History is built first because the item row needs the oldest date done, yet the item row
        // is still added ahead of its history rows.
        const QDate oldest = historyRows(no, rows, active, due, days, agency, rowsOfItem);
        items.add(itemRow(no, kind, itemStatus, days, agency, oldest));
        for (const QVariantList &row : rowsOfItem)
            history.add(row);
    }

    QVariantList itemRow(qint64 no, const DemoKind &kind, const QString &itemStatus, int days,
        const QString &agency, const QDate &oldest)
    {
        // Every 40th number is a standard: 40, 80 and so on.
        const bool standard = no % 40 == 0;
        QVariant usesStandard;
        // The choice is made before this item joins m_standards, so only earlier standards are
        // candidates and an item never uses itself.
        if (!m_standards.isEmpty() && chance(10))
            usesStandard = m_standards.at(pick(int(m_standards.size())));
        QVariant partOf;
        // Any lower number from 1 can be chosen, including items that were already in the file
        // before this run.
        if (no > 1 && chance(2))
            partOf = qint64(between(1, int(no - 1)));
        if (standard)
            m_standards.append(no);
        const DemoCompany &maker = any(DemoCatalog::manufacturers());
        const bool noCal = chance(3);
        // The values must follow ItemMaster's column order exactly; the trailing nulls leave the
        // last columns empty.
        return { no, QStringLiteral("%1 %2").arg(kind.description, kind.range), maker.key,
            QStringLiteral("%1-%2").arg(maker.key.left(2).toUpper()).arg(between(100, 9999)),
            noCal ? QStringLiteral("Cal Not Req")
                  : (chance(85) ? QStringLiteral("Calibration") : QStringLiteral("Maintenance")),
            any(DemoCatalog::people()), any(DemoCatalog::locations()), kind.procedure, itemStatus,
            agency.isEmpty() ? QVariant() : QVariant(agency),
            QStringLiteral("A-%1").arg(no, 6, 10, QLatin1Char('0')), days,
            any(DemoCatalog::categories()),
            chance(10) ? QVariant(QStringLiteral("Keep in its case when not in use.")) : QVariant(),
            QStringLiteral("SN%1").arg(between(100000, 999999)), partOf,
            iso(oldest.addDays(-between(0, 120))), qint64(between(50, 5000)) * kCurrencyUnit,
            qint64(between(25, 400)) * kCurrencyUnit, between(1, 16) * 0.25,
            chance(20) ? QVariant(QStringLiteral("ALT-%1").arg(no)) : QVariant(),
            any(DemoCatalog::departments()), kind.discipline, kind.range,
            standard ? (chance(50) ? QStringLiteral("Working") : QStringLiteral("Reference"))
                     : QStringLiteral("N/A"),
            usesStandard, QVariant(), QVariant(), QVariant(), QVariant() };
    }

    // The rows of one item, oldest first; answers the oldest date done.
    QDate historyRows(qint64 no, int rows, bool active, const QDate &due, int days,
        const QString &agency, QList<QVariantList> &history)
    {
        // For an active item the open row counts toward rows, so rows 5 gives 4 completed rows and
        // one open row.
        const int completed = active ? rows - 1 : rows;
        QDate oldest = due;
        for (int k = completed; k >= 1; --k) {
            // Due dates step back by whole intervals from the open due date, oldest first. With a
            // due date of today+20, an interval of 90 and 3 completed rows, the due dates are
            // today-250, today-160 and today-70.
            const QDate rowDue = due.addDays(-qint64(k) * days);
            // Work is done up to 7 days early or 3 days late, but never later than yesterday, so
            // no completed row lies in the future.
            const QDate done = std::min(rowDue.addDays(between(-7, 3)), m_today.addDays(-1));
            oldest = std::min(oldest, done);
            history.append(completedRow(no, rowDue, done, agency));
        }
        if (active)
            history.append(openRow(no, due, agency));
        return oldest;
    }

    QVariantList completedRow(qint64 no, const QDate &due, const QDate &done, const QString &agency)
    {
        // A row passes 95 times in 100; a failure gets a fixed comment and a nonconformance
        // number. Agency work adds a sent date 5 to 15 days before the done date, a return date
        // equal to the done date, and the agency key as the performer in place of a person.
        const bool pass = chance(95);
        const bool outside = !agency.isEmpty();
        const QString by = any(DemoCatalog::people());
        return { no, iso(due), iso(done), chance(3) ? QStringLiteral("Yes") : QStringLiteral("No"),
            outside ? QVariant(agency) : QVariant(),
            QStringLiteral("C%1-%2").arg(done.year()).arg(between(10000, 99999)),
            outside ? QVariant(iso(done.addDays(-between(5, 15)))) : QVariant(),
            outside ? QVariant(iso(done)) : QVariant(),
            pass ? QStringLiteral("Yes") : QStringLiteral("No"), by,
            pass ? any(DemoCatalog::comments())
                 : QStringLiteral("Failed at full scale, sent for repair and re-verified."),
            between(1, 16) * 0.25, qint64(between(20, 300)) * kCurrencyUnit,
            outside ? agency.left(20) : by.left(20),
            pass ? QVariant() : QVariant(QStringLiteral("NCR-%1").arg(between(1000, 9999))) };
    }

    QVariantList openRow(qint64 no, const QDate &due, const QString &agency)
    {
        // Only items with an agency can be out, and 15% of those are. They get a sent date 1 to 20
        // days ago, and their remaining fields stay null.
        const bool out = !agency.isEmpty() && chance(15);
        return { no, iso(due), QVariant(), QStringLiteral("No"),
            out ? QVariant(agency) : QVariant(), QVariant(),
            out ? QVariant(iso(m_today.addDays(-between(1, 20)))) : QVariant(), QVariant(),
            QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant() };
    }

    Database &m_db;
    DemoOptions m_options;
    std::mt19937_64 m_random;
    QDate m_today;
    // Item numbers of the standards made so far in this run, which are the candidates for
    // usesStandard.
    QList<qint64> m_standards;
    DemoSummary m_summary;
};

} // namespace

DemoSummary DemoData::fill(Database &db, const DemoOptions &options)
{
    // Each call builds a new Generator, so every fill restarts its random sequence from the seed.
    return Generator(db, options).run();
}
