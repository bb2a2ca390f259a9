#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One file attached to a message.
struct MailAttachment {
    QString fileName; // name shown to the recipient (no folder)
    QString contentType; // MIME type, e.g. "application/pdf"
    QByteArray content;
};

// The text of one mail message: the header lines, the text part and the attachment blocks of a
// multipart/mixed message, with CR LF line ends.
//
// Header values are refused when they hold a line break (it would start a header of its own);
// non-ASCII header text is written as RFC 2047 encoded words. A body of ASCII text with short
// lines is sent as 7bit us-ascii, any other body as base64 UTF-8.
class MailMessage
{
public:
    static constexpr const char *Boundary = "Mmpopyxx_Y_6647RW4_1461Z_SV";

    QString fromName, fromEmail;
    QString toName, toEmail;
    QString ccName, ccEmail;
    QString subject;
    int priority = 3;
    bool readReceipt = false;
    QString mailer; // X-Mailer
    QString messageIdHost; // the part after "@" of the Message-ID
    QString messageIdLocal; // the part before it (a GUID as 8.4.4.4.12 hex digits)
    QDateTime date; // the moment of sending
    QString body;
    QList<MailAttachment> attachments;

    // Throws std::invalid_argument naming the field when a header value holds CR or LF.
    QByteArray text() const;

    // The attachment as read from a file: its name, the MIME type the system's MIME database
    // gives it (by name, then content), the bytes. Empty optional when it cannot be read.
    static bool readAttachment(const QString &path, MailAttachment *out);

    // base64 (RFC 4648) with CR LF after every 76 characters, none after the last line.
    static QByteArray base64Lines(const QByteArray &data);
    // A header phrase or text: ASCII unchanged, anything else as "=?UTF-8?B?...?=" words.
    static QByteArray encodeHeaderText(const QString &text);
    // "Name <address>", the name encoded as needed (quoted when it holds special characters).
    static QByteArray mailbox(const QString &name, const QString &address);
    // The DATA payload: every line that begins with "." gets a second ".", then ".\r\n".
    static QByteArray dataBlock(const QByteArray &message);
    // A new Message-ID local part: a GUID as 32 hex digits in groups 8.4.4.4.12 split by ".".
    static QString newMessageIdLocal();

private:
    QByteArray header() const;
    QByteArray textPart() const;
    static QByteArray attachmentBlock(const MailAttachment &attachment);
};
