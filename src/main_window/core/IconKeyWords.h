#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringMatcher>
#include <QStringView>

// Which key-word picture a text gets: the first key word, in load order, that occurs anywhere
// in the text without regard to case (also inside a longer word), else the picture keyed
// "Default". Key words are plain text: "%", "_", "*" and "?" match only themselves.
//
// The key words are lowered once when the list is made, so that choosing the picture of a
// hundred thousand descriptions lowers each description once and runs no SQL.
class IconKeyWords
{
public:
    IconKeyWords() = default;
    // The key words in load order (the order of the image list).
    explicit IconKeyWords(const QStringList &keyWords);

    int count() const { return int(m_keyWords.size()); }
    const QStringList &keyWords() const { return m_keyWords; }

    // The position (from 1) of the picture for a text: the first key word found in it, else
    // the position of "Default"; 0 when there is neither.
    int FindIconIndex(QStringView text) const;

private:
    QStringList m_keyWords;
    QList<QStringMatcher> m_matchers; // lowered key words, empty ones left out
    QList<int> m_positions; // the position (from 1) each matcher stands for
    int m_default = 0;
};
