/*
 * Assembles a multipart/mixed mail message as raw CR LF-ended bytes: a header block, a plain-text
 * part, one base64 part per attachment and a closing boundary line. dataBlock then dot-stuffs it
 * for the SMTP DATA command. Any header field or attachment name holding CR or LF is refused by
 * throwing std::invalid_argument with the field's name. Non-ASCII text goes out as UTF-8 encoded
 * words, RFC 2231 file names or a base64 body.
 */
#include "MailMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QUuid>
#include <stdexcept>

namespace
{

const QByteArray CrLf = QByteArrayLiteral("\r\n");

// Only printable ASCII and tab pass. A control character, DEL or any non-ASCII character fails, so
// a line break fails too.
bool isAscii(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    return true;
}

void refuseLineBreak(const QString &value, const char *field)
{
    if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
        throw std::invalid_argument(field);
}

// Lines ended by CR LF, whatever ends them in the text.
QString withCrLf(const QString &text)
{
    // CR LF is folded first so it stays one break, then lone CRs. For example, "a\r\nb\rc\n" gives
    // "a\r\nb\r\nc\r\n".
    QString normal = text;
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return normal.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

bool fitsSevenBit(const QString &body)
{
    // Breaks are removed before the ASCII test because isAscii rejects them. 998 is the RFC 5322
    // line limit without CR LF, and a longer line sends the body as base64.
    if (!isAscii(QString(body).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'))))
        return false;
    for (const QString &line : withCrLf(body).split(QStringLiteral("\r\n")))
        if (line.size() > 998)
            return false;
    return true;
}

QByteArray rfc1123(const QDateTime &moment)
{
    // The C locale keeps day and month names in English whatever the system locale is.
    return QLocale::c()
               .toString(moment.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss"))
               .toLatin1()
        + " GMT";
}

// A file name as a parameter: quoted ASCII, or the RFC 2231 form for anything else.
QByteArray fileNameParameter(const char *name, const QString &fileName)
{
    // A quote or backslash would need escaping inside the quoted string, so such names take the
    // percent-encoded form as well.
    if (isAscii(fileName) && !fileName.contains(QLatin1Char('"'))
        && !fileName.contains(QLatin1Char('\\')))
        return QByteArray(name) + "=\"" + fileName.toLatin1() + '"';
    return QByteArray(name) + "*=utf-8''" + fileName.toUtf8().toPercentEncoding();
}

} // namespace

QByteArray MailMessage::base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Encoded text is cut into lines of 76 characters, the MIME limit, joined by CR LF with none
    // after the last. For example, 100 characters give 76, CR LF, 24.
    out.reserve(encoded.size() + encoded.size() / 76 * 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        if (at > 0)
            out += CrLf;
        out += encoded.mid(at, 76);
    }
    return out;
}

QByteArray MailMessage::encodeHeaderText(const QString &text)
{
    if (isAscii(text))
        return text.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character.
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character so its four UTF-8 bytes stay in one chunk.
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        // 45 bytes encode to 60 base64 characters, and the 12 of the wrapper make 72, within 75. A
        // character that would overflow starts a new word instead of being split.
        if (chunk.size() + bytes.size() > 45)
            flush();
        chunk += bytes;
        i += len - 1;
    }
    flush();
    return out;
}

QByteArray MailMessage::mailbox(const QString &name, const QString &address)
{
    const QByteArray addr = '<' + address.toUtf8() + '>';
    if (name.isEmpty())
        return addr;
    // A non-ASCII name is sent as encoded words, without quotes.
    if (!isAscii(name))
        return encodeHeaderText(name) + ' ' + addr;
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool quote = false;
    for (QChar c : name)
        quote = quote || specials.contains(c);
    // A name with any RFC 5322 special must be a quoted string, with backslash and double quote
    // escaped. For example, Smith, J. becomes "Smith, J." <address>.
    if (!quote)
        return name.toLatin1() + ' ' + addr;
    QByteArray quoted = name.toLatin1();
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + "\" " + addr;
}

QByteArray MailMessage::dataBlock(const QByteArray &message)
{
    QByteArray out;
    out.reserve(message.size() + 64);
    qsizetype start = 0;
    while (start < message.size()) {
        qsizetype end = message.indexOf(CrLf, start);
        end = end < 0 ? message.size() : end + 2;
        // A line starting with '.' gets a second dot, so the server neither takes it as the end
        // mark nor drops its dot.
        if (message.at(start) == '.')
            out += '.';
        out += message.mid(start, end - start);
        start = end;
    }
    // A last line without CR LF is given one, then ".\r\n" ends the DATA. An empty message gives
    // only ".\r\n".
    if (!out.isEmpty() && !out.endsWith(CrLf))
        out += CrLf;
    return out + ".\r\n";
}

QString MailMessage::newMessageIdLocal()
{
    // Id128 gives 32 hex digits without braces, regrouped 8.4.4.4.12 with dots as the Message-ID's
    // local part.
    const QString hex = QUuid::createUuid().toString(QUuid::Id128);
    return hex.left(8) + '.' + hex.mid(8, 4) + '.' + hex.mid(12, 4) + '.' + hex.mid(16, 4) + '.'
        + hex.mid(20);
}

bool MailMessage::readAttachment(const QString &path, MailAttachment *out)
{
    QFile file(path);
    // Returns false when the file cannot be opened, and out is then left untouched. out must point
    // to an attachment.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    out->fileName = QFileInfo(path).fileName();
    out->content = file.readAll();
    // The type is judged from both the file name and the bytes read.
    out->contentType = QMimeDatabase().mimeTypeForFileNameAndData(path, out->content).name();
    return true;
}

QByteArray MailMessage::text() const
{
    QByteArray out = header() + textPart();
    for (const MailAttachment &attachment : attachments)
        out += attachmentBlock(attachment);
    return out + "--" + Boundary + "--" + CrLf;
}

QByteArray MailMessage::header() const
{
    refuseLineBreak(fromName, "From Name");
    refuseLineBreak(fromEmail, "From Email");
    refuseLineBreak(toName, "To Name");
    refuseLineBreak(toEmail, "To Email");
    refuseLineBreak(ccName, "CC Name");
    refuseLineBreak(ccEmail, "CC Email");
    refuseLineBreak(subject, "Subject");
    refuseLineBreak(mailer, "Mailer");
    refuseLineBreak(messageIdHost, "Server");
    const QByteArray from = mailbox(fromName, fromEmail);
    QByteArray h;
    // Reply-To and From carry the same mailbox.
    h += "Reply-To: " + from + CrLf;
    h += "From: " + from + CrLf;
    h += "To: " + mailbox(toName, toEmail) + CrLf;
    // The Cc line is written only when a Cc address is set.
    if (!ccEmail.isEmpty())
        h += "Cc: " + mailbox(ccName, ccEmail) + CrLf;
    h += "Subject: " + encodeHeaderText(subject) + CrLf;
    h += "Date: " + rfc1123(date) + CrLf;
    h += "Message-ID: <" + messageIdLocal.toLatin1() + '@' + messageIdHost.toUtf8() + '>' + CrLf;
    h += "MIME-Version: 1.0" + CrLf;
    // Boundary marks the start of every part in textPart and attachmentBlock, and with "--" after
    // it ends the message in text().
    h += "Content-Type: multipart/mixed;" + CrLf + "\tboundary=\"" + Boundary + '"' + CrLf;
    h += "X-Priority: " + QByteArray::number(priority) + CrLf;
    if (readReceipt)
        h += "Disposition-Notification-To: " + mailbox(fromName, fromEmail) + CrLf;
    h += "X-Mailer: " + encodeHeaderText(mailer) + CrLf;
    // The empty line that ends the header block.
    return h + CrLf;
}

QByteArray MailMessage::textPart() const
{
    QByteArray part = QByteArray("--") + Boundary + CrLf;
    if (fitsSevenBit(body)) {
        part += "Content-Type: text/plain;" + CrLf + "\tcharset=\"us-ascii\"" + CrLf;
        part += "Content-Transfer-Encoding: 7bit" + CrLf + CrLf;
        part += withCrLf(body).toLatin1();
    } else {
        part += "Content-Type: text/plain;" + CrLf + "\tcharset=\"utf-8\"" + CrLf;
        part += "Content-Transfer-Encoding: base64" + CrLf + CrLf;
        part += base64Lines(withCrLf(body).toUtf8());
    }
    // The body is followed by two CR LF before the next boundary line.
    return part + CrLf + CrLf;
}

QByteArray MailMessage::attachmentBlock(const MailAttachment &attachment)
{
    refuseLineBreak(attachment.fileName, "File Name");
    QByteArray block = QByteArray("--") + Boundary + CrLf;
    block += "Content-Type: " + attachment.contentType.toLatin1() + ';' + CrLf;
    // The file name appears twice, as Name on Content-Type and as Filename on Content-Disposition.
    block += '\t' + fileNameParameter("Name", attachment.fileName) + CrLf;
    block += "Content-Transfer-Encoding: base64" + CrLf;
    block += "Content-Disposition: attachment;" + CrLf;
    block += '\t' + fileNameParameter("Filename", attachment.fileName) + CrLf + CrLf;
    return block + base64Lines(attachment.content) + CrLf + CrLf;
}
