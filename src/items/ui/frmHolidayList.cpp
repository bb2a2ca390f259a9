/*
 * Edits the Holiday table through a dynaset recordset ordered by date, mirrored into a read-only
 * two-column grid. RecordsetEditor drives the Viewing, Adding and Editing modes and calls the
 * overrides here: showCurrent copies the current record into the boxes, updateAccepted checks the
 * input, and saveRecord writes it with an audit entry and reloads the grid. fillGrid requeries and
 * leaves the recordset on its last record, so a caller that needs another position must move
 * afterwards. Grid clicks move the recordset only while viewing, and selectGridRow keeps the grid
 * on the recordset's absolute position.
 */
#include "frmHolidayList.h"

#include "AuditedChange.h"
#include "Clock.h"
#include "Database.h"
#include "DatePicker.h"
#include "DueRule.h"
#include "GridAppearance.h"
#include "Helpers.h"
#include "ImageList.h"
#include "InputChecks.h"
#include "ItemErrors.h"
#include "Messages.h"
#include "NavigationRow.h"
#include "ProcedureStack.h"
#include "WindowHelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// Used both as the window's object name and as the module passed to messages and guards.
const QString kModule = QStringLiteral("frmHolidayList");
const QString kTable = QStringLiteral("Holiday");

// Builds a push button with its caption, object name and picture in one step.
QPushButton *button(
    QWidget *parent, const QString &caption, const char *name, const QString &picture)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    SetButtonPicture(picture, b);
    return b;
}
} // namespace

// Controls are built first so fillGrid has a model to fill. A failure opening or filling is
// reported under Form_Load, and the window still opens in Viewing mode.
frmHolidayList::frmHolidayList(Database &db, QWidget *parent)
    : RecordsetEditor(parent)
    , m_db(db)
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Holiday list"));
    buildControls();
    try {
        m_rs = m_db.openRecordset(
            QStringLiteral("SELECT [Date], [Holiday] FROM [Holiday] ORDER BY [Date]"),
            RecordsetType::Dynaset);
        fillGrid();
        // fillGrid leaves the recordset on the last record; this puts it back on the earliest
        // date, so the window opens at the first holiday.
        if (hasCurrent())
            m_rs->moveFirst();
    } catch (const std::exception &error) {
        ReportItemError(QStringLiteral("Form_Load"), error);
    }
    setMode(Mode::Viewing);
    showCurrent();
    CenterForm(this);
}

frmHolidayList::~frmHolidayList() = default;

void frmHolidayList::buildControls()
{
    dtpDate = new DatePicker(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    txtFields = new QLineEdit(this);
    txtFields->setObjectName(QStringLiteral("txtFields"));
    txtFields->setMaxLength(30);
    // Both editors are filtered so that Return and Enter move the focus instead of being passed
    // on; see eventFilter.
    txtFields->installEventFilter(this);
    dtpDate->installEventFilter(this);
    lxGridHolidays = new QTableView(this);
    lxGridHolidays->setObjectName(QStringLiteral("lxGridHolidays"));
    // Column 0 holds the name and column 1 the date, the reverse of the order in the SELECT.
    m_grid = new QStandardItemModel(0, 2, this);
    m_grid->setHorizontalHeaderLabels({ QStringLiteral("Holiday"), QStringLiteral("Date") });
    lxGridHolidays->setModel(m_grid);
    // The grid only displays; edits go through the boxes above it.
    lxGridHolidays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lxGridHolidays->setSelectionBehavior(QAbstractItemView::SelectRows);
    lxGridHolidays->setSelectionMode(QAbstractItemView::SingleSelection);
    lxGridHolidays->horizontalHeader()->setStretchLastSection(true);
    lxGridHolidays->verticalHeader()->hide();
    GridAppearance::follow(lxGridHolidays);
    // Only clicks are connected, so moving through the grid with the keyboard does not move the
    // recordset.
    connect(lxGridHolidays, &QTableView::clicked, this,
        [this](const QModelIndex &i) { gridRowSelected(i.row()); });

    cmdAdd = button(this, QStringLiteral("&Add"), "cmdAdd", QStringLiteral("ADD"));
    cmdEdit = button(this, QStringLiteral("&Edit"), "cmdEdit", QStringLiteral("EDIT"));
    cmdUpdate = button(this, QStringLiteral("Update"), "cmdUpdate", QStringLiteral("UPDATE"));
    cmdCancel = button(this, QStringLiteral("&Cancel"), "cmdCancel", QStringLiteral("CANCEL"));
    cmdDelete = button(this, QStringLiteral("&Delete"), "cmdDelete", QStringLiteral("DELETE"));
    cmdClose = button(this, QStringLiteral("&Close"), "cmdClose", QStringLiteral("CLOSE"));
    connect(cmdAdd, &QPushButton::clicked, this, &frmHolidayList::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmHolidayList::cmdEdit_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmHolidayList::cmdUpdate_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmHolidayList::cmdCancel_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmHolidayList::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    setCommandButtons({ cmdAdd, cmdEdit, cmdDelete, cmdClose }, { cmdUpdate, cmdCancel });
    navigationRow()->setRecordName(QStringLiteral("holiday"));
    Slider1()->hide(); // the grid shows where the holiday stands

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Date:"), dtpDate);
    fields->addRow(QStringLiteral("Holiday:"), txtFields);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { cmdAdd, cmdEdit, cmdUpdate, cmdCancel, cmdDelete, cmdClose })
        buttons->addWidget(b);
    buttons->addStretch();
    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addWidget(lxGridHolidays, 1);
    left->addWidget(navigationRow());
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(480, 400);
}

// Clears the grid, requeries so that rows written since the last fill appear, and appends one row
// per record in date order, so grid row n matches absolute position n. Afterwards the recordset
// sits on the last record, or at EOF when the table is empty.
void frmHolidayList::fillGrid()
{
    m_grid->removeRows(0, m_grid->rowCount());
    m_rs->requery();
    for (; !m_rs->eof(); m_rs->moveNext()) {
        QList<QStandardItem *> row;
        row.append(new QStandardItem(EmptyIfNull(m_rs->value(QStringLiteral("Holiday")))));
        row.append(new QStandardItem(ValueText(m_rs->value(QStringLiteral("Date")))));
        m_grid->appendRow(row);
    }
    if (m_rs->recordCount() > 0)
        m_rs->moveLast();
}

void frmHolidayList::selectGridRow()
{
    if (!hasCurrent())
        return;
    // Valid as a grid row because fillGrid appends rows in recordset order; the long position is
    // narrowed to int for the view.
    const long position = m_rs->absolutePosition();
    lxGridHolidays->selectRow(int(position));
}

// m_oldName keeps the name as loaded, and saveEntry writes it as the field's old value in the
// audit entry. With no current record both boxes are cleared and the date is set to a null QDate.
void frmHolidayList::showCurrent()
{
    if (hasCurrent()) {
        txtFields->setText(EmptyIfNull(m_rs->value(QStringLiteral("Holiday"))));
        dtpDate->setValue(m_rs->value(QStringLiteral("Date")).toDate());
        m_oldName = txtFields->text();
        selectGridRow();
    } else {
        txtFields->clear();
        dtpDate->setValue(QDate());
        m_oldName.clear();
    }
    lblStatus()->setText(QStringLiteral("View record"));
}

// The grid is disabled while adding or editing, so a click cannot move the recordset in the middle
// of an entry. The date is enabled only when adding, so editing changes nothing but the name.
void frmHolidayList::modeChanged(Mode mode)
{
    const bool viewing = mode == Mode::Viewing;
    lxGridHolidays->setEnabled(viewing);
    txtFields->setReadOnly(viewing);
    dtpDate->setEnabled(mode == Mode::Adding);
    if (viewing)
        MarkInvalid(txtFields, false);
}

void frmHolidayList::cmdAdd_Click()
{
    PlaySound(QStringLiteral("Add"));
    rememberCurrent();
    setMode(Mode::Adding);
    lblStatus()->setText(QStringLiteral("Add record"));
    txtFields->clear();
    // One year from today keeps the default out of the past-date question in entryAccepted.
    dtpDate->setValue(Clock::today().addYears(1));
    dtpDate->setFocus();
}

// The remembered bookmark is where saveEntry writes, so the edit lands on this record even if the
// recordset moves before the update.
void frmHolidayList::cmdEdit_Click()
{
    PlaySound(QStringLiteral("Click"));
    if (!hasCurrent()) {
        ShowMessage(
            QStringLiteral("cmdEdit_Click"), kModule, MsgOk | MsgNoLog, GetMessage(9027), 9027);
        return;
    }
    rememberCurrent();
    setMode(Mode::Editing);
    lblStatus()->setText(QStringLiteral("Edit record"));
    txtFields->setFocus();
}

// Checks in order: a name (9026, and the box is marked invalid), a valid date (9072), then a date
// before today, which is refused only when the user answers No. The first two refusals also put
// the focus on the box at fault.
bool frmHolidayList::entryAccepted()
{
    if (txtFields->text().isEmpty()) {
        ShowMessage(QStringLiteral("cmdUpdate_Click"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9026), 9026);
        MarkInvalid(txtFields, true);
        txtFields->setFocus();
        return false;
    }
    MarkInvalid(txtFields, false);
    if (!dtpDate->value().isValid()) {
        ShowMessage(
            QStringLiteral("cmdUpdate_Click"), kModule, MsgOk | MsgNoLog, GetMessage(9072), 9072);
        dtpDate->setFocus();
        return false;
    }
    if (dtpDate->value() < Clock::today()
        && ShowMessage(QStringLiteral("cmdUpdate_Click"), kModule,
               MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(951), 951)
            == AnsNo)
        return false;
    return true;
}

// The audit entry is keyed by the date's short text. Adding writes both fields and records an add.
// Editing returns to the remembered bookmark, changes only the name and records the old and new
// name. commit comes last, so it is not reached when an update throws.
void frmHolidayList::saveEntry()
{
    const QString name = txtFields->text();
    const QDate date = dtpDate->value();
    AuditedChange change(m_db, kTable, ShortDateText(date));
    if (mode() == Mode::Adding) {
        m_rs->addNew();
        m_rs->setValue(QStringLiteral("Date"), date);
        m_rs->setValue(QStringLiteral("Holiday"), name);
        m_rs->update();
        change.added();
    } else {
        m_rs->setBookmark(remembered());
        m_rs->edit();
        m_rs->setValue(QStringLiteral("Holiday"), name);
        m_rs->update();
        // Keys the audit entry to the date as stored, read back after the update.
        change.setRecord(ValueText(m_rs->value(QStringLiteral("Date"))));
        change.setField(QStringLiteral("Holiday"), m_oldName, name);
    }
    change.commit();
}

// Nothing is saved while viewing.
bool frmHolidayList::updateAccepted()
{
    return mode() != Mode::Viewing && entryAccepted();
}

void frmHolidayList::saveRecord()
{
    saveEntry();
    fillGrid();
}

// A pending addNew or edit is cancelled first, so the recordset is not left in the middle of an
// update.
void frmHolidayList::saveFailed(const std::exception &error)
{
    if (m_rs->editMode() != EditMode::None)
        m_rs->cancelUpdate();
    ReportItemError(QStringLiteral("cmdUpdate_Click"), error);
}

void frmHolidayList::reportError(const QString &procedure, const std::exception &error)
{
    ReportItemError(procedure, error);
}

// Deletes the current holiday without a question, giving the deleted values to the audit entry
// before the record goes. The grid is reloaded whether or not the delete failed, and the window
// then shows the last record.
void frmHolidayList::cmdDelete_Click()
{
    ProcGuard guard(QStringLiteral("cmdDelete_Click"), kModule);
    PlaySound(QStringLiteral("Delete"));
    // The date box is disabled even when no record is current.
    dtpDate->setEnabled(false);
    if (!hasCurrent())
        return;
    try {
        // The audit row keeps the holiday in table order (name, date), as an undelete restores it.
        const QVariantList row { m_rs->value(QStringLiteral("Holiday")),
            m_rs->value(QStringLiteral("Date")) };
        AuditedChange change(m_db, kTable);
        change.deleting(row);
        m_rs->deleteRecord();
        change.commit();
    } catch (const std::exception &error) {
        ReportItemError(QStringLiteral("cmdDelete_Click"), error);
    }
    fillGrid();
    showCurrent();
}

// Ignores clicks outside Viewing, before the recordset opened, or beyond its last record; the row
// index equals the absolute position because fillGrid keeps the same order.
void frmHolidayList::gridRowSelected(int row)
{
    if (mode() != Mode::Viewing || !m_rs || row < 0 || row >= m_rs->recordCount())
        return;
    m_rs->setAbsolutePosition(row);
    showCurrent();
}

// While adding or editing, Return or Enter in the name or date box moves the focus to the next
// control and is consumed; in Viewing mode the key goes on to RecordsetEditor.
bool frmHolidayList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && (watched == txtFields || watched == dtpDate)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (mode() != Mode::Viewing && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            focusNextChild();
            return true;
        }
    }
    return RecordsetEditor::eventFilter(watched, event);
}

// Cancels a pending addNew or edit on every way of closing, Close and Escape included, before the
// base class closes the window.
void frmHolidayList::done(int result)
{
    if (m_rs && m_rs->editMode() != EditMode::None)
        m_rs->cancelUpdate();
    RecordsetEditor::done(result);
}
