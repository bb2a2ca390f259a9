/*
 * Finds, one at a time, the words of a text that the dictionary does not know. Each next() builds
 * a boundary finder from m_position, which next() and change() move past the current word.
 * m_current holds the last word found; suggestions, change, ignoreAll and addToDictionary act on
 * it and do nothing once next() has run out. The ignore set survives setText.
 */
#include "SpellChecker.h"

#include "SpellDictionary.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace
{

// Whether the word from start to end belongs to a run of characters without blanks that holds
// a digit: a code such as KE-7295 or 12-AB, whose letters are not words.
bool partOfCode(const QString &text, int start, int end)
{
    // The word is widened to its run of non-blank characters. For "KE-7295", the word "KE" at 0..2
    // grows to 0..7, where the 7 makes it a code.
    while (start > 0 && !text.at(start - 1).isSpace())
        --start;
    while (end < text.size() && !text.at(end).isSpace())
        ++end;
    for (int i = start; i < end; ++i) {
        if (text.at(i).isDigit())
            return true;
    }
    return false;
}

} // namespace

SpellChecker::SpellChecker(SpellDictionary &dictionary)
    : m_dictionary(dictionary)
{
}

void SpellChecker::setText(const QString &text)
{
    m_text = text;
    m_position = 0;
    m_changes = 0;
    m_current = {};
}

std::optional<SpellChecker::Word> SpellChecker::next()
{
    // The finder is rebuilt on each call because change() edits m_text.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_text);
    finder.setPosition(m_position);
    if (!finder.isAtBoundary())
        finder.toNextBoundary();
    while (finder.position() >= 0 && finder.position() < m_text.size()) {
        const int start = static_cast<int>(finder.position());
        // Only segments where a word starts are candidates; blanks and punctuation between words
        // are passed over.
        const bool startsWord = finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem;
        const int end = static_cast<int>(finder.toNextBoundary());
        if (end < 0)
            break;
        QString word = m_text.mid(start, end - start);
        // Quotes around a word are not part of it.
        while (word.endsWith(QLatin1Char('\'')))
            word.chop(1);
        // A word must begin with a letter.
        if (startsWord && !word.isEmpty() && word.at(0).isLetter()
            && !partOfCode(m_text, start, end) && isUnknown(word)) {
            m_current = { start, static_cast<int>(word.size()), word };
            // The position goes past the word, so the next call continues after it.
            m_position = start + m_current.length;
            return m_current;
        }
    }
    // Parking the position at the end makes every further call answer nullopt.
    m_position = static_cast<int>(m_text.size());
    m_current = {};
    return std::nullopt;
}

QStringList SpellChecker::suggestions() const
{
    return m_current.text.isEmpty() ? QStringList() : m_dictionary.suggest(m_current.text);
}

void SpellChecker::change(const QString &replacement)
{
    if (m_current.text.isEmpty())
        return;
    m_text.replace(m_current.start, m_current.length, replacement);
    // Example: in "teh cat" with current {0,3,"teh"}, change("these") gives "these cat" and moves
    // the position to 5, so the walk resumes at the blank.
    m_position = m_current.start + static_cast<int>(replacement.size());
    // The current word now describes the replacement, so a later ignoreAll or addToDictionary acts
    // on the new word.
    m_current.length = static_cast<int>(replacement.size());
    m_current.text = replacement;
    ++m_changes;
}

void SpellChecker::ignoreAll()
{
    // Matching is on the exact, case-sensitive text.
    if (!m_current.text.isEmpty())
        m_ignored.insert(m_current.text);
}

bool SpellChecker::addToDictionary()
{
    return !m_current.text.isEmpty() && m_dictionary.addToPersonal(m_current.text);
}

bool SpellChecker::isUnknown(const QString &word) const
{
    if (std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    return !m_ignored.contains(word) && !m_dictionary.check(word);
}
