// Exports written without asking, checked in the files themselves: PDF through pdftotext,
// .xlsx and .docx by reading their XML parts, text read back.
#include "QtPrinters.h"
#include "ReportFixture.h"
#include "TestLocale.h"

#include "ReportError.h"
#include "ReportExporter.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

// One part of a zip package, read with the unzip tool (also a check that the archive is sound).
QByteArray zipEntry(const QString &zipPath, const QString &name)
{
    // unzip takes member names as wildcard patterns and -p writes the member to standard output.
    // Any nonzero exit (no such member, a damaged archive, no file) gives an empty array, so
    // callers test for emptiness or for a missing substring.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-p"), zipPath, name });
    unzip.waitForFinished(30000);
    return unzip.exitCode() == 0 ? unzip.readAllStandardOutput() : QByteArray();
}

// -layout keeps the page's horizontal spacing, so columns stay apart as runs of blanks that the
// detail pattern below can match. pdftotext ends each page with a form feed, which the page count
// relies on.
QString pdfText(const QString &path)
{
    QProcess process;
    process.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), path, QStringLiteral("-") });
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Groups the items by location in ascending order and starts a new page after each group footer;
// the exporters turn that into breaks between groups only, not after the last.
std::unique_ptr<Report> groupedReport(int count)
{
    auto report = itemReport(count);
    report->setGroupField(
        QStringLiteral("GH"), QStringLiteral("{Items.Location}"), Report::Direction::Ascending);
    report->setNewPageAfter(QStringLiteral("GF"), true);
    return report;
}

} // namespace

TEST(ReportExport, PdfHoldsEveryPageWithItsNumber)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.pdf"));
    auto report = itemReport(100);
    ReportExporter::exportReport(*report, ReportExportFormat::Pdf, path);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Item Register"))) << text.left(500).toStdString();
    // One hundred items fill four pages, and "Page 5 of" must not appear, so the total is neither
    // too low nor too high.
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 4")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 4 of 4")));
    EXPECT_FALSE(text.contains(QStringLiteral("Page 5 of")));
    EXPECT_EQ(text.count(QStringLiteral("Description")), 4); // the page header on every page
    EXPECT_TRUE(text.contains(QStringLiteral("Item number 100")));
    // One form feed per page confirms the four pages independently of the printed page numbers.
    EXPECT_EQ(text.count(u'\f'), 4);
    // " +" allows any run of blanks between columns, since the layout spacing depends on the font
    // widths.
    const QRegularExpression detail(QStringLiteral("Item 37 +Item number 37 +2/7/2026 +55.50"));
    EXPECT_TRUE(detail.match(text).hasMatch());
}

TEST(ReportExport, ExcelKeepsNumbersAndDatesTyped)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.xlsx"));
    auto report = groupedReport(4);
    ReportExporter::exportReport(*report, ReportExportFormat::Excel, path);
    const QString strings
        = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    const QString sheet
        = QString::fromUtf8(zipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    // An empty sheet means unzip failed or the part is missing; stopping here avoids a string of
    // misleading failures.
    ASSERT_FALSE(sheet.isEmpty());
    for (const char *expected :
        { "Item Register", "Description", "Lab", "Item 3", "Item number 4", "Total items:" })
        EXPECT_TRUE(strings.contains(QString::fromUtf8(expected))) << expected;
    // Item 4 (Shop) costs 6: a number cell; its due date 5 January 2026 is serial 46027.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>6</v>")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>46027</v>")));
    // Two groups end with a new page: two page breaks (not after the last group).
    EXPECT_TRUE(sheet.contains(QStringLiteral("<rowBreaks count=\"2\"")));
}

TEST(ReportExport, DatesAsTheUserReadsThem)
{
    // Item 1 is due on 2 January 2026: the text and the PDF print it in the user's short date,
    // the workbook formats its date cells the same way.
    const struct {
        // The locale each case sets for its loop body, the date text the text and PDF exports must
        // show, and the number format the workbook's styles must hold.
        QLocale::Language language;
        QLocale::Country country;
        QString printed;
        QString excelFormat;
    } cases[] = {
        { QLocale::English, QLocale::UnitedStates, "1/2/2026", "formatCode=\"m\\/d\\/yyyy\"" },
        { QLocale::German, QLocale::Germany, "02.01.2026", "formatCode=\"dd\\.mm\\.yyyy\"" },
    };
    for (const auto &c : cases) {
        const TestLocale locale(c.language, c.country);
        QTemporaryDir dir;
        auto report = itemReport(1);
        const QString text = dir.filePath(QStringLiteral("items.txt"));
        ReportExporter::exportReport(*report, ReportExportFormat::Text, text);
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(c.printed))
            << c.printed.toStdString();
        const QString pdf = dir.filePath(QStringLiteral("items.pdf"));
        ReportExporter::exportReport(*report, ReportExportFormat::Pdf, pdf);
        EXPECT_TRUE(pdfText(pdf).contains(c.printed)) << c.printed.toStdString();
        const QString book = dir.filePath(QStringLiteral("items.xlsx"));
        ReportExporter::exportReport(*report, ReportExportFormat::Excel, book);
        const QString styles = QString::fromUtf8(zipEntry(book, QStringLiteral("xl/styles.xml")));
        EXPECT_TRUE(styles.contains(c.excelFormat)) << styles.toStdString();
    }
}

TEST(ReportExport, WordWritesATableWithAColumnPerEdge)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.docx"));
    auto report = groupedReport(4);
    ReportExporter::exportReport(*report, ReportExportFormat::Word, path);
    const QString document = QString::fromUtf8(zipEntry(path, QStringLiteral("word/document.xml")));
    // The brackets around the first [ keep unzip from reading "[Content_Types]" as a wildcard set,
    // so the member with that exact name is extracted.
    EXPECT_TRUE(zipEntry(path, QStringLiteral("[[]Content_Types].xml"))
                    .contains("wordprocessingml.document.main"));
    EXPECT_FALSE(zipEntry(path, QStringLiteral("_rels/.rels")).isEmpty());
    EXPECT_FALSE(document.contains(QStringLiteral("<w:tab/>"))) << "no tab-separated lines";
    // Three tables (two new pages), each with the four columns of the report's left edges
    // 0, 90, 350 and 460 points on a text width of 540.
    EXPECT_EQ(document.count(QStringLiteral("<w:tbl>")), 3);
    EXPECT_EQ(document.count(QStringLiteral("w:type=\"page\"")), 2);
    // Column widths are in twentieths of a point: the edges 0, 90, 350, 460 and the text width 540
    // give 90, 260, 110 and 80 points, i.e. 1800, 5200, 2200 and 1600.
    EXPECT_TRUE(document.contains(
        QStringLiteral("<w:tblGrid><w:gridCol w:w=\"1800\"/><w:gridCol w:w=\"5200\"/><w:gridCol "
                       "w:w=\"2200\"/><w:gridCol w:w=\"1600\"/></w:tblGrid>")));
    // A detail row: one cell per object; the cost is right-aligned.
    const QRegularExpression row(QStringLiteral(
        "<w:tr><w:tc>(?:(?!</w:tc>).)*>Item 2</w:t>(?:(?!</w:tc>).)*</w:tc><w:tc>(?:(?!</w:tc>).)*"
        ">Item number 2</w:t>(?:(?!</w:tr>).)*<w:jc "
        "w:val=\"right\"/>(?:(?!</w:tr>).)*>3.00</w:t>"));
    EXPECT_TRUE(row.match(document).hasMatch()) << document.toStdString();
    // The group name alone spans the whole row.
    EXPECT_TRUE(document.contains(
        QStringLiteral("<w:tr><w:tc><w:tcPr><w:gridSpan w:val=\"4\"/></w:tcPr>")));
    // 12240 by 15840 twentieths of a point is 612 by 792 points, Letter paper.
    EXPECT_TRUE(document.contains(QStringLiteral("<w:pgSz w:w=\"12240\" w:h=\"15840\"/>")));
}

// A long description must not push the due date out of its column: every detail line has its date
// at the same position with at least two blanks before it.
TEST(ReportExport, TextColumnsLineUpAndNeverRunTogether)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.txt"));
    auto report = itemReport(3, QStringLiteral("Torque wrench with a long description, 3/8 inch"));
    ReportExporter::exportReport(*report, ReportExportFormat::Text, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const QRegularExpression due(QStringLiteral("\\d+/\\d+/2026"));
    QList<qsizetype> columns;
    for (const QString &line : lines) {
        // "^Item \d" picks only detail lines: the column header has blanks after "Item", and
        // "Items:" has a colon.
        if (!QRegularExpression(QStringLiteral("^Item \\d")).match(line).hasMatch())
            continue;
        const auto match = due.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        EXPECT_TRUE(line.mid(match.capturedStart() - 2, 2) == QStringLiteral("  "))
            << "two blanks before the date: " << line.toStdString();
        columns.append(match.capturedStart());
    }
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns.at(0), columns.at(1));
    EXPECT_EQ(columns.at(1), columns.at(2));
}

TEST(ReportExport, TextPutsObjectsInColumns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("items.txt"));
    auto report = groupedReport(2);
    ReportExporter::exportReport(*report, ReportExportFormat::Text, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Columns are padded with blanks to fixed positions; the page break after a group becomes a
    // form feed at the start of the next group's first line. The file ends with a newline, so
    // split() leaves a final empty string.
    const QStringList expected = {
        QStringLiteral("Item Register"),
        QStringLiteral(
            "Item           Description                                Due                Cost"),
        QStringLiteral("Shop"),
        QStringLiteral(
            "Item 1         Item number 1                              1/2/2026           1.50"),
        QStringLiteral(
            "Items:         1                                                             1.50"),
        QStringLiteral("\fStore"),
        QStringLiteral(
            "Item 2         Item number 2                              1/3/2026           3.00"),
        QStringLiteral(
            "Items:         1                                                             3.00"),
        QStringLiteral("Total items:   2"),
        QString(),
    };
    EXPECT_EQ(lines, expected);
}

TEST(ReportExport, AFileThatCannotBeWrittenIsAnExportError)
{
    QTemporaryDir dir;
    for (const ReportExportFormat format : { ReportExportFormat::Pdf, ReportExportFormat::Excel,
             ReportExportFormat::Word, ReportExportFormat::Text }) {
        auto report = itemReport(2);
        const QString path = dir.filePath(
            QStringLiteral("no/such/folder/out") + ReportExporter::extension(format));
        // Every format must throw ReportError with ExportFailed and a text naming the path;
        // reaching ADD_FAILURE means nothing was thrown, and any other exception type fails the
        // test.
        try {
            ReportExporter::exportReport(*report, format, path);
            ADD_FAILURE() << "exported to " << path.toStdString();
        } catch (const ReportError &e) {
            EXPECT_EQ(e.code(), ReportError::ExportFailed);
            EXPECT_TRUE(e.text().contains(path)) << e.text().toStdString();
        }
    }
}

TEST(ReportExport, AnExportIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    for (const ReportExportFormat format : { ReportExportFormat::Pdf, ReportExportFormat::Excel,
             ReportExportFormat::Word, ReportExportFormat::Text }) {
        auto report = itemReport(2);
        const QString path
            = dir.filePath(QStringLiteral("out") + ReportExporter::extension(format));
        ReportExporter::exportReport(*report, format, path);
        // Owner, group and others (without Qt's "current user" bits).
        EXPECT_EQ(
            QFile::permissions(path) & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << path.toStdString();
    }
}
