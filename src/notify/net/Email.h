#pragma once

#include "MailAccount.h"
#include "MailMessage.h"
#include "SmtpDialogue.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <QTimer>

class QSslSocket;

// The program's mail component: sends one message at a time to an SMTP server over Qt's
// sockets. Nothing here blocks: the socket's signals arrive through the event loop and each
// server reply drives the dialogue (SmtpDialogue). Progress is reported by OnStatusMsg and the
// end of a send by OnSendComplete.
//
// Transport: port 465 is implicit TLS (ImplicitTls); otherwise STARTTLS is used whenever the server
// offers it. The server's certificate is checked against the system's authorities (and any
// added with AddCaCertificates). A login is never sent in the clear unless
// AllowLoginWithoutTls is set. The status lines never show the login's secrets.
class Email : public QObject
{
    Q_OBJECT

public:
    explicit Email(QObject *parent = nullptr);
    ~Email() override;

#define EMAIL_TEXT_PROPERTY(Name, Trim)                                                            \
    QString Name() const                                                                           \
    {                                                                                              \
        return m_##Name;                                                                           \
    }                                                                                              \
    void set##Name(const QString &value)                                                           \
    {                                                                                              \
        m_##Name = (Trim) ? value.trimmed() : value;                                               \
    }
    EMAIL_TEXT_PROPERTY(Server, true)
    EMAIL_TEXT_PROPERTY(FromName, true)
    EMAIL_TEXT_PROPERTY(FromEmail, true)
    EMAIL_TEXT_PROPERTY(ToName, true)
    EMAIL_TEXT_PROPERTY(ToEmail, true)
    EMAIL_TEXT_PROPERTY(CCName, false)
    EMAIL_TEXT_PROPERTY(CCEmail, false)
    EMAIL_TEXT_PROPERTY(Subject, true)
    EMAIL_TEXT_PROPERTY(UserName, true)
    EMAIL_TEXT_PROPERTY(Password, false)
#undef EMAIL_TEXT_PROPERTY

    int Port() const
    {
        return m_port;
    }
    // Setting the port also sets ImplicitTls: on for 465, off for any other.
    void setPort(int port)
    {
        m_port = port;
        m_implicitTls = port == 465;
    }
    // The connection is encrypted from the start (no STARTTLS).
    bool ImplicitTls() const
    {
        return m_implicitTls;
    }
    void setImplicitTls(bool on)
    {
        m_implicitTls = on;
    }
    int Priority() const
    {
        return m_priority;
    }
    void setPriority(int priority)
    {
        m_priority = priority;
    }
    bool ReadReceipt() const
    {
        return m_readReceipt;
    }
    void setReadReceipt(bool on)
    {
        m_readReceipt = on;
    }
    bool AllowLoginWithoutTls() const
    {
        return m_allowLoginWithoutTls;
    }
    void setAllowLoginWithoutTls(bool on)
    {
        m_allowLoginWithoutTls = on;
    }
    // Seconds a send waits for the server's next reply before it fails (default 60).
    int TimeoutSeconds() const
    {
        return m_timeoutSeconds;
    }
    void setTimeoutSeconds(int seconds)
    {
        m_timeoutSeconds = seconds;
    }
    // Authorities trusted besides the system's (a site's own mail server certificate).
    void AddCaCertificates(const QList<QSslCertificate> &certificates);

    // The default account, read by StartUp.
    QString DefServer() const
    {
        return m_default.server;
    }
    QString DefFrom() const
    {
        return m_default.displayName;
    }
    QString DefEmail() const
    {
        return m_default.email;
    }

    // False only when the system reports that no network is reachable.
    bool IsOnline() const;
    // True when the system's proxy settings send a connection to Server through a proxy.
    bool IsConnectionProxy() const;

    // Reads the default account and checks that encrypted connections are possible: 100 when
    // ready, else 1 with message 101 in errorText.
    int StartUp(QString &errorText);
    // The body and the attachments: fileList is full paths separated by "*"; paths of files
    // that do not exist or cannot be read are skipped.
    void PrepareEmail(const QString &text, const QString &fileList);
    // Ends any send in progress without a completion report and clears its state.
    void ResetEmail();
    // Checks the properties and starts connecting: 100, or an error number (its text in
    // errorText) and nothing is sent. The outcome of a started send arrives by OnSendComplete.
    int ConnectAndSend(QString &errorText);
    // Closes the connection, if one is open.
    void Disconnect();

signals:
    void OnStatusMsg(const QString &text);
    void OnSendComplete(bool success, const QString &errorText);

private:
    int checkProperties(QString &errorText) const;
    int composeMessage(QString &errorText);
    SmtpEnvelope envelope() const;
    void openSocket();
    void onConnected();
    void onEncrypted();
    void onReadyRead();
    void onSocketError();
    void onDisconnected();
    void perform(const SmtpDialogue::Step &step);
    void finish(bool success, const QString &errorText);
    void status(const QString &text)
    {
        emit OnStatusMsg(text);
    }

    QString m_Server, m_FromName, m_FromEmail, m_ToName, m_ToEmail, m_CCName, m_CCEmail, m_Subject,
        m_UserName, m_Password;
    int m_port = 25;
    bool m_implicitTls = false;
    int m_priority = 3;
    bool m_readReceipt = false;
    bool m_allowLoginWithoutTls = false;
    int m_timeoutSeconds = 60;
    QList<QSslCertificate> m_caCertificates;
    MailAccount m_default;

    bool m_started = false;
    QString m_body;
    QList<MailAttachment> m_attachments;
    QByteArray m_data; // the DATA payload of the send in progress
    SmtpDialogue m_dialogue;
    QPointer<QSslSocket> m_socket;
    QTimer m_timeout;
    bool m_sending = false;
    bool m_dialogueStarted = false;
    QString m_sslErrors;
};
