/*
 * Runs the data-file tool's commands from a parsed command line. run parses the arguments and
 * refuses passwords given as plain arguments. runCommand then picks new, demo or check and gathers
 * passwords through one SecretLines, and createFile, fillDemo and checkFile work on the file,
 * writing progress to m_out and problems to m_err. Exit codes are 0 on success, 1 when the file
 * cannot be created or written, 2 when a check finds problems and 64 for every usage problem.
 * Secrets read from one descriptor share one reader, so they are taken in the order of their
 * lines.
 */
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
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace
{

// Reads the secrets a command takes from the standard input or from an open file descriptor,
// one line each, so that they never show in the process list.
class SecretLines
{
public:
    // The secret named by --NAME-stdin or --NAME-fd; nullopt when neither was given. Throws
    // std::runtime_error when the descriptor cannot be read.
    std::optional<QString> read(const QCommandLineParser &parser, const QString &name)
    {
        // --NAME-stdin wins over --NAME-fd when both are set, and it shares the cached reader of
        // descriptor 0.
        if (parser.isSet(name + QStringLiteral("-stdin")))
            return lineOf(0);
        if (!parser.isSet(name + QStringLiteral("-fd")))
            return std::nullopt;
        bool ok = false;
        // "3" gives descriptor 3; "x" or "-1" fails the check below and throws.
        const int fd = parser.value(name + QStringLiteral("-fd")).toInt(&ok);
        if (!ok || fd < 0)
            throw std::runtime_error(("--" + name + "-fd takes a file descriptor").toStdString());
        return lineOf(fd);
    }

private:
    QString lineOf(int fd)
    {
        // One QFile per descriptor, kept for the object's life, so two secrets from one descriptor
        // come from successive lines: with input "a\nb\n", --password-stdin and
        // --admin-password-stdin give "a" and "b".
        auto &file = m_files[fd];
        if (!file) {
            file = std::make_unique<QFile>();
            if (!file->open(fd, QIODevice::ReadOnly))
                throw std::runtime_error(
                    QStringLiteral("cannot read file descriptor %1").arg(fd).toStdString());
        }
        QByteArray line = file->readLine();
        // Nothing at all (not even a line end): a closed descriptor or an exhausted input.
        if (line.isEmpty())
            throw std::runtime_error(
                QStringLiteral("no password line to read on file descriptor %1")
                    .arg(fd)
                    .toStdString());
        // Strips every trailing line end, so "abc\r\n" becomes "abc"; a bare "\n" gives an empty
        // password, not an error.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const QString text = QString::fromUtf8(line);
        // Overwrites the raw bytes of the line once the text has been taken from them.
        line.fill('\0');
        return text;
    }

    // Keyed by descriptor number; an entry is created on the first read of that descriptor.
    std::map<int, std::unique_ptr<QFile>> m_files;
};

// The database password of a command: read as the options say, or stored beside the file;
// for a new file the default.
QString passwordOf(
    const QCommandLineParser &parser, SecretLines &secrets, const QString &path, bool newFile)
{
    // Order: a password given through the options, then the one stored in the INI file beside an
    // existing data file, then the default; an empty stored value counts as none.
    if (const auto given = secrets.read(parser, QStringLiteral("password")))
        return *given;
    if (!newFile) {
        const QString stored = DataFile::readPassword(DataFile::iniPathFor(path));
        if (!stored.isEmpty())
            return stored;
    }
    return DataFile::defaultPassword();
}

// Passwords given as plain arguments would be visible to every local user.
QString passwordArgumentProblem(const QCommandLineParser &parser)
{
    // Only the bare --password and --admin-password options are refused; their -stdin and -fd
    // forms pass.
    for (const QString &name : { QStringLiteral("password"), QStringLiteral("admin-password") }) {
        if (parser.isSet(name))
            return QStringLiteral("--%1 is refused: a password on the command line can be seen by "
                                  "every user of this machine; use --%1-stdin or --%1-fd N")
                .arg(name);
    }
    return QString();
}

// Only --admin-name and --seed have defaults ("Administrator" and "1"), so --items has no value
// unless it is given.
void addOptions(QCommandLineParser &parser)
{
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("new, demo or check"));
    parser.addPositionalArgument(QStringLiteral("path"), QStringLiteral("the data file"));
    parser.addOptions({
        { QStringLiteral("password"), QStringLiteral("refused (visible to other users)"),
            QStringLiteral("P") },
        { QStringLiteral("password-stdin"),
            QStringLiteral("read the database password from stdin") },
        { QStringLiteral("password-fd"),
            QStringLiteral("read the database password from file descriptor N"),
            QStringLiteral("N") },
        { QStringLiteral("admin-name"), QStringLiteral("first user's name"), QStringLiteral("N"),
            QStringLiteral("Administrator") },
        { QStringLiteral("admin-password"), QStringLiteral("refused (visible to other users)"),
            QStringLiteral("P") },
        { QStringLiteral("admin-password-stdin"),
            QStringLiteral("read the first user's password from stdin") },
        { QStringLiteral("admin-password-fd"),
            QStringLiteral("read the first user's password from file descriptor N"),
            QStringLiteral("N") },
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
    // Parse errors, refused arguments and runtime_error from reading secrets all end in the usage
    // text and exit code 64.
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    if (const QString problem = passwordArgumentProblem(parser); !problem.isEmpty())
        return usage(problem);
    try {
        // Exceptions other than std::runtime_error are not caught here and leave run.
        return runCommand(parser);
    } catch (const std::runtime_error &error) {
        return usage(QString::fromUtf8(error.what()));
    }
}

int DataTool::runCommand(const QCommandLineParser &parser)
{
    SecretLines secrets;
    const QStringList positional = parser.positionalArguments();
    // Exactly two positional arguments are accepted; one too few or too many gives the usage text.
    if (positional.size() != 2)
        return usage(QStringLiteral("a command and a path are needed"));
    const QString command = positional.at(0);
    const QString path = positional.at(1);
    if (command == QLatin1String("new")) {
        // The database password is read before the first user's, so on a shared descriptor the
        // first line is the database password and the second is the user's.
        const QString password = passwordOf(parser, secrets, path, true);
        // Without --admin-password-stdin or --admin-password-fd the first user gets the default
        // password.
        const QString adminPassword = secrets.read(parser, QStringLiteral("admin-password"))
                                          .value_or(DataFile::defaultPassword());
        return createFile(
            path, password, parser.value(QStringLiteral("admin-name")), adminPassword);
    }
    if (command == QLatin1String("check"))
        return checkFile(path, passwordOf(parser, secrets, path, false));
    if (command != QLatin1String("demo"))
        return usage(QStringLiteral("unknown command: ") + command);

    // historyOk starts true because --history is optional; items and seed must parse.
    bool itemsOk = false, seedOk = false, historyOk = true;
    // --items has no default, so leaving it out gives an empty value, a failed parse and the usage
    // text.
    const int items = parser.value(QStringLiteral("items")).toInt(&itemsOk);
    const quint64 seed = parser.value(QStringLiteral("seed")).toULongLong(&seedOk);
    int history = 0;
    // history stays 0 when not given; fillDemo then leaves DemoOptions' own range in place.
    if (parser.isSet(QStringLiteral("history")))
        history = parser.value(QStringLiteral("history")).toInt(&historyOk);
    if (!itemsOk || items < 0 || !seedOk || !historyOk || history < 0)
        return usage(QStringLiteral("--items, --seed and --history take whole numbers"));
    // A demo on a path that does not exist yet chooses its password as for a new file, so no INI
    // file is looked up.
    return fillDemo(path, passwordOf(parser, secrets, path, !QFile::exists(path)), items, seed,
        history, parser.value(QStringLiteral("today")));
}

int DataTool::createFile(const QString &path, const QString &password, const QString &adminName,
    const QString &adminPassword, const std::function<void(Database &)> &fill)
{
    FirstUser user;
    user.userName = adminName;
    // An empty hash is taken as a hashing failure and stops before any file is made.
    user.passwordHash = PasswordHash::hash(adminPassword);
    if (user.passwordHash.isEmpty()) {
        m_err << "cannot hash the first user's password\n";
        return 1;
    }
    try {
        // fill, when set, runs on the new database during creation; the default empty function
        // adds nothing.
        DataFile::create(path, password, user, fill);
    } catch (const DbError &error) {
        // DbError is caught before std::exception so that its description and number are both
        // reported.
        m_err << path << ": " << error.description() << " (" << error.number() << ")\n";
        return 1;
    } catch (const std::exception &error) {
        m_err << error.what() << "\n";
        return 1;
    }
    // Success names both the data file and the INI file written beside it.
    m_out << "created " << path << " and " << DataFile::iniPathFor(path) << "\n";
    return 0;
}

int DataTool::fillDemo(const QString &path, const QString &password, int items, quint64 seed,
    int history, const QString &today)
{
    DemoOptions options;
    options.items = items;
    options.seed = seed;
    // One value sets both bounds: --history 8 gives exactly 8 history rows per item.
    if (history > 0)
        options.minHistory = options.maxHistory = history;
    if (!today.isEmpty()) {
        // Anything that does not parse as an ISO date YYYY-MM-DD, or is not a real day, gives the
        // usage text.
        options.today = QDate::fromString(today, Qt::ISODate);
        if (!options.today.isValid())
            return usage(QStringLiteral("--today takes a date YYYY-MM-DD"));
    }
    QElapsedTimer timer;
    timer.start();
    DemoSummary summary;
    // summary is captured by reference, so the counts printed below come from the fill on
    // whichever path runs it.
    const auto fill = [&](Database &db) { summary = DemoData::fill(db, options); };
    if (!QFile::exists(path)) {
        // A new file takes its name only when the demo items are in.
        const int created = createFile(
            path, password, QStringLiteral("Administrator"), QStringLiteral("velvet"), fill);
        if (created != 0)
            return created;
    } else {
        try {
            // Only DbError is reported here; any other std::runtime_error goes up to run, which
            // shows it with the usage text.
            Database db;
            db.open(path, password);
            fill(db);
        } catch (const DbError &error) {
            m_err << path << ": " << error.description() << " (" << error.number() << ")\n";
            return 1;
        }
    }
    // The elapsed time covers opening or creating the file as well as the fill.
    m_out << "added " << summary.items << " items and " << summary.historyRows
          << " history rows in " << timer.elapsed() << " ms\n";
    return 0;
}

int DataTool::checkFile(const QString &path, const QString &password)
{
    const DataFileReport report = DataFileCheck::run(path, password);
    // Every report line is printed before the verdict; a failed check exits with 2, apart from the
    // 1 of a write failure.
    for (const QString &line : report.lines)
        m_out << line << "\n";
    m_out << (report.ok ? "ok\n" : "NOT OK\n");
    return report.ok ? 0 : 2;
}

int DataTool::usage(const QString &problem)
{
    m_err << problem << "\n"
          << "usage: calidora-data new PATH [--password-stdin | --password-fd N]\n"
          << "                       [--admin-name N]"
             " [--admin-password-stdin | --admin-password-fd N]\n"
          << "       calidora-data demo PATH --items N [--seed S] [--history N]"
             " [--today YYYY-MM-DD] [--password-stdin | --password-fd N]\n"
          << "       calidora-data check PATH [--password-stdin | --password-fd N]\n"
          << "Passwords are read one line each, the database password first; a password is\n"
          << "never taken as an argument, where other users of the machine could see it.\n";
    // 64 for every usage problem, whichever path led here.
    return 64;
}
