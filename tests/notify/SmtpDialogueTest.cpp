/*
 * Drives SmtpDialogue, an SMTP state machine with no socket of its own, through scripted
 * conversations. Each server line, TLS completion or hang-up is fed in, and the returned Step is
 * checked for the bytes to write, the outcome and the request to start TLS. begin() takes the
 * envelope and the finished message block. lineReceived, tlsStarted and connectionClosed then
 * advance the dialogue until finished() reports an end. The cases cover delivery, STARTTLS, both
 * login methods, refusals at each stage and the masking of credentials in the shown text.
 */
#include "SmtpDialogue.h"
#include "Messages.h"

#include <gtest/gtest.h>

namespace
{

using Outcome = SmtpDialogue::Outcome;

// One event of a conversation: a line from the server (or "<TLS>" when the handshake ends,
// "<CLOSED>" when the server hangs up) and what the dialogue must answer.
struct Exchange {
    // Holds either a literal reply line or one of the two markers; the test loop maps the markers
    // onto tlsStarted and connectionClosed.
    QByteArray server;
    QByteArray sent; // bytes written (empty: nothing)
    Outcome outcome = Outcome::Continue;
    // Set only on the step that tells the caller to begin the TLS handshake. Completion is then
    // reported through the <TLS> event.
    bool startTls = false;
};

struct Conversation {
    const char *name;
    SmtpEnvelope envelope;
    QList<Exchange> exchanges;
    // Compared only when the last step fails; successful or unfinished conversations leave it
    // empty.
    QString error = QString(); // the failure text, when the last exchange fails
};

// tls says the channel is already encrypted, and clear allows login over an unencrypted channel,
// so login can be tried under each combination.
SmtpEnvelope envelope(const QString &password = QString(), bool tls = false, bool clear = false)
{
    SmtpEnvelope e;
    e.helloName = QStringLiteral("[127.0.0.1]");
    e.fromEmail = QStringLiteral("lab@example.com");
    e.recipients = { QStringLiteral("pat@example.com") };
    e.userName = QStringLiteral("lab");
    e.password = password;
    e.tlsActive = tls;
    e.allowLoginWithoutTls = clear;
    return e;
}

// Already ends with the lone-dot line, as dataBlock produces, and is expected back unchanged right
// after the 354 prompt.
const QByteArray Message = "Subject: x\r\n\r\nbody\r\n.\r\n";

// The shared tail after MAIL FROM is accepted: one RCPT, DATA, the message, QUIT, and success on
// the 221 that answers QUIT.
QList<Exchange> delivery()
{
    return {
        { "250 OK", "RCPT TO:<pat@example.com>\r\n" },
        { "250 OK", "DATA\r\n" },
        { "354 go ahead", Message },
        { "250 queued", "QUIT\r\n" },
        { "221 bye", "", Outcome::Success },
    };
}

QList<Conversation> conversations()
{
    // A second recipient shows that each recipient gets its own RCPT once the previous one is
    // accepted.
    SmtpEnvelope withCopy = envelope();
    withCopy.recipients << QStringLiteral("boss@example.com");
    // Lines of a multi-line EHLO reply (250-) get no answer until the last line, 250 and a space.
    // When both LOGIN and PLAIN are offered, LOGIN is chosen. A refused greeting fails with
    // nothing written, while later refusals write QUIT. A hang-up counts as success only after the
    // message was accepted. The no-password and unknown-method cases set tlsActive, so that is the
    // only reason left for them to fail. Some conversations stop while the dialogue is still
    // continuing, such as the copy case after DATA.
    return {
        { "no AUTH offered: no login even with a password", envelope(QStringLiteral("pw")),
            QList<Exchange> { { "220 ready", "EHLO [127.0.0.1]\r\n" }, { "250-calidora-test", "" },
                { "250-8BITMIME", "" }, { "250 HELP", "MAIL FROM:<lab@example.com>\r\n" } }
                + delivery() },
        { "STARTTLS offered: encrypt, greet again, then log in", envelope(QStringLiteral("pw")),
            QList<Exchange> { { "220 ready", "EHLO [127.0.0.1]\r\n" }, { "250-x", "" },
                { "250 STARTTLS", "STARTTLS\r\n" }, { "220 go", "", Outcome::Continue, true },
                { "<TLS>", "EHLO [127.0.0.1]\r\n" }, { "250-x", "" },
                { "250 AUTH LOGIN PLAIN", "AUTH LOGIN\r\n" },
                { "334 VXNlciBOYW1lAA==", "bGFi\r\n" }, { "334 UGFzc3dvcmQA", "cHc=\r\n" },
                { "235 ok", "MAIL FROM:<lab@example.com>\r\n" } }
                + delivery() },
        { "PLAIN only: the credential after 334", envelope(QStringLiteral("pw"), true),
            QList<Exchange> { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 AUTH PLAIN", "AUTH PLAIN\r\n" }, { "334 ", "AGxhYgBwdw==\r\n" },
                { "235 ok", "MAIL FROM:<lab@example.com>\r\n" } }
                + delivery() },
        { "a copy gets its own RCPT after the first is accepted", withCopy,
            { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 x", "MAIL FROM:<lab@example.com>\r\n" },
                { "250 OK", "RCPT TO:<pat@example.com>\r\n" },
                { "250 OK", "RCPT TO:<boss@example.com>\r\n" }, { "250 OK", "DATA\r\n" } } },
        { "login over a clear channel is refused", envelope(QStringLiteral("pw")),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 AUTH LOGIN PLAIN", "QUIT\r\n", Outcome::Failure } },
            GetMessage(122) },
        { "login over a clear channel when allowed", envelope(QStringLiteral("pw"), false, true),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" }, { "250 AUTH LOGIN", "AUTH LOGIN\r\n" } } },
        { "AUTH offered without a password", envelope(QString(), true),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 AUTH LOGIN", "QUIT\r\n", Outcome::Failure } },
            GetMessage(125) },
        { "no method we know", envelope(QStringLiteral("pw"), true),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 AUTH CRAM-MD5", "QUIT\r\n", Outcome::Failure } },
            GetMessage(124) },
        { "wrong password", envelope(QStringLiteral("pw"), true),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" }, { "250 AUTH PLAIN", "AUTH PLAIN\r\n" },
                { "334 ", "AGxhYgBwdw==\r\n" },
                { "535 5.7.8 Authentication failed", "QUIT\r\n", Outcome::Failure } },
            QStringLiteral("535 5.7.8 Authentication failed") },
        { "greeting refused", envelope(), { { "554 go away", "", Outcome::Failure } },
            QStringLiteral("554 go away") },
        { "recipient refused", envelope(),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 x", "MAIL FROM:<lab@example.com>\r\n" },
                { "250 OK", "RCPT TO:<pat@example.com>\r\n" },
                { "550 5.1.1 unknown", "QUIT\r\n", Outcome::Failure } },
            QStringLiteral("550 5.1.1 unknown") },
        { "message refused is a failure", envelope(),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 x", "MAIL FROM:<lab@example.com>\r\n" },
                { "250 OK", "RCPT TO:<pat@example.com>\r\n" }, { "250 OK", "DATA\r\n" },
                { "354 go", Message }, { "554 5.6.0 refused", "QUIT\r\n", Outcome::Failure } },
            QStringLiteral("554 5.6.0 refused") },
        { "DATA answered with 250 instead of 354", envelope(),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 x", "MAIL FROM:<lab@example.com>\r\n" },
                { "250 OK", "RCPT TO:<pat@example.com>\r\n" }, { "250 OK", "DATA\r\n" },
                { "250 what", "QUIT\r\n", Outcome::Failure } },
            QStringLiteral("250 what") },
        { "hang-up before the message", envelope(),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" }, { "<CLOSED>", "", Outcome::Failure } },
            GetMessage(120) },
        { "hang-up after the message was accepted", envelope(),
            { { "220 ready", "EHLO [127.0.0.1]\r\n" },
                { "250 x", "MAIL FROM:<lab@example.com>\r\n" },
                { "250 OK", "RCPT TO:<pat@example.com>\r\n" }, { "250 OK", "DATA\r\n" },
                { "354 go", Message }, { "250 queued", "QUIT\r\n" },
                { "<CLOSED>", "", Outcome::Success } } },
        { "a line that is no reply", envelope(), { { "hello?", "", Outcome::Failure } },
            QStringLiteral("hello?") },
    };
}

} // namespace

TEST(SmtpDialogueTest, FollowsEachConversation)
{
    for (const Conversation &c : conversations()) {
        SCOPED_TRACE(c.name);
        // A fresh dialogue for each conversation, so no state carries over.
        SmtpDialogue dialogue;
        dialogue.begin(c.envelope, Message);
        SmtpDialogue::Step step;
        for (const Exchange &e : c.exchanges) {
            SCOPED_TRACE(e.server.toStdString());
            // Fails the case if an event arrives after the dialogue has already ended.
            ASSERT_FALSE(dialogue.finished());
            if (e.server == "<TLS>")
                step = dialogue.tlsStarted();
            else if (e.server == "<CLOSED>")
                step = dialogue.connectionClosed();
            else
                step = dialogue.lineReceived(e.server);
            EXPECT_EQ(step.send, e.sent);
            EXPECT_EQ(step.outcome, e.outcome);
            EXPECT_EQ(step.startTls, e.startTls);
        }
        if (step.outcome == Outcome::Failure) {
            EXPECT_EQ(step.error, c.error);
        }
        // finished() must agree with the last step: true after Success or Failure, false while the
        // dialogue continues.
        EXPECT_EQ(dialogue.finished(), step.outcome != Outcome::Continue);
    }
}

// Runs a LOGIN and then a PLAIN login on one dialogue, calling begin() again in between, so
// begin() must reset the state.
TEST(SmtpDialogueTest, StatusTextMasksEveryCredential)
{
    SmtpDialogue dialogue;
    dialogue.begin(envelope(QStringLiteral("s3cret!"), true), Message);
    QStringList shown;
    for (const QByteArray &line : QList<QByteArray> {
             "220 ready", "250 AUTH LOGIN", "334 VXNlciBOYW1lAA==", "334 UGFzc3dvcmQA", "235 ok" })
        shown << dialogue.lineReceived(line).shown;
    dialogue.begin(envelope(QStringLiteral("s3cret!"), true), Message);
    for (const QByteArray &line : QList<QByteArray> { "220 ready", "250 AUTH PLAIN", "334 " })
        shown << dialogue.lineReceived(line).shown;
    const QString all = shown.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("AUTH LOGIN")));
    // Credential lines appear as asterisks instead of their content.
    EXPECT_TRUE(all.contains(QStringLiteral("********")));
    // Neither the password nor any of these encoded strings may appear anywhere in the shown text.
    for (const QString &secret : { QStringLiteral("s3cret!"), QStringLiteral("czNjcmV0IQ=="),
             QStringLiteral("bGFi"), QStringLiteral("AGxhYgBzM2NyZXQh") })
        EXPECT_FALSE(all.contains(secret)) << secret.toStdString();
}
