#pragma once

// A real CUPS scheduler (cupsd) for one test program: private configuration, spool and log
// folders in a temporary folder, listening on 127.0.0.1 at a free port, with print queues
// whose device is a file (the job as the queue's filters leave it, PDF for the PDF drivers).
// The program's own printing reaches it through CUPS_SERVER, which must be set before the
// first printer is looked up: make the server before anything asks for printers.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

class CupsTestServer
{
public:
    CupsTestServer()
    {
        m_port = freePort();
        // As root the scheduler runs its filters as "lp": they read the queues' drivers from
        // the configuration folder below this one.
        QFile::setPermissions(m_dir.path(),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                | QFileDevice::ExeOther);
        for (const char *dir : { "conf/ppd", "spool", "cache", "state", "log", "out" })
            QDir().mkpath(path(QString::fromLatin1(dir)));
        // ... and write their temporary files to a folder everyone may write to.
        QDir().mkpath(path(QStringLiteral("tmp")));
        QFile::setPermissions(path(QStringLiteral("tmp")), QFileDevice::Permissions(0x7777));
        writeConfig();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("cupsd"),
            { QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
                QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf")) });
        if (!m_process.waitForStarted(10000)) {
            ADD_FAILURE() << "cupsd could not be started: "
                          << m_process.errorString().toStdString();
            return;
        }
        if (!waitForPort())
            ADD_FAILURE() << "cupsd did not answer: " << log().toStdString();
        qputenv("CUPS_SERVER", server().toUtf8());
    }
    ~CupsTestServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QString server() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    // Adds an enabled queue with a driver (a PPD file) whose jobs are written to output().
    bool addQueue(const QString &name, const QString &ppd) const
    {
        return run(QStringLiteral("lpadmin"),
            { QStringLiteral("-h"), server(), QStringLiteral("-p"), name, QStringLiteral("-E"),
                QStringLiteral("-v"), QStringLiteral("file://") + output(name),
                QStringLiteral("-P"), ppd });
    }
    // Where a queue's last job lands.
    QString output(const QString &queue) const
    {
        return path(QStringLiteral("out/") + queue + QStringLiteral(".pdf"));
    }
    // Waits until the queue has no job left and its output file is written.
    bool waitForOutput(const QString &queue, int ms = 60000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            QProcess lpstat;
            lpstat.start(QStringLiteral("lpstat"),
                { QStringLiteral("-h"), server(), QStringLiteral("-o"), queue });
            lpstat.waitForFinished(10000);
            if (lpstat.readAllStandardOutput().trimmed().isEmpty()
                && QFileInfo(output(queue)).size() > 0)
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    QString log() const
    {
        QFile file(path(QStringLiteral("log/error_log")));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll().right(4000));
    }

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    static int freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    bool waitForPort()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000 && m_process.state() == QProcess::Running) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (socket.waitForConnected(500))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    void writeConfig() const
    {
        write(QStringLiteral("conf/cupsd.conf"),
            QStringLiteral("Listen 127.0.0.1:%1\nBrowsing No\nLogLevel info\n"
                           "DefaultAuthType None\nWebInterface No\n"
                           "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                           "<Policy default>\n<Limit All>\nOrder deny,allow\nAllow all\n"
                           "</Limit>\n</Policy>\n")
                .arg(m_port));
        QString files;
        const QList<std::pair<const char *, const char *>> entries
            = { { "ServerRoot", "conf" }, { "RequestRoot", "spool" }, { "CacheDir", "cache" },
                  { "StateDir", "state" }, { "TempDir", "tmp" }, { "AccessLog", "log/access_log" },
                  { "ErrorLog", "log/error_log" }, { "PageLog", "log/page_log" },
                  { "Printcap", "state/printcap" } };
        for (const auto &[key, dir] : entries)
            files += QStringLiteral("%1 %2\n").arg(QLatin1String(key), path(QLatin1String(dir)));
        files += QStringLiteral("FileDevice Yes\n");
        write(QStringLiteral("conf/cups-files.conf"), files);
    }

    void write(const QString &name, const QString &text) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ADD_FAILURE() << "cannot write " << name.toStdString();
        file.write(text.toUtf8());
    }

    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            ADD_FAILURE() << program.toStdString()
                          << " failed: " << process.readAll().toStdString();
            return false;
        }
        return true;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
