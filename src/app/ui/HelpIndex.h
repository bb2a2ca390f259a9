#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The table of help pages: which page shows a topic number, the title of each page, and a
// full-text search over the pages. The table is a text file, one entry a line:
//   topics <TAB> page <TAB> title
// where topics is a comma-separated list of numbers and ranges ("135", "9000-9002, 9022").
// Blank lines and lines starting with "#" are ignored. The first entry naming a topic wins.
class HelpIndex
{
public:
    struct Page {
        QString file; // file name, relative to the folder of the table
        QString title;
    };
    struct Hit {
        Page page;
        int score = 0; // higher is better
    };

    // Reads the table; an unreadable table gives an empty index.
    explicit HelpIndex(const QString &tablePath = QStringLiteral(":/help/index.txt"));

    bool isEmpty() const { return m_entries.isEmpty(); }
    // The contents page (topic 1).
    Page contents() const;
    // The page of a topic; a topic of 0 or less means the contents. Empty file when no page.
    Page pageFor(int topic) const;
    // Every page once, in the order of the table (the contents list).
    QList<Page> pages() const;
    // Full path of a page file.
    QString pathOf(const QString &file) const;
    // The page's text without markup (for search).
    QString plainTextOf(const QString &file) const;
    // Pages holding every word of the query (case ignored), best first: a word in the title
    // counts more than a word in the text.
    QList<Hit> search(const QString &query) const;

private:
    struct Entry {
        QList<std::pair<int, int>> ranges;
        Page page;
    };
    static QList<std::pair<int, int>> parseRanges(const QString &text);

    QString m_folder;
    QList<Entry> m_entries;
};
