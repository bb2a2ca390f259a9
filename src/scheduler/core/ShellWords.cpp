/*
 * Converts between argument lists and command-line text, both for sh and for the Exec values of
 * desktop entries. quote and desktopQuote write single words, and split and desktopSplit read them
 * back. Both splitters walk the text one character at a time, carrying the current word and an
 * inWord flag, and they share readDoubleQuoted for double quotes. split keeps an empty quoted
 * word; desktopSplit drops empty words.
 */
#include "ShellWords.h"

#include <QRegularExpression>

namespace
{
bool safeForShell(const QString &word)
{
    // The pattern is anchored and needs at least one character, so a word with any other
    // character, or with none, gets quoted.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_./:,+@=-]+$"));
    return safe.match(word).hasMatch();
}

// Reads a double-quoted part from text at i (just after the opening quote) into word; backslash
// escapes the characters of escapable. Answers the index after the closing quote.
qsizetype readDoubleQuoted(
    const QString &text, qsizetype i, QString &word, const QString &escapable)
{
    // Reading stops at the next double quote or at the end of the text. When the part is
    // unterminated the answer is text.size() + 1, and the caller's minus one plus its loop
    // increment end the loop.
    for (; i < text.size() && text[i] != QLatin1Char('"'); ++i) {
        // A backslash is dropped only before an escapable character; before any other character it
        // stays in the word.
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size() && escapable.contains(text[i + 1]))
            ++i;
        word += text[i];
    }
    return i + 1;
}
} // namespace

QString ShellWords::quote(const QString &word)
{
    if (safeForShell(word))
        return word;
    QString quoted = word;
    // Each ' becomes '\'', which closes the quote, writes an escaped quote and reopens it; for
    // example it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QStringList ShellWords::split(const QString &line)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c.isSpace()) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('\'')) {
            // A single-quoted part has no escapes and runs to the next '; with no closing quote it
            // takes the rest of the line.
            const qsizetype end = line.indexOf(QLatin1Char('\''), i + 1);
            word += line.mid(i + 1, (end < 0 ? line.size() : end) - i - 1);
            i = end < 0 ? line.size() : end;
        } else if (c == QLatin1Char('"')) {
            // The minus one lets the loop's ++i land just past the closing quote.
            i = readDoubleQuoted(line, i + 1, word, QStringLiteral("\\\"$`")) - 1;
        } else if (c == QLatin1Char('\\') && i + 1 < line.size()) {
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (inWord)
        words.append(word);
    return words;
}

QString ShellWords::desktopQuote(const QString &word)
{
    static const QRegularExpression reserved(QStringLiteral("[\\s\"'\\\\><~|&;$*?#()`]"));
    QString text = word;
    if (word.isEmpty() || reserved.match(word).hasMatch()) {
        // The backslash is escaped first, so the backslashes added for the other characters are
        // not doubled again.
        for (const char *c : { "\\", "\"", "`", "$" })
            text.replace(QLatin1String(c), QLatin1String("\\") + QLatin1String(c));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    // The % is doubled after quoting, so desktopSplit reads "%%" back as one per cent sign. For
    // example, a\b becomes "a\\\\b" once the value escape is added.
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // The value escape of the desktop file comes on top of the quoting.
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

QStringList ShellWords::desktopSplit(const QString &exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c.isSpace()) {
            if (inWord && !word.isEmpty())
                words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('"')) {
            inWord = true;
            i = readDoubleQuoted(exec, i + 1, word, QStringLiteral("\\\"$`")) - 1;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // "%%" is a per cent sign; other field codes are filled by the desktop: dropped.
            if (exec[++i] == QLatin1Char('%'))
                word += c;
            // inWord is set even when a field code is dropped, but an empty word is never kept, so
            // a lone "%f" gives no argument.
            inWord = true;
        } else {
            // A % as the last character has no code after it and is kept as text.
            word += c;
            inWord = true;
        }
    }
    if (inWord && !word.isEmpty())
        words.append(word);
    return words;
}
