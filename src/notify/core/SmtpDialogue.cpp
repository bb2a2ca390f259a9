/*
 * Plays the client side of one SMTP send as a state machine fed with server lines. lineReceived
 * gathers multi-line replies, reply dispatches on the current State, and each handler returns a
 * Step holding bytes to write, a masked display text, a STARTTLS request or a final outcome. The
 * path runs through the greeting, EHLO, an optional STARTTLS followed by a second EHLO, an
 * optional AUTH LOGIN or PLAIN, MAIL FROM, one RCPT TO per recipient, DATA, the message text and
 * QUIT. Until begin is called, and after success or failure, the state is Finished and every input
 * gives an empty Step.
 */
#include "SmtpDialogue.h"

#include "Messages.h"

#include <algorithm>

namespace
{

// Shown instead of base64 login data, so the status line never reveals it.
const QString Masked = QStringLiteral("********");

QByteArray line(const QByteArray &command)
{
    return command + "\r\n";
}

} // namespace

void SmtpDialogue::begin(const SmtpEnvelope &envelope, const QByteArray &message)
{
    m_envelope = envelope;
    m_message = message;
    m_state = Greeting;
    m_tls = envelope.tlsActive;
    m_recipient = 0;
    m_replyLines.clear();
    m_capabilities.clear();
}

SmtpDialogue::Step SmtpDialogue::lineReceived(const QByteArray &raw)
{
    if (m_state == Finished)
        return {};
    const QString text = QString::fromUtf8(raw);
    bool numeric = false;
    // For "250-SIZE 1000" the code is 250. A line shorter than three characters, or one that does
    // not start with a number, ends the dialogue.
    const int code = text.left(3).toInt(&numeric);
    if (text.size() < 3 || !numeric)
        return fail(text);
    m_replyLines << text;
    if (text.size() > 3 && text.at(3) == QLatin1Char('-'))
        return {}; // more lines of this reply follow
    const QString whole = m_replyLines.join(QLatin1Char('\n'));
    // Capabilities come from every line of the EHLO reply with the code and separator cut off:
    // "250-AUTH LOGIN PLAIN" becomes "AUTH LOGIN PLAIN".
    if (m_state == Ehlo)
        for (const QString &l : m_replyLines)
            m_capabilities << l.mid(4).trimmed().toUpper();
    m_replyLines.clear();
    return reply(code, whole);
}

SmtpDialogue::Step SmtpDialogue::reply(int code, const QString &text)
{
    switch (m_state) {
    case Greeting:
        if (code != 220)
            return fail(text);
        return send(Ehlo, "EHLO " + m_envelope.helloName.toUtf8());
    case Ehlo:
        return afterEhlo(code, text);
    case StartTls:
        // No bytes are written here. The driver performs the handshake and then calls tlsStarted,
        // and the state stays StartTls until it does.
        if (code != 220)
            return fail(text);
        {
            Step step;
            step.startTls = true;
            return step;
        }
    case AuthLogin:
        return authLoginPrompt(code, text);
    case AuthPlain:
        if (code == 334) {
            // The PLAIN credential is an empty authorization name, the user name and the password,
            // each preceded by a NUL byte. User "a" with password "b" gives base64 "AGEAYg==".
            const QByteArray credential
                = '\0' + m_envelope.userName.toUtf8() + '\0' + m_envelope.password.toUtf8();
            return send(AuthPlain, credential.toBase64(), Masked);
        }
        return code == 235 ? mailFrom() : fail(text);
    case MailFrom:
        if (code != 250)
            return fail(text);
        m_recipient = 0;
        // m_recipient indexes the recipient whose RCPT TO is waiting for its reply; afterRecipient
        // advances it.
        return send(RcptTo, "RCPT TO:<" + m_envelope.recipients.value(0).toUtf8() + '>');
    case RcptTo:
        return afterRecipient(code, text);
    case DataCommand:
        if (code != 354)
            return fail(text);
        {
            m_state = MessageText;
            Step step;
            // The payload is written unchanged, so it must already be dot-stuffed and end with the
            // closing "." line, as dataBlock produces it.
            step.send = m_message;
            step.shown = QStringLiteral("(message text, %1 bytes)").arg(m_message.size());
            return step;
        }
    case MessageText:
        if (code != 250)
            return fail(text);
        return send(Quit, "QUIT");
    case Quit:
        // Any reply to QUIT, even an error code, counts as success, because the message was
        // accepted before QUIT was sent.
        return succeed();
    case Finished:
        break;
    }
    return {};
}

SmtpDialogue::Step SmtpDialogue::afterEhlo(int code, const QString &text)
{
    if (code != 250)
        return fail(text);
    // STARTTLS comes before any login whenever the link is not yet encrypted and the server offers
    // it.
    if (!m_tls && m_capabilities.contains(QStringLiteral("STARTTLS")))
        return send(StartTls, "STARTTLS");
    const bool authOffered = std::any_of(m_capabilities.cbegin(), m_capabilities.cend(),
        [](const QString &c) { return c.startsWith(QStringLiteral("AUTH")); });
    if (!authOffered)
        return mailFrom();
    // Without a password no login is tried even though AUTH is offered, and message 125 ends the
    // dialogue.
    if (m_envelope.password.isEmpty())
        return fail(GetMessage(125));
    // Logging in over an unencrypted link needs the user's permission for this server; otherwise
    // message 122 ends the dialogue.
    if (!m_tls && !m_envelope.allowLoginWithoutTls)
        return fail(GetMessage(122));
    return startLogin();
}

SmtpDialogue::Step SmtpDialogue::startLogin()
{
    // Matches whole words after "AUTH ": "AUTH LOGIN PLAIN" offers both mechanisms, and LOGIN is
    // tried first.
    auto offers = [this](const QString &mechanism) {
        for (const QString &c : m_capabilities)
            if (c.startsWith(QStringLiteral("AUTH"))
                && c.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(mechanism))
                return true;
        return false;
    };
    if (offers(QStringLiteral("LOGIN")))
        return send(AuthLogin, "AUTH LOGIN");
    if (offers(QStringLiteral("PLAIN")))
        return send(AuthPlain, "AUTH PLAIN");
    return fail(GetMessage(124));
}

SmtpDialogue::Step SmtpDialogue::authLoginPrompt(int code, const QString &text)
{
    if (code == 235)
        return mailFrom();
    if (code != 334)
        return fail(text);
    // The prompt is base64 text after "334 ". It is decoded and matched on "user" or "pass",
    // ignoring case, so the server may ask in either order.
    const QString prompt = QString::fromUtf8(QByteArray::fromBase64(text.mid(4).toLatin1()));
    if (prompt.contains(QStringLiteral("user"), Qt::CaseInsensitive))
        return send(AuthLogin, m_envelope.userName.toUtf8().toBase64(), Masked);
    if (prompt.contains(QStringLiteral("pass"), Qt::CaseInsensitive))
        return send(AuthLogin, m_envelope.password.toUtf8().toBase64(), Masked);
    // An unknown prompt: cancel the login rather than guess.
    return fail(text);
}

SmtpDialogue::Step SmtpDialogue::afterRecipient(int code, const QString &text)
{
    // Both 250 and 251 accept a recipient. With two recipients, the first reply moves the index to
    // 1 and sends the second RCPT TO; the second reply moves it to 2, and DATA follows.
    if (code != 250 && code != 251)
        return fail(text);
    if (++m_recipient < m_envelope.recipients.size())
        return send(RcptTo, "RCPT TO:<" + m_envelope.recipients.at(m_recipient).toUtf8() + '>');
    return send(DataCommand, "DATA");
}

SmtpDialogue::Step SmtpDialogue::tlsStarted()
{
    m_tls = true;
    // Capabilities heard before encryption are dropped, and the reply to the new EHLO refills
    // them.
    m_capabilities.clear();
    return send(Ehlo, "EHLO " + m_envelope.helloName.toUtf8());
}

SmtpDialogue::Step SmtpDialogue::connectionClosed()
{
    if (m_state == Finished)
        return {};
    // After the message was accepted a missing answer to QUIT loses nothing.
    if (m_state == Quit)
        return succeed();
    Step step = fail(GetMessage(120));
    step.send.clear(); // nobody is listening
    step.shown.clear();
    return step;
}

SmtpDialogue::Step SmtpDialogue::send(State next, const QByteArray &command, const QString &shown)
{
    m_state = next;
    Step step;
    step.send = line(command);
    step.shown = shown.isEmpty() ? QString::fromUtf8(command) : shown;
    return step;
}

SmtpDialogue::Step SmtpDialogue::mailFrom()
{
    return send(MailFrom, "MAIL FROM:<" + m_envelope.fromEmail.toUtf8() + '>');
}

SmtpDialogue::Step SmtpDialogue::fail(const QString &error)
{
    // No QUIT is sent when the server never greeted or when the reply came to QUIT itself;
    // otherwise QUIT is written before the failure is reported.
    const bool polite = m_state != Greeting && m_state != Quit;
    m_state = Finished;
    Step step;
    if (polite) {
        step.send = line("QUIT");
        step.shown = QStringLiteral("QUIT");
    }
    step.outcome = Outcome::Failure;
    step.error = error;
    return step;
}

SmtpDialogue::Step SmtpDialogue::succeed()
{
    m_state = Finished;
    Step step;
    step.outcome = Outcome::Success;
    return step;
}
