/*
 * Edits the rows of the Contract Agency or Manufacturer lookup table as fourteen text boxes over a
 * dynaset ordered by the table's value field. Any table name other than "Manufacturer" gets the
 * agency captions. The constructor builds the controls, opens the record set, enters Browse mode
 * and shows the current row; the first show may then start an Add or find m_key and start an Edit.
 * Each box keeps the value it showed in m_old and a flag in m_changed set by typing. saveRow
 * writes only the changed fields and records them through AuditedChange, and changes are reported
 * to the main window through the callbacks in m_main.
 */
#include "frmContractAgencyMFG.h"

#include "AuditedChange.h"
#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "ImageList.h"
#include "InputChecks.h"
#include "LookupTables.h"
#include "Messages.h"
#include "NavigationRow.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Serves as the object name and as the form name given to ProcGuard.
const QString kName = QStringLiteral("frmContractAgencyMFG");

// Shows text under message number id with no procedure and form "Empty", never logged. It answers
// the button pressed.
int say(quint32 style, const QString &text, long id)
{
    return ShowMessage(QString(), QStringLiteral("Empty"), style | MsgNoLog, text, id);
}

bool isManufacturer(const QString &table)
{
    return table == QLatin1String("Manufacturer");
}

// Captions are indexed by field position. The Manufacturer table renames only positions 0, 1 and
// 12.
QStringList labelsFor(const QString &table)
{
    QStringList labels = { "Agency ID:", "Agency Name:", "ContactName:", "Contact Title:",
        "Address 1:", "Address 2:", "City:", "Postal Code:", "State Or Province:", "Country:",
        "Phone Number:", "Fax Number:", "Agency Status:", "Email Address:" };
    if (isManufacturer(table)) {
        labels[0] = QStringLiteral("Manufacturer:");
        labels[1] = QStringLiteral("Manufacturer Name:");
        labels[12] = QStringLiteral("Manufacturer Status:");
    }
    return labels;
}

// Square brackets let names with spaces, such as "Contract Agency", stand in the SQL built below.
QString bracketed(const QString &name)
{
    return QLatin1Char('[') + name + QLatin1Char(']');
}

} // namespace

frmContractAgencyMFG::frmContractAgencyMFG(Database &db, const QString &tblName,
    const QString &editOrAdd, const QString &key, LookupsMainWindow main, QWidget *parent)
    : RecordsetEditor(parent)
    , m_db(db)
    , m_table(tblName)
    , m_editOrAdd(editOrAdd)
    , m_key(key)
    , m_main(std::move(main))
{
    setObjectName(kName);
    setWindowTitle(isManufacturer(m_table) ? QStringLiteral("Manufacturers")
                                           : QStringLiteral("Contract Agencies"));
    // Order matters: openTable sets the box lengths, so the boxes must exist first, and
    // showCurrent reads the record set openTable opens.
    buildControls();
    openTable();
    setMode(Mode::Browse);
    showCurrent();
}

frmContractAgencyMFG::~frmContractAgencyMFG() = default;

QPushButton *frmContractAgencyMFG::button(
    const QString &name, const QString &caption, const QString &picture)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    SetButtonPicture(picture, b);
    return b;
}

void frmContractAgencyMFG::buildControls()
{
    const QStringList labels = labelsFor(m_table);
    auto *grid = new QGridLayout;
    // Fields 0–6 fill rows 0–6 in columns 0–1, and fields 7 onward fill the same rows in columns
    // 2–3. For example, field 9 goes to row 2, with its label in column 2 and its box in column 3.
    for (int i = 0; i < kFields; ++i) {
        m_labels[i] = new QLabel(labels[i], this);
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("txtFields%1").arg(i));
        m_labels[i]->setBuddy(m_boxes[i]);
        // The filter catches F1 for help and Enter for moving between boxes; see eventFilter.
        m_boxes[i]->installEventFilter(this);
        // Only user typing raises textEdited, so the values that showCurrent loads through setText
        // never count as changes.
        connect(m_boxes[i], &QLineEdit::textEdited, this, [this, i] { m_changed[i] = true; });
        const int row = i % 7;
        const int column = (i / 7) * 2;
        grid->addWidget(m_labels[i], row, column, Qt::AlignRight);
        grid->addWidget(m_boxes[i], row, column + 1);
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    ApostropheFilter::install(m_boxes[0]);
    if (isManufacturer(m_table)) {
        // Only the Manufacturer variant gives boxes 0, 1 and 12 help topics, which eventFilter
        // opens on F1.
        for (const auto &[box, topic] : { std::pair { 0, 156 }, { 1, 157 }, { 12, 187 } })
            m_boxes[box]->setProperty("helpTopic", topic);
    }

    navigationRow()->setRecordName(QStringLiteral("record"));
    setMoveSound(QStringLiteral("Click"));

    m_add = button(QStringLiteral("cmdAdd"), QStringLiteral("&Add"), QStringLiteral("ADD"));
    m_edit = button(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"), QStringLiteral("EDIT"));
    m_delete
        = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), QStringLiteral("DELETE"));
    m_close = button(QStringLiteral("cmdClose"), QStringLiteral("C&lose"), QStringLiteral("CLOSE"));
    m_update
        = button(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"), QStringLiteral("UPDATE"));
    m_cancel
        = button(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), QStringLiteral("CANCEL"));
    connect(m_add, &QPushButton::clicked, this, &frmContractAgencyMFG::cmdAdd_Click);
    connect(m_edit, &QPushButton::clicked, this, &frmContractAgencyMFG::cmdEdit_Click);
    connect(m_delete, &QPushButton::clicked, this, &frmContractAgencyMFG::cmdDelete_Click);
    connect(m_update, &QPushButton::clicked, this, &RecordEditor::cmdUpdate_Click);
    connect(m_cancel, &QPushButton::clicked, this, &RecordEditor::cmdCancel_Click);
    setCommandButtons({ m_add, m_edit, m_delete, m_close }, { m_update, m_cancel });
    // Close drops one level of override cursor before accepting, so a busy cursor is not left
    // behind when the window closes.
    connect(m_close, &QPushButton::clicked, this, [this] {
        QApplication::restoreOverrideCursor();
        accept();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : { m_add, m_edit, m_delete, m_update, m_cancel, m_close })
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addWidget(navigationRow());
    layout->addLayout(buttons);
    resize(760, 340);
}

void frmContractAgencyMFG::openTable()
{
    ProcGuard guard(QStringLiteral("Form_Load"), kName);
    try {
        // The rows are ordered by the table's value field. On a DbError the error is reported and
        // m_rs may stay null, which the later methods check for.
        const QString key = bracketed(LookupTables::valueField(m_db, m_table));
        m_rs = m_db.openRecordset(
            QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(bracketed(m_table), key),
            RecordsetType::Dynaset);
        // Each box takes the stored size of its field as its maximum length; a size of 0 or less
        // gives 255. Only as many boxes as the set has fields are limited.
        for (int i = 0; i < kFields && i < m_rs->fieldCount(); ++i)
            m_boxes[i]->setMaxLength(m_rs->fieldDef(i).size > 0 ? m_rs->fieldDef(i).size : 255);
        // A non-empty table opens on its last row.
        if (m_rs->recordCount() > 0)
            m_rs->moveLast();
    } catch (const DbError &e) {
        ReportError(QStringLiteral("Form_Load"), e.number(), e.description());
    }
    // The main window's bookmark is taken once here, so mainWindowChanged can later return to that
    // item.
    if (m_main.bookmark)
        m_mainBookmark = m_main.bookmark();
}

void frmContractAgencyMFG::showEvent(QShowEvent *event)
{
    RecordsetEditor::showEvent(event);
    // The first show does its work once; later shows only position nothing new.
    if (!m_activated) {
        m_activated = true;
        firstActivation();
    }
}

void frmContractAgencyMFG::firstActivation()
{
    FormPosition(QStringLiteral("Load"), this);
    // If the table failed to open there is nothing to add to or find.
    if (!m_rs)
        return;
    if (m_editOrAdd == QLatin1String("Add")) {
        cmdAdd_Click();
        return;
    }
    if (m_key.isEmpty())
        return;
    try {
        // Looks up the key in the first field, with apostrophes doubled, so O'Neil becomes
        // 'O''Neil'. The found row, or the no-match position, is shown either way, and Edit starts
        // only on a match.
        m_rs->findFirst(bracketed(m_rs->fieldDef(0).name) + QStringLiteral(" = '")
            + DoubleApostrophes(m_key) + QLatin1Char('\''));
        showCurrent();
        if (!m_rs->noMatch() && m_editOrAdd == QLatin1String("Edit"))
            cmdEdit_Click();
    } catch (const DbError &e) {
        ReportError(QStringLiteral("Form_Activate"), e.number(), e.description());
    }
}

void frmContractAgencyMFG::done(int result)
{
    // Leaving while Adding or Editing drops the pending change, so the record set is not left in
    // the middle of an edit.
    if (mode() != Mode::Browse && m_rs)
        m_rs->cancelUpdate();
    FormPosition(QStringLiteral("Unload"), this);
    RecordsetEditor::done(result);
}

void frmContractAgencyMFG::showCurrent()
{
    const bool current = hasCurrent();
    for (int i = 0; i < kFields; ++i) {
        // m_old keeps the values as read. Positions beyond the set's fields, or having no row,
        // give a null value.
        m_old[i] = current && i < m_rs->fieldCount() ? m_rs->value(i) : QVariant();
        m_boxes[i]->setText(AuditTrail::valueText(m_old[i]));
        m_changed[i] = false;
    }
    const long count = m_rs ? m_rs->recordCount() : 0;
    // The position is one-based: absolutePosition 0 of 5 rows shows "View record 1 of 5", and
    // having no row shows "0 of count".
    const long position = current ? m_rs->absolutePosition() + 1 : 0;
    const QString verb = mode() == Mode::Editing ? QStringLiteral("  Editing record ")
                                                 : QStringLiteral("  View record ");
    lblStatus()->setText(
        verb + QString::number(position) + QStringLiteral(" of ") + QString::number(count));
    showPosition();
}

void frmContractAgencyMFG::modeChanged(Mode mode)
{
    const bool browsing = mode == Mode::Browse;
    // Boxes are read-only in Browse. Adding or Editing makes them editable and puts the cursor in
    // the key box with its text selected.
    for (QLineEdit *box : m_boxes)
        box->setReadOnly(browsing);
    if (!browsing) {
        m_boxes[0]->setFocus();
        m_boxes[0]->selectAll();
    }
}

bool frmContractAgencyMFG::eventFilter(QObject *watched, QEvent *event)
{
    // F1 on a box with a help topic opens that topic and swallows the key.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && watched->property("helpTopic").isValid()) {
        ShowHelp(watched->property("helpTopic").toInt());
        return true;
    }
    // While adding or editing, Enter moves focus to the next widget and is consumed, so it never
    // reaches the dialog.
    if (mode() != Mode::Browse && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto *box = qobject_cast<QWidget *>(watched))
                box->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return RecordsetEditor::eventFilter(watched, event);
}

void frmContractAgencyMFG::cmdAdd_Click()
{
    ProcGuard guard(QStringLiteral("cmdAdd_Click"), kName);
    // Ignored when the table did not open or a change is already in progress.
    if (!m_rs || mode() != Mode::Browse)
        return;
    PlaySound(QStringLiteral("Add"));
    try {
        rememberCurrent();
        // The count is taken before addNew, so 12 rows read "total of 13".
        const long count = m_rs->recordCount();
        m_rs->addNew();
        setMode(Mode::Adding);
        for (int i = 0; i < kFields; ++i) {
            m_boxes[i]->clear();
            // Clearing m_old means any typed field differs from its old value and gets written.
            m_old[i] = QVariant();
            m_changed[i] = false;
        }
        lblStatus()->setText(
            QStringLiteral("  Adding record for a total of ") + QString::number(count + 1));
    } catch (const DbError &e) {
        ReportError(QStringLiteral("cmdAdd_Click"), e.number(), e.description());
    }
}

void frmContractAgencyMFG::cmdEdit_Click()
{
    ProcGuard guard(QStringLiteral("cmdEdit_Click"), kName);
    // Editing needs a current row and Browse mode.
    if (!hasCurrent() || mode() != Mode::Browse)
        return;
    PlaySound(QStringLiteral("Click"));
    try {
        rememberCurrent();
        m_rs->edit();
        setMode(Mode::Editing);
        lblStatus()->setText(QStringLiteral("  Edit record ")
            + QString::number(m_rs->absolutePosition() + 1) + QStringLiteral(" of ")
            + QString::number(m_rs->recordCount()));
    } catch (const DbError &e) {
        ReportError(QStringLiteral("cmdEdit_Click"), e.number(), e.description());
    }
}

bool frmContractAgencyMFG::confirmUpdate()
{
    const QString key = m_boxes[0]->text();
    // An empty key stops the update with 9016 and puts focus back in the key box.
    if (key.isEmpty()) {
        say(MsgOk, GetMessage(9016), 9016);
        m_boxes[0]->setFocus();
        return false;
    }
    // Message 9019 when no Add or Edit is in progress.
    if (mode() == Mode::Browse) {
        say(MsgOk, GetMessage(9019), 9019);
        return false;
    }
    const QString oldKey = AuditTrail::valueText(m_old[0]);
    // Renaming a key in Edit mode asks 851/852 with the old key. Any answer other than Yes keeps
    // the row in edit.
    if (mode() == Mode::Editing && key != oldKey) {
        const QString question
            = GetMessage(851) + QLatin1Char(' ') + oldKey + QLatin1Char(' ') + GetMessage(852);
        if (say(MsgYesNo | MsgQuestion, question, 851) != AnsYes) {
            m_boxes[0]->setFocus();
            return false;
        }
    }
    return true;
}

void frmContractAgencyMFG::saveRow()
{
    const bool adding = mode() == Mode::Adding;
    // The audit is keyed by the key as typed, which is the new key after a rename.
    AuditedChange change(m_db, m_table, m_boxes[0]->text());
    for (int i = 0; i < kFields && i < m_rs->fieldCount(); ++i) {
        const QString text = m_boxes[i]->text();
        // A field is skipped if it was never typed in or was typed back to its old text. An empty
        // text is stored as null.
        if (!m_changed[i] || text == AuditTrail::valueText(m_old[i]))
            continue;
        m_rs->setValue(i, text.isEmpty() ? QVariant() : QVariant(text));
        // Field-level changes are audited only for edits; a new row is audited whole by added().
        if (!adding)
            change.setField(m_rs->fieldDef(i).name, m_old[i], text);
    }
    // If update throws, commit is never reached.
    m_rs->update();
    if (adding)
        change.added();
    change.commit();
}

bool frmContractAgencyMFG::updateAccepted()
{
    // Reset on every attempt. It becomes true only when an Edit changes the key, and
    // mainWindowChanged then returns the main window to its item.
    m_renamed = false;
    if (!m_rs || !confirmUpdate())
        return false;
    // A new key reaches the items, so the main window shows its item again.
    m_renamed = mode() == Mode::Editing && m_boxes[0]->text() != AuditTrail::valueText(m_old[0]);
    return true;
}

void frmContractAgencyMFG::saveRecord()
{
    const bool adding = mode() == Mode::Adding;
    saveRow();
    // After an add the cursor moves to the last row. After an edit it moves to the last modified
    // record, which is the row just saved.
    if (adding)
        m_rs->moveLast();
    else
        m_rs->setBookmark(m_rs->lastModified());
}

void frmContractAgencyMFG::saveFailed(const std::exception &error)
{
    // A failed save sends no return-to-item request.
    m_renamed = false;
    const auto *db = dynamic_cast<const DbError *>(&error);
    // A duplicate key gets 9020, with the typed key after a leading apostrophe. Any other error is
    // described and presented.
    if (db && db->number() == DbError::DuplicateKey)
        say(MsgCritical,
            QLatin1Char('\'') + m_boxes[0]->text() + QLatin1Char(' ') + GetMessage(9020), 9020);
    else
        PresentError(AuditedChange::describe(QStringLiteral("cmdUpdate_Click"), error));
}

void frmContractAgencyMFG::updateFinished()
{
    // The main window reloads its lookups and returns to its item only when the key was renamed.
    mainWindowChanged(m_renamed);
}

void frmContractAgencyMFG::discardPending()
{
    // Drops a pending addNew or edit.
    if (m_rs)
        m_rs->cancelUpdate();
}

void frmContractAgencyMFG::reportError(const QString &procedure, const std::exception &error)
{
    ReportError(procedure, error);
}

void frmContractAgencyMFG::cmdDelete_Click()
{
    ProcGuard guard(QStringLiteral("cmdDelete_Click"), kName);
    if (!hasCurrent() || mode() != Mode::Browse)
        return;
    PlaySound(QStringLiteral("Delete"));
    // Anything but Yes to 853 leaves the row in place.
    if (say(MsgYesNo | MsgQuestion, GetMessage(853), 853) != AnsYes)
        return;
    // The key is taken before the row is deleted, so the 9017/9018 message can still name it.
    const QString key = AuditTrail::valueText(m_rs->value(0));
    try {
        {
            AuditedChange change(m_db, m_table);
            change.deleting(*m_rs);
            m_rs->deleteRecord();
            change.commit();
        }
        // Moves to the next row; if that passes the end and rows remain, moves to the last.
        // Deleting the last of 5 rows shows "4 of 4".
        m_rs->moveNext();
        if (m_rs->eof() && m_rs->recordCount() > 0)
            m_rs->moveLast();
        showCurrent();
        mainWindowChanged(true);
    } catch (const DbError &e) {
        // Message 9017 and 9018 when other rows still refer to this key; the row stays.
        if (e.number() == DbError::RelatedRecordsExist)
            say(MsgCritical,
                GetMessage(9017) + QLatin1Char(' ') + key + QLatin1Char(' ') + GetMessage(9018),
                9017);
        else
            PresentError(AuditedChange::describe(QStringLiteral("cmdDelete_Click"), e));
    }
}

void frmContractAgencyMFG::mainWindowChanged(bool returnToItem)
{
    // Lookups reload whenever the callback is set. Return to the item only when asked and a
    // bookmark was taken at open.
    if (m_main.reloadLookups)
        m_main.reloadLookups();
    if (returnToItem && m_mainBookmark.isValid() && m_main.returnTo)
        m_main.returnTo(m_mainBookmark);
}
