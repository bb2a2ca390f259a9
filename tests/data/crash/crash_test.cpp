// Kills a process that works on a data file at every file-system step of an action (or at
// evenly spread ones where there are many), and at random moments of a run of actions, then
// checks what the next start finds: the file opens with the password of its INI file,
// PRAGMA integrity_check is ok, no action is half recorded (the state is the one before or
// after it), and every backup opens.
#include "CrashSignature.h"
#include "DataBackup.h"
#include "DataFile.h"
#include "DataFileRewrite.h"
#include "DemoData.h"
#include "InterruptedRewrite.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

const QString kPassword = QStringLiteral("cr4sh-pw");
// Backups are tried with both keys, because the password action switches the file to "n3w-key".
const QStringList kKnownPasswords = { kPassword, QStringLiteral("n3w-key") };
// Number of steps kept at each end of an action when it has too many steps to kill at all of them.
constexpr int kEdgePoints = 6;
constexpr int kSpreadPoints = 6;
// Number of kills at random moments during the loop run.
constexpr int kRandomKills = 20;

QString child()
{
    // The child binary is found under the build folder named by CALIDORA_BINARY_DIR.
    return qEnvironmentVariable("CALIDORA_BINARY_DIR") + QStringLiteral("/bin/crash_child");
}

struct ChildRun {
    bool killed = false;
    int exitCode = -1;
    QStringList lines;
};

// With crashAt above 0, the child learns the step from CALIDORA_CRASH_AT; with killAfterMs at 0 or
// more, it is killed if still running after that long; -1 lets it run to the end.
ChildRun runChild(
    const QString &folder, const QStringList &action, int crashAt = 0, int killAfterMs = -1)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (crashAt > 0)
        environment.insert(QStringLiteral("CALIDORA_CRASH_AT"), QString::number(crashAt));
    process.setProcessEnvironment(environment);
    process.start(child(), QStringList { folder } + action);
    if (killAfterMs >= 0 && !process.waitForFinished(killAfterMs))
        process.kill();
    // Waits at most two minutes for the child to end, whether it was killed or not.
    process.waitForFinished(120000);
    ChildRun run;
    // CrashExit covers both a kill from here and the child ending itself abnormally at its crash
    // point.
    run.killed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    return run;
}

int stepsOf(const ChildRun &run)
{
    // Returns 0 when no "steps " line was printed, as happens when the child is killed before its
    // last line.
    for (const QString &line : run.lines) {
        if (line.startsWith(QStringLiteral("steps ")))
            return line.mid(6).toInt();
    }
    return 0;
}

QString dataPath(const QString &folder)
{
    return folder + QStringLiteral("/calidora.mdb");
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    const QDir source(from);
    // Hidden files are copied too, and subfolders such as Backups are copied by recursion.
    for (const QString &name : source.entryList(QDir::Files | QDir::Hidden))
        QFile::copy(source.filePath(name), to + '/' + name);
    for (const QString &name : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        copyFolder(source.filePath(name), to + '/' + name);
}

QString signatureOf(const QString &path, const QString &password)
{
    Database db;
    db.open(path, password);
    return CrashSignature(db);
}

// The data file with a few demo items and one backup, as the kills find it.
struct Template {
    QTemporaryDir dir;
    Template()
    {
        FirstUser user;
        user.passwordHash = QStringLiteral("$argon2id$crash");
        DataFile::create(dataPath(dir.path()), kPassword, user, [](Database &db) {
            DemoOptions options;
            options.items = 6;
            options.seed = 7;
            options.minHistory = options.maxHistory = 3;
            options.today = QDate(2030, 1, 1);
            DemoData::fill(db, options);
        });
        // Makes one backup, so every later check has at least one backup file to open.
        DataBackup::run(dataPath(dir.path()), kPassword, 3);
    }
};

// What the next start finds after a kill; the reasons it is not sound.
QStringList problemsAfter(const QString &folder, const QStringList &allowedStates)
{
    QStringList problems;
    const QString path = dataPath(folder);
    const QString password = DataFile::readPassword(DataFile::iniPathFor(path));
    InterruptedRewrite::recover(path, password); // as the program's start does
    QString why;
    // Stops at the first problem, because nothing after this can be checked on a file that is not
    // sound.
    if (!DataFileRewrite::sound(path, password, &why))
        return { QStringLiteral("the data file is not sound with its INI password: ") + why };
    const QString state = signatureOf(path, password);
    // The signature must equal one of the allowed states; for a single action, that is the state
    // before or after it.
    if (!allowedStates.contains(state))
        problems << QStringLiteral("half recorded: %1 not in %2")
                        .arg(state, allowedStates.join(QStringLiteral(", ")));
    const QDir backups(folder + QStringLiteral("/Backups"));
    for (const QString &name : backups.entryList({ QStringLiteral("*.bak") }, QDir::Files)) {
        bool opens = false;
        for (const QString &known : kKnownPasswords)
            opens = opens || DataFileRewrite::sound(backups.filePath(name), known);
        if (!opens)
            problems << QStringLiteral("backup %1 does not open").arg(name);
    }
    const QString fresh = folder + QStringLiteral("/fresh.mdb");
    // fresh.mdb exists only if the new action got far enough, and then it must open with the
    // password in its own INI file.
    if (QFile::exists(fresh)
        && !DataFileRewrite::sound(fresh, DataFile::readPassword(DataFile::iniPathFor(fresh))))
        problems << QStringLiteral("a new file is there but does not open");
    return problems;
}

// Kill points: every step when there are few; otherwise the first and last kEdgePoints steps
// (where the program's own renames and removals are) and kSpreadPoints spread evenly between.
QList<int> killPoints(int steps)
{
    // Example: with 10 steps, every step is at most 6 or above 4, so all 10 are kept; with 100
    // steps, spacing is 16, giving steps 1..6, 95..100 and 16, 32, 48, 64, 80, for 17 points.
    QList<int> points;
    for (int step = 1; step <= steps; ++step) {
        const bool edge = step <= kEdgePoints || step > steps - kEdgePoints;
        const int spacing = std::max(1, steps / kSpreadPoints);
        if (edge || step % spacing == 0)
            points << step;
    }
    return points;
}

struct Tally {
    int tried = 0;
    int survived = 0;
};

// Shared by both kill tests and read by Figure, which sums only what ran before it in this
// process.
Tally g_tally;

void tally(const QString &what, const QStringList &problems)
{
    // Every kill counts as tried; it counts as survived only if no problem was found, and the
    // problems become the failure message.
    ++g_tally.tried;
    if (problems.isEmpty())
        ++g_tally.survived;
    EXPECT_TRUE(problems.isEmpty())
        << what.toStdString() << ": " << problems.join(QStringLiteral("; ")).toStdString();
}

} // namespace

TEST(CrashTest, AKillAtEveryFileSystemStepOfEachActionLosesNothing)
{
    Template base;
    const QStringList actions
        = { "record", "delete", "undelete", "compact", "backup", "password", "new" };
    for (const QString &action : actions) {
        QTemporaryDir work;
        // The folder as the action finds it (undelete needs a deleted item).
        auto prepare = [&](const QString &folder) {
            // Each run starts from a fresh copy of the template, so every kill point sees the same
            // file.
            QDir(folder).removeRecursively();
            copyFolder(base.dir.path(), folder);
            if (action == QLatin1String("undelete")) {
                ASSERT_EQ(runChild(folder, { "delete" }).exitCode, 0);
            }
        };
        const QString folder = work.filePath(QStringLiteral("run"));
        prepare(folder);
        // Both signatures are taken from an unkilled run; the after state is read with the INI
        // password, because the password action changes it.
        const QString before = signatureOf(dataPath(folder), kPassword);
        const ChildRun whole = runChild(folder, { action });
        ASSERT_EQ(whole.exitCode, 0) << action.toStdString();
        const int steps = stepsOf(whole);
        ASSERT_GT(steps, 0) << action.toStdString();
        const QString after = signatureOf(
            dataPath(folder), DataFile::readPassword(DataFile::iniPathFor(dataPath(folder))));
        for (const int point : killPoints(steps)) {
            prepare(folder);
            // The same action is run again, this time stopped at the chosen step.
            const ChildRun killed = runChild(folder, { action }, point);
            EXPECT_TRUE(killed.killed) << action.toStdString() << " step " << point;
            tally(QStringLiteral("%1 killed at step %2 of %3").arg(action).arg(point).arg(steps),
                problemsAfter(folder, { before, after }));
        }
    }
}

TEST(CrashTest, AKillAtARandomMomentOfARunOfActionsLosesNothing)
{
    Template base;
    QTemporaryDir work;
    const QString folder = work.filePath(QStringLiteral("run"));
    copyFolder(base.dir.path(), folder);
    const QString start = signatureOf(dataPath(folder), kPassword);
    QElapsedTimer timer;
    timer.start();
    // A full run of nine actions is timed to give the range for the random kill delays.
    const ChildRun whole = runChild(folder, { "loop", "9" });
    const int duration = int(timer.elapsed());
    ASSERT_EQ(whole.exitCode, 0);
    QStringList states { start };
    for (const QString &line : whole.lines) {
        if (line.startsWith(QStringLiteral("state ")))
            states << line.mid(6);
    }
    // One start state plus one printed state for each of the nine actions.
    ASSERT_EQ(states.size(), 10);
    // A fixed seed makes the same delays repeat from run to run.
    QRandomGenerator random(20);
    for (int i = 0; i < kRandomKills; ++i) {
        QDir(folder).removeRecursively();
        copyFolder(base.dir.path(), folder);
        const int delay = int(random.bounded(duration));
        // A run that ends before its delay simply leaves the last state, which is also allowed.
        runChild(folder, { "loop", "9" }, 0, delay);
        tally(QStringLiteral("run killed after %1 ms").arg(delay), problemsAfter(folder, states));
    }
}

TEST(CrashTest, Figure)
{
    std::printf("crash test: %d kills tried, %d survived\n", g_tally.tried, g_tally.survived);
    RecordProperty("kills_tried", g_tally.tried);
    RecordProperty("kills_survived", g_tally.survived);
    // Passes only if every kill in both tests left a sound file.
    EXPECT_EQ(g_tally.survived, g_tally.tried);
}
