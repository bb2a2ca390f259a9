/*
 * Checks locale-aware short date and time formatting and parsing in four locales, with TestLocale
 * switching the default locale for each case. Dates carry four-digit years and times follow the
 * locale's separators and clock. ParseShortDate accepts both the locale's form and ISO dates.
 */
#include "TestLocale.h"

#include "ShortDate.h"

#include <gtest/gtest.h>

namespace
{

struct LocaleCase {
    QLocale::Language language;
    QLocale::Country country;
    const char *date;
    const char *time;
    const char *timeWithSeconds;
};

// 5 March 2006, 14:05:09, as a user of each locale reads it: the short date with four digits
// of year, the seconds separated as the locale separates hours and minutes.
const LocaleCase cases[] = {
    { QLocale::English, QLocale::UnitedStates, "3/5/2006", "2:05 PM", "2:05:09 PM" },
    { QLocale::German, QLocale::Germany, "05.03.2006", "14:05", "14:05:09" },
    { QLocale::English, QLocale::UnitedKingdom, "05/03/2006", "14:05", "14:05:09" },
    { QLocale::Finnish, QLocale::Finland, "5.3.2006", "14.05", "14.05.09" },
};

const QDate kDate(2006, 3, 5);
const QTime kTime(14, 5, 9);

} // namespace

TEST(ShortDate, FollowsTheUsersLocaleWithAFourDigitYear)
{
    for (const LocaleCase &c : cases) {
        const TestLocale locale(c.language, c.country);
        // The locale name is attached to every failure so a broken locale can be identified.
        const std::string name = QLocale().name().toStdString();
        EXPECT_EQ(ShortDateText(kDate), QString::fromUtf8(c.date)) << name;
        EXPECT_EQ(ShortTimeText(kTime), QString::fromUtf8(c.time)) << name;
        EXPECT_EQ(ShortTimeText(kTime, true), QString::fromUtf8(c.timeWithSeconds)) << name;
        // The combined form is the date, a space, then the time with seconds.
        EXPECT_EQ(ShortDateTimeText(QDateTime(kDate, kTime)),
            QString::fromUtf8(c.date) + u' ' + QString::fromUtf8(c.timeWithSeconds))
            << name;
        EXPECT_EQ(ParseShortDate(QString::fromUtf8(c.date)), kDate) << name;
        EXPECT_EQ(ParseShortDate(QStringLiteral("2006-03-05")), kDate) << name;
    }
}

TEST(ShortDate, KeepsTheCenturyOfDatesFarFromToday)
{
    const TestLocale locale(QLocale::German, QLocale::Germany);
    // Four digits keep the century for dates far from today in either direction.
    EXPECT_EQ(ShortDateText(QDate(1950, 1, 1)), QStringLiteral("01.01.1950"));
    EXPECT_EQ(ParseShortDate(QStringLiteral("01.01.1950")), QDate(1950, 1, 1));
    EXPECT_EQ(ShortDateText(QDate(2106, 12, 31)), QStringLiteral("31.12.2106"));
}

TEST(ShortDate, NothingForNoDate)
{
    // Null dates and times format as a null QString, and unparsable or blank text gives an invalid
    // date.
    EXPECT_EQ(ShortDateText(QDate()), QString());
    EXPECT_EQ(ShortTimeText(QTime()), QString());
    EXPECT_EQ(ShortDateTimeText(QDateTime()), QString());
    EXPECT_FALSE(ParseShortDate(QStringLiteral("soon")).isValid());
    EXPECT_FALSE(ParseShortDate(QStringLiteral("  ")).isValid());
}
