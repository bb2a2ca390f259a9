/*
 * Picks a picture position for a text by lowered substring search: the constructor lowers each
 * non-empty key word once into a matcher paired with its position from 1, and FindIconIndex
 * returns the first hit.
 */
#include "IconKeyWords.h"

IconKeyWords::IconKeyWords(const QStringList &keyWords)
    : m_keyWords(keyWords)
{
    for (qsizetype i = 0; i < keyWords.size(); ++i) {
        const QString &keyWord = keyWords.at(i);
        // Only the first "Default" counts; it also gets a matcher like any other key word.
        if (m_default == 0 && keyWord.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
            m_default = int(i) + 1;
        if (keyWord.isEmpty())
            continue;
        m_matchers.append(QStringMatcher(keyWord.toLower(), Qt::CaseSensitive));
        m_positions.append(int(i) + 1);
    }
}

int IconKeyWords::FindIconIndex(QStringView text) const
{
    if (text.isEmpty() || m_matchers.isEmpty())
        return m_default;
    const QString lowered = text.toString().toLower();
    for (qsizetype i = 0; i < m_matchers.size(); ++i) {
        if (m_matchers.at(i).indexIn(lowered) >= 0)
            return m_positions.at(i);
    }
    return m_default;
}
