#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the mail component tells the server in one send: the envelope and the login.
struct SmtpEnvelope {
    QString helloName; // the argument of EHLO (our host name or address literal)
    QString fromEmail;
    QStringList recipients; // the To address, then the copy's
    QString userName;
    QString password;
    bool tlsActive = false; // the connection is already encrypted (implicit TLS)
    bool allowLoginWithoutTls = false; // the user allowed a login in the clear for this server
};

// The reply-driven SMTP dialogue of one send (RFC 5321, STARTTLS RFC 3207, AUTH RFC 4954).
// The socket driver hands it every line the server sends and does what each Step says; the
// dialogue itself never touches a socket, so tests drive it line by line.
class SmtpDialogue
{
public:
    enum State {
        Greeting = 0, // connected, waiting for 220
        Ehlo = 1,
        StartTls = 2,
        AuthLogin = 3,
        AuthPlain = 4,
        MailFrom = 5,
        RcptTo = 6, // one RCPT TO per recipient, each waiting for its reply
        DataCommand = 8,
        MessageText = 9,
        Quit = 10,
        Finished = 11
    };
    enum class Outcome { Continue, Success, Failure };

    struct Step {
        QByteArray send; // bytes to write (may be empty)
        QString shown; // what the status line shows of them: secrets are masked
        bool startTls = false; // begin the TLS handshake now, then call tlsStarted()
        Outcome outcome = Outcome::Continue;
        QString error; // the reason of a failure
    };

    // Starts a dialogue; message is the DATA payload (see MailMessage::dataBlock).
    void begin(const SmtpEnvelope &envelope, const QByteArray &message);
    // One line from the server, without its CR LF. Replies of several lines ("250-...") are
    // gathered until their last line.
    Step lineReceived(const QByteArray &line);
    // The TLS handshake after STARTTLS has finished: greet again over the encrypted channel.
    Step tlsStarted();
    // The server closed the connection.
    Step connectionClosed();

    State state() const { return m_state; }
    bool finished() const { return m_state == Finished; }

private:
    Step reply(int code, const QString &text);
    Step afterEhlo(int code, const QString &text);
    Step startLogin();
    Step authLoginPrompt(int code, const QString &text);
    Step afterRecipient(int code, const QString &text);
    Step send(State next, const QByteArray &command, const QString &shown = QString());
    Step mailFrom();
    Step fail(const QString &error);
    Step succeed();

    SmtpEnvelope m_envelope;
    QByteArray m_message;
    State m_state = Finished;
    bool m_tls = false;
    int m_recipient = 0;
    QStringList m_replyLines; // lines of the reply being gathered
    QStringList m_capabilities; // EHLO keywords, upper case
};
