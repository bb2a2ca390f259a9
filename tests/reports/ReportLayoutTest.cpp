// Bands and pages: selection, sorting, groups with summaries, page breaks, can-grow, hidden
// sections, and the engine operations' errors.
#include "QtPrinters.h"
#include "ReportFixture.h"

#include "Clock.h"
#include "ReportDefinitionReader.h"
#include "ReportError.h"
#include "ReportFonts.h"
#include "ReportLayout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Turns a placed band back into its area name ("RH", "D", "GF" and so on) through the area's index
// into areaOrder, since the expectations compare names.
QString areaOf(const ReportLayout &layout, const PlacedBand &placed)
{
    return ReportDefinition::areaOrder().at(layout.band(placed).area);
}

// The body bands of a page as "area" or "area:group value".
QStringList bodyOf(const ReportLayout &layout, int page)
{
    QStringList out;
    for (const PlacedBand &placed : layout.page(page).bands) {
        // Page header and footer bands are skipped, so only the flowing content is listed.
        if (placed.list == PlacedBand::List::Body)
            out.append(areaOf(layout, placed));
    }
    return out;
}

// Runs the action and returns the code of the ReportError it throws, or 0 when nothing is thrown;
// other exceptions pass through, and text is written only when a ReportError is caught.
long errorCode(const std::function<void()> &action, QString *text = nullptr)
{
    try {
        action();
    } catch (const ReportError &e) {
        if (text)
            *text = e.text();
        return e.code();
    }
    return 0;
}

} // namespace

TEST(ReportLayout, FillsPagesAndRepeatsHeaderAndFooter)
{
    // Page 1: report header 40 and page header 30 below the top margin leave room for 31
    // details of 20 points above the footer; later pages hold 33.
    auto report = itemReport(100);
    const ReportLayout layout(report->run());
    // 100 details fill 31 + 33 + 33 = 97 on the first three pages, leaving 3 details and the
    // report footer for page 4.
    ASSERT_EQ(layout.pageCount(), 4);
    EXPECT_EQ(bodyOf(layout, 0).count(QStringLiteral("D")), 31);
    EXPECT_EQ(bodyOf(layout, 1).count(QStringLiteral("D")), 33);
    EXPECT_EQ(bodyOf(layout, 3), (QStringList { "D", "D", "D", "RF" }));
    EXPECT_EQ(bodyOf(layout, 0).first(), QStringLiteral("RH"));
    // 792 - 36 - 20 = 736 points: every body band must end by this line, with 0.001 allowed for
    // rounding, and the page footer must start exactly on it.
    const double bottom = 792 - 36 - 20;
    // Each page, not only the first, must repeat the page header and footer.
    for (int p = 0; p < layout.pageCount(); ++p) {
        int headers = 0, footers = 0;
        for (const PlacedBand &placed : layout.page(p).bands) {
            headers += placed.list == PlacedBand::List::Header;
            footers += placed.list == PlacedBand::List::Footer;
            if (placed.list == PlacedBand::List::Body) {
                EXPECT_LE(placed.y + layout.metrics(placed).height, bottom + 0.001);
            }
            if (placed.list == PlacedBand::List::Footer) {
                EXPECT_DOUBLE_EQ(placed.y, bottom);
            }
        }
        // Two header bands per page because the page header area has two sections, PHa and PHb;
        // the report header is a body band and is not counted here.
        EXPECT_EQ(headers, 2) << "page " << p;
        EXPECT_EQ(footers, 1) << "page " << p;
    }
}

// Even with no rows the report fills one page with its header and footer, and the report footer's
// second value, a row count, reads "0".
TEST(ReportLayout, AnEmptyReportHasOnePage)
{
    auto report = itemReport(0);
    const ReportLayout layout(report->run());
    EXPECT_EQ(layout.pageCount(), 1);
    EXPECT_EQ(bodyOf(layout, 0), (QStringList { "RH", "RF" }));
    EXPECT_EQ(layout.content().bands.last().values.at(1).displayText(), QStringLiteral("0"));
}

TEST(ReportLayout, GroupsWithSummariesAndANewPageAfterEach)
{
    // Of 9 items the selection formula drops item 4, so 8 rows remain, split into three Location
    // groups shown in descending order.
    auto report = itemReport(9);
    report->setGroupField(
        QStringLiteral("GH"), QStringLiteral("{Items.Location}"), Report::Direction::Descending);
    // A new page after each group footer gives three pages for three groups; the last footer is
    // followed by the report footer on the same page.
    report->setNewPageAfter(QStringLiteral("GF"), true);
    report->setSelectionFormula(QStringLiteral("{Items.Item No} <> 4"));
    const ReportLayout layout(report->run());
    ASSERT_EQ(layout.pageCount(), 3);
    // Descending: Store (2, 5, 8), Shop (1, 7; 4 left out), Lab (3, 6, 9); the report footer
    // stays with the last group rather than opening a page of its own.
    EXPECT_EQ(bodyOf(layout, 0), (QStringList { "RH", "GH", "D", "D", "D", "GF" }));
    EXPECT_EQ(bodyOf(layout, 1), (QStringList { "GH", "D", "D", "GF" }));
    EXPECT_EQ(bodyOf(layout, 2), (QStringList { "GH", "D", "D", "D", "GF", "RF" }));
    QStringList tree;
    for (const GroupStart &g : layout.groupStarts())
        tree.append(QStringLiteral("%1@%2").arg(g.value).arg(g.page));
    EXPECT_EQ(tree, (QStringList { "Store@0", "Shop@1", "Lab@2" }));

    const ReportContent &content = layout.content();
    QStringList footers;
    for (const ContentBand &band : content.bands) {
        // Only level-1 group footers are collected; field 1 is the group's row count (3, 2, 3) and
        // field 2 a two-decimal value per group.
        if (band.groupLevel == 1 && ReportDefinition::areaOrder().at(band.area) == u"GF")
            footers.append(content.text(band, 1) + u'/' + content.text(band, 2));
    }
    EXPECT_EQ(footers, (QStringList { "3/22.50", "2/12.00", "3/27.00" }));
    // The report footer counts all 8 selected rows.
    EXPECT_EQ(content.text(content.bands.last(), 1), QStringLiteral("8"));
    // Details within a group follow the sort field.
    EXPECT_EQ(content.text(content.bands.at(2), 0), QStringLiteral("Item 2"));
    EXPECT_EQ(content.text(content.bands.at(4), 0), QStringLiteral("Item 8"));
}

// The same report runs with can-grow on and then off; the text is long enough to need at least
// three wrapped lines.
TEST(ReportLayout, CanGrowWrapsAndTurningItOffKeepsOneLine)
{
    const QString longText
        = QStringLiteral("A long description that cannot fit on one line of the report, "
                         "so the detail section grows to show all of it on three or more lines.");
    for (const bool turnOff : { false, true }) {
        auto report = itemReport(3, longText);
        if (turnOff)
            report->turnOffCanGrow();
        const ReportLayout layout(report->run());
        // The pointer refers into the layout's page list and is used only while layout lives,
        // within this iteration.
        const PlacedBand *detail = nullptr;
        for (const PlacedBand &placed : layout.page(0).bands) {
            if (placed.list == PlacedBand::List::Body && areaOf(layout, placed) == u"D") {
                detail = &placed;
                break;
            }
        }
        ASSERT_NE(detail, nullptr);
        const BandMetrics &metrics = layout.metrics(*detail);
        if (turnOff) {
            // With can-grow off the detail keeps its 20-point height and the description stays on
            // a single line.
            EXPECT_DOUBLE_EQ(metrics.height, 20);
            EXPECT_EQ(metrics.lines.at(1).size(), 1);
        } else {
            // With it on, the band is taller than 2 + 2 * 14 = 30 points, and joining the lines
            // with spaces gives back the text, so wrapping splits only at spaces and loses
            // nothing.
            EXPECT_GE(metrics.lines.at(1).size(), 3);
            EXPECT_GT(metrics.height, 2 + 2 * 14);
            EXPECT_EQ(metrics.lines.at(1).join(u' '), longText);
        }
    }
}

// Hiding works on a single section (PHb, leaving one page-header section) or on a whole area (RH);
// settings accumulate on the report, and each run() reflects all of them.
TEST(ReportLayout, HiddenSectionsAndAreasAreLeftOut)
{
    auto report = itemReport(2);
    report->setSectionHidden(QStringLiteral("PHb"), true);
    report->setSectionHidden(QStringLiteral("RH"), true);
    EXPECT_TRUE(report->isSectionHidden(QStringLiteral("PHb")));
    EXPECT_FALSE(report->isSectionHidden(QStringLiteral("PHa")));
    ReportLayout layout(report->run());
    EXPECT_EQ(layout.content().pageHeader.size(), 1);
    EXPECT_EQ(bodyOf(layout, 0), (QStringList { "D", "D", "RF" }));

    // Hiding the whole PH area and the details leaves only the report footer, as a summary-only
    // report would print.
    report->setSectionHidden(QStringLiteral("PH"), true);
    report->setSectionHidden(QStringLiteral("D"), true);
    ReportLayout summary(report->run());
    EXPECT_TRUE(summary.content().pageHeader.isEmpty());
    EXPECT_EQ(bodyOf(summary, 0), (QStringList { "RF" }));
}

TEST(ReportLayout, SortFieldAddedFirstAndFormulaFieldsSet)
{
    // Clock::set fixes the print date shown in the page footer as 3/15/2026; reset at the end
    // gives the real clock back to later tests.
    Clock::set(QDateTime(QDate(2026, 3, 15), QTime(9, 30)));
    auto report = itemReport(5);
    // The due date is sorted first even though the group field is set afterwards, as the
    // definition's first sort shows.
    report->addFirstSortField(QStringLiteral("{Items.Due}"));
    report->setGroupField(
        QStringLiteral("GH"), QStringLiteral("{Items.Location}"), Report::Direction::Ascending);
    // Formula text is in the formula language, so the doubled quotes print as single ones in the
    // report header's first object.
    report->setFormulaText(QStringLiteral("{@ReportTitle}"), QStringLiteral("'O''Brien''s items'"));
    const ReportContent content = report->run();
    EXPECT_EQ(content.text(content.bands.first(), 0), QStringLiteral("O'Brien's items"));
    EXPECT_EQ(content.definition.sorts.first().field, QStringLiteral("{Items.Due}"));
    EXPECT_EQ(content.text(content.pageFooter.first(), 0), QStringLiteral("3/15/2026"));
    Clock::reset();
}

TEST(ReportEngine, ReadsTitleCommentsTablesFieldsAndFormulaNames)
{
    auto report = itemReport(1);
    EXPECT_EQ(report->title(), QStringLiteral("Item Register"));
    EXPECT_EQ(report->comments(), QStringLiteral("Every item with its location and due date."));
    EXPECT_EQ(report->tableNames(), QStringList { QStringLiteral("Items") });
    EXPECT_EQ(report->tableFieldNames(QStringLiteral("Items")),
        (QStringList { "Item No", "Description", "Location", "Due", "Cost" }));
    EXPECT_EQ(report->formulaFieldNames(),
        (QStringList { "{@ReportTitle}", "{@Label}", "{@_CalidoraProperties}" }));
    // The properties text keeps its CRLF separators as stored in the report.
    EXPECT_EQ(report->propertiesText(), QStringLiteral("Grouping=True\r\nSortByVisible=True"));
    // printerDevice reports the printer name, the second argument, not the driver or the port.
    report->selectPrinter(
        QStringLiteral("drv"), QStringLiteral("Label Printer"), QStringLiteral("usb1"));
    EXPECT_EQ(report->printerDevice(), QStringLiteral("Label Printer"));
}

// Some errors come at once and some only at run(): an unknown field, whether through its field or
// its table, is reported when the report runs, while an unclosed string is refused by
// setFormulaText itself, with the formula name and character position in the text.
TEST(ReportEngine, ErrorsCarryTheirCodes)
{
    auto report = itemReport(1);
    QString text;
    EXPECT_EQ(errorCode(
                  [&] {
                      report->setFormulaText(
                          QStringLiteral("{@Label}"), QStringLiteral("{Items.Colour}"));
                      report->run();
                  },
                  &text),
        ReportError::FieldNotKnown);
    EXPECT_EQ(text, QStringLiteral("This field name is not known."));
    EXPECT_EQ(errorCode([&] {
        report->setFormulaText(QStringLiteral("{@Label}"), QStringLiteral("{Other.Item No}"));
        report->run();
    }),
        ReportError::FieldNotKnown);
    EXPECT_EQ(
        errorCode(
            [&] { report->setFormulaText(QStringLiteral("{@Label}"), QStringLiteral("'open")); },
            &text),
        ReportError::FormulaInvalid);
    EXPECT_EQ(text,
        QStringLiteral(
            "The formula {@Label}: The string is missing its closing quote. (at character 1)"));
    // Unknown section names and a new-page setting on the detail area are both refused as
    // NoSuchSection, as is the second group header GH2.
    EXPECT_EQ(errorCode([&] { report->setSectionHidden(QStringLiteral("PHz"), true); }),
        ReportError::NoSuchSection);
    EXPECT_EQ(errorCode([&] { report->setNewPageAfter(QStringLiteral("D"), true); }),
        ReportError::NoSuchSection);
    EXPECT_EQ(errorCode([&] {
        report->setGroupField(
            QStringLiteral("GH2"), QStringLiteral("{Items.Due}"), Report::Direction::Ascending);
    }),
        ReportError::NoSuchSection);
    // The label is first reset to a valid formula, so the next failure comes from the selection
    // formula alone, a bare field rather than a condition.
    report->setFormulaText(QStringLiteral("{@Label}"), QStringLiteral("'x'"));
    EXPECT_EQ(errorCode([&] {
        report->setSelectionFormula(QStringLiteral("{Items.Item No}"));
        report->run();
    }),
        ReportError::FormulaInvalid);
    EXPECT_EQ(errorCode([&] { report->open(fixturePath(QStringLiteral("Missing.rpt"))); }),
        ReportError::FileNotFound);

    // A report that is opened but not connected fails only when run, and one never opened fails on
    // its first read.
    Report unconnected;
    unconnected.open(fixturePath(QStringLiteral("Items.rpt")));
    EXPECT_EQ(errorCode([&] { unconnected.run(); }), ReportError::NotConnected);
    EXPECT_EQ(errorCode([&] { Report().title(); }), ReportError::NotOpen);
}

TEST(ReportEngine, AReportWithoutPropertiesSaysSoByItsCode)
{
    Report report;
    report.open(fixturePath(QStringLiteral("Items.rpt")));
    // A formula name the report does not have gives this exact numeric code rather than a named
    // ReportError value.
    EXPECT_EQ(
        errorCode([&] { report.formulaText(QStringLiteral("{@NoSuchField}")); }), -2147189582L);
    // A definition without the properties formula returns nullptr for it instead of throwing.
    const ReportDefinition bare
        = ReportDefinitionReader::readText("<report><title>Bare</title></report>");
    EXPECT_EQ(bare.formula(QStringLiteral("_CalidoraProperties")), nullptr);
}

TEST(ReportDefinitionReader, RefusesWhatIsNotAReportWithLineAndColumn)
{
    const struct {
        const char *xml;
        const char *text;
    } cases[] = {
        { "<notareport/>",
            "line 1, column 13: the file is not a report (its root element must be <report>)" },
        { "<report>\n<area name=\"XX\"/></report>", "line 2, column 17: unknown area \"XX\"" },
        { "<report>\n<area name=\"D\"><section height=\"ten\"/></area></report>",
            "line 2, column 38: attribute height must be a number, not \"ten\"" },
        { "<report><area name=\"PF\"><section><special kind=\"Page\"/></section></area></report>",
            "line 1, column 55: a special field's kind is one of PageNumber, PageCount, PageNofM, "
            "PrintDate, "
            "PrintTime, RecordNumber, GroupName" },
        { "<report><tables><link from=\"A.b\" to=\"{B.c}\"/></tables></report>",
            "line 1, column 45: attribute from must name a field as {Table.Field}" },
        { "<report><title>x</report>", "line 1, column 25: Opening and ending tag mismatch." },
        // Numbers out of range, or not finite, never reach a conversion or the page.
        { "<report><group level=\"1e300\"/></report>",
            "line 1, column 30: attribute level must be a number from 1 to 3, not \"1e300\"" },
        { "<report><group level=\"2.5\"/></report>",
            "line 1, column 28: a group's level is 1, 2 or 3" },
        { "<report><area name=\"D\"><section><field source=\"{A.b}\" decimals=\"3e9\"/>"
          "</section></area></report>",
            "line 1, column 70: attribute decimals must be a number from -1 to 15, not \"3e9\"" },
        { "<report><area name=\"D\"><section height=\"nan\"/></area></report>",
            "line 1, column 46: attribute height must be a number from 0 to 100000, not \"nan\"" },
        { "<report><area name=\"D\"><section><text x=\"-inf\">a</text></section></area></report>",
            "line 1, column 47: attribute x must be a number from -100000 to 100000, not "
            "\"-inf\"" },
        { "<report><page margins=\"1 1 1e999 1\"/></report>",
            "line 1, column 37: each margin must be a number, not \"1e999\"" },
        { "<report><page width=\"1e20\"/></report>",
            "line 1, column 28: attribute width must be a number from 1 to 100000, not \"1e20\"" },
    };
    for (const auto &c : cases) {
        QString text;
        EXPECT_EQ(errorCode([&] { ReportDefinitionReader::readText(c.xml); }, &text),
            ReportError::InvalidFile);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.xml;
    }
}

// A detail taller than a page continues on the following pages: its slices follow each other
// without a gap or an overlap, each ends between two lines of the growing text and stays
// above the page footer, every page keeps its one page header, and the next rows follow.
TEST(ReportLayout, ABandTallerThanAPageContinuesOnTheNextPages)
{
    // 200 lines joined by CRLF make one description far taller than a page, with a line break
    // between every pair of lines.
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines.append(QStringLiteral("Line %1 of a very long description").arg(i));
    auto report = itemReport(3, lines.join(QStringLiteral("\r\n")));
    const ReportLayout layout(report->run());
    ASSERT_GE(layout.pageCount(), 4);
    const double bottom = 792 - 36 - 20;
    // shown is the height of the long detail shown so far; each slice must start at that offset,
    // so slices neither overlap nor leave a gap.
    double shown = 0;
    double spacing = 0;
    for (int p = 0; p < layout.pageCount(); ++p) {
        int headers = 0;
        for (const PlacedBand &placed : layout.page(p).bands) {
            headers += placed.list == PlacedBand::List::Header;
            // Only bands whose description equals the long text are checked.
            if (placed.list != PlacedBand::List::Body || areaOf(layout, placed) != u"D"
                || layout.content().text(layout.band(placed), 1) != lines.join(u"\r\n"))
                continue;
            // Object 1 of the detail is the description; its font's line spacing is the unit on
            // which slices must end.
            const ReportObject &text = layout.content().object(layout.band(placed), 1);
            spacing = ReportFonts::metrics(text.font).lineSpacing();
            EXPECT_GT(placed.sliceHeight, 0) << "page " << p;
            EXPECT_DOUBLE_EQ(placed.offset, shown) << "page " << p;
            EXPECT_LE(placed.y + placed.sliceHeight, bottom + 0.001) << "page " << p;
            const double end = placed.offset + placed.sliceHeight;
            // Every slice that does not end the band must end on a line boundary: (end - top of
            // the text) / line spacing is a whole number within 1e-6.
            if (end < layout.metrics(placed).height) {
                const double linesAbove = (end - text.rect.top()) / spacing;
                EXPECT_NEAR(linesAbove, std::round(linesAbove), 1e-6) << "page " << p;
            }
            shown = end;
        }
        EXPECT_EQ(headers, 2) << "page " << p;
    }
    ASSERT_GT(spacing, 0);
    // Across all pages the slices cover at least 200 line spacings, the full text.
    EXPECT_GE(shown, 200 * spacing);
    const QStringList last = bodyOf(layout, layout.pageCount() - 1);
    // The last page ends with the two remaining details and the report footer.
    EXPECT_EQ(last.mid(last.size() - 3), (QStringList { "D", "D", "RF" }));
}
