/*
 * Tests ErrorReportMailto, which builds a mailto link whose subject and body are percent-encoded.
 * The body joins a fixed greeting, the given log text, the install-log lines from a Registered
 * entry onward, and a closing with the user's name. A long body is cut to a bounded length on an
 * escape boundary. Further tests check that given text cannot add link fields, and that the
 * one-argument form takes the name and install log from the running settings.
 */
#include "TestSettings.h"

#include "ErrorReportMail.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

namespace
{

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// This closing ends every body: two line breaks, the sign-off and the user's name, all
// percent-encoded, so a blank is %20 and a comma %2C.
const QString Closing = "%0D%0A%0D%0ABest%20Regards%2C%0D%0A%0D%0AJane%20Doe";

QString bodyOf(const QString &link)
{
    // Returns everything after the first body marker; the 6 skips the marker's own length.
    return link.mid(link.indexOf("&body=") + 6);
}

} // namespace

TEST(ErrorReportMail, LinkLayoutWithFilteredInstallLog)
{
    TestSettings t;
    t.start();
    const QString installLog = t.dataFolder() + "/Install.Log";
    // Only Registered c.ocx and the line after it appear in the expected body; the three lines
    // before it are dropped.
    writeFile(installLog,
        "Skipped: a.dll\r\nExtracting b\r\nCreated folder\r\nRegistered c.ocx\r\n"
        "Copied d.exe\r\n");
    const QString link
        = ErrorReportMailto("Descrip:\tBad\r\nError #:\t5\r\n", installLog, "Jane Doe");
    const QString expected
        = "mailto:support@calidora.example?Subject=Error%20Report&body="
          "Hello%20Calidora%20Support%2C%0D%0A%0D%0A"
          "I%20encountered%20the%20following%20error%20while%20running%20Calidora%3A"
          "%0D%0A%0D%0A%0D%0A"
          "Descrip%3A%09Bad%0D%0AError%20%23%3A%095%0D%0A"
          "%0D%0A%0D%0A"
          "Registered%20c.ocx%0D%0ACopied%20d.exe%0D%0A"
        + Closing;
    EXPECT_EQ(link, expected);
}

TEST(ErrorReportMail, LongBodyIsCutBeforeTheClosingLines)
{
    TestSettings t;
    t.start();
    // 200 copies of a 20-character line give 4000 characters before encoding, far over the cut
    // length.
    const QString log = QString("Stack:\tStep in modX\r\n").repeated(200);
    const QString link = ErrorReportMailto(log, t.dataFolder() + "/none.Log", "Jane Doe");
    const QString body = bodyOf(link);
    ASSERT_TRUE(body.endsWith(Closing));
    const QString cut = body.left(body.size() - Closing.size());
    EXPECT_LE(cut.size(), 1900);
    EXPECT_GE(cut.size(), 1897); // no escape is split, so at most two characters are left over
    // A % among the last two characters would mean an escape cut off at the end.
    EXPECT_FALSE(cut.right(2).contains('%'));
    // The decoded text is a prefix of what was meant.
    EXPECT_TRUE(QUrl::fromPercentEncoding(cut.toLatin1()).contains("Step in modX"));
}

TEST(ErrorReportMail, TextCannotAddFieldsToTheLink)
{
    TestSettings t;
    t.start();
    // The log text tries to add cc and body fields and a fragment, and the name contains &. All of
    // it must be encoded, so the link keeps exactly one ? and one & (the one before body=), and
    // the name ends as %26B.
    const QString link = ErrorReportMailto("x&cc=someone@else.example&body=?#", "/none", "A&B");
    EXPECT_EQ(link.count('&'), 1);
    EXPECT_EQ(link.count('?'), 1);
    EXPECT_FALSE(link.contains('#'));
    EXPECT_TRUE(link.endsWith("A%26B"));
}

TEST(ErrorReportMail, UsesTheSettingsOfTheRun)
{
    TestSettings t;
    // With no path or name given, the install log is read from the run's data folder and the name
    // from the app's settings.
    t.start().setUserFullName("Jane Doe");
    writeFile(t.dataFolder() + "/Install.Log", "Copied d.exe\r\n");
    const QString link = ErrorReportMailto("log");
    EXPECT_TRUE(link.contains("Copied%20d.exe%0D%0A"));
    EXPECT_TRUE(link.endsWith(Closing));
}
