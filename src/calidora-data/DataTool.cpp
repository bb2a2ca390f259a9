#include "DataTool.h"

#include "DataFile.h"
#include "DataFileCheck.h"
#include "Database.h"
#include "DbError.h"
#include "DemoData.h"
#include "PasswordHash.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <stdexcept>

namespace
{

QString stdinLine()
{
    QTextStream in(stdin);
    return in.readLine();
}

// The database password of a command: given, read from the standard input, or stored beside
// the file; for a new file the default.
QString passwordOf(const QCommandLineParser &parser, const QString &path, bool newFile)
{
    if (parser.isSet(QStringLiteral("password-stdin")))
        return stdinLine();
    if (parser.isSet(QStringLiteral("password")))
        return parser.value(QStringLiteral("password"));
    if (!newFile) {
        const QString stored = DataFile::readPassword(DataFile::iniPathFor(path));
        if (!stored.isEmpty())
            return stored;
    }
    return DataFile::defaultPassword();
}

void addOptions(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("new, demo or check"));
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("the data file"));
    parser.addOptions({
        { QStringLiteral("password"), QStringLiteral("database password"), QStringLiteral("P") },
        { QStringLiteral("password-stdin"),
            QStringLiteral("read the database password from stdin") },
        { QStringLiteral("admin-name"), QStringLiteral("first user's name"), QStringLiteral("N"),
            QStringLiteral("Administrator") },
        { QStringLiteral("admin-password"), QStringLiteral("first user's password"),
            QStringLiteral("P"), QStringLiteral("velvet") },
        { QStringLiteral("items"), QStringLiteral("demo items to add"), QStringLiteral("N") },
        { QStringLiteral("seed"), QStringLiteral("demo random seed"), QStringLiteral("S"),
            QStringLiteral("1") },
        { QStringLiteral("history"), QStringLiteral("history rows per demo item (default 5-15)"),
            QStringLiteral("N") },
        { QStringLiteral("today"), QStringLiteral("day the demo dates are laid around"),
            QStringLiteral("YYYY-MM-DD") },
    });
}

} // namespace

int DataTool::run(const QStringList &arguments)
{
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 2)
        return usage(QStringLiteral("a command and a path are needed"));
    const QString command = positional.at(0);
    const QString path = positional.at(1);
    if (command == QLatin1String("new"))
        return createFile(path, passwordOf(parser, path, true),
            parser.value(QStringLiteral("admin-name")),
            parser.value(QStringLiteral("admin-password")));
    if (command == QLatin1String("check"))
        return checkFile(path, passwordOf(parser, path, false));
    if (command != QLatin1String("demo"))
        return usage(QStringLiteral("unknown command: ") + command);

    bool itemsOk = false, seedOk = false, historyOk = true;
    const int items = parser.value(QStringLiteral("items")).toInt(&itemsOk);
    const quint64 seed = parser.value(QStringLiteral("seed")).toULongLong(&seedOk);
    int history = 0;
    if (parser.isSet(QStringLiteral("history")))
        history = parser.value(QStringLiteral("history")).toInt(&historyOk);
    if (!itemsOk || items < 0 || !seedOk || !historyOk || history < 0)
        return usage(QStringLiteral("--items, --seed and --history take whole numbers"));
    return fillDemo(path, passwordOf(parser, path, !QFile::exists(path)), items, seed, history,
        parser.value(QStringLiteral("today")));
}

int DataTool::createFile(const QString &path, const QString &password, const QString &adminName,
    const QString &adminPassword, const std::function<void(Database &)> &fill)
{
    FirstUser user;
    user.userName = adminName;
    user.passwordHash = PasswordHash::hash(adminPassword);
    if (user.passwordHash.isEmpty()) {
        m_err << "cannot hash the first user's password\n";
        return 1;
    }
    try {
        DataFile::create(path, password, user, fill);
    } catch (const DbError &error) {
        m_err << path << ": " << error.description() << " (" << error.number() << ")\n";
        return 1;
    } catch (const std::exception &error) {
        m_err << error.what() << "\n";
        return 1;
    }
    m_out << "created " << path << " and " << DataFile::iniPathFor(path) << "\n";
    return 0;
}

int DataTool::fillDemo(const QString &path, const QString &password, int items, quint64 seed,
    int history, const QString &today)
{
    DemoOptions options;
    options.items = items;
    options.seed = seed;
    if (history > 0)
        options.minHistory = options.maxHistory = history;
    if (!today.isEmpty()) {
        options.today = QDate::fromString(today, Qt::ISODate);
        if (!options.today.isValid())
            return usage(QStringLiteral("--today takes a date YYYY-MM-DD"));
    }
    QElapsedTimer timer;
    timer.start();
    DemoSummary summary;
    const auto fill = [&](Database &db) { summary = DemoData::fill(db, options); };
    if (!QFile::exists(path)) {
        // A new file takes its name only when the demo items are in.
        const int created = createFile(
            path, password, QStringLiteral("Administrator"), QStringLiteral("velvet"), fill);
        if (created != 0)
            return created;
    } else {
        try {
            Database db;
            db.open(path, password);
            fill(db);
        } catch (const DbError &error) {
            m_err << path << ": " << error.description() << " (" << error.number() << ")\n";
            return 1;
        }
    }
    m_out << "added " << summary.items << " items and " << summary.historyRows
          << " history rows in " << timer.elapsed() << " ms\n";
    return 0;
}

int DataTool::checkFile(const QString &path, const QString &password)
{
    const DataFileReport report = DataFileCheck::run(path, password);
    for (const QString &line : report.lines)
        m_out << line << "\n";
    m_out << (report.ok ? "ok\n" : "NOT OK\n");
    return report.ok ? 0 : 2;
}

int DataTool::usage(const QString &problem)
{
    m_err << problem << "\n"
          << "usage: calidora-data new PATH [--password P | --password-stdin]\n"
          << "                                [--admin-name N] [--admin-password P]\n"
          << "       calidora-data demo PATH --items N [--seed S] [--history N]"
             " [--today YYYY-MM-DD]\n"
          << "       calidora-data check PATH [--password P]\n";
    return 64;
}
