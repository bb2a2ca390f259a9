/*
 * Builds the audit trail dialog: a scrollable left bar of filter groups beside a read-only grid
 * fed by AuditTrailModel. Each filter control feeds filter(), which gathers the choices into an
 * AuditFilter; Display hands that filter's statement to the model, and most controls call Display
 * as soon as they change. The Tables boxes, the All box and the Item # box share their checked
 * state, and the code keeps at least ItemMaster chosen. Undelete takes the selected grid row, asks
 * UndeleteOperation whether it may proceed, optionally includes history for ItemMaster rows, runs
 * it, reports the outcome, emits recordsRestored and reloads the grid.
 */
#include "frmAuditTrail.h"

#include "AuditTrailModel.h"
#include "AuditedChange.h"
#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "GridAppearance.h"
#include "ImageList.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "ShortDate.h"
#include "UndeleteOperation.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Serves both as the dialog's object name and as the form name given to ProcGuard and to the error
// messages.
const QString kName = QStringLiteral("frmAuditTrail");

// Shows the catalogue text of message id with after appended, under no procedure and form "Empty",
// never logged. It answers the button ShowMessage returns.
int say(quint32 style, long id, const QString &after = {})
{
    return ShowMessage(
        QString(), QStringLiteral("Empty"), style | MsgNoLog, GetMessage(id) + after, id);
}

QGroupBox *group(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setLayout(new QVBoxLayout);
    return box;
}

} // namespace

frmAuditTrail::frmAuditTrail(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_model(new AuditTrailModel(db, this))
{
    setObjectName(kName);
    setWindowTitle(QStringLiteral("Audit Trail"));

    auto *bar = new QWidget(this);
    auto *barLayout = new QVBoxLayout(bar);
    // The groups stack top to bottom in this order, with a stretch below them so they stay at the
    // top of the bar.
    for (QWidget *g : { buildActions(), buildTables(), buildDates(), buildItemNo(), buildValues() })
        barLayout->addWidget(g);
    barLayout->addStretch();
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("expBarAudit"));
    scroll->setWidget(bar);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's width is fixed to its preferred width plus 24 pixels, leaving room for the
    // vertical scroll bar while the horizontal one is off.
    scroll->setFixedWidth(bar->sizeHint().width() + 24);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("lxGridTrail"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAppearance::follow(m_grid);
    // Rows are the font height plus 6 pixels. Columns default to 110 pixels, and only columns 0,
    // 1, 2 and 9 get their own widths below.
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->horizontalHeader()->setDefaultSectionSize(110);
    const QList<std::pair<int, int>> widths = { { 0, 64 }, { 1, 60 }, { 2, 140 }, { 9, 70 } };
    for (const auto &[column, width] : widths)
        m_grid->setColumnWidth(column, width);

    m_undelete = new QPushButton(QStringLiteral("&Undelete"), this);
    m_undelete->setObjectName(QStringLiteral("cmdUndelete"));
    m_display = new QPushButton(QStringLiteral("&Display"), this);
    m_display->setObjectName(QStringLiteral("cmdDisplay"));
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    SetButtonPicture(QStringLiteral("UPDATE"), m_undelete);
    SetButtonPicture(QStringLiteral("REFRESH"), m_display);
    SetButtonPicture(QStringLiteral("CLOSE"), m_close);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_undelete);
    buttons->addWidget(m_display);
    buttons->addWidget(m_close);
    auto *right = new QVBoxLayout;
    right->addWidget(m_grid, 1);
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(scroll);
    layout->addLayout(right, 1);
    resize(1000, 620);

    connect(m_undelete, &QPushButton::clicked, this, &frmAuditTrail::cmdUndelete_Click);
    connect(m_display, &QPushButton::clicked, this, &frmAuditTrail::Display);
    // Close goes through reject, and so through done(), which saves the window position.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

frmAuditTrail::~frmAuditTrail() = default;

// The order matches the captions in buildTables, because filter() and tableBox pick names and
// boxes by the same index. These are the table names as stored ("ItemMaster", "UserList"), while
// the captions carry spaces.
const QStringList &frmAuditTrail::tableNames()
{
    static const QStringList names
        = { "Category", "Contract Agency", "Custodian", "History", "Holiday", "Icon", "ItemMaster",
              "Item Type", "Keyword", "Location", "Manufacturer", "Status", "UserList" };
    return names;
}

QWidget *frmAuditTrail::buildActions()
{
    QGroupBox *box = group(QStringLiteral("Actions"), this);
    // filter() casts the index of the checked button to AuditFilter::Action, so Deletions becomes
    // Action(0), Edits Action(1), and so on; the order here is that mapping.
    const QStringList captions = { "Deletions", "Edits", "Additions", "Undeletes", "All Records" };
    for (int i = 0; i < captions.size(); ++i) {
        auto *opt = new QRadioButton(captions.at(i), box);
        opt->setObjectName(QStringLiteral("optActions%1").arg(i));
        box->layout()->addWidget(opt);
        m_actions.append(opt);
        connect(opt, &QRadioButton::clicked, this, &frmAuditTrail::Display);
    }
    // The radios share one parent, so Qt keeps exactly one checked; Deletions is the starting
    // choice.
    m_actions.first()->setChecked(true);
    return box;
}

QWidget *frmAuditTrail::buildTables()
{
    QGroupBox *box = group(QStringLiteral("Tables"), this);
    m_all = new QCheckBox(QStringLiteral("All"), box);
    m_all->setObjectName(QStringLiteral("chkAll"));
    // All and every table box start checked. While All stays checked, filter() sends no table
    // names at all.
    m_all->setChecked(true);
    box->layout()->addWidget(m_all);
    connect(m_all, &QCheckBox::clicked, this, &frmAuditTrail::chkAll_Click);
    const QStringList captions
        = { "Category", "Contract Agency", "Custodian", "History", "Holiday", "Icon", "Item Master",
              "Item Type", "Keyword", "Location", "Manufacturer", "Status", "User List" };
    for (int i = 0; i < captions.size(); ++i) {
        auto *chk = new QCheckBox(captions.at(i), box);
        chk->setObjectName(QStringLiteral("chkTables%1").arg(i));
        chk->setChecked(true);
        box->layout()->addWidget(chk);
        m_tables.append(chk);
        connect(chk, &QCheckBox::clicked, this, &frmAuditTrail::chkTable_Click);
    }
    return box;
}

QWidget *frmAuditTrail::buildDates()
{
    QGroupBox *box = group(QStringLiteral("Dates"), this);
    // The start date is kept in the settings as MM/dd/yyyy. A missing setting falls back to
    // "01/01/2001", and an unparsable one falls back to 1 Jan 2001 through the isValid test below.
    const QDate start
        = QDate::fromString(App().GetSetting(QStringLiteral("Startup"),
                                QStringLiteral("dtbBetween"), QStringLiteral("01/01/2001")),
            QStringLiteral("MM/dd/yyyy"));
    m_between = new QDateEdit(start.isValid() ? start : QDate(2001, 1, 1), box);
    m_between->setObjectName(QStringLiteral("dtpBetween"));
    m_and = new QDateEdit(Clock::today(), box);
    m_and->setObjectName(QStringLiteral("dtpAnd"));
    for (QDateEdit *d : { m_between, m_and }) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(ShortDateFormat());
        connect(d, &QDateEdit::editingFinished, this, &frmAuditTrail::Display);
    }
    box->layout()->addWidget(new QLabel(QStringLiteral("Between"), box));
    box->layout()->addWidget(m_between);
    box->layout()->addWidget(new QLabel(QStringLiteral("And"), box));
    box->layout()->addWidget(m_and);
    return box;
}

QWidget *frmAuditTrail::buildItemNo()
{
    QGroupBox *box = group(QStringLiteral("Item #"), this);
    m_itemNo = new QLineEdit(box);
    m_itemNo->setObjectName(QStringLiteral("txtItemNo"));
    // Up to nine digits, so toLongLong cannot overflow. Empty text is allowed and becomes item
    // number 0 in filter().
    m_itemNo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), m_itemNo));
    m_maximum = new QLabel(box);
    m_maximum->setObjectName(QStringLiteral("lblMaximum"));
    // The maximum is read once here and is not refreshed while the dialog stays open.
    m_maximum->setText(QStringLiteral("Maximum = ") + QString::number(maxItemNo()));
    box->layout()->addWidget(m_itemNo);
    box->layout()->addWidget(m_maximum);
    connect(m_itemNo, &QLineEdit::editingFinished, this, &frmAuditTrail::txtItemNo_LostFocus);
    return box;
}

QWidget *frmAuditTrail::buildValues()
{
    QGroupBox *box = group(QStringLiteral("Values"), this);
    m_oldValue = new QLineEdit(box);
    m_oldValue->setObjectName(QStringLiteral("txtOldValue"));
    m_newValue = new QLineEdit(box);
    m_newValue->setObjectName(QStringLiteral("txtNewValue"));
    box->layout()->addWidget(new QLabel(QStringLiteral("Old Value Contains:"), box));
    box->layout()->addWidget(m_oldValue);
    box->layout()->addWidget(new QLabel(QStringLiteral("New Value Contains:"), box));
    box->layout()->addWidget(m_newValue);
    for (QLineEdit *e : { m_oldValue, m_newValue })
        connect(e, &QLineEdit::editingFinished, this, &frmAuditTrail::Display);
    return box;
}

// A DbError from the query gives 0. With a maximum of 0, txtItemNo_LostFocus rejects every number.
qint64 frmAuditTrail::maxItemNo() const
{
    try {
        return m_db.scalar(QStringLiteral("SELECT MaxItemNo FROM qryMaxItemNo")).toLongLong();
    } catch (const DbError &) {
        return 0;
    }
}

QCheckBox *frmAuditTrail::tableBox(const QString &tableName) const
{
    // The box sits at the same index as its name in tableNames. An unknown name gives index -1,
    // and value() then answers nullptr.
    return m_tables.value(int(tableNames().indexOf(tableName)));
}

AuditFilter frmAuditTrail::filter() const
{
    AuditFilter f;
    // The last checked radio wins; since the radios are exclusive, only one can be checked.
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions.at(i)->isChecked())
            f.action = AuditFilter::Action(i);
    }
    // With All checked, no names are added whatever the boxes show. Otherwise the checked names
    // are added in tableNames order, so checking Custodian and History gives ["Custodian",
    // "History"].
    if (!m_all->isChecked()) {
        for (int i = 0; i < m_tables.size(); ++i) {
            if (m_tables.at(i)->isChecked())
                f.tables.append(tableNames().at(i));
        }
    }
    f.between = m_between->date();
    f.andDate = m_and->date();
    f.itemNo = m_itemNo->text().toLongLong();
    f.oldContains = m_oldValue->text();
    f.newContains = m_newValue->text();
    return f;
}

void frmAuditTrail::Display()
{
    // A message box shown during a load can take focus from an edit box, whose editingFinished
    // would call Display again. The flag turns such re-entry into a no-op.
    if (m_loading)
        return;
    ProcGuard guard(QStringLiteral("Display"), kName);
    m_loading = true;
    try {
        m_model->load(filter().statement());
        if (m_model->rowCount() == 0)
            say(MsgOk, 9014);
    } catch (const DbError &e) {
        // A DbError is shown with its own number and text and is not rethrown, so m_loading is
        // still reset below.
        ShowMessage(QStringLiteral("Display"), kName, MsgNoLog, e.description(), e.number());
    }
    m_loading = false;
}

void frmAuditTrail::chkAll_Click()
{
    const bool all = m_all->isChecked();
    // Checking All checks every box. Unchecking All clears every box except ItemMaster, so one
    // table always stays chosen.
    for (QCheckBox *chk : m_tables)
        chk->setChecked(all || chk == tableBox(QStringLiteral("ItemMaster")));
    Display();
}

void frmAuditTrail::chkTable_Click()
{
    const auto checked = std::count_if(
        m_tables.cbegin(), m_tables.cend(), [](const QCheckBox *c) { return c->isChecked(); });
    // Any unchecked box clears All. Checking every box by hand does not check All again.
    if (checked < m_tables.size())
        m_all->setChecked(false);
    if (checked == 0)
        tableBox(QStringLiteral("ItemMaster"))->setChecked(true);
    Display();
}

void frmAuditTrail::txtItemNo_LostFocus()
{
    // Empty text means no item filter, but Display still runs.
    if (!m_itemNo->text().isEmpty()) {
        const qint64 max = maxItemNo();
        const qint64 no = m_itemNo->text().toLongLong();
        // Only 1..max is accepted. With a maximum of 500, "0" or "501" brings message 9015
        // followed by " 500." and clears the box, which Display then reads as no item filter.
        if (no <= 0 || no > max) {
            say(MsgOk, 9015, QLatin1Char(' ') + QString::number(max) + QLatin1Char('.'));
            m_itemNo->clear();
        } else {
            // A valid item number narrows the tables to ItemMaster and History and clears All, so
            // filter() sends those two names.
            m_all->setChecked(false);
            for (QCheckBox *chk : m_tables)
                chk->setChecked(chk == tableBox(QStringLiteral("ItemMaster"))
                    || chk == tableBox(QStringLiteral("History")));
        }
    }
    Display();
}

void frmAuditTrail::cmdUndelete_Click()
{
    ProcGuard guard(QStringLiteral("cmdUndelete_Click"), kName);
    // Single-row selection means at most one row, and only the first is used.
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        say(MsgOk, 9011);
        return;
    }
    const int row = rows.first().row();
    const QString table = m_model->value(row, QStringLiteral("Table Name")).toString();
    try {
        UndeleteOperation undelete(m_db);
        // The refusal is a message id, with 0 meaning the undelete may go ahead.
        const long refusal
            = undelete.refusal(m_model->value(row, QStringLiteral("Action")).toString(), table,
                m_model->value(row, QStringLiteral("Record ID")).toString());
        if (refusal != 0) {
            say(MsgOk, refusal);
            return;
        }
        const QString recordId = m_model->value(row, QStringLiteral("Record ID")).toString();
        // Only ItemMaster rows ask question 801 with the record ID appended. Any answer other than
        // No brings the history back too.
        const bool withHistory = table == QLatin1String("ItemMaster")
            && ShowMessage(QStringLiteral("Undelete"), QStringLiteral("Empty"),
                   MsgYesNo | MsgQuestion | MsgNoLog,
                   GetMessage(801) + QLatin1Char(' ') + recordId + QLatin1Char('?'), 801)
                != AnsNo;
        undeleteRow(
            undelete, m_model->value(row, QStringLiteral("Audit ID")).toLongLong(), withHistory);
    } catch (const DbError &e) {
        // Covers DbErrors from the refusal check and the row lookups. Failures inside the run
        // itself are reported by undeleteRow.
        ReportError(QStringLiteral("cmdUndelete_Click"), e.number(), e.description());
    }
}

void frmAuditTrail::undeleteRow(UndeleteOperation &undelete, qint64 auditId, bool withHistory)
{
    const QString procedure = QStringLiteral("Undelete");
    // Errors here are traced under procedure "Undelete" of "modAuditTrail", not under this
    // dialog's name.
    ProcGuard guard(procedure, QStringLiteral("modAuditTrail"));
    UndeleteOperation::Result result;
    try {
        // Any std::exception from the run is described and presented, and nothing else happens: no
        // signal and no reload.
        result = undelete.run(auditId, withHistory);
    } catch (const std::exception &e) {
        PresentError(AuditedChange::describe(procedure, e));
        return;
    }
    // The audit row could not be found; message 9008 names the audit id.
    if (result.outcome == UndeleteOperation::Outcome::NoAuditRow) {
        ShowMessage(procedure, QStringLiteral("Empty"), MsgCritical,
            GetMessage(9008) + QLatin1Char(' ') + QString::number(auditId), 9008);
        return;
    }
    // Message 9010 when the record is already present; nothing is restored.
    if (result.outcome == UndeleteOperation::Outcome::AlreadyThere) {
        ShowMessage(
            procedure, QStringLiteral("Empty"), MsgExclamation | MsgNoLog, GetMessage(9010), 9010);
        return;
    }
    // A missing history is only a warning: 9009 comes before the success message 803.
    if (result.historyMissing)
        ShowMessage(procedure, QStringLiteral("Empty"), MsgNoLog, GetMessage(9009), 9009);
    ShowMessage(procedure, QStringLiteral("Empty"), MsgNoLog, GetMessage(803), 803);
    // Listeners learn which table got rows back; then the grid is read again under the current
    // filter.
    emit recordsRestored(result.tableName);
    Display();
}

void frmAuditTrail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The saved position is applied on the first show only, so later shows keep wherever the user
    // moved the window.
    if (!m_positioned) {
        m_positioned = true;
        FormPosition(QStringLiteral("Load"), this);
    }
}

void frmAuditTrail::done(int result)
{
    // accept, reject and the window's close button all end in done, so the position is saved on
    // every way out.
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}
