/*
 * Sends one mail message per ConnectAndSend call without blocking. It checks the properties,
 * composes the message into a DATA payload, and opens a QSslSocket whose signals feed
 * SmtpDialogue; perform carries out each returned Step. finish ends a send once, guarded by
 * m_sending, and closes the socket through Disconnect. The single-shot timer restarts on
 * connection events and on every read, so it measures the server's silence rather than the length
 * of the whole send.
 */
#include "Email.h"

#include "Clock.h"
#include "Helpers.h"
#include "Messages.h"

#include <QHostAddress>
#include <QNetworkInformation>
#include <QNetworkProxyFactory>
#include <QSslConfiguration>
#include <QSslSocket>
#include <stdexcept>

namespace
{

// StartUp and ConnectAndSend return this when all is well; any other value means the call failed.
constexpr int Ready = 100;

bool isLoopback(const QString &host)
{
    QHostAddress address;
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0
        || (address.setAddress(host) && address.isLoopback());
}

// The argument of EHLO: the address literal of our end of the connection.
QString helloName(const QHostAddress &local)
{
    if (local.protocol() == QAbstractSocket::IPv6Protocol)
        return QStringLiteral("[IPv6:") + local.toString() + QLatin1Char(']');
    return QLatin1Char('[') + local.toString() + QLatin1Char(']');
}

} // namespace

Email::Email(QObject *parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    // A server silent past the timeout fails the send with message 121; finish ignores the signal
    // when no send is running.
    connect(&m_timeout, &QTimer::timeout, this, [this] { finish(false, GetMessage(121)); });
}

Email::~Email()
{
    // Clearing m_sending first keeps finish silent, so destroying the object during a send emits
    // no OnSendComplete.
    m_sending = false;
    Disconnect();
}

void Email::AddCaCertificates(const QList<QSslCertificate> &certificates)
{
    m_caCertificates += certificates;
}

bool Email::IsOnline() const
{
    // When no backend is loaded and none offering reachability can be loaded, the state is unknown
    // and the send is attempted. An Unknown reachability also counts as online.
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return true; // the system cannot tell: try
    return QNetworkInformation::instance()->reachability()
        != QNetworkInformation::Reachability::Disconnected;
}

bool Email::IsConnectionProxy() const
{
    if (isLoopback(m_Server))
        return false;
    const QNetworkProxyQuery query(
        m_Server, m_port, QStringLiteral("smtp"), QNetworkProxyQuery::TcpSocket);
    // NoProxy and DefaultProxy entries count as direct. Any other proxy type makes the answer
    // true, which checkProperties turns into message 107.
    for (const QNetworkProxy &proxy : QNetworkProxyFactory::systemProxyForQuery(query))
        if (proxy.type() != QNetworkProxy::NoProxy && proxy.type() != QNetworkProxy::DefaultProxy)
            return true;
    return false;
}

int Email::StartUp(QString &errorText)
{
    if (m_started)
        return Ready;
    m_default = MailAccount::load();
    // Without TLS support m_started stays false, so ConnectAndSend keeps returning 0.
    if (!QSslSocket::supportsSsl()) {
        errorText = GetMessage(101);
        return 1;
    }
    m_started = true;
    return Ready;
}

void Email::PrepareEmail(const QString &text, const QString &fileList)
{
    m_body = text;
    m_attachments.clear();
    // For "/a.pdf * /b.txt" both parts are trimmed to paths. Empty parts from a doubled or
    // trailing "*" are dropped, and files that are missing or fail readAttachment are skipped
    // without a report.
    for (const QString &part : fileList.split(QLatin1Char('*'), Qt::SkipEmptyParts)) {
        const QString path = part.trimmed();
        MailAttachment attachment;
        if (!path.isEmpty() && FileExists(path) && MailMessage::readAttachment(path, &attachment))
            m_attachments << attachment;
    }
}

void Email::ResetEmail()
{
    m_sending = false;
    m_data.clear();
    m_sslErrors.clear();
    m_timeout.stop();
    Disconnect();
}

int Email::ConnectAndSend(QString &errorText)
{
    // Returns 0, not Ready, until StartUp has succeeded.
    if (!m_started)
        return 0;
    // Any earlier send is dropped first, so one Email never has two sockets open.
    ResetEmail();
    const int check = checkProperties(errorText);
    if (check != Ready)
        return check;
    if (m_UserName.isEmpty())
        m_UserName = m_FromEmail.section(QLatin1Char('@'), 0, 0);
    const int composed = composeMessage(errorText);
    if (composed != Ready)
        return composed;
    // From here on the result arrives only through OnSendComplete.
    openSocket();
    return Ready;
}

int Email::checkProperties(QString &errorText) const
{
    auto failWith = [&errorText](int number) {
        errorText = GetMessage(number);
        return number;
    };
    // The order decides which error is reported when several apply. Reachability and proxy come
    // before the fields, and a loopback server skips the reachability check.
    if (!isLoopback(m_Server) && !IsOnline())
        return failWith(106);
    if (IsConnectionProxy())
        return failWith(107);
    if (m_Server.isEmpty())
        return failWith(108);
    if (m_FromEmail.isEmpty())
        return failWith(110);
    if (!m_FromEmail.contains(QLatin1Char('@')))
        return failWith(111);
    if (m_ToEmail.isEmpty())
        return failWith(112);
    if (!m_ToEmail.contains(QLatin1Char('@')))
        return failWith(113);
    if (m_body.trimmed().isEmpty())
        return failWith(114);
    return Ready;
}

int Email::composeMessage(QString &errorText)
{
    MailMessage message;
    message.fromName = m_FromName;
    message.fromEmail = m_FromEmail;
    message.toName = m_ToName;
    message.toEmail = m_ToEmail;
    // CC fields are trimmed here because their setters keep the text as given.
    message.ccName = m_CCName.trimmed();
    message.ccEmail = m_CCEmail.trimmed();
    message.subject = m_Subject;
    message.priority = m_priority;
    message.readReceipt = m_readReceipt;
    message.mailer = AppTitle();
    message.messageIdHost = m_Server;
    message.messageIdLocal = MailMessage::newMessageIdLocal();
    message.date = Clock::now();
    message.body = m_body;
    message.attachments = m_attachments;
    try {
        // MailMessage::text throws std::invalid_argument naming a field that holds a line break.
        // The name is appended to message 119, and nothing is sent.
        m_data = MailMessage::dataBlock(message.text());
    } catch (const std::invalid_argument &field) {
        errorText = GetMessage(119) + QLatin1Char(' ') + QString::fromUtf8(field.what());
        return 119;
    }
    return Ready;
}

SmtpEnvelope Email::envelope() const
{
    SmtpEnvelope envelope;
    // Reads the socket's local address, so this only works once the socket is connected, as it is
    // in onConnected and onEncrypted.
    envelope.helloName = helloName(m_socket->localAddress());
    envelope.fromEmail = m_FromEmail;
    // The To address comes first, then the CC address if one is given, matching the order in which
    // the dialogue sends RCPT TO.
    envelope.recipients << m_ToEmail;
    if (!m_CCEmail.trimmed().isEmpty())
        envelope.recipients << m_CCEmail.trimmed();
    envelope.userName = m_UserName;
    envelope.password = m_Password;
    envelope.tlsActive = m_socket->isEncrypted();
    envelope.allowLoginWithoutTls = m_allowLoginWithoutTls;
    return envelope;
}

void Email::openSocket()
{
    m_sending = true;
    m_dialogueStarted = false;
    m_socket = new QSslSocket(this);
    QSslConfiguration tls = m_socket->sslConfiguration();
    tls.addCaCertificates(m_caCertificates);
    m_socket->setSslConfiguration(tls);
    // The certificate must match the configured server name and chain to the system authorities or
    // to those added with AddCaCertificates.
    m_socket->setPeerVerifyName(m_Server);
    connect(m_socket, &QSslSocket::connected, this, &Email::onConnected);
    connect(m_socket, &QSslSocket::encrypted, this, &Email::onEncrypted);
    connect(m_socket, &QSslSocket::readyRead, this, &Email::onReadyRead);
    connect(m_socket, &QSslSocket::errorOccurred, this, &Email::onSocketError);
    connect(m_socket, &QSslSocket::disconnected, this, &Email::onDisconnected);
    // SSL errors are only recorded, not ignored, so the handshake fails and onSocketError reports
    // these texts after message 123.
    connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &error : errors)
            texts << error.errorString();
        m_sslErrors = texts.join(QStringLiteral("; "));
    });
    m_timeout.start(m_timeoutSeconds * 1000);
    status(QStringLiteral("CONNECT: %1 port %2").arg(m_Server).arg(m_port));
    if (m_implicitTls)
        m_socket->connectToHostEncrypted(m_Server, static_cast<quint16>(m_port));
    else
        m_socket->connectToHost(m_Server, static_cast<quint16>(m_port));
}

void Email::onConnected()
{
    // Over plain TCP the dialogue starts as soon as the connection exists; the greeting then
    // arrives through onReadyRead.
    if (m_implicitTls)
        return; // the dialogue starts once the channel is encrypted
    m_dialogue.begin(envelope(), m_data);
    m_dialogueStarted = true;
}

void Email::onEncrypted()
{
    status(QStringLiteral("TLS: %1").arg(m_socket->sessionProtocol() == QSsl::TlsV1_3
            ? QStringLiteral("TLS 1.3")
            : QStringLiteral("encrypted")));
    m_timeout.start(m_timeoutSeconds * 1000);
    // With no dialogue yet this is an implicit TLS connect. Otherwise a STARTTLS handshake has
    // just ended, and the dialogue greets the server again.
    if (!m_dialogueStarted) {
        m_dialogue.begin(envelope(), m_data);
        m_dialogueStarted = true;
        return;
    }
    perform(m_dialogue.tlsStarted());
}

void Email::onReadyRead()
{
    m_timeout.start(m_timeoutSeconds * 1000);
    // The loop rechecks the socket and m_sending on every line because a Step may end the send and
    // null m_socket. Lines still buffered after that are dropped.
    while (m_socket && m_sending && m_socket->canReadLine()) {
        QByteArray line = m_socket->readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        status(QStringLiteral("REC: ") + QString::fromUtf8(line));
        perform(m_dialogue.lineReceived(line));
    }
}

void Email::onSocketError()
{
    if (!m_sending || !m_socket)
        return;
    switch (m_socket->error()) {
    // A close by the server may be the normal end after QUIT, so onDisconnected lets the dialogue
    // decide.
    case QAbstractSocket::RemoteHostClosedError:
        return; // onDisconnected decides
    case QAbstractSocket::HostNotFoundError:
        finish(false, GetMessage(116));
        return;
    case QAbstractSocket::SslHandshakeFailedError:
        finish(false,
            GetMessage(123) + QLatin1Char(' ')
                + (m_sslErrors.isEmpty() ? m_socket->errorString() : m_sslErrors));
        return;
    default:
        break;
    }
    // Errors before the dialogue began are connection failures, so message 117 goes before the
    // socket's text; later errors show the socket's text alone.
    if (!m_dialogueStarted)
        finish(false, GetMessage(117) + QLatin1Char(' ') + m_socket->errorString());
    else
        finish(false, m_socket->errorString());
}

void Email::onDisconnected()
{
    if (!m_sending)
        return;
    // connectionClosed gives a Continue step only when the dialogue is already Finished, for
    // example when it never began for this send; that case is reported as message 120.
    const SmtpDialogue::Step step = m_dialogue.connectionClosed();
    if (step.outcome == SmtpDialogue::Outcome::Continue)
        finish(false, GetMessage(120));
    else
        finish(step.outcome == SmtpDialogue::Outcome::Success, step.error);
}

void Email::perform(const SmtpDialogue::Step &step)
{
    if (!step.send.isEmpty() && m_socket) {
        status(QStringLiteral("SEND: ") + step.shown);
        m_socket->write(step.send);
    }
    if (step.startTls && m_socket)
        m_socket->startClientEncryption();
    // A failure Step may carry a QUIT, which is written above before finish closes the socket;
    // Disconnect then waits for it to go out.
    if (step.outcome != SmtpDialogue::Outcome::Continue)
        finish(step.outcome == SmtpDialogue::Outcome::Success, step.error);
}

void Email::finish(bool success, const QString &errorText)
{
    // Runs at most once per send. Later timer, error and disconnect signals find m_sending false
    // and return.
    if (!m_sending)
        return;
    m_sending = false;
    m_timeout.stop();
    Disconnect();
    status(success ? QStringLiteral("DONE: message sent") : QStringLiteral("ERROR: ") + errorText);
    emit OnSendComplete(success, success ? QString() : errorText);
}

void Email::Disconnect()
{
    if (!m_socket)
        return;
    // m_socket is cleared and the socket's signals to this object are cut before closing, so its
    // disconnected and error signals cannot reach finish again.
    QSslSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    // A socket with unwritten bytes, such as a last QUIT, closes gracefully and deletes itself
    // once disconnected. The five-second timer aborts it if the server never closes.
    if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() > 0) {
        // Let a last QUIT go out, then close.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(5000, socket, [socket] { socket->abort(); });
        socket->disconnectFromHost();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}
