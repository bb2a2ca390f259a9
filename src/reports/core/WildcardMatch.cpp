/*
 * Matches greedily, remembering the last '*'. On a mismatch, that star takes one more text
 * character and matching resumes just after it. Stars left at the end of the pattern match empty
 * text.
 */
#include "WildcardMatch.h"

bool wildcardMatch(QStringView text, QStringView pattern)
{
    qsizetype t = 0, p = 0;
    qsizetype starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size()
            && (pattern[p] == u'?'
                || (pattern[p] != u'*' && pattern[p].toCaseFolded() == text[t].toCaseFolded()))) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}
