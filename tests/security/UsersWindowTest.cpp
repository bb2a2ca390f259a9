/*
 * Exercises the users-and-passwords window against a data file holding the Administrator and an
 * added Power User, jdoe, with Administrator logged in. Helpers open the window with an optional
 * tag, select a user by exact name, and type into the two password boxes the way a user would.
 * Others fetch a stored UserRecord and read the audit trail table row by row. Tests cover listing,
 * adding with hashed passwords, refusals that write nothing, per-field audit rows, deletion and
 * the change-my-password mode opened with the tag User.
 */
#include "SecurityFixture.h"
#include "frmUsers.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace
{

// One audit trail row read as text; a null column becomes an empty string.
struct AuditRow {
    QString action, fullName, table, recordId, field, oldValue, newValue;
};

} // namespace

class UsersWindow : public SecurityFixture
{
protected:
    // The window is built on *db, so TearDown must destroy the window first.
    std::unique_ptr<Database> db;
    std::unique_ptr<frmUsers> w;

    void SetUp() override
    {
        // The base fixture sets up before the data file is created and jdoe is added.
        SecurityFixture::SetUp();
        createDataFile();
        db = openData();
        addUser(*db, QStringLiteral("jdoe"), PasswordHash::hash(QStringLiteral("doe12")),
            QStringLiteral("John Doe"), QStringLiteral("Power User"));
        // Logged in as the Administrator, the user the self-deletion and level checks compare
        // against.
        App().setUserName(QStringLiteral("Administrator"));
        App().setUserFullName(QStringLiteral("Administrator"));
        App().setUserSecurityLevel(QStringLiteral("Administrator"));
    }
    void TearDown() override
    {
        w.reset();
        db.reset();
        SecurityFixture::TearDown();
    }

    // Replaces any earlier window, so a loop gets a fresh one each round. An empty tag gives the
    // full users window; the tag User gives the change-my-password form.
    frmUsers &open(const QString &tag = QString())
    {
        w = std::make_unique<frmUsers>(*db);
        w->setTag(tag);
        w->show();
        return *w;
    }
    void select(const QString &name)
    {
        // An unmatched name gives a null item from value(0), which clears the current item.
        w->lstUsers->setCurrentItem(w->lstUsers->findItems(name, Qt::MatchExactly).value(0));
    }
    void typePasswords(const QString &p0, const QString &p1)
    {
        w->txtPassword[0]->setFocus();
        w->txtPassword[0]->selectAll();
        w->txtPassword[0]->insert(p0); // as typed: emits textEdited
        w->txtPassword[1]->setFocus();
        w->txtPassword[1]->selectAll();
        w->txtPassword[1]->insert(p1);
    }
    UserRecord user(const QString &name) { return UserAccounts(*db).find(name).value(); }
    QList<AuditRow> audit()
    {
        QList<AuditRow> rows;
        // No ORDER BY: tests index rows in the order the recordset returns them.
        auto rs = db->openRecordset(
            QStringLiteral("SELECT * FROM [Audit Trail]"), RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            rows.append({ rs->value(QStringLiteral("Action")).toString(),
                rs->value(QStringLiteral("Full Name")).toString(),
                rs->value(QStringLiteral("Table Name")).toString(),
                rs->value(QStringLiteral("Record ID")).toString(),
                rs->value(QStringLiteral("Field Name")).toString(),
                rs->value(QStringLiteral("Old Value")).toString(),
                rs->value(QStringLiteral("New Value")).toString() });
        return rows;
    }
};

TEST_F(UsersWindow, ListsEveryUserAndShowsTheFirst)
{
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Users and Passwords"));
    // Two users, the Administrator and jdoe, listed in that order.
    ASSERT_EQ(w->lstUsers->count(), 2);
    EXPECT_EQ(w->lstUsers->item(0)->text(), QStringLiteral("Administrator"));
    EXPECT_EQ(w->lstUsers->item(1)->text(), QStringLiteral("jdoe"));
    // The first row is selected on open and its details fill the form.
    EXPECT_EQ(w->lstUsers->currentRow(), 0);
    EXPECT_EQ(w->txtFullName->text(), QStringLiteral("Administrator"));
    EXPECT_EQ(w->lstSecurityLevel->currentItem()->text(), QStringLiteral("Administrator"));
    select(QStringLiteral("jdoe"));
    EXPECT_EQ(w->txtFullName->text(), QStringLiteral("John Doe"));
    EXPECT_TRUE(w->txtEmployeeNo->text().isEmpty());
    EXPECT_EQ(w->lstSecurityLevel->currentItem()->text(), QStringLiteral("Power User"));
    // The boxes stand for the stored password without holding it.
    EXPECT_FALSE(w->txtPassword[0]->text().isEmpty());
    EXPECT_EQ(w->txtPassword[0]->echoMode(), QLineEdit::Password);
    // The box is not empty, yet it must not contain the stored hash.
    EXPECT_NE(w->txtPassword[0]->text(), user(QStringLiteral("jdoe")).password);
    EXPECT_EQ(w->txtPassword[0]->maxLength(), 14);
    EXPECT_EQ(w->txtFullName->maxLength(), 30);
    EXPECT_EQ(w->txtEmployeeNo->maxLength(), 20);
}

TEST_F(UsersWindow, AddsAUserWithAHashedPassword)
{
    open();
    // Queues the answer for the name prompt that cmdAdd shows.
    ui.answerInput(QStringLiteral("asmith"));
    w->cmdAdd->click();
    EXPECT_TRUE(w->adding());
    EXPECT_EQ(ui.shownOf(UiKind::Input).value(0).text, GetMessage(200));
    EXPECT_EQ(w->lstUsers->currentItem()->text(), QStringLiteral("asmith"));
    // A new user starts with six spaces as its full name and the User level; the add is only
    // pending until Update.
    EXPECT_EQ(w->txtFullName->text(), QStringLiteral("      "));
    EXPECT_EQ(w->lstSecurityLevel->currentItem()->text(), QStringLiteral("User"));
    w->txtFullName->setText(QStringLiteral("Ann Smith"));
    w->txtEmployeeNo->setText(QStringLiteral("E-17"));
    typePasswords(QStringLiteral("Smith#99"), QStringLiteral("Smith#99"));
    w->cmdUpdate->click();
    // A clean Update shows no message and ends adding mode.
    EXPECT_TRUE(ui.messageIds().isEmpty());
    EXPECT_FALSE(w->adding());
    const UserRecord added = user(QStringLiteral("asmith"));
    EXPECT_EQ(added.fullName.toString(), QStringLiteral("Ann Smith"));
    EXPECT_EQ(added.employeeNo.toString(), QStringLiteral("E-17"));
    EXPECT_EQ(added.securityLevel, QStringLiteral("User"));
    EXPECT_TRUE(PasswordHash::isHash(added.password));
    EXPECT_TRUE(PasswordHash::verify(added.password, QStringLiteral("Smith#99")));
    // The add writes one Add row naming the table, the new key and the acting user's full name.
    const auto rows = audit();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].action, QStringLiteral("Add"));
    EXPECT_EQ(rows[0].table, QStringLiteral("UserList"));
    EXPECT_EQ(rows[0].recordId, QStringLiteral("asmith"));
    EXPECT_EQ(rows[0].fullName, QStringLiteral("Administrator"));
    // The clear password must not appear anywhere in the text allText gathers from the database.
    EXPECT_FALSE(allText(*db).contains(QStringLiteral("Smith#99")));
}

TEST_F(UsersWindow, RefusedNewUsersWriteNothing)
{
    struct Case {
        std::optional<QString> name;
        QList<long> messages;
        bool adding;
    };
    // A 21-character name is refused with 9107 and a 20-character one is accepted. An empty answer
    // and no answer at all add nothing and show nothing.
    const Case cases[] = {
        { QStringLiteral("abcdefghijklmnopqrstu"), { 9107 }, false }, // 21 characters
        { QString(), {}, false }, { std::nullopt, {}, false },
        { QStringLiteral("abcdefghijklmnopqrst"), {}, true }, // 20 characters
    };
    for (const Case &c : cases) {
        ui.clear();
        open();
        ui.answerInput(c.name);
        w->cmdAdd->click();
        EXPECT_EQ(ui.messageIds(), c.messages);
        EXPECT_EQ(w->adding(), c.adding);
        // An accepted name is listed as soon as it is entered, making three rows before any
        // Update.
        EXPECT_EQ(w->lstUsers->count(), c.adding ? 3 : 2);
    }
    // Even the accepted 20-character name is never stored, since Update is never clicked.
    EXPECT_EQ(UserAccounts(*db).count(), 2);
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(UsersWindow, ChecksOfUpdate)
{
    struct Case {
        QString fullName;
        QString level;
        QString p0, p1;
        QList<long> messages;
    };
    // An empty or all-space full name gives 208. Password problems give the same ids PasswordRule
    // uses: 9024, 9030 and 9031.
    const Case cases[] = {
        { QStringLiteral("Ann"), QStringLiteral("User"), QStringLiteral("abcd"),
            QStringLiteral("abcd"), { 9024 } },
        { QStringLiteral("Ann"), QStringLiteral("User"), QStringLiteral("abcde"),
            QStringLiteral("abcdf"), { 9030 } },
        { QStringLiteral("Ann"), QStringLiteral("User"), QStringLiteral("ab cde"),
            QStringLiteral("ab cde"), { 9031 } },
        { QStringLiteral("Ann"), QStringLiteral("User"), QStringLiteral("p\u00e4ssw0rd"),
            QStringLiteral("p\u00e4ssw0rd"), { 9031 } },
        { QString(), QStringLiteral("User"), QStringLiteral("abcde"), QStringLiteral("abcde"),
            { 208 } },
        { QStringLiteral("      "), QStringLiteral("User"), QStringLiteral("abcde"),
            QStringLiteral("abcde"), { 208 } },
        // The logged-in user's own name with a lower level; all checks are reported.
        { QStringLiteral("Administrator"), QStringLiteral("Power User"), QStringLiteral("abc"),
            QStringLiteral("abc"), { 9110, 9024 } },
    };
    for (const Case &c : cases) {
        ui.clear();
        open();
        // Every case starts a new user, so each check runs on an add and must leave nothing saved.
        ui.answerInput(QStringLiteral("newbie"));
        w->cmdAdd->click();
        w->txtFullName->setText(c.fullName);
        // If the level is not listed, value(0) gives null and the current item is cleared.
        w->lstSecurityLevel->setCurrentItem(
            w->lstSecurityLevel->findItems(c.level, Qt::MatchExactly).value(0));
        typePasswords(c.p0, c.p1);
        w->cmdUpdate->click();
        SCOPED_TRACE(c.p0.toStdString() + " / " + c.fullName.toStdString());
        EXPECT_EQ(ui.messageIds(), c.messages);
        if (c.messages.contains(9031)) {
            // Finds the first typed character outside "!" to "~". The message text must begin with
            // that character, then a space, then the text of 9031.
            const QChar bad = c.p0.at(c.p0.indexOf(QRegularExpression(QStringLiteral("[^!-~]"))));
            EXPECT_EQ(ui.lastMessage()->description, bad + QStringLiteral(" ") + GetMessage(9031));
        }
        // Cases ending in the full-name refusal leave the boxes unchecked; the others must end
        // with both password boxes cleared.
        if (c.messages.last() != 208 && c.messages.last() != 9110) {
            EXPECT_TRUE(w->txtPassword[0]->text().isEmpty());
            EXPECT_TRUE(w->txtPassword[1]->text().isEmpty());
        }
        // A refusal keeps the window in adding mode, so the pending user can still be completed.
        EXPECT_TRUE(w->adding());
    }
    // No refused case stored a user or wrote an audit row.
    EXPECT_EQ(UserAccounts(*db).count(), 2);
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(UsersWindow, EditWithoutTouchingThePasswordKeepsIt)
{
    // Hash taken first, to prove an Update that never touches the password boxes leaves it
    // unchanged.
    const QString before = user(QStringLiteral("jdoe")).password;
    open();
    select(QStringLiteral("jdoe"));
    w->txtFullName->setText(QStringLiteral("Johnny Doe"));
    w->txtEmployeeNo->setText(QStringLiteral("42"));
    w->cmdUpdate->click();
    EXPECT_TRUE(ui.messageIds().isEmpty());
    const UserRecord after = user(QStringLiteral("jdoe"));
    EXPECT_EQ(after.password, before);
    EXPECT_EQ(after.fullName.toString(), QStringLiteral("Johnny Doe"));
    const auto rows = audit();
    // One Edit row per changed field: EmployeeNo from empty to 42, then FullName from its old
    // value to its new one.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].action, QStringLiteral("Edit"));
    EXPECT_EQ(rows[0].field, QStringLiteral("EmployeeNo"));
    EXPECT_EQ(rows[0].oldValue, QString());
    EXPECT_EQ(rows[0].newValue, QStringLiteral("42"));
    EXPECT_EQ(rows[1].field, QStringLiteral("FullName"));
    EXPECT_EQ(rows[1].oldValue, QStringLiteral("John Doe"));
    EXPECT_EQ(rows[1].newValue, QStringLiteral("Johnny Doe"));
    // A second Update with nothing changed records nothing more.
    w->cmdUpdate->click();
    EXPECT_EQ(audit().size(), 2);
}

TEST_F(UsersWindow, ChangedPasswordIsAuditedAsSecret)
{
    open();
    select(QStringLiteral("jdoe"));
    typePasswords(QStringLiteral("N3wer!"), QStringLiteral("N3wer!"));
    w->cmdUpdate->click();
    EXPECT_TRUE(ui.messageIds().isEmpty());
    EXPECT_TRUE(
        PasswordHash::verify(user(QStringLiteral("jdoe")).password, QStringLiteral("N3wer!")));
    const auto rows = audit();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].field, QStringLiteral("Password"));
    // A password change is logged with the word Secret on both sides, never the hash or the clear
    // text.
    EXPECT_EQ(rows[0].oldValue, QStringLiteral("Secret"));
    EXPECT_EQ(rows[0].newValue, QStringLiteral("Secret"));
    // Neither the new nor the old clear password appears in the database text.
    EXPECT_FALSE(allText(*db).contains(QStringLiteral("N3wer!")));
    EXPECT_FALSE(allText(*db).contains(QStringLiteral("doe12")));
}

TEST_F(UsersWindow, AuditFollowsTheSetting)
{
    // Auditing switched off: the full-name edit below must leave no row at all.
    App().setUseAuditTrail(false);
    open();
    select(QStringLiteral("jdoe"));
    w->txtFullName->setText(QStringLiteral("J. Doe"));
    w->cmdUpdate->click();
    ui.answerInput(QStringLiteral("temp"));
    w->cmdAdd->click();
    w->txtFullName->setText(QStringLiteral("Temp"));
    typePasswords(QStringLiteral("temp1"), QStringLiteral("temp1"));
    w->cmdUpdate->click();
    const auto rows = audit();
    ASSERT_EQ(rows.size(), 1); // additions are recorded whatever the setting says
    EXPECT_EQ(rows[0].action, QStringLiteral("Add"));
}

TEST_F(UsersWindow, DuplicateNameIsRefusedByTheTable)
{
    open();
    // Differs from jdoe only in letter case. The window lets it through and the table refuses it,
    // reported from DataAction with number 3022.
    ui.answerInput(QStringLiteral("JDOE"));
    w->cmdAdd->click();
    w->txtFullName->setText(QStringLiteral("Other"));
    typePasswords(QStringLiteral("abcde"), QStringLiteral("abcde"));
    w->cmdUpdate->click();
    ASSERT_EQ(ui.messageIds().size(), 1);
    EXPECT_EQ(ui.lastMessage()->procedure, QStringLiteral("DataAction"));
    EXPECT_EQ(ui.lastMessage()->number, 3022);
    EXPECT_EQ(UserAccounts(*db).count(), 2);
    EXPECT_TRUE(audit().isEmpty());
}

TEST_F(UsersWindow, DeletingUsers)
{
    // The window opens on row 0, the logged-in Administrator, so the first Remove targets the
    // current user.
    open();
    // Yourself: refused.
    w->cmdRemove->click();
    EXPECT_EQ(ui.messageIds(), QList<long> { 9111 });
    // Another user: asked, and No keeps him.
    ui.clear();
    select(QStringLiteral("jdoe"));
    ui.answerMessage(AnsNo);
    w->cmdRemove->click();
    EXPECT_EQ(ui.messageIds(), QList<long> { 9133 });
    // The question appends the user's full name and a question mark to the message text.
    EXPECT_EQ(ui.lastMessage()->description, GetMessage(9133) + QStringLiteral(" John Doe?"));
    // A Yes/No question carrying the MsgNoLog flag.
    EXPECT_EQ(ui.lastMessage()->style, quint32(MsgYesNo | MsgQuestion | MsgNoLog));
    EXPECT_EQ(UserAccounts(*db).count(), 2);
    EXPECT_EQ(w->lstUsers->currentRow(), 0); // reloaded
    // Yes deletes him, with the row image in the audit trail.
    ui.clear();
    select(QStringLiteral("jdoe"));
    ui.answerMessage(AnsYes);
    w->cmdRemove->click();
    // After the confirmation, 207 follows once the row is deleted.
    EXPECT_EQ(ui.messageIds(), (QList<long> { 9133, 207 }));
    EXPECT_FALSE(UserAccounts(*db).find(QStringLiteral("jdoe")));
    const auto rows = audit();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].action, QStringLiteral("Delete"));
    EXPECT_EQ(rows[0].recordId, QStringLiteral("jdoe"));
    EXPECT_EQ(rows[0].field, QStringLiteral("N/A"));
    // The row image joins the fields with "~", shows the password as Secret and keeps an empty
    // field as two adjacent tildes.
    EXPECT_EQ(rows[0].oldValue, QStringLiteral("~jdoe~Secret~~John Doe~Power User"));
    EXPECT_EQ(rows[0].newValue, QStringLiteral("N/A"));
    EXPECT_EQ(w->lstUsers->count(), 1);
    // The last user: refused.
    ui.clear();
    // With a different full name the remaining Administrator no longer counts as yourself, so the
    // refusal comes from being the last user.
    App().setUserFullName(QStringLiteral("Someone Else"));
    w->cmdRemove->click();
    EXPECT_EQ(ui.messageIds(), QList<long> { 9109 });
    EXPECT_EQ(UserAccounts(*db).count(), 1);
}

TEST_F(UsersWindow, DeleteWhileAddingDeletesNobody)
{
    open();
    select(QStringLiteral("jdoe"));
    ui.answerInput(QStringLiteral("pending"));
    w->cmdAdd->click();
    // Remove during a pending add cancels the add: no question is asked and nothing is deleted.
    w->cmdRemove->click();
    EXPECT_TRUE(ui.messageIds().isEmpty());
    EXPECT_FALSE(w->adding());
    EXPECT_EQ(w->lstUsers->count(), 2);
    EXPECT_EQ(UserAccounts(*db).count(), 2);
}

TEST_F(UsersWindow, ChangeMyPasswordMode)
{
    // A name containing a quote and an asterisk; only this row may change when the password is
    // updated.
    addUser(*db, QStringLiteral("o'neil*"), PasswordHash::hash(QStringLiteral("abcde")),
        QStringLiteral("Pat O'Neil"), QStringLiteral("User"));
    App().setUserName(QStringLiteral("o'neil*"));
    App().setUserFullName(QStringLiteral("Pat O'Neil"));
    App().setUserSecurityLevel(QStringLiteral("User"));
    // The tag User opens the change-my-password form, which lists only the logged-in user.
    open(QStringLiteral("User"));
    EXPECT_EQ(w->windowTitle(), GetMessage(202));
    ASSERT_EQ(w->lstUsers->count(), 1);
    EXPECT_EQ(w->lstUsers->item(0)->text(), QStringLiteral("o'neil*"));
    // The other fields, the user list, and the Add and Remove buttons are all disabled.
    for (QWidget *disabled : std::initializer_list<QWidget *> { w->txtFullName, w->txtEmployeeNo,
             w->lstSecurityLevel, w->lstUsers, w->cmdRemove, w->cmdAdd })
        EXPECT_FALSE(disabled->isEnabled()) << disabled->objectName().toStdString();
    w->txtCurrentPassword->setText(QStringLiteral("abcde"));
    typePasswords(QStringLiteral("fresh1"), QStringLiteral("fresh1"));
    w->cmdUpdate->click();
    EXPECT_TRUE(ui.messageIds().isEmpty());
    EXPECT_TRUE(
        PasswordHash::verify(user(QStringLiteral("o'neil*")).password, QStringLiteral("fresh1")));
    // Only the logged-in user's hash changes; jdoe still verifies with doe12.
    EXPECT_TRUE(
        PasswordHash::verify(user(QStringLiteral("jdoe")).password, QStringLiteral("doe12")));
    const auto rows = audit();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].field, QStringLiteral("Password"));
    EXPECT_EQ(rows[0].recordId, QStringLiteral("o'neil*"));
}

TEST_F(UsersWindow, ChangeMyPasswordAsksForTheCurrentOneFirst)
{
    addUser(*db, QStringLiteral("pat"), PasswordHash::hash(QStringLiteral("abcde")),
        QStringLiteral("Pat Example"), QStringLiteral("User"));
    App().setUserName(QStringLiteral("pat"));
    App().setUserFullName(QStringLiteral("Pat Example"));
    App().setUserSecurityLevel(QStringLiteral("User"));
    // An empty current password, the new one, or a case-changed current one is refused with 9006
    // and keeps the old hash; only the exact current password allows the change.
    const struct {
        const char *current;
        bool changed;
    } cases[] = {
        { "", false },
        { "fresh1", false }, // the new password is not the current one
        { "ABCDE", false },
        { "abcde", true },
    };
    for (const auto &c : cases) {
        ui.clear();
        open(QStringLiteral("User"));
        // Checked relative to the window rather than the screen.
        EXPECT_TRUE(w->txtCurrentPassword->isVisibleTo(w.get()));
        EXPECT_EQ(w->txtCurrentPassword->echoMode(), QLineEdit::Password);
        w->txtCurrentPassword->setText(QString::fromLatin1(c.current));
        typePasswords(QStringLiteral("fresh1"), QStringLiteral("fresh1"));
        w->cmdUpdate->click();
        const QString stored = user(QStringLiteral("pat")).password;
        EXPECT_EQ(PasswordHash::verify(stored, QStringLiteral("fresh1")), c.changed) << c.current;
        EXPECT_EQ(PasswordHash::verify(stored, QStringLiteral("abcde")), !c.changed) << c.current;
        EXPECT_EQ(ui.messageIds(), c.changed ? QList<long>() : QList<long> { 9006 }) << c.current;
        // A successful change writes one audit row; a refusal writes none.
        EXPECT_EQ(audit().size(), c.changed ? 1 : 0) << c.current;
    }
    // An administrator keeping the users window types no current password.
    App().setUserName(QStringLiteral("Administrator"));
    open();
    // Outside change-my-password mode the current-password box is hidden.
    EXPECT_FALSE(w->txtCurrentPassword->isVisibleTo(w.get()));
}
