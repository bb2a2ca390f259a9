// The find window over the item recordset of a real data file.
#include "Screenshot.h"
#include "Database.h"
#include "Messages.h"
#include "PrimaryItems.h"
#include "Recordset.h"
#include "TestSession.h"
#include "frmFindForm.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Twelve items; 2, 5, 9 and 150 are gauges.
struct FindWindowTest : ::testing::Test {
    DataFileSession session;
    Database db;
    PrimaryItems items { db };
    // Created in SetUp once the items are open. Declared last, it is destroyed first, before the
    // items it was given.
    std::unique_ptr<frmFindForm> find;

    void SetUp() override
    {
        db.open(session.dataPath(), session.password);
        // Ordered by Item No, 100 and 150 come last, so the gauges are met in the order 2, 5, 9,
        // 150.
        const QList<int> numbers = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 100, 150 };
        for (int no : numbers) {
            // Each gauge description carries its own number, so "= pressure gauge 9" can single
            // out item 9.
            const bool gauge = no == 2 || no == 5 || no == 9 || no == 150;
            db.execute(
                QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (?, ?)"),
                { no,
                    gauge ? QStringLiteral("Pressure Gauge %1").arg(no)
                          : QStringLiteral("Block") });
        }
        ASSERT_TRUE(items.open(QStringLiteral("Item No")));
        // The recordset is on item 1 before the window is built over it.
        items.rs()->moveFirst();
        find = std::make_unique<frmFindForm>(items);
    }

    // findItems(...).value(0) gives nullptr when no entry has exactly that text, instead of
    // failing.
    void choose(const QString &field, const QString &op, const QString &expression)
    {
        find->lstFields->setCurrentItem(
            find->lstFields->findItems(field, Qt::MatchExactly).value(0));
        find->lstOperators->setCurrentItem(
            find->lstOperators->findItems(op, Qt::MatchExactly).value(0));
        find->txtExpression->setText(expression);
    }
    // Clicks one of the window's action buttons and returns the item the shared recordset is on
    // afterwards.
    long step(int action)
    {
        QTest::mouseClick(find->cmdFindAction[action], Qt::LeftButton);
        return items.itemNo();
    }
};

TEST_F(FindWindowTest, ListsColumnsAndOperatorsAndEnablesActionsWhenComplete)
{
    EXPECT_EQ(find->windowTitle(), QStringLiteral("Find"));
    EXPECT_EQ(find->lstFields->count(), items.columnNames().size());
    EXPECT_EQ(find->lstFields->item(0)->text(), QStringLiteral("Item No"));
    ASSERT_EQ(find->lstOperators->count(), 7);
    EXPECT_EQ(find->lstOperators->currentItem()->text(), QStringLiteral("Like"));
    EXPECT_TRUE(find->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(find->isModal());
    // With no expression typed, every action button starts disabled.
    for (QPushButton *b : find->cmdFindAction)
        EXPECT_FALSE(b->isEnabled());
    choose(QStringLiteral("Description"), QStringLiteral("Like"), QStringLiteral("gauge"));
    for (QPushButton *b : find->cmdFindAction)
        EXPECT_TRUE(b->isEnabled());
    // Clearing the expression disables them all again.
    find->txtExpression->clear();
    for (QPushButton *b : find->cmdFindAction)
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(FindWindowTest, MovesThroughMatchesBothWaysAndSaysWhenNoneIsLeft)
{
    // Counts the itemFound signals of the successful steps.
    QSignalSpy found(find.get(), &frmFindForm::itemFound);
    find->show();
    choose(QStringLiteral("Description"), QStringLiteral("Like"), QStringLiteral("gauge"));
    EXPECT_EQ(step(frmFindForm::Next), 2);
    EXPECT_EQ(step(frmFindForm::Next), 5);
    EXPECT_EQ(step(frmFindForm::Next), 9);
    EXPECT_EQ(step(frmFindForm::Next), 150);
    EXPECT_FALSE(find->searchFailedShown());
    const int height = find->height();
    // Next past the last match stays on item 150, sets noMatch and shows the search-failed notice,
    // which makes the window taller.
    EXPECT_EQ(step(frmFindForm::Next), 150);
    EXPECT_TRUE(find->noMatch());
    EXPECT_TRUE(find->searchFailedShown());
    EXPECT_GT(find->height(), height);
    SaveScreenshot(find.get(), QStringLiteral("frmFindForm-search-failed"));
    // The notice must hide itself within 1500 ms, bringing the height back.
    QTRY_VERIFY_WITH_TIMEOUT(!find->searchFailedShown(), 1500);
    EXPECT_EQ(find->height(), height);

    // A failed search keeps the place: Prev goes on from item 150.
    EXPECT_EQ(step(frmFindForm::Prev), 9);
    EXPECT_FALSE(find->noMatch());
    EXPECT_EQ(step(frmFindForm::Prev), 5);
    EXPECT_EQ(step(frmFindForm::Prev), 2);
    EXPECT_EQ(step(frmFindForm::Prev), 2);
    EXPECT_TRUE(find->noMatch());
    EXPECT_EQ(step(frmFindForm::Last), 150);
    EXPECT_EQ(step(frmFindForm::First), 2);
    // There are nine successful steps: four Next, three Prev, then Last and First. The two failed
    // steps emit nothing.
    EXPECT_EQ(found.count(), 9);
    // A failed search is shown in the window itself, never as a message.
    EXPECT_TRUE(session.ui.messageIds().isEmpty());
    EXPECT_EQ(find->gsFindExpr(), QStringLiteral("gauge"));
    EXPECT_EQ(find->gsFindOp(), QStringLiteral("Like"));
}

// "= pressure gauge 9" finds item 9 although the case differs. "= gauge" matches no description as
// a whole, so the current item stays 9 with noMatch set.
TEST_F(FindWindowTest, ComparesNumbersAndWholeTexts)
{
    find->show();
    choose(QStringLiteral("Item No"), QStringLiteral(">="), QStringLiteral("100"));
    EXPECT_EQ(step(frmFindForm::First), 100);
    choose(QStringLiteral("Description"), QStringLiteral("="), QStringLiteral("pressure gauge 9"));
    EXPECT_EQ(step(frmFindForm::First), 9);
    choose(QStringLiteral("Description"), QStringLiteral("="), QStringLiteral("gauge"));
    EXPECT_EQ(step(frmFindForm::First), 9);
    EXPECT_TRUE(find->noMatch());
    SaveScreenshot(find.get(), QStringLiteral("frmFindForm"));
}

TEST_F(FindWindowTest, ConditionsThatDoNotFitTheColumnShow9025AndStay)
{
    find->show();
    // Item 5 is the starting point that each refused condition must leave unchanged.
    items.findItem(5);
    const struct {
        const char *field;
        const char *op;
        const char *expression;
    } cases[] = {
        { "Item No", "Like", "5" },
        { "Item No", "=", "abc" },
        { "Item No", "=", "1 OR 1=1" },
        { "Date Acquired", ">", "someday" },
    };
    for (const auto &c : cases) {
        // Cleared each round, so every case must show 9025 alone.
        session.ui.clear();
        choose(QString::fromLatin1(c.field), QString::fromLatin1(c.op),
            QString::fromLatin1(c.expression));
        EXPECT_EQ(step(frmFindForm::First), 5) << c.expression;
        EXPECT_EQ(session.ui.messageIds(), QList<long> { 9025 }) << c.expression;
    }
}

TEST_F(FindWindowTest, QuotesAndSqlWordsAreSearchedFor)
{
    find->show();
    items.findItem(3);
    session.ui.clear();
    // These texts are searched as written: none matches a description, the current item stays 3,
    // no message appears and all twelve rows remain.
    for (const char *hostile :
        { "'); DELETE FROM ItemMaster; --", "\" OR 1=1 OR \"", "[Item No]" }) {
        choose(QStringLiteral("Description"), QStringLiteral("Like"), QString::fromLatin1(hostile));
        EXPECT_EQ(step(frmFindForm::First), 3) << hostile;
        EXPECT_TRUE(find->noMatch()) << hostile;
    }
    EXPECT_TRUE(session.ui.messageIds().isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster")).toInt(), 12);
}

TEST_F(FindWindowTest, CancelHidesAndKeepsTheChoices)
{
    find->show();
    choose(QStringLiteral("Description"), QStringLiteral("<>"), QStringLiteral("Block"));
    // Cancel hides the window without destroying it, so showing it again finds the same field,
    // operator and expression.
    QTest::mouseClick(find->cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(find->isVisible());
    EXPECT_TRUE(find->cancelled());
    find->show();
    EXPECT_EQ(find->lstFields->currentItem()->text(), QStringLiteral("Description"));
    EXPECT_EQ(find->lstOperators->currentItem()->text(), QStringLiteral("<>"));
    EXPECT_EQ(find->txtExpression->text(), QStringLiteral("Block"));
    QTest::mouseClick(find->cmdHelp, Qt::LeftButton);
    ASSERT_EQ(session.ui.shownOf(UiKind::Help).size(), 1);
    EXPECT_EQ(session.ui.shownOf(UiKind::Help)[0].number, 62);
}

} // namespace
