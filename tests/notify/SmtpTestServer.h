/*
 * Helpers for end-to-end mail tests. They start a local SMTP server process that stores each
 * received message and its envelope as numbered files in a temporary folder. They also make an
 * openssl certificate and locate the helper Python scripts. A test builds SmtpTestServer and
 * points the sender at port(). Afterwards it reads back the count, the raw message, the envelope
 * or the parsed JSON by message number, starting at 1.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Debian's own python3 (the one on PATH may lack the modules apt installs).
inline QString DebianPython()
{
    return QStringLiteral("/usr/bin/python3");
}

inline QString NotifyTestScript(const QString &name)
{
    // Scripts are found under the source tree named by CALIDORA_SOURCE_DIR; if the variable is
    // unset, the path starts at /tests/notify.
    return qEnvironmentVariable("CALIDORA_SOURCE_DIR") + QStringLiteral("/tests/notify/") + name;
}

// A self-signed certificate for 127.0.0.1, made with openssl for the test.
struct TestCertificate {
    QTemporaryDir dir;
    QString cert() const { return dir.filePath(QStringLiteral("cert.pem")); }
    QString key() const { return dir.filePath(QStringLiteral("key.pem")); }

    // Writes an unencrypted P-256 key and a self-signed certificate valid for two days, whose
    // subject and IP alternative name are 127.0.0.1. A client connecting by that address can
    // therefore match it. Failures are recorded, but the object is still built.
    TestCertificate()
    {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
            { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                QStringLiteral("-keyout"), key(), QStringLiteral("-out"), cert(),
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                QStringLiteral("subjectAltName=IP:127.0.0.1") });
        EXPECT_TRUE(openssl.waitForFinished(30000));
        EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    }
};

// A real SMTP server (tests/notify/smtp_server.py on aiosmtpd) on 127.0.0.1, started for one
// test and stopped with it. Received messages land in a temporary folder.
class SmtpTestServer
{
public:
    explicit SmtpTestServer(const QStringList &options = {})
    {
        // The server's standard error goes to the test's own, so its errors appear in the test
        // log.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(DebianPython(),
            QStringList { NotifyTestScript(QStringLiteral("smtp_server.py")), m_folder.path() }
                + options);
        // Waits for the first full line and gives up after 30 seconds without data, leaving the
        // port at 0.
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000)) {
                ADD_FAILURE() << "the SMTP test server did not start";
                return;
            }
        }
        const QByteArray first = m_process.readLine().trimmed();
        // The first line must be PORT followed by the number; anything else leaves the port at 0
        // and fails the check below.
        m_port = first.startsWith("PORT ") ? first.mid(5).toInt() : 0;
        EXPECT_GT(m_port, 0) << first.toStdString();
    }
    ~SmtpTestServer()
    {
        // Closes the server's standard input first; if the process has not ended within 5 seconds
        // it is killed.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    int port() const { return m_port; }
    int received() const
    {
        return QDir(m_folder.path()).entryList({ QStringLiteral("*.eml") }, QDir::Files).size();
    }
    // The envelope of message n (1 = first): "from", "to", "login", "tls".
    QJsonObject envelope(int n) const
    {
        // A missing or unreadable file yields no JSON and so an empty object.
        QFile file(m_folder.filePath(QString::number(n) + QStringLiteral(".json")));
        file.open(QIODevice::ReadOnly);
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    QByteArray raw(int n) const
    {
        QFile file(m_folder.filePath(QString::number(n) + QStringLiteral(".eml")));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    // Message n as Python's email package reads it (see parse_mail.py).
    QJsonObject parsed(int n) const
    {
        QProcess parser;
        parser.start(DebianPython(),
            { NotifyTestScript(QStringLiteral("parse_mail.py")),
                m_folder.filePath(QString::number(n) + QStringLiteral(".eml")) });
        // Runs the parser to completion and returns its standard output read as a JSON object.
        parser.waitForFinished(30000);
        EXPECT_EQ(parser.exitCode(), 0) << parser.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
    }

private:
    // Declared before m_process, so the folder exists when the server starts and is removed only
    // after the process object is destroyed.
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
};
