/*
 * Runs the notification without its window. matches recognises the command word as the first
 * argument. run parses the remaining options, starts the mail component, builds a NotificationJob
 * from the saved settings and the data file, and drives a CustodianNotifier inside a local
 * QEventLoop until it emits finished. Status lines are written to the given stream and flushed one
 * at a time, so a caller reading the output sees progress as it happens.
 */
#include "NotifyCommand.h"

#include "Clock.h"
#include "CustodianList.h"
#include "CustodianNotifier.h"
#include "Database.h"
#include "Email.h"
#include "MailAccount.h"
#include "cApp.h"

#include <QEventLoop>
#include <QTextStream>

namespace
{
const QString kCommand = QStringLiteral("-NotifyCustodians");

struct Options {
    bool test = false;
    QDate through;
    QString error;
};

Options parse(const QStringList &arguments)
{
    Options options;
    // The loop starts at 1 because index 0 is the command word. A later error overwrites an
    // earlier one, and a -Through with nothing after it counts as an unknown argument.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument.compare(QStringLiteral("-Test"), Qt::CaseInsensitive) == 0) {
            options.test = true;
        } else if (argument.compare(QStringLiteral("-Through"), Qt::CaseInsensitive) == 0
            && i + 1 < arguments.size()) {
            // Only the ISO form YYYY-MM-DD parses; anything else leaves an invalid date and sets
            // the error.
            options.through = QDate::fromString(arguments.at(++i), Qt::ISODate);
            if (!options.through.isValid())
                options.error = QStringLiteral("-Through needs a date as YYYY-MM-DD.");
        } else {
            options.error = QStringLiteral("Unknown argument: ") + argument;
        }
    }
    return options;
}

// The custodians with an address; the others are named in the output.
QList<CustodianRow> withAddress(const QList<CustodianRow> &rows, QTextStream &out)
{
    QList<CustodianRow> chosen;
    for (const CustodianRow &row : rows) {
        // Rows without an address are named in the output and left out of the job.
        if (row.email.isEmpty())
            out << "MISSING: " << row.name.simplified() << " has no email address\n";
        else
            chosen.append(row);
    }
    return chosen;
}
} // namespace

bool NotifyCommand::matches(const QStringList &arguments)
{
    return !arguments.isEmpty() && arguments.first().compare(kCommand, Qt::CaseInsensitive) == 0;
}

int NotifyCommand::run(const QStringList &arguments, QTextStream &out)
{
    const Options options = parse(arguments);
    if (!options.error.isEmpty()) {
        out << "ERROR: " << options.error << "\n";
        return 2;
    }
    Email email;
    QString startError;
    if (email.StartUp(startError) != 100) {
        out << "START ERROR: " << startError << "\n";
        return 2;
    }
    const cApp &app = App();
    NotificationJob job;
    job.settings = NotificationSettings::load(
        MailAccount { email.DefServer(), email.DefFrom(), email.DefEmail() });
    // Without -Through, the date is today plus the saved day count.
    job.through = options.through.isValid()
        ? options.through
        : Clock::today().addDays(NotificationSettings::nowThroughDays());
    job.test = options.test;
    job.dataFile = app.DataPathAndFileName();
    job.databasePassword = QStringLiteral("\n") + Database::passwordFromConnect(app.dbPassWord());
    job.companyName = app.CompanyName();
    try {
        Database db;
        // db exists only inside this block, to load the list; the notifier's report reaches the
        // data file through job.dataFile.
        db.open(job.dataFile, Database::passwordFromConnect(app.dbPassWord()));
        job.custodians = withAddress(CustodianList::load(db, job.through), out);
    } catch (const std::exception &error) {
        out << "ERROR: " << QString::fromUtf8(error.what()) << "\n";
        return 2;
    }
    CustodianNotifier notifier(email);
    QEventLoop loop;
    bool completed = false;
    QObject::connect(&notifier, &CustodianNotifier::statusLine, [&out](const QString &line) {
        out << line << "\n";
        out.flush();
    });
    QObject::connect(&notifier, &CustodianNotifier::failed,
        [&out](const QString &error) { out << "FAILED: " << error << "\n"; });
    // finished stops the local loop and records whether every custodian was handled.
    QObject::connect(&notifier, &CustodianNotifier::finished, [&](bool done) {
        completed = done;
        loop.quit();
    });
    // start only queues the first send, so nothing is sent until loop.exec runs.
    notifier.start(job);
    loop.exec();
    out.flush();
    return completed ? 0 : 1;
}
