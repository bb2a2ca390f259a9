/*
 * Drives Email against a local SMTP test server and checks either what the server received or the
 * error the send ended with. The Sender helper connects the status and completion signals, calls
 * StartUp, sets fixed addresses and a body, and then sends. The calls must come in this order:
 * StartUp first, then the setters and PrepareEmail, then ConnectAndSend. ConnectAndSend returns
 * 100 once the send has started, and the outcome arrives later through OnSendComplete. Every
 * status line is collected, so the tests can check that no password or encoded secret is ever
 * logged.
 */
#include "Email.h"
#include "Messages.h"
#include "SmtpTestServer.h"
#include "TestSettings.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace
{

// An Email ready to send from lab@example.com to pat@example.com through 127.0.0.1:port.
struct Sender {
    // status gathers each OnStatusMsg text in order; completed, success and error are set by
    // OnSendComplete.
    Email email;
    QStringList status;
    bool completed = false;
    bool success = false;
    QString error;

    explicit Sender(int port)
    {
        // The signals are connected before StartUp, so no status line or completion can be missed.
        QObject::connect(&email, &Email::OnStatusMsg, [this](const QString &s) { status << s; });
        QObject::connect(&email, &Email::OnSendComplete, [this](bool ok, const QString &e) {
            completed = true;
            success = ok;
            error = e;
        });
        QString startError;
        EXPECT_EQ(email.StartUp(startError), 100) << startError.toStdString();
        email.setServer(QStringLiteral("127.0.0.1"));
        email.setPort(port);
        email.setFromName(QStringLiteral("Cal Lab"));
        email.setFromEmail(QStringLiteral("lab@example.com"));
        email.setToName(QStringLiteral("Pat Doe"));
        email.setToEmail(QStringLiteral("pat@example.com"));
        email.setSubject(QStringLiteral("Items due"));
        email.setTimeoutSeconds(20);
        // The default body is set with no attachments; tests that need another body or attachments
        // call PrepareEmail again.
        email.PrepareEmail(QStringLiteral("Your items are due."), QString());
    }

    void trust(const TestCertificate &certificate)
    {
        // Trusts the test certificate as a CA, so TLS cases verify the server against it.
        email.AddCaCertificates(QSslCertificate::fromPath(certificate.cert()));
    }

    // Sends and waits for the completion; true when it succeeded.
    bool send()
    {
        QString error;
        // Any result other than 100 means the send never started, so no completion will come and
        // send returns false at once.
        const int started = email.ConnectAndSend(error);
        EXPECT_EQ(started, 100) << error.toStdString();
        if (started != 100)
            return false;
        // Completion may already have been signalled by this point, so the spy waits only while
        // completed is still false, and for at most 30 seconds.
        QSignalSpy spy(&email, &Email::OnSendComplete);
        if (!completed)
            spy.wait(30000);
        EXPECT_TRUE(completed);
        return success;
    }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Writes the bytes to the named file in dir and returns its full path for PrepareEmail.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

} // namespace

// Sends one message with a CC, priority 1, a read receipt and two attachments. The envelope must
// list the CC as a recipient, each header must carry the name and address given, and both the
// dotted body lines and the binary PDF must arrive unchanged.
TEST(EmailTest, DeliversHeadersBodyCopyAndAttachments)
{
    SmtpTestServer server;
    Sender sender(server.port());
    QTemporaryDir files;
    QByteArray pdf("%PDF-1.4\n");
    // 3000 bytes cycling through all 256 values make the PDF binary, and the base64 comparison
    // below checks it byte for byte.
    for (int i = 0; i < 3000; ++i)
        pdf += static_cast<char>(i % 256);
    const QString pdfPath = writeFile(files, QStringLiteral("Pat Doe.pdf"), pdf);
    const QString txtPath = writeFile(files, QStringLiteral("notes.txt"), "line one\n.line two\n");
    sender.email.setCCName(QStringLiteral("Boss"));
    sender.email.setCCEmail(QStringLiteral("boss@example.com"));
    sender.email.setPriority(1);
    sender.email.setReadReceipt(true);
    // A line starting with a dot exercises SMTP dot-stuffing, because a lone dot line would
    // otherwise end the data. The attachment list is split on stars with spaces allowed around
    // names, and the missing file between the two is left out, so two attachments arrive.
    sender.email.PrepareEmail(QStringLiteral("Dear Pat,\n.\n.hidden line\nRegards"),
        pdfPath + QStringLiteral(" * ") + files.filePath(QStringLiteral("missing.doc")) + '*'
            + txtPath);
    ASSERT_TRUE(sender.send()) << sender.error.toStdString();

    ASSERT_EQ(server.received(), 1);
    const QJsonObject envelope = server.envelope(1);
    EXPECT_EQ(envelope["from"].toString(), QStringLiteral("lab@example.com"));
    EXPECT_EQ(envelope["to"].toArray().toVariantList(),
        (QVariantList { QStringLiteral("pat@example.com"), QStringLiteral("boss@example.com") }));
    const QJsonObject mail = server.parsed(1);
    EXPECT_TRUE(mail["defects"].toArray().isEmpty()) << QJsonDocument(mail).toJson().toStdString();
    const QJsonObject headers = mail["headers"].toObject();
    EXPECT_EQ(headers["From"].toString(), QStringLiteral("Cal Lab <lab@example.com>"));
    EXPECT_EQ(headers["To"].toString(), QStringLiteral("Pat Doe <pat@example.com>"));
    EXPECT_EQ(headers["Cc"].toString(), QStringLiteral("Boss <boss@example.com>"));
    EXPECT_EQ(headers["Subject"].toString(), QStringLiteral("Items due"));
    EXPECT_EQ(headers["X-Priority"].toString(), QStringLiteral("1"));
    EXPECT_EQ(headers["Disposition-Notification-To"].toString(),
        QStringLiteral("Cal Lab <lab@example.com>"));
    // The Message-ID ends with the server name that was set.
    EXPECT_TRUE(headers["Message-ID"].toString().endsWith(QStringLiteral("@127.0.0.1>")));
    // The received body gains a final newline.
    EXPECT_EQ(mail["text"].toString(), QStringLiteral("Dear Pat,\n.\n.hidden line\nRegards\n"));
    const QJsonArray attachments = mail["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 2);
    EXPECT_EQ(attachments[0]["filename"].toString(), QStringLiteral("Pat Doe.pdf"));
    EXPECT_EQ(attachments[0]["type"].toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(QByteArray::fromBase64(attachments[0]["content"].toString().toLatin1()), pdf);
    EXPECT_EQ(attachments[1]["filename"].toString(), QStringLiteral("notes.txt"));
    EXPECT_EQ(attachments[1]["type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(QByteArray::fromBase64(attachments[1]["content"].toString().toLatin1()),
        fileBytes(txtPath));
}

// Non-ASCII text in the sender name, subject and body must arrive decoded intact with no parser
// defects, and the body's charset must be utf-8.
TEST(EmailTest, EncodesNonAsciiHeadersAndBody)
{
    SmtpTestServer server;
    Sender sender(server.port());
    sender.email.setFromName(QStringLiteral("Labor M\u00fcller"));
    sender.email.setSubject(QStringLiteral("F\u00e4llige Pr\u00fcfungen \u2013 M\u00e4rz"));
    sender.email.PrepareEmail(QStringLiteral("Gr\u00fc\u00dfe aus dem Labor"), QString());
    ASSERT_TRUE(sender.send()) << sender.error.toStdString();
    const QJsonObject mail = server.parsed(1);
    EXPECT_TRUE(mail["defects"].toArray().isEmpty());
    EXPECT_EQ(mail["headers"]["Subject"].toString(),
        QStringLiteral("F\u00e4llige Pr\u00fcfungen \u2013 M\u00e4rz"));
    EXPECT_EQ(
        mail["headers"]["From"].toString(), QStringLiteral("Labor M\u00fcller <lab@example.com>"));
    EXPECT_EQ(mail["charset"].toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(mail["text"].toString(), QStringLiteral("Gr\u00fc\u00dfe aus dem Labor"));
}

// Runs once with LOGIN and once with a server limited to PLAIN. Both times the client upgrades
// with STARTTLS and logs in, and the status log shows the sent secret as stars. The log must hold
// neither the password, nor its base64 form, nor the base64 PLAIN string made of NUL, user, NUL
// and password.
TEST(EmailTest, LogsInOverStartTlsWithoutShowingTheSecret)
{
    TestCertificate certificate;
    const QString password = QStringLiteral("s3cret pass");
    const struct {
        const char *name;
        QStringList options;
    } cases[] = {
        { "LOGIN", {} },
        { "PLAIN only", { QStringLiteral("--plain-only") } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(
            QStringList { QStringLiteral("--starttls"), certificate.cert(), certificate.key(),
                QStringLiteral("--user"), QStringLiteral("labuser"), QStringLiteral("--password"),
                password }
            + c.options);
        Sender sender(server.port());
        sender.trust(certificate);
        sender.email.setUserName(QStringLiteral("labuser"));
        sender.email.setPassword(password);
        ASSERT_TRUE(sender.send()) << sender.error.toStdString();
        ASSERT_EQ(server.received(), 1);
        EXPECT_EQ(server.envelope(1)["login"].toString(), QStringLiteral("labuser"));
        EXPECT_TRUE(server.envelope(1)["tls"].toBool());
        const QString status = sender.status.join(QLatin1Char('\n'));
        EXPECT_TRUE(status.contains(QStringLiteral("STARTTLS")));
        EXPECT_TRUE(status.contains(QStringLiteral("SEND: ********")));
        for (const QString &secret : { password, QString::fromLatin1(password.toUtf8().toBase64()),
                 QString::fromLatin1(
                     QByteArray("\0labuser\0", 9).append(password.toUtf8()).toBase64()) })
            EXPECT_FALSE(status.contains(secret)) << secret.toStdString();
    }
}

TEST(EmailTest, ImplicitTlsConnection)
{
    TestCertificate certificate;
    SmtpTestServer server({ QStringLiteral("--implicit-tls"), certificate.cert(), certificate.key(),
        QStringLiteral("--user"), QStringLiteral("lab"), QStringLiteral("--password"),
        QStringLiteral("pw") });
    Sender sender(server.port());
    sender.trust(certificate);
    // Here TLS starts as the connection opens, with no STARTTLS step.
    sender.email.setImplicitTls(true);
    sender.email.setPassword(QStringLiteral("pw"));
    ASSERT_TRUE(sender.send()) << sender.error.toStdString();
    EXPECT_EQ(server.envelope(1)["login"].toString(), QStringLiteral("lab"));
}

// Each case starts a server with one fault and expects the send to fail with an error starting as
// given, nothing delivered, and the wrong password never in the status log.
TEST(EmailTest, FailuresAgainstRealServersAreReported)
{
    TestCertificate certificate;
    const QStringList login { QStringLiteral("--user"), QStringLiteral("lab"),
        QStringLiteral("--password"), QStringLiteral("right") };
    const QStringList startTls { QStringLiteral("--starttls"), certificate.cert(),
        certificate.key() };
    const struct {
        const char *name;
        QStringList options;
        bool trust;
        bool allowClear;
        QString error; // the start of the failure text
    } cases[] = {
        { "recipient refused", { QStringLiteral("--refuse-rcpt") }, false, false,
            QStringLiteral("550 5.1.1") },
        { "message refused", { QStringLiteral("--refuse-message") }, false, false,
            QStringLiteral("554 5.6.0") },
        { "connection dropped", { QStringLiteral("--drop-after-mail") }, false, false,
            GetMessage(120) },
        { "server stops answering", { QStringLiteral("--silent-after-mail") }, false, false,
            GetMessage(121) },
        { "wrong password", startTls + login, true, false, QStringLiteral("535") },
        { "certificate not trusted", startTls + login, false, false, GetMessage(123) },
        { "login in the clear not allowed",
            login + QStringList { QStringLiteral("--auth-in-clear") }, false, false,
            GetMessage(122) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(c.options);
        Sender sender(server.port());
        // The two-second timeout ends the silent-server case quickly.
        sender.email.setTimeoutSeconds(2);
        sender.email.setPassword(QStringLiteral("wrong"));
        // Only the wrong-password case trusts the certificate, so it gets past TLS and fails at
        // login with 535; the untrusted case fails at the certificate with message 123.
        if (c.trust)
            sender.trust(certificate);
        // allowClear is false in every case, so the server that offers login in the clear is
        // refused with message 122 before any password is sent.
        sender.email.setAllowLoginWithoutTls(c.allowClear);
        EXPECT_FALSE(sender.send());
        EXPECT_TRUE(sender.error.startsWith(c.error))
            << sender.status.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(server.received(), 0);
        EXPECT_FALSE(sender.status.join(QLatin1Char('\n')).contains(QStringLiteral("wrong")));
    }
}

TEST(EmailTest, LoginInTheClearWhenAllowedForTheServer)
{
    SmtpTestServer server({ QStringLiteral("--auth-in-clear"), QStringLiteral("--user"),
        QStringLiteral("lab"), QStringLiteral("--password"), QStringLiteral("pw") });
    Sender sender(server.port());
    sender.email.setPassword(QStringLiteral("pw"));
    sender.email.setAllowLoginWithoutTls(true);
    ASSERT_TRUE(sender.send()) << sender.error.toStdString();
    EXPECT_EQ(server.envelope(1)["login"].toString(), QStringLiteral("lab"));
}

// A port is taken from a listener that is then closed, so connecting to it is refused with 117; a
// host under .invalid cannot resolve, which gives 116.
TEST(EmailTest, ConnectionFailuresEndTheSend)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int port = closed.serverPort();
    closed.close();
    const struct {
        QString server;
        QString error;
    } cases[] = {
        { QStringLiteral("127.0.0.1"), GetMessage(117) },
        { QStringLiteral("no-such-host.invalid"), GetMessage(116) },
    };
    for (const auto &c : cases) {
        Sender sender(port);
        sender.email.setServer(c.server);
        EXPECT_FALSE(sender.send());
        EXPECT_TRUE(sender.error.startsWith(c.error)) << sender.error.toStdString();
    }
}

// Each case breaks one property. ConnectAndSend must return that property's number, with an error
// beginning with the message of the same number, before any status line appears. A subject or name
// holding a line break gives 119, so no header can be injected. An Email that was never started
// returns 0.
TEST(EmailTest, RefusesBadPropertiesBeforeConnecting)
{
    const struct {
        std::function<void(Email &)> change;
        int number;
    } cases[] = {
        { [](Email &e) { e.setServer(QString()); }, 108 },
        { [](Email &e) { e.setFromEmail(QStringLiteral("  ")); }, 110 },
        { [](Email &e) { e.setFromEmail(QStringLiteral("abc")); }, 111 },
        { [](Email &e) { e.setToEmail(QString()); }, 112 },
        { [](Email &e) { e.setToEmail(QStringLiteral("pat.example.com")); }, 113 },
        { [](Email &e) { e.PrepareEmail(QStringLiteral("  "), QString()); }, 114 },
        { [](Email &e) { e.setSubject(QStringLiteral("Due\r\nBcc: all@example.com")); }, 119 },
        { [](Email &e) { e.setToName(QStringLiteral("Pat\nDoe")); }, 119 },
    };
    for (const auto &c : cases) {
        // Port 1 is never contacted, because each case fails its checks before connecting.
        Sender sender(1);
        c.change(sender.email);
        QString error;
        EXPECT_EQ(sender.email.ConnectAndSend(error), c.number);
        EXPECT_TRUE(error.startsWith(GetMessage(c.number))) << error.toStdString();
        EXPECT_TRUE(sender.status.isEmpty());
    }
    Email notStarted;
    QString error;
    EXPECT_EQ(notStarted.ConnectAndSend(error), 0);
}

// StartUp reads the default server, display name and address from the user store under the Mail
// Account keys.
TEST(EmailTest, DefaultAccountComesFromTheUserStore)
{
    TestSettings settings;
    settings.storeUser(QStringLiteral("Mail Account/SMTP Server"), QStringLiteral("mail.lab.org"));
    settings.storeUser(QStringLiteral("Mail Account/SMTP Display Name"), QStringLiteral("Lab"));
    settings.storeUser(
        QStringLiteral("Mail Account/SMTP Email Address"), QStringLiteral("lab@lab.org"));
    settings.start();
    Email email;
    QString error;
    ASSERT_EQ(email.StartUp(error), 100);
    EXPECT_EQ(email.DefServer(), QStringLiteral("mail.lab.org"));
    EXPECT_EQ(email.DefFrom(), QStringLiteral("Lab"));
    EXPECT_EQ(email.DefEmail(), QStringLiteral("lab@lab.org"));
}
