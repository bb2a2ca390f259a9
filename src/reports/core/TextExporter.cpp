/*
 * Renders report content as plain text. `toText` takes the export bands and their lines from
 * ContentLines. It computes one shared start per object left edge over every line with
 * `columnStarts`, then lays out each line with `lineText`. A cell holding line breaks spreads over
 * several text lines, and a form feed follows each band that ends a page. `write` goes through
 * QSaveFile, so a failed write does not replace an existing file.
 */
#include "TextExporter.h"

#include "ContentLines.h"
#include "ReportError.h"

#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

namespace
{

// Blanks between a text and the column after it.
constexpr int ColumnGap = 2;

// The lines of one export band, and whether a page ends after it.
struct ExportLines {
    QList<ContentLine> lines;
    bool newPageAfter = false;
};

QStringList cellParts(const ContentCell &cell)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // The width in characters is at least 1. A 100-point object gives 100 / 6 ≈ 16.7, rounded to
    // 17 characters.
    const int width
        = std::max(1, qRound(cell.object->rect.width() / TextExporter::pointsPerCharacter));
    // Only field objects that can grow keep their full text. Every other cell is cut to its width
    // on each of its text lines.
    const bool cut = !(cell.object->canGrow && cell.object->isFieldObject());
    QStringList parts = cell.text.split(lineBreak);
    if (cut) {
        for (QString &part : parts)
            part = part.left(width);
    }
    return parts;
}

int textWidth(const ContentCell &cell)
{
    int width = 0;
    for (const QString &part : cellParts(cell))
        width = std::max(width, int(part.size()));
    return width;
}

// Where each column (a left edge of the report's objects) starts, in characters: not before
// its edge at one character for every 6 points, and far enough right that every text before
// it on any line ends at least two blanks earlier. The columns line up across the whole
// export.
QHash<double, int> columnStarts(const ReportContent &content, const QList<ExportLines> &all)
{
    const QList<double> edges = ContentLines::columnEdges(content);
    QList<int> needed(edges.size(), 0);
    // `before[c]` holds a pair for every cell that directly precedes a column-c cell on some line.
    // Each pair is that cell's column and its widest part.
    QList<QList<std::pair<int, int>>> before(edges.size()); // column of a text, its width
    for (const ExportLines &band : all) {
        for (const ContentLine &line : band.lines) {
            for (int i = 1; i < line.size(); ++i) {
                const int column = int(edges.indexOf(line.at(i).object->rect.left()));
                const int previous = int(edges.indexOf(line.at(i - 1).object->rect.left()));
                // Pairs are skipped when an edge is not among the columns (index −1) or the cells
                // are not in left-to-right order.
                if (column > previous && previous >= 0)
                    before[column].append({ previous, textWidth(line.at(i - 1)) });
            }
        }
    }
    QHash<double, int> starts;
    QList<int> start(edges.size(), 0);
    // Columns are handled in edge order, so an earlier column's start is final when later ones use
    // it. With edges at 0 and 30 points, the starts are 0 and 5. A 7-character text in column 0
    // before column 1 pushes it to 0 + 7 + 2 = 9.
    for (int c = 0; c < edges.size(); ++c) {
        start[c] = qRound(edges.at(c) / TextExporter::pointsPerCharacter);
        if (c > 0)
            start[c] = std::max(start[c], start[c - 1] + 1);
        for (const auto &[column, width] : before.at(c))
            start[c] = std::max(start[c], start[column] + width + ColumnGap);
        starts.insert(edges.at(c), start[c]);
    }
    return starts;
}

void place(QString &line, int column, const QString &text)
{
    // The line is padded out to the column. If it already reaches or passes the column, only the
    // gap is added, so texts never overlap, though the rest of the line shifts right.
    if (line.size() < column)
        line += QString(column - line.size(), u' ');
    else if (!line.isEmpty())
        line += QString(ColumnGap, u' ');
    line += text;
}

QStringList lineText(const ContentLine &cells, const QHash<double, int> &starts)
{
    QStringList out;
    for (const ContentCell &cell : cells) {
        // An edge not found among the column starts falls back to its own position at 6 points a
        // character.
        const int column = starts.value(cell.object->rect.left(),
            qRound(cell.object->rect.left() / TextExporter::pointsPerCharacter));
        const QStringList parts = cellParts(cell);
        for (int i = 0; i < parts.size(); ++i) {
            // Line i collects part i of every cell. A cell with more parts adds lines, and `place`
            // pads those lines from empty to the cell's column.
            if (out.size() <= i)
                out.append(QString());
            place(out[i], column, parts[i]);
        }
    }
    for (QString &line : out) {
        // Trailing blanks are dropped.
        while (line.endsWith(u' '))
            line.chop(1);
    }
    return out;
}

} // namespace

QString TextExporter::toText(const ReportContent &content)
{
    QList<ExportLines> all;
    for (const ContentLines::Entry &entry : ContentLines::exportBands(content))
        all.append(ExportLines { ContentLines::linesOf(content, *entry.band), entry.newPageAfter });
    const QHash<double, int> starts = columnStarts(content, all);
    QString text;
    for (const ExportLines &band : all) {
        for (const ContentLine &cells : band.lines) {
            for (const QString &line : lineText(cells, starts))
                text += line + QLatin1Char('\n');
        }
        if (band.newPageAfter)
            text += QLatin1Char('\f');
    }
    return text;
}

void TextExporter::write(const ReportContent &content, const QString &path)
{
    QSaveFile file(path);
    // The commit runs only after the open and the write succeed.
    if (!file.open(QIODevice::WriteOnly) || file.write(toText(content).toUtf8()) < 0
        || !file.commit())
        throw ReportError(QStringLiteral("The report could not be written to %1: %2")
                              .arg(path, file.errorString()),
            ReportError::ExportFailed);
}
