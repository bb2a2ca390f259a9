// The label layouts: their formula texts, their stock and fit, and their QR codes read back by
// a real decoder (zbarimg) from a rendered page.
#include "LabelFixture.h"

#include "Database.h"
#include "LabelFormulas.h"
#include "QrCodeSymbol.h"
#include "Report.h"
#include "ReportCatalogue.h"
#include "ReportFonts.h"
#include "ReportLayout.h"
#include "ReportPainter.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Points per millimetre, from 72 points and 25.4 mm to the inch: a 90 mm stock edge is 90 * 72 /
// 25.4 = 255.1 points, the unit the layouts' page sizes are given in.
const double PointsPerMm = 72.0 / 25.4;

// Opens the built-in layout for the caption and points it at the session's data and password. Each
// formula field the report declares gets the text LabelFormulas gives for the choices, and a field
// it answers with nullopt keeps the layout's own formula. The selection formula narrows the run to
// the one item, and the result goes on the heap so callers can keep it after the Report is gone.
std::unique_ptr<ReportLayout> runLabel(
    LabelSession &s, const QString &caption, long itemNo, const LabelChoices &choices)
{
    Report report;
    report.open(ReportCatalogue::builtInPath(caption));
    report.setLocation(s.dataPath());
    report.setPassword(s.password);
    for (const QString &field : report.formulaFieldNames()) {
        if (const auto value = LabelFormulas::formulaFieldValue(field, choices))
            report.setFormulaText(field, *value);
    }
    report.setSelectionFormula(LabelFormulas::itemSelection(itemNo));
    return std::make_unique<ReportLayout>(report.run());
}

// Fills every choice a label prints: a company name with an apostrophe, a due date, both user
// field names and three CRLF-separated lines. Quoting and line joining are then exercised on every
// rendered label.
LabelChoices demoChoices()
{
    LabelChoices c;
    c.companyName = QStringLiteral("O'Brien Instruments");
    c.dueDate = QStringLiteral("4/15/2026");
    c.field1 = QStringLiteral("Custodian");
    c.field2 = QStringLiteral("Contract Agency");
    c.showText = true;
    c.text = QStringLiteral("Handle with care\r\nDo not open\r\nCall metrology lab x4411");
    return c;
}

// Rasterizes page 0 at dpi dots per inch. Page sizes are in points, so the image is page * dpi /
// 72 pixels (255.1 pt at 300 dpi gives 1063 px). The painter is scaled by the same factor so
// ReportPainter keeps drawing in points, and the dots-per-metre values carry the resolution into
// the saved PNG.
QImage render(const ReportLayout &layout, int dpi)
{
    const QSizeF page = layout.content().definition.page.pageSize();
    QImage image((page * dpi / 72.0).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254));
    image.setDotsPerMeterY(int(dpi / 0.0254));
    // A new QImage holds uninitialized pixels, so the white fill gives the decoder a clean light
    // background around the modules.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(dpi / 72.0, dpi / 72.0);
    ReportPainter(layout).paintPage(painter, 0, &image);
    return image;
}

// --raw makes zbarimg print only the decoded data without the symbol type, and trimmed() drops its
// line end. A missing tool, the 30 s timeout or no symbol found all give an empty string, which
// fails the caller's comparison instead of throwing.
QString decodeQr(const QString &png)
{
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), { QStringLiteral("--raw"), QStringLiteral("-q"), png });
    zbar.waitForFinished(30000);
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// Only text, field and QR objects take part in the fit and overlap checks; objects of any other
// kind are skipped.
bool printed(const ReportObject &object)
{
    return object.kind == ReportObject::Kind::Text || object.kind == ReportObject::Kind::Field
        || object.kind == ReportObject::Kind::QrCode;
}

} // namespace

// Strings become formula literals in single quotes with inner quotes doubled, and field 1 becomes
// a reference to the ItemMaster field it names. An empty field 2 gives an empty text that blanks
// the formula, while an unknown field gives nullopt and is left alone. {@USERSELECTEDFIELD2} shows
// field names match regardless of case.
TEST(LabelFormulas, GivesEachFormulaFieldItsText)
{
    LabelChoices c;
    c.companyName = QStringLiteral("O'Brien Instruments");
    c.dueDate = QStringLiteral("3/15/2026");
    c.field1 = QStringLiteral("Custodian");
    c.showText = true;
    // LF and CRLF breaks are mixed on purpose; the expected {@ShowText} joins all three lines with
    // +Chr(13)+ either way.
    c.text = QStringLiteral("first line\nO'Brien's second\r\nthird");
    const struct {
        const char *field;
        std::optional<QString> value;
    } cases[] = {
        { "{@DateDue}", QStringLiteral("'Date Due: 3/15/2026'") },
        { "{@UserSelectedField1}", QStringLiteral("{ItemMaster.Custodian}") },
        { "{@USERSELECTEDFIELD2}", QString() },
        { "{@FieldName1}", QStringLiteral("'Custodian'") },
        { "{@FieldName2}", QStringLiteral("''") },
        { "{@ShowText}",
            QStringLiteral("'first line'+Chr(13)+'O''Brien''s second'+Chr(13)+'third'") },
        { "{@CompanyName}", QStringLiteral("'O''Brien Instruments'") },
        { "{@ReportTitle}", std::nullopt },
    };
    for (const auto &test : cases)
        EXPECT_EQ(LabelFormulas::formulaFieldValue(QString::fromLatin1(test.field), c), test.value)
            << test.field;
    EXPECT_EQ(LabelFormulas::multiLineLiteral(QStringLiteral("first line\r\nsecond line")),
        QStringLiteral("'first line'+Chr(13)+'second line'"));
    // Turning the text off still yields a value, an empty one, so runLabel replaces the layout's
    // text rather than keeping it.
    c.showText = false;
    EXPECT_EQ(LabelFormulas::formulaFieldValue(QStringLiteral("{@ShowText}"), c), QString());
    // An empty due date keeps the caption: the literal is the caption followed by nothing.
    c.dueDate.clear();
    EXPECT_EQ(LabelFormulas::formulaFieldValue(QStringLiteral("{@DateDue}"), c),
        QStringLiteral("'Date Due: '"));
}

// Each layout is on the label stock its file names, and nothing it prints overlaps another
// printed object or leaves the label.
TEST(LabelLayouts, SitOnTheirStockWithoutOverlaps)
{
    const struct {
        const char *caption;
        double widthMm, heightMm; // as the label lies when read
    } stocks[] = {
        { "All Purpose Label", 90, 38 },
        { "File Label", 87, 17 },
        { "Cal Not Req'd Label", 62, 29 },
        { "Custom Label", 90, 38 },
        { "Equipment Label", 100, 62 },
    };
    LabelSession::useSourceReports();
    // The five stocks below must cover every listed layout; a layout added without a stock entry
    // fails here.
    ASSERT_EQ(LabelFormulas::layouts().size(), 5);
    for (const auto &stock : stocks) {
        const QString caption = QString::fromUtf8(stock.caption);
        SCOPED_TRACE(stock.caption);
        Report report;
        report.open(ReportCatalogue::builtInPath(caption));
        const ReportDefinition &def = report.definition();
        EXPECT_EQ(def.title, caption);
        // For example 90 mm gives 255.1 points; one point of difference is allowed.
        EXPECT_NEAR(def.page.pageSize().width(), stock.widthMm * PointsPerMm, 1);
        EXPECT_NEAR(def.page.pageSize().height(), stock.heightMm * PointsPerMm, 1);
        const ReportSection &details = def.area(QStringLiteral("D"))->sections.at(0);
        // Object rects are relative to the section, so anything outside 0..content width by
        // 0..section height would leave the label.
        const QRectF room(0, 0, def.page.contentWidth(), details.height);
        // The details section must fit between the top and bottom margins, or one item would not
        // stay on one label.
        EXPECT_LE(details.height,
            def.page.pageSize().height() - def.page.marginTop - def.page.marginBottom);
        // Rects of the printed objects so far; each new one is compared with all earlier ones, so
        // every pair is checked once.
        QList<QRectF> taken;
        for (const ReportObject &object : details.objects) {
            if (!printed(object))
                continue;
            EXPECT_TRUE(room.contains(object.rect)) << object.text.toStdString();
            for (const QRectF &other : taken)
                EXPECT_FALSE(other.intersects(object.rect)) << object.text.toStdString();
            taken.append(object.rect);
            // The 7-point minimum concerns readable text only, so QR codes are left out.
            if (object.kind != ReportObject::Kind::QrCode) {
                EXPECT_GE(object.font.pointSize, 7) << "too small to read";
            }
        }
    }
}

// The long item: its description wraps in its box and is cut there; the label stays one label
// of its own height. PNGs of every layout (the long item and an ordinary one) for a look.
TEST(LabelLayouts, LongTextsWrapAndAreCutInTheirBoxes)
{
    LabelSession s;
    QDir().mkpath(QStringLiteral("/tmp/screens"));
    for (const LabelLayout &label : LabelFormulas::layouts()) {
        SCOPED_TRACE(label.caption.toStdString());
        auto layout = runLabel(s, label.caption, LabelSession::LongItem, demoChoices());
        ASSERT_EQ(layout->pageCount(), 1);
        const ReportPage &page = layout->page(0);
        ASSERT_EQ(page.bands.size(), 1);
        const ReportSection &details = layout->content().section(layout->band(page.bands.at(0)));
        const BandMetrics &metrics = layout->metrics(page.bands.at(0));
        // The band's laid-out height must equal the section's designed height even for the long
        // item, so overflowing text is cut instead of growing the label.
        EXPECT_EQ(metrics.height, details.height) << "the label must not grow";
        // An index rather than a range loop, because metrics.lines is kept in the same order as
        // details.objects.
        for (int i = 0; i < details.objects.size(); ++i) {
            const ReportObject &object = details.objects.at(i);
            if (object.text != u"{ItemMaster.Description}")
                continue;
            const double lineHeight = ReportFonts::metrics(object.font).lineSpacing();
            EXPECT_GT(metrics.lines.at(i).size(), 1) << "the description wraps";
            // The division truncates: at least one whole line must fit the box, or the cut
            // description would show nothing.
            EXPECT_GE(int(object.rect.height() / lineHeight), 1) << "a line fits its box";
        }
        // The caption without apostrophes and with underscores, e.g. "Cal Not Req'd Label" becomes
        // Cal_Not_Reqd_Label.
        const QString name = QString(label.caption).remove(QLatin1Char('\'')).replace(u' ', u'_');
        render(*layout, 300).save(QStringLiteral("/tmp/screens/label_long_%1.png").arg(name));
        // Item 3, an ordinary item, is saved beside the long one for comparison.
        render(*runLabel(s, label.caption, 3, demoChoices()), 300)
            .save(QStringLiteral("/tmp/screens/label_%1.png").arg(name));
    }
}

TEST(LabelLayouts, QrCodesReadBackAsTheItemNumber)
{
    LabelSession s;
    QTemporaryDir dir;
    for (const QString &caption :
        { QStringLiteral("All Purpose Label"), QStringLiteral("Equipment Label") }) {
        // The PNG is named by item, so the second caption's files replace the first's; each is
        // decoded before it is overwritten.
        for (long item : { 3L, LabelSession::LongItem }) {
            auto layout = runLabel(s, caption, item, demoChoices());
            // 300 dots per inch, as a label printer prints.
            const QString png = dir.filePath(QStringLiteral("%1.png").arg(item));
            ASSERT_TRUE(render(*layout, 300).save(png));
            // The decoded text must be exactly the item number in decimal, with nothing added.
            EXPECT_EQ(decodeQr(png), QString::number(item)) << caption.toStdString();
        }
    }
}

TEST(QrCodeSymbol, EncodesTextAndNothingForAnEmptyOne)
{
    EXPECT_TRUE(QrCodeSymbol(QString()).isNull());
    const QrCodeSymbol symbol(QStringLiteral("12345"));
    ASSERT_FALSE(symbol.isNull());
    // A five-digit text fits the smallest symbol size.
    EXPECT_EQ(symbol.width(), 21); // version 1
    // The finder pattern of the top left corner: a dark ring around a light one.
    EXPECT_TRUE(symbol.isDark(0, 0));
    // All points lie on the diagonal, so these checks hold whichever argument is the row.
    EXPECT_TRUE(symbol.isDark(6, 6));
    EXPECT_FALSE(symbol.isDark(1, 1));
    EXPECT_TRUE(symbol.isDark(3, 3));
}
