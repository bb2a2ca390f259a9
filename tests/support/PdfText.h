#pragma once

// The text of a PDF as poppler's tools read it: the plain text (pdftotext) and every word
// with its box on its page (pdftotext -bbox), to check that printed text never lies over
// other text.
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

inline QString runPdfTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(120000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString &pdf)
{
    return runPdfTool(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
}

inline QList<PdfWord> pdfWords(const QString &pdf)
{
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)"));
    const QString html = runPdfTool(
        QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    QList<PdfWord> words;
    int page = 0;
    for (const QString &line : html.split(u'\n')) {
        if (line.contains(QStringLiteral("<page ")))
            ++page;
        const auto match = word.match(line);
        if (!match.hasMatch())
            continue;
        const QPointF topLeft(match.captured(1).toDouble(), match.captured(2).toDouble());
        const QPointF bottomRight(match.captured(3).toDouble(), match.captured(4).toDouble());
        words.append({ page, QRectF(topLeft, bottomRight), match.captured(5) });
    }
    return words;
}

// The first two words that lie over each other by more than a sliver (neighbouring lines may
// touch), as "page n: 'a' over 'b'"; empty when none do.
inline QString overlappingWords(const QList<PdfWord> &words)
{
    for (int i = 0; i < words.size(); ++i) {
        for (int j = i + 1; j < words.size() && words.at(j).page == words.at(i).page; ++j) {
            const QRectF both = words.at(i).box.intersected(words.at(j).box);
            if (both.width() > 1.5 && both.height() > 2.5)
                return QStringLiteral("page %1: '%2' over '%3'")
                    .arg(words.at(i).page)
                    .arg(words.at(i).text, words.at(j).text);
        }
    }
    return {};
}
