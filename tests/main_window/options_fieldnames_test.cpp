/*
 * Tests of the user-defined field names page. The window shows the data file's four names in boxes
 * limited to 30 characters. A refused name shows exactly one message, returns to that page, and
 * leaves the settings and the stored names untouched. An accepted rename stores the trimmed names,
 * keeps the column data and asks for a restart, but not while another connection holds the file.
 */
#include "Messages.h"
#include "UserFieldNames.h"
#include "options_Fixture.h"

namespace
{

// Opens its own connection on the path, so tests see what the data file holds rather than what the
// fixture's database object caches.
QStringList namesIn(const QString &path)
{
    Database db;
    db.open(path, QStringLiteral("velvet"));
    return UserFieldNames::read(db);
}

// The names a new data file holds, which the first test expects in the boxes.
const QStringList kDefaultNames = { QStringLiteral("User Field 1"), QStringLiteral("User Field 2"),
    QStringLiteral("User Field 3"), QStringLiteral("User Field 4") };

} // namespace

TEST_F(OptionsFixture, FieldNamesShowTheDataFilesNames)
{
    auto w = open();
    for (int i = 0; i < UserFieldNames::Count; ++i) {
        EXPECT_EQ(w->pages().txtFieldName[size_t(i)]->text(), kDefaultNames[i]);
        EXPECT_EQ(w->pages().txtFieldName[size_t(i)]->maxLength(), 30);
    }
}

TEST_F(OptionsFixture, RefusedFieldNamesChangeNothing)
{
    struct Case {
        int index;
        QString name;
        long message;
        QString text;
    };
    // Each case gives the box index, the name, the expected message and its text. A bracket case
    // puts the offending bracket and a space before message 9031. A duplicate case puts an
    // apostrophe and the name before 9020: "item no" differs only in case from the Item No column,
    // and "User Field 3" is box 2's current name. Blanks alone are refused like an empty name,
    // with 9061.
    const Case cases[] = {
        { 1, QStringLiteral("Torque's range"), 9129, GetMessage(9129) },
        { 0, QStringLiteral("Range [Nm]"), 9031, QStringLiteral("[ ") + GetMessage(9031) },
        { 2, QStringLiteral("Range]"), 9031, QStringLiteral("] ") + GetMessage(9031) },
        { 3, QStringLiteral("   "), 9061, GetMessage(9061) },
        { 0, QString(), 9061, GetMessage(9061) },
        { 1, QStringLiteral("item no"), 9020, QStringLiteral("'item no") + GetMessage(9020) },
        { 0, QStringLiteral("User Field 3"), 9020,
            QStringLiteral("'User Field 3") + GetMessage(9020) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ui.clear();
        const QList<QVariant> before = allSettings();
        auto w = open();
        // Auditing is flipped as well, so allSettings would reveal any setting stored despite the
        // refusal.
        w->pages().chkAuditing->setChecked(!App().UseAuditTrail());
        w->pages().txtFieldName[size_t(c.index)]->setText(c.name);
        w->cmdOK->click();
        ASSERT_EQ(ui.messageIds(), QList<long> { c.message });
        EXPECT_EQ(ui.lastMessage()->description, c.text);
        EXPECT_EQ(w->currentPage(), OptionsPages::UserDefinedFields);
        EXPECT_NE(w->result(), QDialog::Accepted);
        EXPECT_EQ(allSettings(), before);
        EXPECT_EQ(namesIn(dataFile()), kDefaultNames);
    }
}

// Two new names that differ only in case, "Span" and "SPAN", are refused with 9020 and nothing is
// stored.
TEST_F(OptionsFixture, TwoNewNamesMayNotBeTheSame)
{
    auto w = open();
    w->pages().txtFieldName[0]->setText(QStringLiteral("Span"));
    w->pages().txtFieldName[2]->setText(QStringLiteral("SPAN"));
    w->cmdOK->click();
    EXPECT_EQ(ui.messageIds(), QList<long> { 9020 });
    EXPECT_EQ(namesIn(dataFile()), kDefaultNames);
}

TEST_F(OptionsFixture, RenameKeepsTheDataAndRestarts)
{
    // Values in User Field 2 and User Field 4 of item 7 must survive the renaming of those
    // columns.
    db->execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], [User Field 2], [User Field 4]) "
                               "VALUES (?, ?, ?)"),
        { 7, QStringLiteral("0-50 Nm"), QStringLiteral("bench 3") });
    // Starts false; an accepted rename is expected to set it true for the restart.
    App().setOpenedFromMainForm(false);
    auto w = open();
    w->pages().txtFieldName[1]->setText(QStringLiteral("Torque Range"));
    // The leading and trailing spaces are dropped, so " Bench " is stored as "Bench".
    w->pages().txtFieldName[3]->setText(QStringLiteral(" Bench "));
    w->pages().txtCurrencySymbol->setText(QStringLiteral("CHF"));
    w->cmdOK->click();

    ASSERT_EQ(ui.messageIds(), QList<long> { 3294 });
    // The message expected is 3294's text, a space, then 3544's text.
    EXPECT_EQ(ui.lastMessage()->description, GetMessage(3294) + QStringLiteral(" ") + GetMessage(3544));
    EXPECT_EQ(ui.lastMessage()->style & 0x70u, 0u); // no icon
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(w->outcome().restart);
    EXPECT_TRUE(App().OpenedFromMainForm());
    EXPECT_EQ(App().CurrencySymbol(), QStringLiteral("CHF"));
    EXPECT_EQ(namesIn(dataFile()),
        (QStringList { QStringLiteral("User Field 1"), QStringLiteral("Torque Range"),
            QStringLiteral("User Field 3"), QStringLiteral("Bench") }));
    // The window's data file is open again, normally, and the values are kept.
    ASSERT_TRUE(db->isOpen());
    EXPECT_FALSE(db->isExclusive());
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT [Torque Range] FROM ItemMaster WHERE [Item No] = 7"))
            .toString(),
        QStringLiteral("0-50 Nm"));
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT [Bench] FROM qryItems WHERE [Item No] = 7")).toString(),
        QStringLiteral("bench 3"));
}

TEST_F(OptionsFixture, RenameOfAFileOpenElsewhereChangesNothing)
{
    // Another program reading the file: it cannot be had exclusively, but opened normally.
    Database elsewhere;
    elsewhere.open(dataFile(), QStringLiteral("velvet"));
    elsewhere.beginTrans();
    elsewhere.scalar(QStringLiteral("SELECT Count(*) FROM ItemMaster"));
    App().setCurrencySymbol(QStringLiteral("$"));
    auto w = open();
    w->pages().txtFieldName[0]->setText(QStringLiteral("Torque Span"));
    w->pages().txtCurrencySymbol->setText(QStringLiteral("CHF"));
    w->cmdOK->click();
    EXPECT_EQ(ui.messageIds(), QList<long> { 3293 });
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->result(), QDialog::Accepted);
    EXPECT_TRUE(w->outcome().reopened);
    EXPECT_FALSE(App().OpenedFromMainForm());
    EXPECT_EQ(App().CurrencySymbol(), QStringLiteral("$"));
    EXPECT_TRUE(db->isOpen());
    EXPECT_FALSE(db->isExclusive());
    elsewhere.rollback();
    EXPECT_EQ(UserFieldNames::read(*db), kDefaultNames);
}
