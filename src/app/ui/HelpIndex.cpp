/*
 * Loads the help table once, at construction, into entries of topic ranges and a page. It then
 * answers topic lookups, lists pages, and searches them by reading each page file from the table's
 * folder at query time. pageFor and pages walk the entries in table order, so the first line
 * naming a topic or file wins. Each search call reads every page through pages and plainTextOf.
 */
#include "HelpIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <algorithm>

HelpIndex::HelpIndex(const QString &tablePath)
    : m_folder(QFileInfo(tablePath).path())
{
    QFile file(tablePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Only a '#' in the very first column marks a comment; an indented one goes through the
        // checks below like any entry.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 3)
            continue;
        Entry entry { parseRanges(parts[0]), { parts[1].trimmed(), parts[2].trimmed() } };
        // Fields past the third are ignored; an entry with no valid range or an empty file name is
        // dropped.
        if (!entry.ranges.isEmpty() && !entry.page.file.isEmpty())
            m_entries.append(entry);
    }
}

QList<std::pair<int, int>> HelpIndex::parseRanges(const QString &text)
{
    QList<std::pair<int, int>> ranges;
    for (const QString &piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = piece.trimmed().split(QLatin1Char('-'));
        bool okLow = false;
        bool okHigh = false;
        const int low = ends.value(0).toInt(&okLow);
        const int high = ends.size() > 1 ? ends[1].toInt(&okHigh) : low;
        // Example: "9000-9002, 9022" gives (9000, 9002) and (9022, 9022); "5-3" and "x" are
        // skipped, as is "-5", whose empty first part does not parse.
        if (okLow && (ends.size() == 1 || okHigh) && low <= high)
            ranges.append({ low, high });
    }
    return ranges;
}

HelpIndex::Page HelpIndex::contents() const
{
    return pageFor(1);
}

HelpIndex::Page HelpIndex::pageFor(int topic) const
{
    const int wanted = topic <= 0 ? 1 : topic;
    for (const Entry &entry : m_entries) {
        for (const auto &[low, high] : entry.ranges) {
            if (wanted >= low && wanted <= high)
                return entry.page;
        }
    }
    return {};
}

QList<HelpIndex::Page> HelpIndex::pages() const
{
    QList<Page> list;
    QSet<QString> seen;
    for (const Entry &entry : m_entries) {
        if (seen.contains(entry.page.file))
            continue;
        seen.insert(entry.page.file);
        list.append(entry.page);
    }
    return list;
}

QString HelpIndex::pathOf(const QString &file) const
{
    return m_folder + QLatin1Char('/') + file;
}

QString HelpIndex::plainTextOf(const QString &file) const
{
    QFile page(pathOf(file));
    if (!page.open(QIODevice::ReadOnly))
        return {};
    QString html = QString::fromUtf8(page.readAll());
    static const QRegularExpression head(QStringLiteral("<head.*</head>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    // Tags become spaces, so words on either side of a tag stay apart; entities are decoded after
    // tags are removed, so a decoded < is never taken for a tag.
    html.remove(head).replace(tag, QStringLiteral(" "));
    html.replace(QLatin1String("&amp;"), QLatin1String("&"))
        .replace(QLatin1String("&lt;"), QLatin1String("<"))
        .replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\""))
        .replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    return html.simplified();
}

QList<HelpIndex::Hit> HelpIndex::search(const QString &query) const
{
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<Hit> hits;
    if (words.isEmpty())
        return hits;
    for (const Page &page : pages()) {
        const QString text = plainTextOf(page.file);
        int score = 0;
        bool all = true;
        for (const QString &word : words) {
            // Substring counts, case ignored: for the query "print", a title "Printing labels"
            // adds 10 and three hits in the text add 3, a score of 13; a word found nowhere
            // excludes the page.
            const int inText = text.count(word, Qt::CaseInsensitive);
            const int inTitle = page.title.count(word, Qt::CaseInsensitive);
            if (inText + inTitle == 0) {
                all = false;
                break;
            }
            score += inText + 10 * inTitle;
        }
        if (all)
            hits.append({ page, score });
    }
    // The stable sort keeps table order among pages with equal scores.
    std::stable_sort(
        hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.score > b.score; });
    return hits;
}
