// The texts of the main window's status: the line under the pages, the History page's heading
// and the status bar's panels.
#include "StatusLine.h"

#include <gtest/gtest.h>

TEST(StatusLine, NavigationSaysModeItemCountAndOrder)
{
    // The gap is a fixed 60 spaces whatever the width of the item number, so "12 " and "2147483647
    // " are both followed by the same run and the count part does not start at a fixed column.
    const QString gap(60, QLatin1Char(' '));
    // Each case is one call to navigation and the full line it must return, compared character for
    // character.
    const struct {
        bool editing;
        long itemNo;
        long count;
        const char *sort;
        QString line;
    } cases[] = {
        { false, 12, 20, "Description",
            "     Viewing Item Number: 12 " + gap
                + "Calidora contains 20 records sorted by Description." },
        { true, 7, 1, "Item No",
            "     Editing Item Number: 7 " + gap
                + "Calidora contains 1 records sorted by Item No." },
        { false, 0, 0, "", // the grid sorted by nothing: the default order
            "     Viewing Item Number: 0 " + gap
                + "Calidora contains 0 records sorted by Item No." },
        { false, 2147483647L, 1000000, "User Field 4",
            "     Viewing Item Number: 2147483647 " + gap
                + "Calidora contains 1000000 records sorted by User Field 4." },
    };
    // The sort text is passed as given, so the third case checks that an empty sort text reads as
    // "sorted by Item No".
    for (const auto &c : cases)
        EXPECT_EQ(StatusLine::navigation(c.editing, c.itemNo, c.count, QString::fromLatin1(c.sort)),
            c.line);
}

// Panel texts end in two spaces, and the heading joins the item number and description with ", ".
TEST(StatusLine, HeadingAndPanels)
{
    EXPECT_EQ(StatusLine::itemHeading(42, QStringLiteral("Caliper 150 mm")),
        QStringLiteral("Item Number: 42, Caliper 150 mm"));
    EXPECT_EQ(StatusLine::userPanel(QStringLiteral("Ann Example")),
        QStringLiteral("User: Ann Example  "));
    // Each past-due count is checked for both its panel text and its picture name.
    const struct {
        long count;
        const char *text;
        const char *picture;
    } pastDue[] = {
        { 0, "Past Due Items: 0  ", "NOPASTDUE" },
        { 1, "Past Due Items: 1  ", "PASTDUE" },
        { 250, "Past Due Items: 250  ", "PASTDUE" },
    };
    // Zero gives NOPASTDUE, and 1 and 250 both give PASTDUE, so any positive count shares one
    // picture here.
    for (const auto &c : pastDue) {
        EXPECT_EQ(StatusLine::pastDuePanel(c.count), QString::fromLatin1(c.text));
        EXPECT_EQ(StatusLine::pastDuePicture(c.count), QString::fromLatin1(c.picture));
    }
    // A short path is shown unchanged.
    EXPECT_EQ(StatusLine::dataFilePanel(QStringLiteral("/data/calidora.mdb")),
        QStringLiteral("/data/calidora.mdb"));
    // This path is 70 characters long, and the expected text is 44: "/sr", then "...", then the
    // last four segments "/calibration/2026/records/calidora.mdb".
    const QString deep = QStringLiteral("/srv/shares/metrology/department/calibration/2026/"
                                        "records/calidora.mdb");
    EXPECT_EQ(StatusLine::dataFilePanel(deep),
        QStringLiteral("/sr.../calibration/2026/records/calidora.mdb"));
}
