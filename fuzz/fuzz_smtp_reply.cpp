// The SMTP dialogue over any server replies, one per line: it ends or goes on, never crashes.
#include "SmtpDialogue.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    SmtpEnvelope envelope;
    envelope.helloName = QStringLiteral("client.example");
    envelope.fromEmail = QStringLiteral("from@example.com");
    envelope.recipients = { QStringLiteral("to@example.com"), QStringLiteral("cc@example.com") };
    envelope.userName = QStringLiteral("user");
    envelope.password = QStringLiteral("secret");
    // The parity of the input size switches login without TLS on or off, so inputs reach both
    // branches.
    envelope.allowLoginWithoutTls = size % 2 == 0;
    SmtpDialogue dialogue;
    dialogue.begin(envelope, QByteArrayLiteral("Subject: x\r\n\r\nbody\r\n"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    // Each line is one server reply. Feeding stops once the dialogue has finished.
    for (QByteArray line : input.split('\n')) {
        if (dialogue.finished())
            break;
        // A trailing CR is stripped so CR LF and bare LF inputs give the same reply text.
        if (line.endsWith('\r'))
            line.chop(1);
        const SmtpDialogue::Step step = dialogue.lineReceived(line);
        // The TLS handshake is treated as succeeding whenever the dialogue asks for it.
        if (step.startTls)
            dialogue.tlsStarted();
    }
    // A dialogue still waiting at the end of the input sees the connection close, which exercises
    // that ending.
    if (!dialogue.finished())
        dialogue.connectionClosed();
    return 0;
}
