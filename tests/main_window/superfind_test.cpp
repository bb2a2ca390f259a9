// The Super Find page: groupings of the item tree, filling a value node with its items or
// links, link clicks, and the item a click reports.
#include "TestSettings.h"
#include "TestDataFile.h"
#include "DemoData.h"
#include "ExplorerBar.h"
#include "ItemTreeModel.h"
#include "ItemTreeQueries.h"
#include "SuperFindPage.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QIcon>
#include <QTreeView>
#include <gtest/gtest.h>

// Lists of texts read as such in failures.
void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '"' << list.join(QStringLiteral("\", \"")).toStdString() << '"';
}

namespace
{

using Kind = ItemTreeModel::NodeKind;

// A new data file with a few lookup values (one with an apostrophe, one with "*", one with
// "?", an empty one), items that use them, a master item with parts, and links.
struct SuperFindFixture : TestSettings {
    // The file is declared before db because members are built in declaration order and db's
    // initializer dereferences file.db.
    TestDataFile file;
    // db refers to the file's database, so it is valid only while file lives.
    Database &db;
    // Item numbers from itemClicked, in the order the page sent them.
    QList<long> clicked;

    SuperFindFixture()
        : db(*file.db)
    {
        start();
        // The apostrophe checks quoting of a value, and the empty string must fall under "!Blank
        // Field" together with the Null custodians of items 4 to 13.
        values("Custodian", { "Ann Lee", "O'Brien", "" });
        // "*" and "?" here must match only themselves, so "Lab *" lists item 2 and not item 1.
        values("Location", { "Lab 1", "Lab *", "Shop" });
        values("Category", { "Gauges", "Gauge?" });
        values("Department", { "QA", "Tool Room" });
        values("Manufacturer", { "Mitutoyo", "Fluke" });
        values("Contract Agency", { "ACME", "BETA" });
        // No, Description, Custodian, Location, Category, Department, Manufacturer, Agency,
        // Item Type, Status, Metrology Discipline, Standard Type.
        item({ 1, "Caliper", "Ann Lee", "Lab 1", "Gauges", "QA", "Mitutoyo", "ACME", "Calibration",
            "Active", "Dimensional", "Working" });
        item({ 2, "Micrometer", "O'Brien", "Lab *", "Gauge?", "QA", "Mitutoyo", "BETA",
            "Calibration", "Inactive", "Dimensional", "N/A" });
        // Lower-case "ann lee" must still fall under the "Ann Lee" node next to item 1.
        item({ 3, "Thermometer", "ann lee", "Lab 1", "Gauges", "Tool Room", "Fluke", "ACME",
            "Maintenance", "Active", "Temperature", "N/A" });
        // Item 4 has a Null custodian and item 5 an empty one, and the grouping must list both
        // under one node.
        item({ 4, "Scale", {}, "Shop", {}, {}, {}, {}, {}, {}, {}, {} });
        item({ 5, "Gauge block", "", "Shop", {}, {}, {}, {}, {}, {}, {}, {} });
        // A test stand with two parts, one of them with a part of its own.
        item({ 10, "Test stand" });
        // The thirteenth value is Part Of: 11 and 12 are parts of 10, and 13 is a part of 12, so
        // 10 and 12 are the master items.
        item({ 11, "Stand gauge", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 10 });
        item({ 12, "Stand meter", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 10 });
        item({ 13, "Meter probe", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 12 });
        // Item 3's link is inserted first, yet the Certificate node must list item 1's link before
        // it.
        link(3, "Certificate", "/data/certs/thermo 3.pdf");
        link(1, "Certificate", "/data/certs/caliper.pdf");
        link(2, "Manual", "https://example.com/micrometer");
    }

    // The table and its one column share a name, bracketed so names with spaces such as "Contract
    // Agency" work; the value is bound as a parameter, so "O'Brien" needs no escaping.
    void values(const QString &table, const QStringList &list)
    {
        for (const QString &value : list)
            db.execute(QStringLiteral("INSERT INTO [%1] ([%1]) VALUES (?)").arg(table), { value });
    }
    void item(const QVariantList &row)
    {
        static const char *const columns = "[Item No], Description, Custodian, Location, "
                                           "Category, Department, Manufacturer, [Contract Agency], "
                                           "[Item Type], Status, [Metrology Discipline], "
                                           "[Standard Type], [Part Of]";
        // Short rows are padded with invalid QVariants (Null) up to the 13 columns the statement
        // binds. For example, { 10, "Test stand" } gets 11 Nulls, so its Part Of is Null.
        QVariantList full = row;
        while (full.size() < 13)
            full.append(QVariant());
        db.execute(QStringLiteral("INSERT INTO ItemMaster (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                       .arg(QLatin1String(columns)),
            full);
    }
    void link(int itemNo, const QString &type, const QString &address)
    {
        db.execute("INSERT INTO [Item Links] ([Item No], [Link Type], Link) VALUES (?, ?, ?)",
            { itemNo, type, address });
    }

    // A page over the file whose clicks on items are collected.
    std::unique_ptr<SuperFindPage> page()
    {
        // The page is the connection's context object, so the lambda is disconnected when the page
        // is destroyed; the lambda appends to this fixture's list.
        auto p = std::make_unique<SuperFindPage>(db);
        QObject::connect(p.get(), &SuperFindPage::itemClicked, p.get(),
            [this](long itemNo) { clicked.append(itemNo); });
        return p;
    }

    // Clicks the value node of that text below the root and answers the texts of its children.
    static QStringList clickValue(SuperFindPage &page, const QString &value)
    {
        ItemTreeModel *model = page.model();
        // Only direct children of the root are searched, so the value must be a top-level node.
        const QModelIndex node = model->find(model->rootIndex(), value);
        EXPECT_TRUE(node.isValid()) << value.toStdString();
        // The click fills the node, so its children can be read right after.
        page.tvItems_ItemClick(node);
        return model->childTexts(node);
    }

    // Ids of the messages the page showed through the test settings' UI.
    QList<long> messages() const { return ui.messageIds(); }
};

struct GroupingCase {
    const char *grouping;
    // An empty list leaves the listing unchecked, and only the click is tested.
    QStringList values; // value nodes that must be listed
    const char *value; // the node clicked
    QStringList items; // its children
};

class Groupings : public ::testing::TestWithParam<GroupingCase>
{
};

TEST_P(Groupings, ListValuesAndExpandToTheirItems)
{
    const GroupingCase &c = GetParam();
    SuperFindFixture f;
    auto page = f.page();
    // Fatal mode stops the test at the first inconsistency the tester finds in the model.
    QAbstractItemModelTester tester(
        page->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The page fills nodes itself; a fetch from inside the tester's own reset check would be
    // taken for a change begun during the reset.
    tester.setUseFetchMore(false);

    // groupBy answers true for a known grouping caption.
    ASSERT_TRUE(page->groupBy(QString::fromUtf8(c.grouping)));
    ItemTreeModel *model = page->model();
    const QModelIndex root = model->rootIndex();
    EXPECT_EQ(model->text(root), QString::fromUtf8(c.grouping));
    EXPECT_EQ(model->data(root, ItemTreeModel::KeyRole).toString(), "Root");
    EXPECT_EQ(page->grouping(), QString::fromUtf8(c.grouping));
    const QStringList listed = model->childTexts(root);
    // Containment only: values that come with the new data file may also be listed.
    for (const QString &value : c.values)
        EXPECT_TRUE(listed.contains(value)) << value.toStdString();

    EXPECT_EQ(SuperFindFixture::clickValue(*page, QString::fromUtf8(c.value)), c.items);
    // No grouping or click here may show a message.
    EXPECT_TRUE(f.messages().isEmpty());
}

// "Cal Not Req", "Retired" and "Other" are not inserted by the fixture, yet they must be listed;
// "Retired" has no item, so its click yields no children.
INSTANTIATE_TEST_SUITE_P(SuperFind, Groupings,
    ::testing::Values(
        // Without regard to case, as the data file compares text.
        GroupingCase { "Custodian", { "!Blank Field", "Ann Lee", "O'Brien" }, "Ann Lee",
            { "1 -- Caliper", "3 -- Thermometer" } },
        GroupingCase { "Custodian", {}, "O'Brien", { "2 -- Micrometer" } },
        // Empty and Null alike.
        GroupingCase { "Custodian", {}, "!Blank Field",
            { "4 -- Scale", "5 -- Gauge block", "10 -- Test stand", "11 -- Stand gauge",
                "12 -- Stand meter", "13 -- Meter probe" } },
        // "*" and "?" are characters like any other.
        GroupingCase { "Location", { "Lab *", "Lab 1", "Shop" }, "Lab *", { "2 -- Micrometer" } },
        GroupingCase { "Location", {}, "Lab 1", { "1 -- Caliper", "3 -- Thermometer" } },
        GroupingCase { "Category", { "Gauge?", "Gauges" }, "Gauge?", { "2 -- Micrometer" } },
        GroupingCase { "Category", {}, "Gauges", { "1 -- Caliper", "3 -- Thermometer" } },
        GroupingCase {
            "Contract Agency", { "ACME", "BETA" }, "ACME", { "1 -- Caliper", "3 -- Thermometer" } },
        GroupingCase { "Department", { "QA", "Tool Room" }, "Tool Room", { "3 -- Thermometer" } },
        GroupingCase { "Item Type", { "Cal Not Req", "Calibration" }, "Calibration",
            { "1 -- Caliper", "2 -- Micrometer" } },
        GroupingCase { "Manufacturer", { "Fluke", "Mitutoyo" }, "Fluke", { "3 -- Thermometer" } },
        GroupingCase { "Metrology Discipline", { "Dimensional", "Temperature" }, "Dimensional",
            { "1 -- Caliper", "2 -- Micrometer" } },
        GroupingCase { "Standard Type", { "N/A", "Working" }, "N/A",
            { "2 -- Micrometer", "3 -- Thermometer" } },
        GroupingCase { "Status", { "Active", "Inactive", "Retired" }, "Active",
            { "1 -- Caliper", "3 -- Thermometer" } },
        GroupingCase { "Status", {}, "Retired", {} },
        GroupingCase { "Link Type", { "Certificate", "Manual", "Other" }, "Certificate",
            { "1 -- /data/certs/caliper.pdf", "3 -- /data/certs/thermo 3.pdf" } },
        GroupingCase { "Master Items", { "10 -- Test stand", "12 -- Stand meter" },
            "10 -- Test stand", { "11 -- Stand gauge", "12 -- Stand meter" } }),
    [](const auto &info) {
        // Captions repeat, so the case index keeps names unique. For example, case 7 becomes
        // "ContractAgency_7" once its space is removed, since test names take no spaces.
        QString name = QString::fromUtf8(info.param.grouping) + "_" + QString::number(info.index);
        return name.remove(' ').toStdString();
    });

TEST(SuperFind, ValuesAreListedInOrderWithTheBlankOne)
{
    SuperFindFixture f;
    auto page = f.page();
    page->groupBy("Custodian");
    // "!Blank Field" comes first, then the values in order.
    EXPECT_EQ(page->model()->childTexts(page->model()->rootIndex()),
        QStringList({ "!Blank Field", "Ann Lee", "O'Brien" }));
    // The explorer bar's current key is the grouping caption in capitals.
    EXPECT_EQ(page->explorerBar()->currentKey(), "CUSTODIAN");
}

TEST(SuperFind, MasterItemsListsItemsWithPartsAndEachPartsOwnParts)
{
    SuperFindFixture f;
    auto page = f.page();
    page->groupBy("Master Items");
    ItemTreeModel *model = page->model();
    EXPECT_EQ(model->childTexts(model->rootIndex()),
        QStringList({ "10 -- Test stand", "12 -- Stand meter" }));

    const QModelIndex stand = model->find(model->rootIndex(), "10 -- Test stand");
    page->tvItems_ItemClick(stand);
    // Clicking a node also expands it in the view.
    EXPECT_TRUE(page->tvItems()->isExpanded(stand));
    const QModelIndex meter = model->find(stand, "12 -- Stand meter");
    ASSERT_TRUE(meter.isValid());
    page->tvItems_ItemClick(meter);
    EXPECT_EQ(model->childTexts(meter), QStringList({ "13 -- Meter probe" }));
    // A part without parts stays a leaf.
    const QModelIndex gauge = model->find(stand, "11 -- Stand gauge");
    page->tvItems_ItemClick(gauge);
    EXPECT_FALSE(model->hasChildren(gauge));
    // Item nodes report their item number on click, in click order, whether or not they have
    // parts.
    EXPECT_EQ(f.clicked, QList<long>({ 10, 12, 11 }));
}

TEST(SuperFind, LinkClickOpensTheLinkAndReportsItsItem)
{
    SuperFindFixture f;
    auto page = f.page();
    page->groupBy("Link Type");
    ItemTreeModel *model = page->model();
    const QModelIndex certificates = model->find(model->rootIndex(), "Certificate");
    page->tvItems_ItemClick(certificates);
    // Clicking the value node opens nothing and reports no item.
    EXPECT_TRUE(f.ui.shownOf(UiKind::Shell).isEmpty());
    EXPECT_TRUE(f.clicked.isEmpty());

    const QModelIndex link = model->find(certificates, "3 -- /data/certs/thermo 3.pdf");
    ASSERT_TRUE(link.isValid());
    // A link node is its own kind and carries an icon.
    EXPECT_EQ(model->kind(link), Kind::Link);
    EXPECT_FALSE(model->data(link, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(model->data(link, ItemTreeModel::KeyRole).toString(), "23 -- /data");
    page->tvItems_ItemClick(link);
    // The click opens the link text through the shell once and reports the item number before " --
    // ".
    ASSERT_EQ(f.ui.shownOf(UiKind::Shell).size(), 1);
    EXPECT_EQ(f.ui.shownOf(UiKind::Shell).first().text, "/data/certs/thermo 3.pdf");
    EXPECT_EQ(f.clicked, QList<long>({ 3 }));
}

TEST(SuperFind, ItemClickReportsTheItemNumberValueClickDoesNot)
{
    SuperFindFixture f;
    auto page = f.page();
    page->groupBy("Location");
    const QModelIndex lab = page->model()->find(page->model()->rootIndex(), "Lab 1");
    page->tvItems_ItemClick(lab);
    // A value node reports no item number.
    EXPECT_TRUE(f.clicked.isEmpty());
    page->tvItems_ItemClick(page->model()->find(lab, "3 -- Thermometer"));
    EXPECT_EQ(f.clicked, QList<long>({ 3 }));
    // Only links are opened.
    EXPECT_TRUE(f.ui.shownOf(UiKind::Shell).isEmpty());
}

TEST(SuperFind, ExpandingInTheViewFillsTheNodeOnce)
{
    SuperFindFixture f;
    auto page = f.page();
    page->groupBy("Custodian");
    ItemTreeModel *model = page->model();
    const QModelIndex obrien = model->find(model->rootIndex(), "O'Brien");
    // Before it is filled, the node says it has children but holds no rows.
    EXPECT_TRUE(model->hasChildren(obrien));
    EXPECT_EQ(model->rowCount(obrien), 0);
    // Expanding in the view fills the node without a click.
    page->tvItems()->expand(obrien);
    EXPECT_EQ(model->childTexts(obrien), QStringList({ "2 -- Micrometer" }));
    page->tvItems_ItemClick(obrien);
    // The later click fills nothing again: still one row, and no item is reported.
    EXPECT_EQ(model->rowCount(obrien), 1);
    EXPECT_TRUE(f.clicked.isEmpty());
}

TEST(SuperFind, UnknownGroupingIsRefusedAndTheTreeKept)
{
    SuperFindFixture f;
    auto page = f.page();
    page->groupBy("Custodian");
    // The last caption carries SQL, and like the others it is refused.
    for (const char *caption : { "Custodians", "ItemMaster", "Custodian; DROP TABLE History" }) {
        EXPECT_FALSE(page->groupBy(caption)) << caption;
        // LoadTreeView with an unknown caption also leaves the grouping and the root text as they
        // were.
        page->LoadTreeView(caption, "Load");
        EXPECT_EQ(page->grouping(), "Custodian");
        EXPECT_EQ(page->model()->text(page->model()->rootIndex()), "Custodian");
    }
    // No text: custodians.
    page->groupBy("Location");
    // The page is grouped by Location first, so the change back to Custodian shows.
    page->LoadTreeView(QString(), "Load");
    EXPECT_EQ(page->grouping(), "Custodian");
    EXPECT_TRUE(f.messages().isEmpty());
}

TEST(SuperFind, EngineFailureIsReportedUnderLoadTreeView)
{
    SuperFindFixture f;
    auto page = f.page();
    page->groupBy("Custodian");
    // With the file closed, the next grouping fails in the engine.
    f.db.close();
    page->groupBy("Location");
    ASSERT_EQ(f.ui.shownOf(UiKind::Message).size(), 1);
    // The failure is reported once, under LoadTreeView with number 3420, and the old grouping is
    // kept.
    EXPECT_EQ(f.ui.lastMessage()->procedure, "LoadTreeView");
    EXPECT_EQ(f.ui.lastMessage()->number, 3420);
    EXPECT_EQ(page->grouping(), "Custodian");
}

TEST(SuperFind, ExplorerBarClickGroups)
{
    SuperFindFixture f;
    auto page = f.page();
    ExplorerBar *bar = page->explorerBar();
    EXPECT_EQ(bar->objectName(), "expBarCalidora");
    EXPECT_EQ(page->tvItems()->objectName(), "tvItems");
    // The GROUPBY group has one entry for each grouping that ItemTreeQueries lists.
    EXPECT_EQ(bar->itemKeys("GROUPBY").size(), ItemTreeQueries::groupings().size());
    // Clicking a key groups by the caption of the same name.
    bar->click("DEPARTMENT");
    EXPECT_EQ(page->grouping(), "Department");
    EXPECT_EQ(
        page->model()->childTexts(page->model()->rootIndex()), QStringList({ "QA", "Tool Room" }));
}

TEST(ItemTreeQueries, NodeTextRules)
{
    EXPECT_EQ(
        ItemTreeQueries::linkTarget("12 -- https://example.com/a-b"), "https://example.com/a-b");
    // linkTarget takes the text after " -- ", and it is empty when nothing follows.
    EXPECT_EQ(ItemTreeQueries::linkTarget("7 -- "), "");
    EXPECT_EQ(ItemTreeQueries::leadingNumber("120 -- Caliper"), 120);
    // Leading spaces are skipped before the number.
    EXPECT_EQ(ItemTreeQueries::leadingNumber("  8 -- x"), 8);
    // Text not starting with a number gives 0, even if it holds digits later.
    EXPECT_EQ(ItemTreeQueries::leadingNumber("Lab 1"), 0);
    EXPECT_EQ(ItemTreeQueries::leadingNumber(""), 0);
}

// The page on a generated file, grouped by custodian with one custodian opened: saved as a
// picture for a look (CALIDORA_SHOT names the file).
TEST(SuperFind, DemoFileGroupedByCustodian)
{
    TestSettings settings;
    settings.start();
    TestDataFile file;
    DemoOptions options;
    options.items = 400;
    options.today = QDate(2026, 3, 14);
    // The file is filled with 400 generated items as of 14 March 2026.
    DemoData::fill(*file.db, options);
    SuperFindPage page(*file.db);
    page.resize(760, 520);
    page.groupBy("Custodian");
    ItemTreeModel *model = page.model();
    const QModelIndex root = model->rootIndex();
    ASSERT_GT(model->rowCount(root), 5);
    // Row 1 of the root is clicked, not row 0.
    const QModelIndex first = model->index(1, 0, root);
    page.tvItems_ItemClick(first);
    EXPECT_GT(model->rowCount(first), 0);
    // Counts that custodian's items straight from the file, so the node must list every one of
    // them.
    const qint64 inFile = file.db
                              ->scalar("SELECT Count(*) FROM ItemMaster WHERE Custodian = ?",
                                  { model->text(first) })
                              .toLongLong();
    EXPECT_EQ(model->rowCount(first), inFile);
    page.tvItems()->scrollToTop();
    const QString shot = qEnvironmentVariable("CALIDORA_SHOT");
    // The picture is saved only when CALIDORA_SHOT is set.
    if (!shot.isEmpty())
        page.grab().save(shot);
    EXPECT_TRUE(settings.ui.shownOf(UiKind::Message).isEmpty());
}

} // namespace
