#pragma once

#include <QSet>
#include <QString>
#include <optional>

class SpellDictionary;

// Walks the words of one text at a time and stops at each word the dictionary does not know.
// The caller decides what to do with it: change it, ignore it once, ignore it for the rest of
// the session (every text checked with this checker), or add it to the personal word list.
// Words holding a digit are not checked.
class SpellChecker
{
public:
    struct Word {
        int start = 0;
        int length = 0;
        QString text;
    };

    explicit SpellChecker(SpellDictionary &dictionary);

    // Starts on a new text; the ignore-all list is kept.
    void setText(const QString &text);
    QString text() const { return m_text; }

    // Moves to the next unknown word after the current position; nullopt at the end.
    std::optional<Word> next();
    // The word next() stopped at.
    const Word &current() const { return m_current; }
    QStringList suggestions() const;

    // Replaces the current word; the walk goes on after the replacement.
    void change(const QString &replacement);
    // Every later occurrence of the current word is accepted, in this text and the next ones.
    void ignoreAll();
    // Adds the current word to the personal word list (and accepts it from now on).
    bool addToDictionary();
    // Changes made to the text so far.
    int changes() const { return m_changes; }

private:
    bool isUnknown(const QString &word) const;

    SpellDictionary &m_dictionary;
    QString m_text;
    int m_position = 0;
    int m_changes = 0;
    Word m_current;
    QSet<QString> m_ignored;
};
