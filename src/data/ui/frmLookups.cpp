/*
 * Lists the values of one lookup table and lets the user add, rename and delete them. An
 * explorer-bar click goes through chooseTable, which keeps the main window's bookmark, fills the
 * list from LookupEntry::FillLookupList and enables Add. Plain tables are changed through an input
 * box and LookupTables. Contract Agency and Manufacturer open frmContractAgencyMFG instead, and
 * the list is refilled when that window finishes. After each successful plain change, changed()
 * refills this list, reloads the main window's lookup lists and moves the main window back to the
 * bookmarked item.
 */
#include "frmLookups.h"

#include "AuditedChange.h"
#include "DbError.h"
#include "ExplorerBar.h"
#include "Helpers.h"
#include "ImageList.h"
#include "LookupEntry.h"
#include "LookupTables.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "WindowHelpers.h"
#include "frmContractAgencyMFG.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Used both as this dialog's object name and as the module name given to every ProcGuard here.
const QString kName = QStringLiteral("frmLookups");

// Shows message id between optional text, always adding MsgNoLog to the style; the return value is
// ShowMessage's answer, which cmdDelete_Click compares with AnsYes.
int say(quint32 style, long id, const QString &before = {}, const QString &after = {})
{
    return ShowMessage(
        QString(), QStringLiteral("Empty"), style | MsgNoLog, before + GetMessage(id) + after, id);
}

} // namespace

frmLookups::frmLookups(Database &db, LookupsMainWindow main, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_main(std::move(main))
    , m_bar(new ExplorerBar(this))
    , m_lblTable(new QLabel(this))
    , m_list(new QListWidget(this))
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Lookup tables"));
    m_bar->setObjectName(QStringLiteral("expBarLookups"));
    LoadExplorerBar(m_bar, QStringLiteral("LOOKUPS"));
    // The bar is fixed at its hinted width so that extra window width goes to the right-hand
    // column, which is added with stretch 1.
    m_bar->setFixedWidth(m_bar->sizeHint().width());

    m_lblTable->setObjectName(QStringLiteral("lblTable"));
    QFont bold = m_lblTable->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_lblTable->setFont(bold);
    m_list->setObjectName(QStringLiteral("lstLookup"));
    // With sorting on, the values show in sorted order whatever order FillLookupList returns them
    // in.
    m_list->setSortingEnabled(true);
    m_list->setToolTip(QStringLiteral("Select the field that you would like to edit"));

    m_add = button(QStringLiteral("cmdAdd"), QStringLiteral("&Add"),
        QStringLiteral("Add a new lookup"), QStringLiteral("ADD"));
    m_edit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"),
        QStringLiteral("Edit an existing lookup"), QStringLiteral("EDIT"));
    m_delete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"),
        QStringLiteral("Delete a lookup"), QStringLiteral("DELETE"));
    m_cancel = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
        QStringLiteral("Close the form"), QStringLiteral("CANCEL"));
    // Add stays off until chooseTable has set a table; cmdAdd_Click also returns at once while
    // m_table is empty.
    m_add->setEnabled(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : { m_add, m_edit, m_delete, m_cancel })
        buttons->addWidget(b);
    auto *right = new QVBoxLayout;
    right->addWidget(m_lblTable);
    right->addWidget(m_list, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(right, 1);
    resize(640, 460);

    // The clicked item's caption is used directly as the table name.
    connect(m_bar, &ExplorerBar::itemClicked, this,
        [this](const QString &, const QString &caption) { chooseTable(caption); });
    connect(m_add, &QPushButton::clicked, this, [this] {
        PlaySound(QStringLiteral("Add"));
        cmdAdd_Click();
    });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        PlaySound(QStringLiteral("Click"));
        cmdEdit_Click();
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        PlaySound(QStringLiteral("Delete"));
        cmdDelete_Click();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        PlaySound(QStringLiteral("Click"));
        reject();
    });
    // A double click only opens the address window; on other tables it does nothing, and renaming
    // needs the Edit button.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (isAddressTable())
            cmdEdit_Click();
    });
}

frmLookups::~frmLookups() = default;

QPushButton *frmLookups::button(
    const QString &name, const QString &caption, const QString &tip, const QString &picture)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setToolTip(tip);
    // Without this, QDialog makes a push button the default and Enter would press it while the
    // user types or browses.
    b->setAutoDefault(false);
    SetButtonPicture(picture, b);
    return b;
}

void frmLookups::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, so the flag keeps the position restore, tooltip clearing and
    // first table choice to the first show; showing the dialog again keeps the table that was
    // chosen.
    if (m_activated)
        return;
    m_activated = true;
    FormPosition(QStringLiteral("Load"), this);
    ClearToolTips(this);
    chooseTable(QStringLiteral("Location"));
}

void frmLookups::done(int result)
{
    // Every way of closing (Cancel, accept, reject, the close box) ends in done, so the position
    // is always saved.
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}

void frmLookups::chooseTable(const QString &table)
{
    m_table = table;
    // The bookmark is taken when the table is chosen, not when a value changes. With no bookmark
    // callback, the previous m_bookmark is kept, which starts out invalid.
    if (m_main.bookmark)
        m_bookmark = m_main.bookmark();
    m_lblTable->setText(table);
    m_bar->setCurrentCaption(table);
    refill();
    m_add->setEnabled(true);
}

bool frmLookups::isAddressTable() const
{
    return m_table == QLatin1String("Contract Agency") || m_table == QLatin1String("Manufacturer");
}

QString frmLookups::selectedValue() const
{
    const QListWidgetItem *item = m_list->currentItem();
    // A list can have a current item that is not selected; that counts as no choice and gives an
    // empty string, which the callers report.
    return item && item->isSelected() ? item->text() : QString();
}

void frmLookups::refill()
{
    m_list->clear();
    if (!m_table.isEmpty())
        m_list->addItems(LookupEntry::FillLookupList(m_db, m_table));
}

// Order matters: this list is refilled first, then the main window's lookup lists. Only then is
// the main window returned to its item, and only when a valid bookmark and a returnTo callback
// both exist.
void frmLookups::changed()
{
    refill();
    if (m_main.reloadLookups)
        m_main.reloadLookups();
    if (m_bookmark.isValid() && m_main.returnTo)
        m_main.returnTo(m_bookmark);
}

void frmLookups::openAddressWindow(const QString &editOrAdd, const QString &key)
{
    // The window has this dialog as parent and deletes itself on close. open() returns at once, so
    // refill runs from finished whenever the window closes, accepted or not.
    auto *window = new frmContractAgencyMFG(m_db, m_table, editOrAdd, key, m_main, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::finished, this, &frmLookups::refill);
    window->open();
}

void frmLookups::cmdAdd_Click()
{
    ProcGuard guard(QStringLiteral("cmdAdd_Click"), kName);
    if (m_table.isEmpty())
        return;
    if (isAddressTable()) {
        openAddressWindow(QStringLiteral("Add"), QString());
        return;
    }
    // An input box that returns no value is treated as an empty string, so addValue answers it
    // with message 9039.
    const std::optional<QString> value = Ui().inputBox(
        GetMessage(315) + QLatin1Char(' ') + m_table + QStringLiteral(" lookup table."),
        QStringLiteral("New lookup value"), QString());
    if (addValue(value.value_or(QString())))
        changed();
}

bool frmLookups::addValue(const QString &value)
{
    // The checks run in order: empty value, then apostrophe, then the insert. Only DbError is
    // caught here.
    if (value.isEmpty()) {
        say(MsgOk, 9039);
        return false;
    }
    if (value.contains(QLatin1Char('\''))) {
        say(MsgOk, 9129);
        return false;
    }
    try {
        LookupTables::addValue(m_db, m_table, value);
        return true;
    } catch (const DbError &e) {
        // A duplicate shows 9040 with the value quoted before it and the table after it; for value
        // Acme in Location the text is "'Acme " + message + " Location".
        if (e.number() == DbError::DuplicateKey)
            say(MsgCritical, 9040, QLatin1Char('\'') + value + QLatin1Char(' '),
                QLatin1Char(' ') + m_table);
        else
            PresentError(AuditedChange::describe(QStringLiteral("cmdAdd_Click"), e));
        return false;
    }
}

bool frmLookups::refused(const QString &value, const QString &word)
{
    const LookupTables::Refusal refusal = LookupTables::protection(m_db, m_table, value, word);
    // A refusal id of 0 means the value may be changed; any other id shows the refusal's own text
    // under that id.
    if (refusal.id == 0)
        return false;
    ShowMessage(QString(), QStringLiteral("Empty"), MsgNoLog, refusal.text, refusal.id);
    return true;
}

void frmLookups::cmdEdit_Click()
{
    ProcGuard guard(QStringLiteral("cmdEdit_Click"), kName);
    const QString old = selectedValue();
    if (old.isEmpty()) {
        say(MsgOk, 9044);
        return;
    }
    // Address tables skip the protection check and the input box; the address window handles the
    // whole edit.
    if (isAddressTable()) {
        openAddressWindow(QStringLiteral("Edit"), old);
        return;
    }
    if (refused(old, QStringLiteral("edited")))
        return;
    // The prompt names the old value twice, between messages 600 and 601, and the input box starts
    // with the old value filled in.
    const QString prompt = GetMessage(600) + QLatin1Char(' ') + old + QLatin1Char(' ')
        + GetMessage(601) + QLatin1Char(' ') + old + QLatin1Char('.');
    const QString value = Ui().inputBox(prompt, GetMessage(602), old).value_or(QString());
    // Cancelling, clearing the box or leaving the value unchanged ends the edit without any
    // message.
    if (value.isEmpty() || value == old)
        return;
    if (value.contains(QLatin1Char('\''))) {
        say(MsgOk, 9129);
        return;
    }
    // Unlike adding, any std::exception from the rename is caught and presented.
    try {
        LookupTables::renameValue(m_db, m_table, old, value);
        changed();
    } catch (const std::exception &e) {
        PresentError(AuditedChange::describe(QStringLiteral("cmdEdit_Click"), e));
    }
    // Runs after the input box and after any error, so focus comes back to this window; the early
    // returns above skip it.
    raise();
    activateWindow();
}

void frmLookups::cmdDelete_Click()
{
    ProcGuard guard(QStringLiteral("cmdDelete_Click"), kName);
    const QString value = selectedValue();
    if (value.isEmpty()) {
        say(MsgExclamation, 9041);
        return;
    }
    // The || short-circuits: a refused value shows its own message and the confirmation is never
    // asked. The confirmation text is message 606 followed by " value?", and any answer other than
    // AnsYes cancels.
    if (refused(value, QStringLiteral("deleted"))
        || say(MsgYesNo | MsgQuestion, 606, {}, QLatin1Char(' ') + value + QLatin1Char('?'))
            != AnsYes)
        return;
    try {
        LookupTables::deleteValue(m_db, m_table, value);
        changed();
    } catch (const DbError &e) {
        // A value still used by other records shows 9042 with the value before it, and the table
        // and message 9043 after it.
        if (e.number() == DbError::RelatedRecordsExist)
            say(MsgCritical, 9042, value + QLatin1Char(' '),
                QLatin1Char(' ') + m_table + QLatin1Char(' ') + GetMessage(9043));
        else
            PresentError(AuditedChange::describe(QStringLiteral("cmdDelete_Click"), e));
    }
}
