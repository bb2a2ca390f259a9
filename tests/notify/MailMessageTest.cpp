/*
 * Tests MailMessage's helpers and its full text: base64 wrapping, SMTP dot-stuffing, mailbox
 * quoting, the header and MIME layout, the body's encoding, and the refusal of line breaks in
 * header values. The static helpers are checked on their own. text() is checked on a fully filled
 * message from sample(), with one field changed per test, so each test shows the effect of just
 * that field.
 */
#include "MailMessage.h"

#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

TEST(MailMessageTest, Base64BreaksLinesAfter76Characters)
{
    // Each case pairs an input size with the expected line lengths, not counting the CR. A full
    // line holds 57 input bytes as 76 base64 characters, so 100 bytes give 76, then 43 bytes as 15
    // groups of 4, that is 60.
    struct Case {
        int bytes;
        QList<int> lineLengths;
    };
    const Case cases[] = {
        { 0, {} },
        { 1, { 4 } },
        { 57, { 76 } },
        { 58, { 76, 4 } },
        { 100, { 76, 60 } },
        { 114, { 76, 76 } },
        { 1000, QList<int>(17, 76) << 44 },
    };
    // For 1000 bytes, 17 full lines take 969 bytes; the remaining 31 need 11 groups of 4, which
    // gives a last line of 44.
    for (const Case &c : cases) {
        // A varying byte pattern rather than zeros, so a decoding mismatch at any position fails
        // the round-trip check.
        QByteArray data(c.bytes, '\0');
        for (int i = 0; i < c.bytes; ++i)
            data[i] = static_cast<char>(i * 7 + 3);
        const QByteArray encoded = MailMessage::base64Lines(data);
        QList<int> lengths;
        // Splitting on LF leaves a CR on every line but the last. An empty result splits into one
        // empty piece, which the condition drops, so zero bytes give no lines.
        for (const QByteArray &line : encoded.split('\n'))
            if (!line.isEmpty() || !encoded.isEmpty())
                lengths << static_cast<int>(line.endsWith('\r') ? line.size() - 1 : line.size());
        EXPECT_EQ(lengths, c.lineLengths) << c.bytes;
        // Lines are separated, not terminated: nothing follows the last one.
        EXPECT_FALSE(encoded.endsWith('\n')) << c.bytes;
        // Removing every CRLF must restore the exact input, so the breaks carry no data.
        EXPECT_EQ(QByteArray::fromBase64(QByteArray(encoded).replace("\r\n", "")), data);
    }
}

// A line starting with a dot gets one more dot, a missing final CRLF is added, and the lone-dot
// line closes the block. Dots elsewhere in a line, as in four., stay as they are.
TEST(MailMessageTest, DataBlockDoublesLeadingDotsAndEndsWithTheDotLine)
{
    const struct {
        QByteArray message;
        QByteArray block;
    } cases[] = {
        { "a\r\n", "a\r\n.\r\n" },
        { ".\r\n", "..\r\n.\r\n" },
        { "one\r\n.two\r\n..three\r\nfour.\r\n", "one\r\n..two\r\n...three\r\nfour.\r\n.\r\n" },
        { "no end", "no end\r\n.\r\n" },
        { ".start", "..start\r\n.\r\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailMessage::dataBlock(c.message), c.block) << c.message.toStdString();
}

namespace
{

// A message with every header field set, dated in UTC so the Date header does not depend on the
// machine's time zone.
MailMessage sample()
{
    MailMessage m;
    m.fromName = QStringLiteral("Cal Lab");
    m.fromEmail = QStringLiteral("lab@example.com");
    m.toName = QStringLiteral("Pat Doe");
    m.toEmail = QStringLiteral("pat@example.com");
    m.subject = QStringLiteral("Items due");
    m.mailer = QStringLiteral("Calidora");
    m.messageIdHost = QStringLiteral("mail.example.com");
    m.messageIdLocal = QStringLiteral("0123abcd.0123.0123.0123.0123456789ab");
    m.date = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());
    m.body = QStringLiteral("Hello\nthere");
    return m;
}

} // namespace

TEST(MailMessageTest, LaysOutTheHeaderAndTextPartLineByLine)
{
    MailMessage m = sample();
    // Priority and read receipt are set so that their optional headers appear in the expected
    // layout.
    m.priority = 1;
    m.readReceipt = true;
    // Every line of the text ends in CRLF, so splitting on LF leaves a CR on each line and one
    // empty piece after the final break.
    const QList<QByteArray> lines = m.text().split('\n');
    // The body's single LF becomes CRLF, and the boundary parameter is folded onto a tab-indented
    // continuation line. The text part is closed by the boundary plus two dashes.
    const QList<QByteArray> expected = {
        "Reply-To: Cal Lab <lab@example.com>\r",
        "From: Cal Lab <lab@example.com>\r",
        "To: Pat Doe <pat@example.com>\r",
        "Subject: Items due\r",
        "Date: Tue, 05 Mar 2024 14:07:09 GMT\r",
        "Message-ID: <0123abcd.0123.0123.0123.0123456789ab@mail.example.com>\r",
        "MIME-Version: 1.0\r",
        "Content-Type: multipart/mixed;\r",
        "\tboundary=\"Mmpopyxx_Y_6647RW4_1461Z_SV\"\r",
        "X-Priority: 1\r",
        "Disposition-Notification-To: Cal Lab <lab@example.com>\r",
        "X-Mailer: Calidora\r",
        "\r",
        "--Mmpopyxx_Y_6647RW4_1461Z_SV\r",
        "Content-Type: text/plain;\r",
        "\tcharset=\"us-ascii\"\r",
        "Content-Transfer-Encoding: 7bit\r",
        "\r",
        "Hello\r",
        "there\r",
        "\r",
        "--Mmpopyxx_Y_6647RW4_1461Z_SV--\r",
        "",
    };
    EXPECT_EQ(lines, expected);
}

// Each lambda puts a CR, an LF or both into one value that ends up in a header, including the Cc
// pair and an attachment file name. text() must throw rather than write a split header.
TEST(MailMessageTest, RefusesALineBreakInAnyHeaderValue)
{
    const QList<std::function<void(MailMessage &)>> breakers = {
        [](MailMessage &m) { m.subject = QStringLiteral("Due\r\nBcc: victim@example.com"); },
        [](MailMessage &m) { m.fromName = QStringLiteral("Lab\n"); },
        [](MailMessage &m) { m.toEmail = QStringLiteral("pat@example.com\rX: y"); },
        [](MailMessage &m) { m.toName = QStringLiteral("P\nat"); },
        [](MailMessage &m) {
            m.ccEmail = QStringLiteral("c@example.com\n");
            m.ccName = QStringLiteral("C");
        },
        [](MailMessage &m) {
            m.attachments << MailAttachment { QStringLiteral("a\r\nb.txt"), "text/plain", "x" };
        },
    };
    for (const auto &breakIt : breakers) {
        MailMessage m = sample();
        breakIt(m);
        EXPECT_THROW(m.text(), std::invalid_argument);
    }
}

TEST(MailMessageTest, DeclaresNonAsciiOrLongLinesAsBase64Utf8)
{
    // A body stays 7bit us-ascii only while it is all ASCII and no line exceeds 998 characters,
    // the line limit of internet mail. 999 x's switch it to base64 UTF-8; 998 do not.
    const struct {
        QString body;
        bool sevenBit;
    } cases[] = {
        { QStringLiteral("plain text"), true },
        { QStringLiteral("Gr\u00fc\u00dfe"), false },
        { QString(999, QLatin1Char('x')), false },
        { QString(998, QLatin1Char('x')), true },
    };
    for (const auto &c : cases) {
        MailMessage m = sample();
        m.body = c.body;
        const QByteArray text = m.text();
        // The charset and the transfer encoding are matched as adjacent header lines, so exactly
        // one of the two pairings must be present.
        EXPECT_EQ(
            text.contains("charset=\"us-ascii\"\r\nContent-Transfer-Encoding: 7bit"), c.sevenBit);
        EXPECT_EQ(
            text.contains("charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64"), !c.sevenBit);
    }
}

TEST(MailMessageTest, CcHeaderOnlyWhenACopyIsSent)
{
    MailMessage m = sample();
    // With no Cc address the header is absent. An address with an empty name is written as a bare
    // angle-bracketed address.
    EXPECT_FALSE(m.text().contains("Cc:"));
    m.ccEmail = QStringLiteral("boss@example.com");
    EXPECT_TRUE(m.text().contains("\r\nCc: <boss@example.com>\r\n"));
}

TEST(MailMessageTest, NamesWithSpecialCharactersAreQuoted)
{
    // A comma or quote in the display name forces a quoted string, with inner quotes escaped by
    // backslashes.
    EXPECT_EQ(MailMessage::mailbox(QStringLiteral("Doe, Pat \"PD\""), QStringLiteral("p@x.org")),
        QByteArray("\"Doe, Pat \\\"PD\\\"\" <p@x.org>"));
    EXPECT_EQ(MailMessage::mailbox(QString(), QStringLiteral("p@x.org")), QByteArray("<p@x.org>"));
    // A non-ASCII name is written as a UTF-8 base64 encoded-word.
    EXPECT_TRUE(MailMessage::mailbox(QStringLiteral("J\u00f6rg"), QStringLiteral("j@x.org"))
                    .startsWith("=?UTF-8?B?"));
}
