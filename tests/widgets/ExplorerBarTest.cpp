/*
 * Tests ExplorerBar from outside: items are added under groups and clicks report their key and
 * caption. A group header folds and unfolds its items. LoadExplorerBar builds fixed groupings, and
 * a second load replaces the first. Only one item stays checked across groups, and hiding a group
 * hides its items. Each test shows its own bar so that clicks and visibility take effect.
 */
#include "ExplorerBar.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(ExplorerBar, ClickingAnItemReportsItsKeyAndCaption)
{
    ExplorerBar bar;
    bar.addGroup(QStringLiteral("G"), QStringLiteral("Group"), QStringLiteral("GROUPBY"));
    bar.addItem(
        QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Alpha"), QStringLiteral("USER"));
    bar.addItem(
        QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("Beta"), QStringLiteral("STATUS"));
    // The group "missing" was never added; the checks below expect no button and no key for C.
    bar.addItem(QStringLiteral("missing"), QStringLiteral("C"), QStringLiteral("Gamma"), {});
    QSignalSpy spy(&bar, &ExplorerBar::itemClicked);
    bar.show();

    QTest::mouseClick(bar.itemButton(QStringLiteral("B")), Qt::LeftButton);

    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("B"));
    EXPECT_EQ(spy.at(0).at(1).toString(), QStringLiteral("Beta"));
    // Only A and B belong to G, in the order they were added.
    EXPECT_EQ(bar.itemKeys(QStringLiteral("G")), QStringList({ "A", "B" }));
    EXPECT_EQ(bar.itemButton(QStringLiteral("C")), nullptr);
    EXPECT_EQ(bar.currentKey(), QStringLiteral("B"));
    // Choosing by caption moves the current key to the item with that caption, here from B to A.
    bar.setCurrentCaption(QStringLiteral("Alpha"));
    EXPECT_EQ(bar.currentKey(), QStringLiteral("A"));
}

TEST(ExplorerBar, GroupHeaderFoldsAndUnfoldsItsItems)
{
    ExplorerBar bar;
    bar.addGroup(QStringLiteral("G"), QStringLiteral("Group"), {});
    bar.addItem(QStringLiteral("G"), QStringLiteral("A"), QStringLiteral("Alpha"), {});
    bar.show();
    QToolButton *item = bar.itemButton(QStringLiteral("A"));
    // The header is found by object name, "group_" followed by the group key.
    auto *header = bar.findChild<QToolButton *>(QStringLiteral("group_G"));
    ASSERT_NE(header, nullptr);

    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_FALSE(bar.isExpanded(QStringLiteral("G")));
    EXPECT_FALSE(item->isVisible());

    // A second click unfolds the group, so the header toggles between the two states.
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_TRUE(bar.isExpanded(QStringLiteral("G")));
    EXPECT_TRUE(item->isVisible());
}

TEST(ExplorerBar, GroupingsOfTheItemTreeAndOfTheLookupTables)
{
    const QStringList lookupCaptions
        = { "Contract Agency", "Category", "Custodian", "Department", "Item Type", "Link Type",
              "Location", "Manufacturer", "Metrology Discipline", "Standard Type", "Status" };
    struct Case {
        QString group;
        QString caption;
        bool masterItems;
    };
    for (const Case &c :
        { Case { "GROUPBY", "Group By", true }, Case { "LOOKUPS", "Lookup Tables", false } }) {
        ExplorerBar bar;
        LoadExplorerBar(&bar, c.group);
        // Loading twice checks that the second load leaves one group and no repeated items.
        LoadExplorerBar(&bar, c.group); // a second load replaces the first
        EXPECT_EQ(bar.groupKeys(), QStringList { c.group });
        EXPECT_EQ(bar.groupCaption(c.group), c.caption);
        QStringList captions;
        for (const QString &key : bar.itemKeys(c.group))
            captions.append(bar.itemCaption(key));
        QStringList expected = lookupCaptions;
        // Group By has Master Items at index 8, between Manufacturer and Metrology Discipline;
        // Lookup Tables has no such item.
        if (c.masterItems)
            expected.insert(8, QStringLiteral("Master Items"));
        EXPECT_EQ(captions, expected) << c.group.toStdString();
        // Keys are not the captions in upper case; these two keys map to the captions shown.
        EXPECT_EQ(
            bar.itemCaption(QStringLiteral("CONTRACT_AGENCY")), QStringLiteral("Contract Agency"));
        EXPECT_EQ(
            bar.itemCaption(QStringLiteral("DISCIPLINE")), QStringLiteral("Metrology Discipline"));
    }
}

TEST(ExplorerBar, OneItemIsCurrentAcrossGroupsAndGroupsHide)
{
    ExplorerBar bar;
    LoadExplorerBar(&bar, QStringLiteral("OPTIONS"));
    bar.show();
    // These clicks fall in two different groups, and the count below expects only the last one to
    // stay checked.
    bar.click(QStringLiteral("FORM_STYLES"));
    bar.click(QStringLiteral("BACKUPS"));
    int checked = 0;
    for (const QString &group : bar.groupKeys())
        for (const QString &item : bar.itemKeys(group))
            checked += bar.itemButton(item)->isChecked() ? 1 : 0;
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(bar.currentKey(), QStringLiteral("BACKUPS"));
    // Miscellaneous is in a group other than ADMIN_OPTIONS, and making it current unchecks
    // BACKUPS.
    bar.setCurrentCaption(QStringLiteral("Miscellaneous"));
    EXPECT_FALSE(bar.itemButton(QStringLiteral("BACKUPS"))->isChecked());

    EXPECT_TRUE(bar.isGroupVisible(QStringLiteral("ADMIN_OPTIONS")));
    bar.setGroupVisible(QStringLiteral("ADMIN_OPTIONS"), false);
    EXPECT_FALSE(bar.isGroupVisible(QStringLiteral("ADMIN_OPTIONS")));
    // Hiding ADMIN_OPTIONS hides its item buttons, while items of other groups stay visible.
    EXPECT_FALSE(bar.itemButton(QStringLiteral("BACKUPS"))->isVisible());
    EXPECT_TRUE(bar.itemButton(QStringLiteral("MISCELLANEOUS"))->isVisible());
    bar.setGroupVisible(QStringLiteral("ADMIN_OPTIONS"), true);
    EXPECT_TRUE(bar.itemButton(QStringLiteral("BACKUPS"))->isVisible());
}
