#include "TextExporter.h"

#include "ContentLines.h"
#include "ReportError.h"

#include <QRegularExpression>
#include <QSaveFile>

static void place(QString &line, int column, const QString &text)
{
    if (line.size() < column)
        line += QString(column - line.size(), u' ');
    else if (!line.isEmpty() && column <= line.size())
        line += u' ';
    line += text;
}

static QStringList bandText(const ContentLine &cells)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList out;
    for (const ContentCell &cell : cells) {
        const int column = qRound(cell.object->rect.left() / TextExporter::pointsPerCharacter);
        const int width
            = std::max(1, qRound(cell.object->rect.width() / TextExporter::pointsPerCharacter));
        const QStringList parts = cell.text.split(lineBreak);
        for (int i = 0; i < parts.size(); ++i) {
            if (out.size() <= i)
                out.append(QString());
            const bool cut = !(cell.object->canGrow && cell.object->isFieldObject());
            place(out[i], column, cut ? parts[i].left(width) : parts[i]);
        }
    }
    for (QString &line : out) {
        while (line.endsWith(u' '))
            line.chop(1);
    }
    return out;
}

QString TextExporter::toText(const ReportContent &content)
{
    QString text;
    for (const ContentLines::Entry &entry : ContentLines::exportBands(content)) {
        for (const ContentLine &cells : ContentLines::linesOf(content, *entry.band)) {
            for (const QString &line : bandText(cells))
                text += line + QLatin1Char('\n');
        }
        if (entry.newPageAfter)
            text += QLatin1Char('\f');
    }
    return text;
}

void TextExporter::write(const ReportContent &content, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(toText(content).toUtf8()) < 0
        || !file.commit())
        throw ReportError(QStringLiteral("The report could not be written to %1: %2")
                              .arg(path, file.errorString()),
            ReportError::ExportFailed);
}
