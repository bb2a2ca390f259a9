/*
 * Runs the new-item wizard: seven pages in a stacked widget, each headed by the picture, caption
 * and instruction from kPages and moved through with Back, Next and Finish. Whenever a check or
 * the final add needs the user's input, entry() gathers every box into a NewItemEntry. m_rules
 * checks each page on Next, checks them all again on Finish, and adds the item. Lookup boxes are
 * held in cboLookups by ItemMaster ordinal and are tested against their tables when they lose
 * focus and again before the summary and on Finish. AddItem disables the caller's add commands
 * while the wizard runs and returns what addedItem reports.
 */
#include "frmWizard.h"

#include "Clock.h"
#include "CloneItemsModel.h"
#include "DatePicker.h"
#include "GridAppearance.h"
#include "Helpers.h"
#include "ImageList.h"
#include "InputChecks.h"
#include "ItemFieldRules.h"
#include "LookupBox.h"
#include "LookupEntry.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "WaitCursor.h"
#include "WindowHelpers.h"

#include <QAction>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
const QString kModule = QStringLiteral("frmWizard");

// The pages: caption, instruction text, picture and help topic.
struct PageDef {
    // The caption and instruction are message numbers for GetMessage, picture names an image in
    // the main image list, and helpTopic goes to ShowHelp.
    long caption;
    long instruction;
    const char *picture;
    int helpTopic;
};
// The table is indexed by page − 1, so its rows must stay in the page order that buildControls
// uses.
const PageDef kPages[NewItem::LastPage] = {
    { 3113, 3101, "ENTRYFORM", 135 },
    { 3114, 3102, "LOCATION", 136 },
    { 3115, 3106, "DISCIPLINE", 137 },
    { 3116, 3103, "HOLIDAY", 138 },
    { 3117, 3104, "MEMO", 225 },
    { 3118, 3107, "DEPARTMENT", 10579 },
    { 3119, 3105, "OK", 139 },
};

// The ItemMaster ordinals of the lookup boxes, page by page, in the order they are tested.
const QList<int> kPage2 = { 5, 6, 2 }; // Custodian, Location, Manufacturer
const QList<int> kPage3 = { 9, 22, 12 }; // Contract Agency, Metrology Discipline, Category
const QList<int> kPage4 = { 8, 4 }; // Status, Item Type
const QList<int> kPage6 = { 21, 24 }; // Department, Standard Type
// The status box is not tested against a table when it loses focus; statusLostFocus handles it
// instead. The constructor sets it to "Active" to start.
constexpr int kStatus = 8;

// Page 2 comes first, then pages 3, 4 and 6, so lookupsInTables stops at the failing box on the
// earliest page.
QList<int> allLookups()
{
    return kPage2 + kPage3 + kPage4 + kPage6;
}

QLineEdit *lineBox(QWidget *parent, const char *name, int maxLength)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // A maxLength of zero or less keeps the line edit's default limit, as the clone filter does.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QPlainTextEdit *textBox(QWidget *parent, const char *name, int lines)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setTabChangesFocus(true);
    // The height fits the given number of text lines plus 12 pixels; for example, a line spacing
    // of 16 with 3 lines gives 60.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 12);
    return box;
}

QLabel *caption(const QString &text, QWidget *buddy)
{
    // The label shares the box's parent, and the buddy link lets the label's mnemonic move focus
    // to the box.
    auto *label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    return label;
}
} // namespace

frmWizard::frmWizard(Database &db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_rules(db)
{
    setObjectName(kModule);
    buildControls();
    // The lookup boxes exist only after buildControls, so they are filled here. The defaults set
    // next run while m_loading is still set, so they trigger no due-date handler.
    LoadLookUps();
    cboLookups[kStatus]->setEditText(QStringLiteral("Active"));
    dtpLastActionDate->setValue(Clock::today());
    dtpDateDue->setValue(Clock::today());
    showPage(1);
    ClearToolTips(this);
}

frmWizard::~frmWizard() = default;

long frmWizard::AddItem(Database &db, QWidget *owner, const QList<QObject *> &addCommands)
{
    // Each command's earlier enabled state is kept, so a command that was already disabled stays
    // disabled afterwards; objects that are neither actions nor widgets are left alone.
    QList<QPair<QObject *, bool>> before;
    for (QObject *command : addCommands) {
        if (auto *action = qobject_cast<QAction *>(command)) {
            before.append({ action, action->isEnabled() });
            action->setEnabled(false);
        } else if (auto *widget = qobject_cast<QWidget *>(command)) {
            before.append({ widget, widget->isEnabled() });
            widget->setEnabled(false);
        }
    }
    frmWizard wizard(db, owner);
    wizard.setWindowModality(Qt::WindowModal);
    wizard.exec();
    // Each command is restored whether the wizard finished or was cancelled.
    for (const auto &[command, enabled] : before) {
        if (auto *action = qobject_cast<QAction *>(command))
            action->setEnabled(enabled);
        else if (auto *widget = qobject_cast<QWidget *>(command))
            widget->setEnabled(enabled);
    }
    return wizard.addedItem();
}

// ---------------------------------------------------------------------------------------------
// Building

void frmWizard::buildControls()
{
    // Pages are added in page order, so the stack index is page − 1, which showPage relies on.
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(buildPage(1, buildPage1()));
    m_pages->addWidget(buildPage(2, buildLookupPage(kPage2)));
    m_pages->addWidget(buildPage(3, buildLookupPage(kPage3)));
    m_pages->addWidget(buildPage(4, buildPage4()));
    m_pages->addWidget(buildPage(5, buildPage5()));
    m_pages->addWidget(buildPage(6, buildLookupPage(kPage6)));
    m_pages->addWidget(buildPage(7, buildPage7()));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(buildNavigation());
    setFixedSize(700, 520);
}

QWidget *frmWizard::buildPage(int page, QLayout *content)
{
    // The page number counts from 1, while kPages counts from 0.
    const PageDef &def = kPages[page - 1];
    auto *widget = new QWidget(m_pages);
    widget->setObjectName(QStringLiteral("Page%1").arg(page));
    auto *picture = new QLabel(widget);
    picture->setObjectName(QStringLiteral("imgPage%1").arg(page));
    picture->setPixmap(imgListMain().pixmap(QString::fromLatin1(def.picture), 64));
    picture->setFixedSize(80, 80);
    picture->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(GetMessage(def.caption), widget);
    QFont bold = title->font();
    bold.setBold(true);
    // The title is bold and 1.2 times the label's point size; for example, 9 points becomes 10.8.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    title->setFont(bold);
    auto *instruction = new QLabel(GetMessage(def.instruction), widget);
    instruction->setObjectName(QStringLiteral("lblInstruction%1").arg(page));
    instruction->setWordWrap(true);
    auto *texts = new QVBoxLayout;
    texts->addWidget(title);
    texts->addWidget(instruction);
    texts->addStretch();
    auto *header = new QHBoxLayout;
    header->addWidget(picture, 0, Qt::AlignTop);
    header->addLayout(texts, 1);
    auto *layout = new QVBoxLayout(widget);
    layout->addLayout(header);
    layout->addSpacing(8);
    // Only the clone grid of page 1 grows; the other pages keep their boxes together at the top.
    layout->addLayout(content, page == 1 ? 1 : 0);
    if (page != 1)
        layout->addStretch(1);
    return widget;
}

QLayout *frmWizard::buildPage1()
{
    txtItemDescription = textBox(this, "txtItemDescription", 3);
    // The length limit is ItemFieldRules' limit for ItemMaster ordinal 3, in the same way that
    // makeLookup limits each lookup box by its ordinal.
    txtModelNo = lineBox(this, "txtModelNo", ItemFieldRules::textLimit(3));
    cmdClone = new QPushButton(QStringLiteral("C&lone Existing Item"), this);
    cmdClone->setObjectName(QStringLiteral("cmdClone"));
    connect(cmdClone, &QPushButton::clicked, this, &frmWizard::cmdClone_Click);
    txtCloneFilter = lineBox(this, "txtCloneFilter", 0);
    txtCloneFilter->setPlaceholderText(QStringLiteral("Item number or description"));
    txtCloneFilter->setClearButtonEnabled(true);
    // The filter and the grid stay hidden until Clone is clicked.
    txtCloneFilter->hide();
    m_cloneItems = new CloneItemsModel(this);
    lxGridItems = new QTableView(this);
    lxGridItems->setObjectName(QStringLiteral("lxGridItems"));
    lxGridItems->setModel(m_cloneItems);
    lxGridItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    lxGridItems->setSelectionMode(QAbstractItemView::SingleSelection);
    lxGridItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lxGridItems->verticalHeader()->hide();
    lxGridItems->verticalHeader()->setDefaultSectionSize(lxGridItems->fontMetrics().height() + 6);
    lxGridItems->horizontalHeader()->setStretchLastSection(true);
    GridAppearance::follow(lxGridItems);
    lxGridItems->hide();
    // Each change to the filter text goes straight to the model.
    connect(txtCloneFilter, &QLineEdit::textChanged, m_cloneItems, &CloneItemsModel::setFilter);
    // Any move of the current row, by mouse or keyboard, copies that row's item into the boxes.
    connect(lxGridItems->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) { lxGridItems_Select(current.row()); });

    auto *form = new QFormLayout;
    form->addRow(
        caption(QStringLiteral("Item Description:"), txtItemDescription), txtItemDescription);
    form->addRow(caption(QStringLiteral("Model Number:"), txtModelNo), txtModelNo);
    auto *cloneRow = new QHBoxLayout;
    cloneRow->addWidget(cmdClone);
    cloneRow->addWidget(txtCloneFilter, 1);
    cloneRow->addStretch(0);
    auto *column = new QVBoxLayout;
    column->addLayout(form);
    column->addSpacing(8);
    column->addLayout(cloneRow);
    // The grid takes the room left once it shows; until then the room stays below the boxes.
    column->addWidget(lxGridItems, 1);
    column->addStretch(0);
    return column;
}

QLayout *frmWizard::buildLookupPage(const QList<int> &ordinals)
{
    auto *form = new QFormLayout;
    for (int ordinal : ordinals) {
        LookupBox *box = makeLookup(ordinal);
        // Each caption is the ItemMaster column name of the box's ordinal.
        form->addRow(caption(ItemFieldRules::columnName(ordinal) + QLatin1Char(':'), box), box);
    }
    return form;
}

QLayout *frmWizard::buildPage4()
{
    // The cast holds because buildLookupPage always returns a QFormLayout, and the status box
    // exists once that call has returned.
    auto *form = static_cast<QFormLayout *>(buildLookupPage(kPage4));
    if (auto *label = qobject_cast<QLabel *>(form->labelForField(cboLookups[kStatus])))
        label->setText(QStringLiteral("Item Status:"));
    // The interval box takes at most 10 characters.
    txtActionInterval = lineBox(this, "txtActionInterval", 10);
    dtpLastActionDate = new DatePicker(this);
    dtpLastActionDate->setObjectName(QStringLiteral("dtpLastActionDate"));
    dtpDateDue = new DatePicker(this);
    dtpDateDue->setObjectName(QStringLiteral("dtpDateDue"));
    form->addRow(
        caption(QStringLiteral("Action Interval (Days):"), txtActionInterval), txtActionInterval);
    form->addRow(
        caption(QStringLiteral("Last Action Date:"), dtpLastActionDate), dtpLastActionDate);
    form->addRow(caption(QStringLiteral("Date Due:"), dtpDateDue), dtpDateDue);
    // Typing an interval checks it and recalculates the due date, except while a clone is filling
    // the boxes.
    connect(txtActionInterval, &QLineEdit::textChanged, this, [this] {
        if (!m_cloning)
            txtActionInterval_Change();
    });
    // A date change is also ignored while m_loading is set, so the constructor's default dates
    // cause no message.
    connect(dtpLastActionDate, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading && !m_cloning)
            dtpLastActionDate_Change();
    });
    return form;
}

QLayout *frmWizard::buildPage5()
{
    txtSerialNumber = lineBox(this, "txtSerialNumber", ItemFieldRules::textLimit(14));
    txtRange = lineBox(this, "txtRange", ItemFieldRules::textLimit(23));
    txtAssetNumber = lineBox(this, "txtAssetNumber", ItemFieldRules::textLimit(10));
    txtMemo = textBox(this, "txtMemo", 5);
    auto *form = new QFormLayout;
    form->addRow(caption(QStringLiteral("Serial Number:"), txtSerialNumber), txtSerialNumber);
    form->addRow(caption(QStringLiteral("Instrument Range:"), txtRange), txtRange);
    form->addRow(caption(QStringLiteral("Asset Number:"), txtAssetNumber), txtAssetNumber);
    form->addRow(caption(QStringLiteral("Comment:"), txtMemo), txtMemo);
    return form;
}

QLayout *frmWizard::buildPage7()
{
    auto *column = new QVBoxLayout;
    // There are twelve summary lines; nextFrom fills them, and value(i) leaves blank any line the
    // summary doesn't reach.
    for (int i = 0; i < 12; ++i) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblSummary%1").arg(i));
        label->setTextFormat(Qt::PlainText);
        lblSummary.append(label);
        column->addWidget(label);
    }
    column->addStretch();
    return column;
}

QWidget *frmWizard::buildNavigation()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 8, 0, 0);
    // Each index i goes to cmdNav_Click, which switches on Help, Cancel, Back, Next and Finish, so
    // these arrays must stay in the order of those values.
    const char *captions[] = { "&Help", "&Cancel", "&Back", "&Next", "&Finish" };
    const char *pictures[] = { "HELP", "CANCEL", "PREVIOUS", "NEXT", "OK" };
    for (int i = 0; i < 5; ++i) {
        cmdNav[i] = new QPushButton(QString::fromLatin1(captions[i]), bar);
        cmdNav[i]->setObjectName(QStringLiteral("cmdNav%1").arg(i));
        cmdNav[i]->setAutoDefault(false);
        SetButtonPicture(QString::fromLatin1(pictures[i]), cmdNav[i]);
        connect(cmdNav[i], &QPushButton::clicked, this, [this, i] { cmdNav_Click(i); });
        row->addWidget(cmdNav[i]);
        // A zero stretch after Help and a growing stretch after Cancel push Back, Next and Finish
        // to the right.
        if (i == Help || i == Cancel)
            row->addStretch(i == Cancel ? 1 : 0);
    }
    return bar;
}

LookupBox *frmWizard::makeLookup(int ordinal)
{
    auto *box = new LookupBox(this);
    box->setObjectName(QStringLiteral("cboLookups%1").arg(ordinal));
    // Each box's edit length is that column's limit. The filter on the box reports its focus loss
    // to eventFilter, and the map key is the ordinal that every other method uses to find the box.
    box->lineEdit()->setMaxLength(ItemFieldRules::textLimit(ordinal));
    ApostropheFilter::install(box);
    box->installEventFilter(this);
    cboLookups.insert(ordinal, box);
    return box;
}

void frmWizard::LoadLookUps()
{
    // Each box is filled from the lookup table that LookupEntry maps to its ordinal.
    for (auto it = cboLookups.cbegin(); it != cboLookups.cend(); ++it)
        it.value()->setValues(
            LookupEntry::FillLookupList(m_db, LookupEntry::tableForControl(it.key())));
}

// ---------------------------------------------------------------------------------------------
// Pages and navigation

void frmWizard::showPage(int page)
{
    // The page being left is disabled and the new one enabled before the title and the buttons are
    // updated.
    m_pages->currentWidget()->setEnabled(false);
    m_page = page;
    m_pages->setCurrentIndex(page - 1);
    m_pages->currentWidget()->setEnabled(true);
    setWindowTitle(GetMessage(3112) + QLatin1Char(' ') + GetMessage(kPages[page - 1].caption));
    // Once the last page has been shown, Finish stays enabled even after going back to an earlier
    // page.
    if (page == NewItem::LastPage)
        m_finishReachable = true;
    cmdNav[Back]->setEnabled(page > 1);
    cmdNav[Next]->setEnabled(page < NewItem::LastPage);
    cmdNav[Finish]->setEnabled(m_finishReachable);
}

void frmWizard::cmdNav_Click(int index)
{
    ProcGuard guard(QStringLiteral("cmdNav_Click"), kModule);
    PlaySound(QStringLiteral("Click"));
    switch (index) {
    case Help:
        cmdHelp_Click();
        break;
    case Cancel:
        reject();
        break;
    case Back:
        if (m_page > 1)
            showPage(m_page - 1);
        break;
    case Next:
        // Next moves on only when the current page passes nextFrom.
        if (m_page < NewItem::LastPage && nextFrom(m_page))
            showPage(m_page + 1);
        break;
    case Finish:
        cmdFinish_Click();
        break;
    default:
        break;
    }
}

bool frmWizard::nextFrom(int page)
{
    const QString procedure = QStringLiteral("cmdNav_Click");
    // Every page gets its rules check; page 4 also gets the interval check; page 6 also tests the
    // lookups and then fills the summary shown on page 7.
    if (refuse(m_rules.checkPage(page, entry()), procedure))
        return false;
    if (page == 4 && !intervalPasses(procedure))
        return false;
    if (page == 6) {
        if (!lookupsInTables())
            return false;
        const QStringList lines = NewItem::summary(entry());
        for (int i = 0; i < lblSummary.size(); ++i)
            lblSummary[i]->setText(lines.value(i));
    }
    return true;
}

// Shows a refusal and puts the focus where it points; true when there was one.
bool frmWizard::refuse(const NewItemRefusal &refusal, const QString &procedure)
{
    if (!refusal.refused())
        return false;
    // Only an interval refusal turns its box red.
    if (refusal.focus == QLatin1String("txtActionInterval"))
        MarkInvalid(txtActionInterval, true);
    ShowMessage(procedure, kModule, refusal.style, refusal.text, refusal.id);
    // The refusal names its control by object name, which findChild resolves; for example,
    // "cboLookups5" is the Custodian box. An empty name gives no focus change.
    if (QWidget *box = control(refusal.focus)) {
        box->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->selectAll();
        else if (auto *lookup = qobject_cast<LookupBox *>(box))
            lookup->lineEdit()->selectAll();
    }
    return true;
}

// The interval check: the whole-number check of an active item's interval, then the question
// about an interval over a year. An item that is not active gets its interval cleared.
bool frmWizard::intervalPasses(const QString &procedure)
{
    const NewItemEntry e = entry();
    // An item that is not active has no interval. The box is cleared with its signals blocked, so
    // txtActionInterval_Change does not run, and the check passes.
    if (!e.isActive()) {
        const QSignalBlocker blocker(txtActionInterval);
        txtActionInterval->clear();
        MarkInvalid(txtActionInterval, false);
        return true;
    }
    if (refuse(m_rules.checkInterval(e), procedure))
        return false;
    // The question is asked only when NewItem::asksAboutLongInterval says so; any answer but Yes
    // sends the user back to the interval.
    if (NewItem::asksAboutLongInterval(e)
        && ShowMessage(
               procedure, kModule, MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(8008), 8008)
            != AnsYes) {
        txtActionInterval->setFocus();
        txtActionInterval->selectAll();
        return false;
    }
    MarkInvalid(txtActionInterval, false);
    return true;
}

// Every lookup box of the wizard is tested against its table; a value the user declines to add
// stops with 9088 at its box.
bool frmWizard::lookupsInTables()
{
    for (int ordinal : allLookups()) {
        const QString text = lookupText(ordinal);
        const int answer = LookupEntry::AddToLTable(m_db, ordinal, text);
        // A value that was added to its table is also added to the box's list.
        if (answer == LookupEntry::Added)
            cboLookups[ordinal]->addValue(text);
        if (answer == LookupEntry::Declined) {
            ShowMessage(QStringLiteral("cmdNav_Click"), kModule, MsgCritical | MsgNoLog,
                GetMessage(9088), 9088);
            cboLookups[ordinal]->setFocus();
            return false;
        }
        // The failure was shown where it happened; the item could not be written with it.
        if (answer == LookupEntry::Error)
            return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Finish, Help

void frmWizard::cmdFinish_Click()
{
    // Finish is reachable from any page once the summary was shown: the entries may have
    // changed since, so they pass the checks of every page again.
    for (int page = 1; page < NewItem::LastPage; ++page) {
        // The first page that fails is shown, and nextFrom is run for it so that its refusal is
        // shown and the focus goes to the box at fault.
        if (m_rules.checkPage(page, entry()).refused()) {
            showPage(page);
            nextFrom(page);
            return;
        }
    }
    if (!lookupsInTables())
        return;
    // The wait cursor lasts only for the add, until this block ends.
    const WaitCursor hourglass;
    try {
        // A NewItemFailed is shown by its message number, and any other exception is reported;
        // either way the wizard stays open and m_added is not changed.
        m_added = m_rules.add(entry());
    } catch (const NewItemFailed &failure) {
        ShowMessage(QStringLiteral("cmdFinish_Click"), kModule, failure.style(),
            GetMessage(failure.id()), failure.id());
        return;
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("cmdFinish_Click"), error);
        return;
    }
    accept();
}

void frmWizard::cmdHelp_Click()
{
    // Yes runs the text of messages 9200 and 9202 joined together; any other answer opens the help
    // topic of the page shown.
    const int answer = ShowMessage(QStringLiteral("cmdHelp_Click"), kModule,
        MsgYesNo | MsgQuestion | MsgNoLog, GetMessage(3108), 3108, -1);
    if (answer == AnsYes)
        Run(GetMessage(9200) + GetMessage(9202));
    else
        ShowHelp(kPages[m_page - 1].helpTopic);
}

// ---------------------------------------------------------------------------------------------
// Clone

void frmWizard::cmdClone_Click()
{
    // Clone is disabled after its first click, so the item list is loaded only once.
    cmdClone->setEnabled(false);
    LoadItems();
    txtCloneFilter->show();
    lxGridItems->show();
    lxGridItems->resizeColumnToContents(0);
    // Column 0 fits its contents but is never narrower than 70 pixels.
    lxGridItems->setColumnWidth(0, std::max(lxGridItems->columnWidth(0), 70));
    txtCloneFilter->setFocus();
}

void frmWizard::LoadItems()
{
    const WaitCursor hourglass;
    try {
        // If loading fails, the failure is reported and the grid shows whatever the model holds.
        m_cloneItems->load(m_db);
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("LoadItems"), error);
    }
}

void frmWizard::lxGridItems_Select(int row)
{
    const long itemNo = m_cloneItems->itemNoAt(row);
    // A row with no item number above zero copies nothing.
    if (itemNo <= 0)
        return;
    NewItemEntry e = entry();
    try {
        // cloneInto fills e starting from the current entry; a false result leaves the boxes as
        // they were.
        if (!m_rules.cloneInto(itemNo, e))
            return;
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("lxGridItems_SelectionChanged"), error);
        return;
    }
    // While m_cloning is set, filling the interval triggers no check and no due-date calculation.
    m_cloning = true;
    showEntry(e);
    m_cloning = false;
}

void frmWizard::showEntry(const NewItemEntry &e)
{
    txtItemDescription->setPlainText(e.description);
    txtModelNo->setText(e.modelNo);
    txtActionInterval->setText(e.interval);
    txtMemo->setPlainText(e.memo);
    txtAssetNumber->setText(e.assetNo);
    txtSerialNumber->setText(e.serialNo);
    txtRange->setText(e.range);
    // These ordinals must match the ones entry() reads, so that a cloned value lands in the box it
    // came from.
    const QMap<int, QString> lookups = { { 2, e.manufacturer }, { 4, e.itemType },
        { 5, e.custodian }, { 6, e.location }, { 8, e.status }, { 9, e.contractAgency },
        { 12, e.category }, { 21, e.department }, { 22, e.discipline }, { 24, e.standardType } };
    for (auto it = lookups.cbegin(); it != lookups.cend(); ++it)
        cboLookups[it.key()]->setEditText(it.value());
    // The scheduling boxes follow the status copied.
    setSchedulingEnabled(e.isActive());
}

// ---------------------------------------------------------------------------------------------
// Boxes

void frmWizard::cboLookups_LostFocus(int ordinal)
{
    // Focus losses are ignored while the wizard is still loading and while another table test is
    // running, and also for a box that is not in cboLookups.
    if (m_loading || m_lookupTestRunning || !cboLookups.contains(ordinal))
        return;
    if (ordinal == kStatus) {
        statusLostFocus();
        return;
    }
    m_lookupTestRunning = true;
    const QString text = lookupText(ordinal);
    const int answer = LookupEntry::AddToLTable(m_db, ordinal, text);
    if (answer == LookupEntry::Added)
        cboLookups[ordinal]->addValue(text);
    // If the user declines to add the value, the focus returns to the box with its text selected.
    if (answer == LookupEntry::Declined) {
        cboLookups[ordinal]->setFocus();
        cboLookups[ordinal]->lineEdit()->selectAll();
    }
    m_lookupTestRunning = false;
}

void frmWizard::statusLostFocus()
{
    const bool active = entry().isActive();
    if (!active) {
        // The item is no longer active, so message 9032 is shown and the interval is cleared
        // without triggering its change handler.
        ShowMessage(QStringLiteral("cboLookups_LostFocus"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9032), 9032);
        const QSignalBlocker blocker(txtActionInterval);
        txtActionInterval->clear();
        MarkInvalid(txtActionInterval, false);
    } else if (!txtActionInterval->isEnabled()) {
        // Active again: the last action is today (an item left active keeps its dates).
        dtpLastActionDate->setValue(Clock::today());
    }
    setSchedulingEnabled(active);
}

void frmWizard::setSchedulingEnabled(bool enabled)
{
    txtActionInterval->setEnabled(enabled);
    dtpLastActionDate->setEnabled(enabled);
    dtpDateDue->setEnabled(enabled);
}

void frmWizard::txtActionInterval_Change()
{
    if (!entry().isActive())
        return;
    if (!intervalPasses(QStringLiteral("txtActionInterval_Change")))
        return;
    // The due date is worked out from the last action date and the interval text; an invalid
    // result leaves Date Due as it was.
    const QDate due = m_rules.dueDate(dtpLastActionDate->value(), txtActionInterval->text());
    if (due.isValid())
        dtpDateDue->setValue(due);
}

void frmWizard::dtpLastActionDate_Change()
{
    // If an active item has no interval, message 9124 is shown and the default interval is filled
    // in. That setText fires the interval handler, which checks the interval and sets Date Due.
    if (entry().isActive() && txtActionInterval->text().isEmpty()) {
        ShowMessage(QStringLiteral("dtpLastActionDate_Change"), kModule, MsgOk | MsgNoLog,
            GetMessage(9124), 9124);
        txtActionInterval->setText(QString::number(NewItem::DefaultInterval));
        return;
    }
    const QDate due = m_rules.dueDate(dtpLastActionDate->value(), txtActionInterval->text());
    if (due.isValid())
        dtpDateDue->setValue(due);
}

QString frmWizard::lookupText(int ordinal) const
{
    // The text is trimmed, so leading and trailing spaces are neither tested nor stored.
    return cboLookups.value(ordinal)->currentText().trimmed();
}

NewItemEntry frmWizard::entry() const
{
    NewItemEntry e;
    e.description = txtItemDescription->toPlainText();
    e.modelNo = txtModelNo->text();
    e.manufacturer = lookupText(2);
    e.itemType = lookupText(4);
    e.custodian = lookupText(5);
    e.location = lookupText(6);
    e.status = lookupText(8);
    e.contractAgency = lookupText(9);
    e.category = lookupText(12);
    e.department = lookupText(21);
    e.discipline = lookupText(22);
    e.standardType = lookupText(24);
    // The interval is trimmed like the lookups, so a padded number reaches the checks without its
    // spaces.
    e.interval = txtActionInterval->text().trimmed();
    e.lastAction = dtpLastActionDate->value();
    e.dateDue = dtpDateDue->value();
    e.serialNo = txtSerialNumber->text();
    e.range = txtRange->text();
    e.assetNo = txtAssetNumber->text();
    e.memo = txtMemo->toPlainText();
    return e;
}

QWidget *frmWizard::control(const QString &name) const
{
    // An empty name gives null, so a refusal with no focus name only shows its message.
    return name.isEmpty() ? nullptr : findChild<QWidget *>(name);
}

// ---------------------------------------------------------------------------------------------
// Events

void frmWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_loading is set until the first show, which restores the saved window position once and
    // clears the flag, so the change handlers start working from then on.
    if (!m_loading)
        return;
    FormPosition(QStringLiteral("Load"), this);
    m_loading = false;
}

void frmWizard::done(int result)
{
    // Both accept and reject go through done, so the window position is saved however the wizard
    // closes.
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}

bool frmWizard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to a popup or to another window does not count as leaving a lookup box.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            for (auto it = cboLookups.cbegin(); it != cboLookups.cend(); ++it)
                if (it.value() == watched)
                    cboLookups_LostFocus(it.key());
    }
    return QDialog::eventFilter(watched, event);
}

void frmWizard::keyPressEvent(QKeyEvent *event)
{
    // F1 goes through cmdNav_Click, so it behaves just like the Help button, including the click
    // sound.
    if (event->key() == Qt::Key_F1) {
        cmdNav_Click(Help);
        return;
    }
    QDialog::keyPressEvent(event);
}
