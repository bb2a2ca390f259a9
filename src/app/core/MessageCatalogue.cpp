/*
 * Parses catalogue text into a table of texts by id, and loads the copy compiled into the
 * program's resources once, on the first call of builtIn.
 */
#include "MessageCatalogue.h"

#include "UiServices.h"

#include <QFile>

MessageCatalogue MessageCatalogue::parse(const QByteArray &text)
{
    MessageCatalogue catalogue;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype digits = 0;
        // At most nine digits are read as the id. "12  text" gives id 12, while "12 text" with one
        // blank is skipped.
        while (
            digits < line.size() && digits < 9 && line.at(digits) >= '0' && line.at(digits) <= '9')
            ++digits;
        if (digits == 0 || line.mid(digits, 2) != "  ")
            continue;
        const long id = line.left(digits).toLong();
        if (!catalogue.m_texts.contains(id))
            catalogue.m_texts.insert(id, QString::fromUtf8(line.mid(digits + 2)).trimmed());
    }
    return catalogue;
}

// Outside any namespace: the resource initialiser is a global function.
static void initCatalogueResource()
{
    Q_INIT_RESOURCE(messages);
}

MessageCatalogue loadBuiltInCatalogue()
{
    // The resource must be registered before its file can be opened.
    initCatalogueResource();
    QFile file(QStringLiteral(":/calidora/messages.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        Ui().systemMessage(
            QStringLiteral("The message catalogue could not be loaded: ") + file.errorString(),
            QStringLiteral("Calidora"));
        MessageCatalogue failed;
        failed.m_loaded = false;
        return failed;
    }
    return MessageCatalogue::parse(file.readAll());
}

const MessageCatalogue &MessageCatalogue::builtIn()
{
    // A function-local static, so the resource is read once; a failed load stays failed for the
    // rest of the run.
    static const MessageCatalogue catalogue = loadBuiltInCatalogue();
    return catalogue;
}
