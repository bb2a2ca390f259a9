/*
 * Tests the help system in two layers: HelpIndex maps topic numbers to page files, lists the
 * pages, gives their plain text and searches it, and the frmHelp window is built on that index.
 * The index tests read the default table, except one that writes its own table file into a
 * temporary folder. The window tests drive showTopic, search, link clicks and the contents tree,
 * then check the page shown, the window title, the note label and the results list.
 */
#include "HelpIndex.h"
#include "frmHelp.h"
#include "Screenshot.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace
{

// Topics the windows open, and the page each must show.
const QList<std::pair<int, QString>> windowTopics {
    { 1, "contents.html" },
    { 0, "contents.html" },
    { -5, "contents.html" },
    { 5, "tech_support.html" },
    { 62, "find.html" },
    { 154, "getting_started.html" },
    { 135, "wizard_step1.html" },
    { 136, "wizard_step2.html" },
    { 137, "wizard_step3.html" },
    { 138, "wizard_step4.html" },
    { 225, "wizard_step5.html" },
    { 10579, "wizard_step6.html" },
    { 139, "wizard_step7.html" },
    { 156, "lookups.html" },
    { 157, "lookups.html" },
    { 187, "lookups.html" },
    { 10348, "scheduler.html" },
    { 71, "messages.html" },
    { 96, "messages.html" },
    { 150, "messages.html" },
};

// Message ids used as topics: one page per group of messages.
const QList<std::pair<int, QString>> messageTopics {
    { 9005, "msg_users.html" },
    { 9031, "msg_users.html" },
    { 9111, "msg_users.html" },
    { 9061, "msg_input.html" },
    { 9129, "msg_input.html" },
    { 9108, "msg_input.html" },
    { 9135, "msg_scheduler.html" },
    { 9086, "msg_scheduler.html" },
    { 9125, "msg_lookups.html" },
    { 9045, "msg_icons.html" },
    { 9096, "msg_audit.html" },
    { 9026, "msg_holidays.html" },
    { 9034, "msg_datafile.html" },
    { 9099, "msg_datafile.html" },
    { 9023, "msg_oldformat.html" },
    { 9130, "msg_wizard.html" },
    { 9115, "msg_reports.html" },
    { 9057, "msg_options.html" },
    { 9210, "msg_notify.html" },
    { 9063, "msg_items.html" },
    { 9101, "msg_items.html" },
    { 9004, "messages.html" },
    { 9998, "messages.html" },
};

} // namespace

TEST(HelpIndex, EveryTopicTheWindowsOpenHasItsPage)
{
    HelpIndex index;
    // Stops here when the default table could not be read, since every lookup below would then
    // come back empty.
    ASSERT_FALSE(index.isEmpty());
    // The two tables are joined so that every window topic and every message id is checked;
    // several message ids share one page for their group.
    for (const auto &[topic, file] : windowTopics + messageTopics)
        EXPECT_EQ(index.pageFor(topic).file, file) << topic;
}

TEST(HelpIndex, TopicsWithoutAPageGiveNone)
{
    HelpIndex index;
    // Neighbours of mapped topics (1 and 9998 have pages) still give an empty file name, so a
    // lookup does not fall back to a nearby entry.
    for (int topic : { 2, 9999, 99999 })
        EXPECT_TRUE(index.pageFor(topic).file.isEmpty()) << topic;
}

TEST(HelpIndex, EveryPageExistsAndItsLinksLeadToPages)
{
    HelpIndex index;
    const QList<HelpIndex::Page> pages = index.pages();
    ASSERT_GE(pages.size(), 30);
    // The capture stops at the first quote or '#', so lookups.html#agencies is checked as
    // lookups.html, and an href holding only a fragment captures nothing and is skipped below.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]*)[^\"]*\""));
    for (const HelpIndex::Page &page : pages) {
        EXPECT_FALSE(page.title.isEmpty()) << page.file.toStdString();
        QFile file(index.pathOf(page.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.file.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        // The title is searched for in its HTML-escaped form, so a title holding & or < matches
        // the way it is written in the file.
        EXPECT_TRUE(html.contains(page.title.toHtmlEscaped())) << page.file.toStdString();
        // Each page must hold more than 200 characters of plain text, so a page with only a
        // heading fails.
        EXPECT_GT(index.plainTextOf(page.file).size(), 200) << page.file.toStdString();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            if (!target.isEmpty()) {
                EXPECT_TRUE(QFile::exists(index.pathOf(target)))
                    << page.file.toStdString() << " links to " << target.toStdString();
            }
        }
    }
}

TEST(HelpIndex, MessagePagesListTheirMessages)
{
    HelpIndex index;
    const QString users = index.plainTextOf("msg_users.html");
    EXPECT_TRUE(users.contains("Invalid password, try again!"));
    EXPECT_TRUE(
        index.plainTextOf("msg_input.html").contains("The apostrophe is an illegal character!"));
}

TEST(HelpIndex, SearchFindsPagesHoldingEveryWordBestFirst)
{
    HelpIndex index;
    const QList<HelpIndex::Hit> backup = index.search("backup");
    ASSERT_FALSE(backup.isEmpty());
    // Results come best first, and backups.html must rank at the top for this word.
    EXPECT_EQ(backup.first().page.file, "backups.html");
    // Every word of the query must occur, in any case, in the page text or its title for each hit
    // returned.
    const QList<HelpIndex::Hit> both = index.search("contract AGENCY");
    ASSERT_FALSE(both.isEmpty());
    for (const HelpIndex::Hit &hit : both) {
        const QString text = index.plainTextOf(hit.page.file) + hit.page.title;
        EXPECT_TRUE(text.contains("contract", Qt::CaseInsensitive));
        EXPECT_TRUE(text.contains("agency", Qt::CaseInsensitive));
    }
    EXPECT_TRUE(index.search("xyzzyplugh").isEmpty());
    EXPECT_TRUE(index.search("   ").isEmpty());
    EXPECT_TRUE(index.search("font-family").isEmpty()) << "the style sheet is not searched";
}

TEST(HelpIndex, ReadsRangesAndIgnoresBadLines)
{
    QTemporaryDir dir;
    QFile table(dir.filePath("index.txt"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    // Traced: "10-20, 30" covers 10 through 20 and also 30; the later line for 15 does not replace
    // a.html; "x-y" does not parse and the line for 40 has no third field, so both lines are
    // dropped, which leaves contents, a and b as the three pages.
    table.write("# comment\n"
                "1\tcontents.html\tContents\n"
                "10-20, 30\ta.html\tA\n"
                "15\tb.html\tB shadowed by A\n"
                "x-y\tbad.html\tBad\n"
                "40\tno title\n"
                "\n");
    table.close();
    HelpIndex index(table.fileName());
    EXPECT_EQ(index.pageFor(10).file, "a.html");
    EXPECT_EQ(index.pageFor(15).file, "a.html");
    EXPECT_EQ(index.pageFor(30).file, "a.html");
    EXPECT_TRUE(index.pageFor(25).file.isEmpty());
    EXPECT_TRUE(index.pageFor(40).file.isEmpty());
    EXPECT_EQ(index.pages().size(), 3);
    // A table file that does not exist gives an empty index rather than an error.
    EXPECT_TRUE(HelpIndex(dir.filePath("missing.txt")).isEmpty());
}

TEST(frmHelp, ShowsTheTopicsPage)
{
    frmHelp window;
    window.show();
    // showTopic answers true when the topic has its own page; the window title joins a fixed
    // prefix with the page title.
    EXPECT_TRUE(window.showTopic(62));
    EXPECT_EQ(window.currentFile(), "find.html");
    EXPECT_EQ(window.windowTitle(), "Calidora Help - Finding an item");
    // The note label is shown only when a topic falls back to another page.
    EXPECT_FALSE(window.findChild<QLabel *>("lblNote")->isVisible());
    EXPECT_TRUE(window.findChild<QTextBrowser *>("txtPage")->toPlainText().contains("Like"));
    EXPECT_EQ(
        window.findChild<QTreeWidget *>("tvwContents")->currentItem()->text(0), "Finding an item");
    SaveScreenshot(&window, "help_topic");
}

TEST(frmHelp, TopicWithoutPageShowsContentsWithANote)
{
    frmHelp window;
    window.show();
    // An unknown topic answers false but still shows the contents page, with a note that names the
    // topic.
    EXPECT_FALSE(window.showTopic(4242));
    EXPECT_EQ(window.currentFile(), "contents.html");
    auto *note = window.findChild<QLabel *>("lblNote");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains("4242"));
    // Any later showTopic hides the note again.
    window.showTopic(1);
    EXPECT_FALSE(note->isVisible()) << "the note goes with the next page";
}

TEST(frmHelp, SearchListsResultsAndShowsTheBest)
{
    frmHelp window;
    window.show();
    // search returns the number of hits, fills lstResults in rank order and opens the page of the
    // first hit.
    EXPECT_GT(window.search("restore backup"), 0);
    auto *results = window.findChild<QListWidget *>("lstResults");
    EXPECT_EQ(results->item(0)->text(), "Backups, restore and database utilities");
    EXPECT_EQ(window.currentFile(), "backups.html");
    // The words found are marked as extra selections on the page, and the first mark covers the
    // word restore.
    const auto marks = window.findChild<QTextBrowser *>("txtPage")->extraSelections();
    ASSERT_FALSE(marks.isEmpty()) << "the words found are marked";
    EXPECT_EQ(marks.first().cursor.selectedText().toLower(), "restore");
    SaveScreenshot(&window, "help_search");

    // With no hits the list is emptied and the results label repeats the query.
    EXPECT_EQ(window.search("xyzzyplugh"), 0);
    EXPECT_EQ(results->count(), 0);
    EXPECT_TRUE(window.findChild<QLabel *>("lblResults")->text().contains("xyzzyplugh"));
}

TEST(frmHelp, LinksBetweenPagesAreFollowed)
{
    frmHelp window;
    window.show();
    window.showTopic(1);
    auto *page = window.findChild<QTextBrowser *>("txtPage");
    // The signal is emitted directly, so no click on the page text is needed; the part after # is
    // dropped when the file is chosen.
    emit page->anchorClicked(QUrl("backups.html"));
    EXPECT_EQ(window.currentFile(), "backups.html");
    emit page->anchorClicked(QUrl("lookups.html#agencies"));
    EXPECT_EQ(window.currentFile(), "lookups.html");
}

TEST(frmHelp, ContentsGroupWizardStepsAndMessagePages)
{
    frmHelp window;
    // The window is never shown in this test, so the tree must already be filled when the window
    // is built.
    auto *tree = window.findChild<QTreeWidget *>("tvwContents");
    const auto groups = tree->findItems("Messages", Qt::MatchExactly);
    ASSERT_EQ(groups.size(), 1);
    EXPECT_GE(groups.first()->childCount(), 10);
    ASSERT_EQ(tree->findItems("Add Item Wizard", Qt::MatchExactly).size(), 1);
    // Seven children, matching wizard_step1 to wizard_step7 in the topic table.
    EXPECT_EQ(tree->findItems("Add Item Wizard", Qt::MatchExactly).first()->childCount(), 7);
    // Clicking a child of the Messages group opens that page; only the msg_ prefix of its file
    // name is checked.
    emit tree->itemClicked(groups.first()->child(0), 0);
    EXPECT_TRUE(window.currentFile().startsWith("msg_"));
}
