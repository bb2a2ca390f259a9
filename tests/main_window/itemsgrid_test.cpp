/*
 * Tests the grid page that lists the file's items with each one's next due date and out flag,
 * using a database opened on the session's data file. Each test seeds ItemMaster, History and
 * lookup tables with raw SQL through the fixture helpers. It then builds the PrimaryItems
 * recordset and then the ItemsGridPage over it, and fills the grid with GetItems. The clock is
 * pinned to one morning, so due dates written as day offsets from kToday land in known colour
 * bands. Message boxes go to the session's test UI, whose queued answers and recorded ids show
 * which questions were asked and in what order.
 */
#include "Clock.h"
#include "Database.h"
#include "DemoData.h"
#include "ItemsGridModel.h"
#include "ItemsGridPage.h"
#include "Messages.h"
#include "PrimaryItems.h"
#include "TestSession.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// The date every due offset is measured from; SetUp sets the clock to this day, so the grid's
// near-due rule sees the same today as the seeded rows.
const QDate kToday(2026, 6, 15);

// The session supplies the data file, its password and the recording UI, and db is opened on it in
// SetUp. Each test creates items and page through open() or by hand, always the recordset first,
// because the page is built over it.
struct ItemsGridTest : ::testing::Test {
    DataFileSession session;
    Database db;
    std::unique_ptr<PrimaryItems> items;
    std::unique_ptr<ItemsGridPage> page;

    void SetUp() override
    {
        // 9:00 on kToday, so an offset of 0 days means due today rather than already past.
        Clock::set(QDateTime(kToday, QTime(9, 0)));
        db.open(session.dataPath(), session.password);
    }
    void TearDown() override
    {
        // The page is destroyed before the recordset it refers to, and the clock is then restored
        // so that no later test inherits the fixed date.
        page.reset();
        items.reset();
        Clock::reset();
    }

    // Inserts an Active item with Standard Type 'N/A'. An empty custodian is bound as Null rather
    // than as an empty string, so the item has no Custodian value.
    void addItem(int no, const QString &description, const QString &custodian = QString())
    {
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Status, "
                                  "Custodian, [Standard Type]) VALUES (?, ?, 'Active', ?, 'N/A')"),
            { no, description, custodian.isEmpty() ? QVariant() : QVariant(custodian) });
    }
    // Adds a History row due daysAhead days from kToday, where negative values are past due. With
    // out set, Date Out is today, which the grid shows as Item Out True; otherwise Date Out is
    // Null.
    void addDue(int no, int daysAhead, bool out = false)
    {
        db.execute(QStringLiteral("INSERT INTO History ([Item No], [Date Due], [Date Out]) "
                                  "VALUES (?, ?, ?)"),
            { no, kToday.addDays(daysAhead), out ? QVariant(kToday) : QVariant() });
    }
    // Adds one entry to the Custodian lookup table, whose rows the Custodian column's drop-down
    // lists.
    void addCustodian(const QString &name)
    {
        db.execute(QStringLiteral("INSERT INTO Custodian (Custodian) VALUES (?)"), { name });
    }
    // Opens the main recordset at an item and the page, shown, and fills the grid.
    void open(long current = 0)
    {
        items = std::make_unique<PrimaryItems>(db);
        ASSERT_TRUE(items->open(QStringLiteral("Item No")));
        // A positive number moves the recordset to that item before the page is built, so the fill
        // starts with it selected; 0 leaves the recordset where open() put it.
        if (current > 0) {
            ASSERT_TRUE(items->findItem(current));
        }
        page = std::make_unique<ItemsGridPage>(db, *items);
        // A fixed size and a shown window give the view real geometry, which the tests of rowAt,
        // scrolling and header clicks rely on.
        page->resize(1100, 500);
        page->show();
        page->GetItems();
    }
    ItemsGridModel &model() { return *page->model(); }
    // rowOfItem returns -1 for an item not in the grid, which yields an invalid index.
    QModelIndex cell(long itemNo, const QString &heading)
    {
        return model().index(model().rowOfItem(itemNo), model().column(heading));
    }
    // Reads ItemMaster directly, bypassing the model, so a test can tell what was written apart
    // from what the grid shows. The column name is spliced into the SQL inside brackets, so it
    // must be an existing column.
    QVariant stored(long itemNo, const QString &column)
    {
        return db.scalar(
            QStringLiteral("SELECT [%1] FROM ItemMaster WHERE [Item No] = ?").arg(column),
            { qint64(itemNo) });
    }
    // Each grid edit saved while the audit trail is on adds one Edit row.
    qint64 auditRows()
    {
        return db.scalar(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Edit'"))
            .toLongLong();
    }
    // Ids of the messages shown since the last session.ui.clear(), in the order they were shown.
    QList<long> shownIds() { return session.ui.messageIds(); }
};

// Item 1, due yesterday, is red with PASTDUE. Items 2 and 3, due in 5 and 0 days, are amber with
// CAUTION. Item 4, due in 6 days, keeps the normal colour, so the caution band ends at 5 days.
// Item 5 has no due row and is grey. Item 7 is out and 10 days past due, and is still red.
TEST_F(ItemsGridTest, RowsAreColouredByTheNearDueRuleAndShowTheirPictures)
{
    struct Case {
        int itemNo;
        int daysAhead; // 999: no due row
        bool out;
        QColor colour; // invalid: the normal text colour
        QString picture;
    };
    // The palette's disabled text colour, which the grid uses for items that have no due row.
    const QColor grey = QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
    const QList<Case> cases {
        { 1, -1, false, QColor(255, 0, 0), QStringLiteral("PASTDUE") },
        { 2, 5, false, QColor(208, 157, 0), QStringLiteral("CAUTION") },
        { 3, 0, false, QColor(208, 157, 0), QStringLiteral("CAUTION") },
        { 4, 6, false, QColor(), QString() },
        { 5, 999, false, grey, QString() },
        { 6, 30, true, QColor(), QString() },
        { 7, -10, true, QColor(255, 0, 0), QStringLiteral("PASTDUE") },
    };
    for (const Case &c : cases) {
        addItem(c.itemNo, QStringLiteral("Gauge %1").arg(c.itemNo));
        if (c.daysAhead != 999)
            addDue(c.itemNo, c.daysAhead, c.out);
    }
    open();
    ASSERT_EQ(model().rowCount(), cases.size());
    for (const Case &c : cases) {
        const int row = model().rowOfItem(c.itemNo);
        ASSERT_GE(row, 0) << c.itemNo;
        const QModelIndex first = model().index(row, 0);
        // The colour is taken from column 3; an invalid variant means the view's default text
        // colour and compares equal to an invalid QColor.
        const QVariant colour = model().data(model().index(row, 3), Qt::ForegroundRole);
        EXPECT_EQ(colour.isValid() ? colour.value<QColor>() : QColor(), c.colour) << c.itemNo;
        EXPECT_EQ(model().data(first, ItemsGridModel::RowPictureRole).toString(), c.picture)
            << c.itemNo;
        // The row picture also appears as the vertical header's icon, but only for rows that have
        // one.
        EXPECT_EQ(model().headerData(row, Qt::Vertical, Qt::DecorationRole).isValid(),
            !c.picture.isEmpty())
            << c.itemNo;
        // Column 0 carries an icon only for items that are out, and column 1 never carries one.
        EXPECT_EQ(model().data(first, Qt::DecorationRole).isValid(), c.out) << c.itemNo;
        EXPECT_FALSE(model().data(model().index(row, 1), Qt::DecorationRole).isValid());
        EXPECT_EQ(model().text(row, model().column(QStringLiteral("Item Out"))),
            c.out ? QStringLiteral("True") : QStringLiteral("False"));
    }
    // Item 5 has no History row, so its Date Due is Null.
    EXPECT_EQ(
        model().text(model().rowOfItem(5), model().column(QStringLiteral("Date Due"))), QString())
        << "Null shows as empty text";
}

TEST_F(ItemsGridTest, ColumnsFollowTheQueryAndTheGridStartsInItemOrder)
{
    // Inserted out of order as 30, 10, 20, the items must come back sorted by Item No.
    for (int no : { 30, 10, 20 })
        addItem(no, QStringLiteral("Item %1").arg(no));
    open();
    const QStringList columns = model().columns();
    // ItemMaster's fields run up to User Field 4 at index 29, and the query adds Date Due and Item
    // Out after them.
    ASSERT_EQ(columns.size(), 32);
    EXPECT_EQ(columns.first(), QStringLiteral("Item No"));
    EXPECT_EQ(columns.at(29), QStringLiteral("User Field 4"));
    EXPECT_EQ(columns.at(30), QStringLiteral("Date Due"));
    EXPECT_EQ(columns.at(31), QStringLiteral("Item Out"));
    for (int c = 0; c < columns.size(); ++c)
        EXPECT_EQ(model().headerData(c, Qt::Horizontal).toString(), columns.at(c));
    EXPECT_EQ(model().itemNoAt(0), 10);
    EXPECT_EQ(model().itemNoAt(2), 30);
    EXPECT_EQ(page->sortHeading(), QStringLiteral("Item No"));
    // From here on, the tester checks every signal and structural change the model makes during
    // the sort and refill, and aborts on any inconsistency.
    QAbstractItemModelTester tester(
        page->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // After a descending sort on column 1 and a refill, item 30 leads, so GetItems keeps the
    // chosen sort.
    page->sortByColumn(1, Qt::DescendingOrder);
    page->GetItems();
    EXPECT_EQ(model().itemNoAt(0), 30);
}

// For each heading, the delegate refuses to create an editor. The message shown is the heading, a
// space, then that message's own text, for example "Status " followed by the text of 9102.
TEST_F(ItemsGridTest, EditsOfColumnsEditedElsewhereAreRefusedWithTheirMessage)
{
    addItem(1, QStringLiteral("Caliper"));
    addDue(1, 40);
    open();
    const QList<std::pair<QString, long>> cases {
        { QStringLiteral("Action Interval"), 9102 },
        { QStringLiteral("Status"), 9102 },
        { QStringLiteral("Date Acquired"), 9102 },
        { QStringLiteral("Item No"), 9127 },
        { QStringLiteral("Date Due"), 9128 },
        { QStringLiteral("Item Out"), 9120 },
    };
    QTableView *grid = page->grid();
    for (const auto &[heading, id] : cases) {
        // Cleared for each case, so that shownIds holds only the message for that case.
        session.ui.clear();
        const QModelIndex index = cell(1, heading);
        QWidget *editor
            = grid->itemDelegate()->createEditor(grid->viewport(), QStyleOptionViewItem(), index);
        EXPECT_EQ(editor, nullptr) << heading.toStdString();
        ASSERT_EQ(shownIds(), QList<long> { id }) << heading.toStdString();
        EXPECT_EQ(
            session.ui.lastMessage()->description, heading + QLatin1Char(' ') + GetMessage(id));
    }

    // Unlocked, Model Number may be edited. Once the page is locked, requestEdit, flags and
    // setData all refuse it without a message, and so does Status, which shows 9102 when the page
    // is unlocked.
    session.ui.clear();
    EXPECT_TRUE(model().requestEdit(cell(1, QStringLiteral("Model Number"))));
    page->setLocked(true);
    EXPECT_FALSE(model().requestEdit(cell(1, QStringLiteral("Model Number"))));
    EXPECT_FALSE(model().requestEdit(cell(1, QStringLiteral("Status"))));
    EXPECT_FALSE(model().flags(cell(1, QStringLiteral("Model Number"))) & Qt::ItemIsEditable);
    EXPECT_FALSE(model().setData(cell(1, QStringLiteral("Model Number")), QStringLiteral("X")));
    EXPECT_TRUE(shownIds().isEmpty()) << "locked: refused without a word";
    // Nothing reached the database, because Model Number was never set for item 1.
    EXPECT_TRUE(stored(1, QStringLiteral("Model Number")).isNull());
}

TEST_F(ItemsGridTest, LookupColumnsEditInADropDownWithTheCellsEntrySelected)
{
    for (const char *name : { "Ann Lee", "Bob Ray", "Cy Fox" })
        addCustodian(QString::fromUtf8(name));
    addItem(1, QStringLiteral("Caliper"), QStringLiteral("Bob Ray"));
    open();
    QTableView *grid = page->grid();
    const QModelIndex index = cell(1, QStringLiteral("Custodian"));
    std::unique_ptr<QWidget> editor(
        grid->itemDelegate()->createEditor(grid->viewport(), QStyleOptionViewItem(), index));
    auto *box = qobject_cast<QComboBox *>(editor.get());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), QStringLiteral("cboItemEdit"));
    EXPECT_EQ(box->property("Index").toInt(), 5);
    // setEditorData fills the box from the three Custodian rows and selects the cell's current
    // value, Bob Ray.
    grid->itemDelegate()->setEditorData(box, index);
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentText(), QStringLiteral("Bob Ray"));
    EXPECT_EQ(box->currentIndex(), box->findText(QStringLiteral("Bob Ray")));

    box->setCurrentIndex(box->findText(QStringLiteral("Cy Fox")));
    // The answer is queued before setModelData, because the save question is asked during that
    // call.
    session.ui.answerMessage(AnsYes); // 3509 Save changes?
    grid->itemDelegate()->setModelData(box, page->model(), index);
    EXPECT_EQ(stored(1, QStringLiteral("Custodian")).toString(), QStringLiteral("Cy Fox"));
    EXPECT_EQ(model().text(index.row(), index.column()), QStringLiteral("Cy Fox"));
    // Cy Fox is already in the lookup table, so only the save question is asked.
    EXPECT_EQ(shownIds(), QList<long> { 3509 }) << "an existing value needs no question";
}

// Zed New is not in the Custodian table. After Yes to saving, 9125 is asked; answering No cancels
// the whole edit and shows 9088. The stored value, the cell text, the lookup table and the audit
// trail all stay unchanged.
TEST_F(ItemsGridTest, DeclinedNewLookupValueKeepsTheOldValue)
{
    addCustodian(QStringLiteral("Ann Lee"));
    addItem(1, QStringLiteral("Caliper"), QStringLiteral("Ann Lee"));
    open();
    // Queued answers are used in order: the first goes to 3509 and the second to 9125.
    session.ui.answerMessage(AnsYes); // 3509 Save changes?
    session.ui.answerMessage(AnsNo); // 9125 add to the lookup table?
    const QModelIndex index = cell(1, QStringLiteral("Custodian"));
    EXPECT_FALSE(model().setData(index, QStringLiteral("Zed New")));
    EXPECT_EQ(shownIds(), (QList<long> { 3509, 9125, 9088 }));
    EXPECT_EQ(session.ui.lastMessage()->description, GetMessage(9088));
    EXPECT_EQ(stored(1, QStringLiteral("Custodian")).toString(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(model().text(index.row(), index.column()), QStringLiteral("Ann Lee"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM Custodian")).toInt(), 1);
    EXPECT_EQ(auditRows(), 0);
}

TEST_F(ItemsGridTest, TextEditIsSavedThroughTheMainRecordsetWithItsAuditRow)
{
    addItem(1, QStringLiteral("Caliper"));
    addItem(2, QStringLiteral("Micrometer"));
    db.execute(QStringLiteral("UPDATE ItemMaster SET [Model Number] = 'M-1' WHERE [Item No] = 2"));
    open(1);
    QSignalSpy edited(page.get(), &ItemsGridPage::itemEdited);
    const QModelIndex index = cell(2, QStringLiteral("Model Number"));
    // Setting the value the cell already holds returns false, asks nothing and writes nothing.
    EXPECT_FALSE(model().setData(index, QStringLiteral("M-1"))) << "unchanged: nothing written";
    EXPECT_TRUE(shownIds().isEmpty());
    session.ui.answerMessage(AnsYes); // 3509 Save changes?
    EXPECT_TRUE(model().setData(index, QStringLiteral("M-2 Pro")));
    EXPECT_EQ(shownIds(), QList<long> { 3509 });
    EXPECT_EQ(stored(2, QStringLiteral("Model Number")).toString(), QStringLiteral("M-2 Pro"));
    EXPECT_EQ(model().text(index.row(), index.column()), QStringLiteral("M-2 Pro"));
    // The save goes through the main recordset, which moves from item 1 to the edited item 2, and
    // itemEdited reports item 2 once.
    EXPECT_EQ(items->itemNo(), 2) << "the edited item is the current item";
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.first().first().toLongLong(), 2);

    // Exactly one audit row records the table, the record id as text, the field, and the old and
    // new values. History ID reads as 0 for an edit made on ItemMaster.
    auto audit
        = db.openRecordset(QStringLiteral("SELECT * FROM [Audit Trail] WHERE Action = 'Edit'"),
            RecordsetType::Snapshot);
    ASSERT_EQ(audit->recordCount(), 1);
    EXPECT_EQ(audit->value(QStringLiteral("Table Name")).toString(), QStringLiteral("ItemMaster"));
    EXPECT_EQ(audit->value(QStringLiteral("Record ID")).toString(), QStringLiteral("2"));
    EXPECT_EQ(
        audit->value(QStringLiteral("Field Name")).toString(), QStringLiteral("Model Number"));
    EXPECT_EQ(audit->value(QStringLiteral("Old Value")).toString(), QStringLiteral("M-1"));
    EXPECT_EQ(audit->value(QStringLiteral("New Value")).toString(), QStringLiteral("M-2 Pro"));
    EXPECT_EQ(audit->value(QStringLiteral("History ID")).toLongLong(), 0);

    // With both settings off, the next edit asks nothing and adds no audit row, so the count stays
    // at the one row from the earlier edit.
    session.app->setUseAuditTrail(false);
    session.app->setConfirmChanges(false);
    session.ui.clear();
    // Empty text is accepted and stored as Null rather than as an empty string.
    EXPECT_TRUE(model().setData(index, QString()));
    EXPECT_TRUE(shownIds().isEmpty()) << "no question without ConfirmChanges";
    EXPECT_TRUE(stored(2, QStringLiteral("Model Number")).isNull()) << "empty is stored as Null";
    EXPECT_EQ(auditRows(), 1) << "no audit row without UseAuditTrail";
}

TEST_F(ItemsGridTest, AnsweringNoToSaveChangesKeepsTheOldValue)
{
    addItem(1, QStringLiteral("Caliper"));
    open();
    // No to 3509 rejects the edit: setData returns false, the database and the grid keep Caliper,
    // and no audit row is written.
    session.ui.answerMessage(AnsNo);
    const QModelIndex index = cell(1, QStringLiteral("Description"));
    EXPECT_FALSE(model().setData(index, QStringLiteral("Vernier")));
    EXPECT_EQ(shownIds(), QList<long> { 3509 });
    EXPECT_EQ(stored(1, QStringLiteral("Description")).toString(), QStringLiteral("Caliper"));
    EXPECT_EQ(model().text(index.row(), index.column()), QStringLiteral("Caliper"));
    EXPECT_EQ(auditRows(), 0);
}

TEST_F(ItemsGridTest, BadNumbersAreRefusedBeforeAnyQuestion)
{
    // Item 2 exists so that Part Of has a real target and so that Uses Standard can later point at
    // it.
    addItem(1, QStringLiteral("Caliper"));
    addItem(2, QStringLiteral("Gauge block"));
    db.execute(QStringLiteral("UPDATE ItemMaster SET [Acquisition Cost] = 12.5, [Part Of] = 2 "
                              "WHERE [Item No] = 1"));
    open();
    struct Case {
        const char *heading;
        const char *typed;
        long id;
    };
    const QList<Case> cases {
        { "Acquisition Cost", "twelve", 9092 },
        { "Action Cost", "1.2.3", 9093 },
        { "Time Required", "2h", 9094 },
        { "Part Of", "-3", 9090 },
        { "Part Of", "1.5", 9105 },
        { "Part Of", "77", 9091 },
        { "Uses Standard", "2", 9131 },
        { "Description", QByteArray(256, 'x').constData(), 9067 },
    };
    // Each bad entry fails validation first: only its own message id appears, with no 3509 save
    // question, and the cell text stays as it was. For Part Of, a negative number, a fraction and
    // 77, which is no item's number, each get their own message.
    for (const Case &c : cases) {
        session.ui.clear();
        const QString heading = QString::fromUtf8(c.heading);
        const QModelIndex index = cell(1, heading);
        const QString before = model().text(index.row(), index.column());
        EXPECT_FALSE(model().setData(index, QString::fromUtf8(c.typed))) << c.heading;
        EXPECT_EQ(shownIds(), QList<long> { c.id }) << c.heading << " " << c.typed;
        EXPECT_EQ(model().text(index.row(), index.column()), before) << c.heading;
    }
    // The seeded values 12.5 and 2 survive all the refusals.
    EXPECT_EQ(stored(1, QStringLiteral("Acquisition Cost")).toDouble(), 12.5);
    EXPECT_EQ(stored(1, QStringLiteral("Part Of")).toInt(), 2);

    session.ui.clear();
    // A valid number passes validation, reaches the save question and is stored.
    session.ui.answerMessage(AnsYes); // 3509 Save changes?
    EXPECT_TRUE(
        model().setData(cell(1, QStringLiteral("Acquisition Cost")), QStringLiteral("99.25")));
    EXPECT_EQ(stored(1, QStringLiteral("Acquisition Cost")).toDouble(), 99.25);
    // With item 2's Standard Type changed from 'N/A' to 'Primary', the same entry "2" that was
    // refused above is now accepted.
    db.execute(
        QStringLiteral("UPDATE ItemMaster SET [Standard Type] = 'Primary' WHERE [Item No] = 2"));
    session.ui.answerMessage(AnsYes); // 3509 Save changes?
    EXPECT_TRUE(model().setData(cell(1, QStringLiteral("Uses Standard")), QStringLiteral("2")));
    EXPECT_EQ(stored(1, QStringLiteral("Uses Standard")).toInt(), 2);
}

TEST_F(ItemsGridTest, AClickOnAHeadingSortsInTheDatabaseAndReportsTheHeading)
{
    const QList<std::pair<int, QString>> rows {
        { 1, QStringLiteral("delta") },
        { 2, QStringLiteral("Alpha") },
        { 3, QStringLiteral("charlie") },
        { 4, QStringLiteral("Bravo") },
    };
    for (const auto &[no, description] : rows)
        addItem(no, description);
    // Item 2 is due in -4 days, item 4 in 2 and item 1 in 9; item 3 has no due date.
    addDue(1, 9);
    addDue(2, -4);
    addDue(4, 2);
    open(3);
    QSignalSpy sorted(page.get(), &ItemsGridPage::sortCompleted);
    QSignalSpy selected(page.get(), &ItemsGridPage::itemSelected);
    auto order = [&] {
        QList<long> numbers;
        for (int r = 0; r < model().rowCount(); ++r)
            numbers.append(model().itemNoAt(r));
        return numbers;
    };
    QHeaderView *header = page->grid()->horizontalHeader();
    auto click = [&](const QString &heading) {
        const int section = model().column(heading);
        // Clicks 6 pixels inside the section's left edge at half the header's height, so the click
        // lands on that heading and not on a border.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 6, header->height() / 2));
    };
    click(QStringLiteral("Description"));
    // Alpha, Bravo, charlie, delta gives items 2, 4, 3, 1.
    EXPECT_EQ(order(), (QList<long> { 2, 4, 3, 1 })) << "text sorts without regard to case";
    ASSERT_EQ(sorted.count(), 1);
    EXPECT_EQ(sorted.last().first().toString(), QStringLiteral("Description"));
    EXPECT_EQ(page->sortHeading(), QStringLiteral("Description"));
    // Item 3 stays current after the rows move, and itemSelected is not emitted for it.
    EXPECT_EQ(page->grid()->currentIndex().row(), model().rowOfItem(3)) << "selection kept";
    EXPECT_EQ(selected.count(), 0) << "sorting selects no other item";

    // A second click on the same heading reverses the order to 1, 3, 4, 2 and flips the header
    // indicator.
    click(QStringLiteral("Description"));
    EXPECT_EQ(order(), (QList<long> { 1, 3, 4, 2 }));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);

    page->sortByColumn(model().column(QStringLiteral("Date Due")), Qt::AscendingOrder);
    // Sorted ascending: item 3 with a Null date, then 2 at -4, 4 at +2 and 1 at +9 days.
    EXPECT_EQ(order(), (QList<long> { 3, 2, 4, 1 })) << "no due date first";
    EXPECT_EQ(sorted.last().first().toString(), QStringLiteral("Date Due"));

    // The refill runs the query again with the current sort rather than falling back to item
    // order.
    page->GetItems();
    EXPECT_EQ(order(), (QList<long> { 3, 2, 4, 1 })) << "a refill keeps the order";
}

TEST_F(ItemsGridTest, FillingSelectsTheCurrentItemAtTheTopWithoutSelectionEvents)
{
    // 300 demo items with two History rows each. The main recordset is ordered by Description
    // while the grid lists items by number, so item 150 lands on row 149.
    DemoOptions options;
    options.items = 300;
    options.minHistory = options.maxHistory = 2;
    options.today = kToday;
    DemoData::fill(db, options);
    items = std::make_unique<PrimaryItems>(db);
    ASSERT_TRUE(items->open(QStringLiteral("Description")));
    ASSERT_TRUE(items->findItem(150));
    page = std::make_unique<ItemsGridPage>(db, *items);
    page->resize(900, 400);
    page->show();
    QSignalSpy selected(page.get(), &ItemsGridPage::itemSelected);
    // Filling selects item 150 and scrolls it to the top without emitting itemSelected, and
    // isFilling is false again once GetItems returns.
    page->GetItems();
    EXPECT_FALSE(page->isFilling());
    EXPECT_EQ(selected.count(), 0);
    const int row = model().rowOfItem(150);
    EXPECT_EQ(row, 149) << "the grid is in item order, not in the main recordset's";
    EXPECT_EQ(page->grid()->currentIndex().row(), row);
    EXPECT_EQ(page->grid()->rowAt(0), row) << "scrolled to the top";

    // A selection made after the fill emits itemSelected once, carrying the item shown on that
    // row.
    page->grid()->selectRow(10);
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.first().first().toLongLong(), model().itemNoAt(10));
}

TEST_F(ItemsGridTest, AnEmptyFileShowsAnEmptyGrid)
{
    // With no items, the grid still has all 32 columns and no current index. Sorting and painting
    // work without showing a message, itemNoAt returns 0 and rowOfItem returns -1.
    open();
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().columnCount(), 32);
    EXPECT_FALSE(page->grid()->currentIndex().isValid());
    page->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().itemNoAt(0), 0);
    EXPECT_EQ(model().rowOfItem(1), -1);
    EXPECT_FALSE(page->grab().isNull());
    EXPECT_TRUE(shownIds().isEmpty());

    // Refills follow the table both ways: an inserted item appears, and deleted items are dropped.
    addItem(1, QStringLiteral("Caliper"));
    page->GetItems();
    EXPECT_EQ(model().rowCount(), 1);
    db.execute(QStringLiteral("DELETE FROM ItemMaster"));
    page->GetItems();
    EXPECT_EQ(model().rowCount(), 0) << "deleted items do not stay in the grid";
}

// The page as the user sees it, on a demo file; saved as a picture when
// CALIDORA_SCREENSHOT_DIR names a folder.
TEST_F(ItemsGridTest, PaintsTheDemoFile)
{
    DemoOptions options;
    options.items = 400;
    options.today = kToday;
    DemoData::fill(db, options);
    // Item 37 is current, so the first picture shows the grid scrolled to that item.
    open(37);
    const QString folder = qEnvironmentVariable("CALIDORA_SCREENSHOT_DIR");
    // The grab is checked on every run; the picture is saved only when the folder variable is set.
    auto shoot = [&](const QString &name) {
        const QImage image = page->grab().toImage();
        ASSERT_FALSE(image.isNull());
        if (!folder.isEmpty())
            image.save(folder + QLatin1Char('/') + name);
    };
    shoot(QStringLiteral("itemsgrid.png"));
    // The last columns: the query's due date and out flag.
    page->grid()->horizontalScrollBar()->setValue(page->grid()->horizontalScrollBar()->maximum());
    shoot(QStringLiteral("itemsgrid-right.png"));
}

} // namespace
