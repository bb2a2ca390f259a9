#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The message texts by id, parsed once from the catalogue resource: one line per message, the
// decimal id at the start of the line, two blanks, the text.
class MessageCatalogue
{
public:
    // Parses catalogue text. Lines that do not start with an id and two blanks are skipped;
    // the first line of an id wins.
    static MessageCatalogue parse(const QByteArray &text);
    // The catalogue compiled into the program (loaded at first use).
    static const MessageCatalogue &builtIn();

    bool contains(long id) const { return m_texts.contains(id); }
    // The text of id, trimmed; a null text when the id is unknown.
    QString text(long id) const { return m_texts.value(id); }
    qsizetype size() const { return m_texts.size(); }
    // False when the catalogue could not be read.
    bool loaded() const { return m_loaded; }

private:
    friend MessageCatalogue loadBuiltInCatalogue();
    QHash<long, QString> m_texts;
    bool m_loaded = true;
};
