/*
 * Tests frmHolidayList, the window that lists, adds, renames and deletes rows of the Holiday
 * table. Each test seeds holidays through the fixture first, then calls open, which builds the
 * window and clears the messages recorded so far. Widgets are reached by object name through get.
 * The tests follow the window between viewing and adding or editing, the checks on an entered name
 * and date, the audit lines written, record movement and deletion.
 */
#include "Screenshot.h"
#include "DatePicker.h"
#include "DueRule.h"
#include "ItemsFixture.h"
#include "frmHolidayList.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{
struct HolidayFixture : ItemsFixture {
    std::unique_ptr<frmHolidayList> window;

    void open()
    {
        window = std::make_unique<frmHolidayList>(db);
        ui.clear();
    }
    // findChild gives null when no child has that name, and the helpers below use the result
    // without a check.
    template <typename T> T *get(const char *name)
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }
    QString name() { return get<QLineEdit>("txtFields")->text(); }
    QString status() { return get<QLabel>("lblStatus")->text(); }
    // The date is optional: the default invalid date leaves the picker as it is.
    void enter(const QString &text, const QDate &date = {})
    {
        get<QLineEdit>("txtFields")->setText(text);
        if (date.isValid())
            get<DatePicker>("dtpDate")->setValue(date);
    }
    long holidays() { return count(QStringLiteral("SELECT Count(*) FROM Holiday")); }
};
} // namespace

TEST(frmHolidayList, EmptyTable)
{
    HolidayFixture f;
    f.open();
    EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Holiday list"));
    EXPECT_EQ(f.get<QTableView>("lxGridHolidays")->model()->rowCount(), 0);
    EXPECT_TRUE(f.name().isEmpty());
    // On an empty table, Edit is refused with 9027 and the window stays in Viewing; Delete adds no
    // further message and nothing is audited.
    f.window->cmdEdit_Click();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9027 });
    EXPECT_EQ(f.window->mode(), frmHolidayList::Mode::Viewing);
    f.window->cmdDelete_Click();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9027 });
    EXPECT_TRUE(f.audit().isEmpty());
}

TEST(frmHolidayList, AddChecksTheEntry)
{
    HolidayFixture f;
    f.holiday(QStringLiteral("New Year"), QDate(2026, 1, 1));
    f.open();
    f.window->cmdAdd_Click();
    EXPECT_EQ(f.status(), QStringLiteral("Add record"));
    // The picker starts on 18 March 2027; Add hides itself and shows Update.
    EXPECT_EQ(f.get<DatePicker>("dtpDate")->value(), QDate(2027, 3, 18));
    EXPECT_TRUE(f.get<QPushButton>("cmdAdd")->isHidden());
    EXPECT_FALSE(f.get<QPushButton>("cmdUpdate")->isHidden());
    // An empty name is refused with 9026, and the window stays in Adding.
    f.window->cmdUpdate_Click();
    EXPECT_EQ(f.ui.messageIds(), QList<long> { 9026 });
    EXPECT_EQ(f.window->mode(), frmHolidayList::Mode::Adding);

    f.enter(QStringLiteral("Founders day"), ItemsFixture::today().addDays(-1));
    // Yesterday's date raises question 951; answering 7 keeps the window in Adding and saves
    // nothing.
    f.ui.answerMessage(7);
    f.window->cmdUpdate_Click();
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9026, 951 }));
    EXPECT_EQ(f.window->mode(), frmHolidayList::Mode::Adding);
    EXPECT_EQ(f.holidays(), 1);

    // Today's date passes with no message; the new row is saved and shown, and the existing row is
    // left untouched.
    f.enter(QStringLiteral("Founders day"), ItemsFixture::today());
    f.window->cmdUpdate_Click();
    EXPECT_EQ(f.ui.messageIds(), (QList<long> { 9026, 951 }));
    EXPECT_EQ(f.window->mode(), frmHolidayList::Mode::Viewing);
    EXPECT_EQ(f.holidays(), 2);
    EXPECT_EQ(f.name(), QStringLiteral("Founders day"));
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Holiday] FROM Holiday WHERE [Date] = ?"),
                      { QDate(2026, 1, 1) })
                  .toString(),
        QStringLiteral("New Year"));
    EXPECT_EQ(f.audit(), QStringList { QStringLiteral("Add|N/A|N/A|N/A") });
    // The audit record id of a holiday is its date as short text.
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Record ID] FROM [Audit Trail]")).toString(),
        ShortDateText(ItemsFixture::today()));
}

TEST(frmHolidayList, RenameAuditsOnlyAChange)
{
    HolidayFixture f;
    f.holiday(QStringLiteral("Labour day"), QDate(2026, 5, 1));
    f.open();
    f.window->cmdEdit_Click();
    EXPECT_EQ(f.status(), QStringLiteral("Edit record"));
    // Editing locks the date, so only the name can change; Update with no change writes no audit
    // line.
    EXPECT_FALSE(f.get<DatePicker>("dtpDate")->isEnabled());
    f.window->cmdUpdate_Click();
    EXPECT_TRUE(f.audit().isEmpty());
    f.window->cmdEdit_Click();
    f.enter(QStringLiteral("May day"));
    f.window->cmdUpdate_Click();
    EXPECT_EQ(f.audit(), QStringList { QStringLiteral("Edit|Holiday|Labour day|May day") });
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Holiday] FROM Holiday")).toString(),
        QStringLiteral("May day"));
    f.window->cmdEdit_Click();
    f.enter(QStringLiteral("Something else"));
    // Cancel shows the stored name again and writes nothing.
    f.window->cmdCancel_Click();
    EXPECT_EQ(f.name(), QStringLiteral("May day"));
    EXPECT_EQ(f.db.scalar(QStringLiteral("SELECT [Holiday] FROM Holiday")).toString(),
        QStringLiteral("May day"));
}

TEST(frmHolidayList, MovesAndDelete)
{
    HolidayFixture f;
    f.holiday(QStringLiteral("Christmas"), QDate(2026, 12, 25));
    f.holiday(QStringLiteral("New Year"), QDate(2026, 1, 1));
    f.holiday(QStringLiteral("Labour day"), QDate(2026, 5, 1));
    f.open();
    // Inserted out of order, the rows show by date, New Year first.
    EXPECT_EQ(f.name(), QStringLiteral("New Year"));
    EXPECT_EQ(f.status(), QStringLiteral("View record"));
    // Move codes as exercised: 0 first, 1 next, 2 previous and 3 last; next at the last row and
    // previous at the first stay put.
    f.window->cmdMove_Click(3);
    EXPECT_EQ(f.name(), QStringLiteral("Christmas"));
    f.window->cmdMove_Click(1);
    EXPECT_EQ(f.name(), QStringLiteral("Christmas"));
    f.window->cmdMove_Click(2);
    EXPECT_EQ(f.name(), QStringLiteral("Labour day"));
    f.window->cmdMove_Click(0);
    f.window->cmdMove_Click(2);
    EXPECT_EQ(f.name(), QStringLiteral("New Year"));
    f.window->show();
    SaveScreenshot(f.window.get(), QStringLiteral("frmHolidayList"));

    f.window->cmdMove_Click(1);
    // Delete asks nothing here, audits the name and ISO date, and then shows the following row,
    // Christmas.
    f.window->cmdDelete_Click();
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    EXPECT_EQ(f.holidays(), 2);
    EXPECT_EQ(
        f.count(QStringLiteral("SELECT Count(*) FROM Holiday WHERE [Holiday] = 'Labour day'")), 0);
    EXPECT_EQ(f.audit(), QStringList { QStringLiteral("Delete|N/A|~Labour day~2026-05-01|N/A") });
    EXPECT_EQ(f.name(), QStringLiteral("Christmas"));
}
