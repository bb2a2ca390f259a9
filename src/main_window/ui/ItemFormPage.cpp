/*
 * Shows and edits the current ItemMaster record of PrimaryItems, with one box per column ordinal;
 * ordinal 0, the item number, appears only in the heading. showCurrentRecord copies the record
 * into m_shown and the boxes while m_showing keeps the change handlers quiet. After Edit_UnLock,
 * each typed change is written into the recordset's edit buffer and flagged in m_changed. Leaving
 * a box runs validateField, and a passed value saves the whole record through cmdUpDate_Click as
 * an audited change. displayRequested asks the owner to show the record again.
 */
#include "ItemFormPage.h"

#include "AuditedChange.h"
#include "BoxText.h"
#include "ColourValue.h"
#include "Database.h"
#include "DbError.h"
#include "DueDates.h"
#include "DueRule.h"
#include "Helpers.h"
#include "ImageList.h"
#include "InputChecks.h"
#include "KeyWordImageList.h"
#include "LookupBox.h"
#include "LookupEntry.h"
#include "Messages.h"
#include "PrimaryItems.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "SpellCheck.h"
#include "WaitCursor.h"
#include "cApp.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <utility>

namespace
{

const QString kModule = QStringLiteral("frmCalidora");
const QString kItemMaster = QStringLiteral("ItemMaster");
const QString kActive = QStringLiteral("Active");
const QString kLocked = QStringLiteral("E&dit");
const QString kUnlocked = QStringLiteral("&Lock");
// Column ordinals within ItemMaster, matching the positions in kCaptions: 13 is the memo, 11 the
// action interval, 8 the status and 26 the first user field.
constexpr int kMemo = 13;
constexpr int kInterval = 11;
constexpr int kStatus = 8;
constexpr int kFirstUserField = 26;
// Boxes holding codes and numbers (item, model, agency, asset, serial and alternate id
// numbers): the spelling check leaves them alone.
const QList<int> kCodeFields = { 0, 3, 9, 10, 14, 20 };

// Captions of the columns by ordinal; the user fields take their column names.
const char *const kCaptions[ItemFormPage::kColumns] = { "Item No:", "Description:", "Mfg:",
    "Model No:", "Item Type:", "Custodian:", "Location:", "Procedure:", "Status:", "Agency ID:",
    "Asset No:", "Action Interval (Days):", "Category:", "Memorandum:", "Serial No:",
    "Part of Item:", "Date Acquired:", "Acquisition Cost:", "Action Cost:", "Time Required:",
    "Alt. ID:", "Department:", "Metrology Discipline:", "Range:", "Std. Type:", "Uses Std:",
    "User Field 1:", "User Field 2:", "User Field 3:", "User Field 4:" };

// The two columns of the form, top to bottom (the tab order follows them).
const int kLeftColumn[] = { 2, 3, 14, 10, 20, 4, 12, 8, 5, 6, 21, 15 };
// Ordinals 1 (description), 13 (memo) and 26 to 29 (user fields) are placed apart from the two
// columns; ordinal 0 gets no box at all.
const int kRightColumn[] = { 11, 7, 9, 22, 24, 25, 23, 16, 17, 18, 19 };

// A message answering the user's entry (not logged).
int say(const QString &procedure, quint32 style, const QString &text, long id)
{
    // Every such message is shown under the module name "Empty".
    return ShowMessage(procedure, QStringLiteral("Empty"), style | MsgNoLog, text, id);
}

bool sameText(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Keys that would change a box's text: anything that produces a character, plus Backspace and
// Delete.
bool typesText(const QKeyEvent *key)
{
    return !key->text().isEmpty() || key->key() == Qt::Key_Backspace
        || key->key() == Qt::Key_Delete;
}

bool isLookup(int ordinal)
{
    return ItemFieldRules::isLookup(ordinal);
}

} // namespace

ItemFormPage::ItemFormPage(Database &db, PrimaryItems &items, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_items(items)
    , m_rules(db)
{
    // The boxes must exist before the limits, the user-field captions and the lock are applied to
    // them, so these calls keep this order. The page starts locked.
    setObjectName(QStringLiteral("ItemFormPage"));
    buildControls();
    applyColumnLimits();
    GetUDFieldNames();
    setBoxesLocked(true);
    // Focus changes anywhere in the application are watched, because leaving a box is what
    // triggers its check.
    connect(qApp, &QApplication::focusChanged, this, &ItemFormPage::onFocusChanged);
}

ItemFormPage::~ItemFormPage()
{
    // The boxes lose the focus while they are destroyed: nothing is checked any more.
    disconnect(qApp, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Controls

void ItemFormPage::buildControls()
{
    auto *header = new QHBoxLayout;
    m_imgItemIcon = new QLabel(this);
    m_imgItemIcon->setObjectName(QStringLiteral("imgItemIcon"));
    m_imgItemIcon->setFixedSize(16, 16);
    m_lblFields0 = new QLabel(QStringLiteral("Item No: "), this);
    m_lblFields0->setObjectName(QStringLiteral("lblFields0"));
    QFont big = m_lblFields0->font();
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    m_lblFields0->setFont(big);
    m_imgOutFlag = new QLabel(this);
    m_imgOutFlag->setObjectName(QStringLiteral("imgOutFlag"));
    m_imgOutFlag->setFixedSize(24, 24);
    m_imgStatusFlag = new QLabel(this);
    m_imgStatusFlag->setObjectName(QStringLiteral("imgStatusFlag"));
    m_imgStatusFlag->setFixedSize(24, 24);
    m_lblLastAction = new QLabel(this);
    m_lblLastAction->setObjectName(QStringLiteral("lblLastAction"));
    m_lblNextDue = new QLabel(this);
    m_lblNextDue->setObjectName(QStringLiteral("lblNextDue"));
    header->addWidget(m_imgItemIcon);
    header->addWidget(m_lblFields0);
    header->addSpacing(24);
    header->addWidget(m_lblLastAction);
    header->addSpacing(16);
    header->addWidget(m_lblNextDue);
    header->addStretch(1);
    header->addWidget(m_imgOutFlag);
    header->addWidget(m_imgStatusFlag);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnMinimumWidth(2, 150);
    // Worked layout: the description sits in row 0 across three cells. The left column takes rows
    // 1 to 12 and the right column rows 1 to 11, so row becomes 13. The user fields go to (13,0),
    // (13,2), (14,0) and (14,2), and the memo follows in row 15.
    int row = 0;
    addField(grid, 1, row++, 0, 3);
    const int top = row;
    for (int ordinal : kLeftColumn)
        addField(grid, ordinal, row++, 0);
    int right = top;
    for (int ordinal : kRightColumn)
        addField(grid, ordinal, right++, 2);
    row = std::max(row, right);
    for (int i = 0; i < 4; ++i)
        addField(grid, kFirstUserField + i, row + i / 2, (i % 2) * 2);
    row += 2;
    addField(grid, kMemo, row, 0, 3);

    m_linksArea = new QWidget(this);
    m_linksArea->setObjectName(QStringLiteral("linksArea"));
    auto *links = new QVBoxLayout(m_linksArea);
    links->setContentsMargins(0, 0, 0, 0);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addSpacing(4);
    layout->addLayout(grid);
    layout->addWidget(m_linksArea, 1);

    // Boxes 12 and 20 (category and alternate id) take their tooltips from messages.
    m_boxes[12]->setToolTip(GetMessage(8010));
    m_boxes[20]->setToolTip(GetMessage(8001));
}

void ItemFormPage::addField(QGridLayout *grid, int ordinal, int row, int column, int span)
{
    QWidget *box = makeBox(ordinal);
    auto *label = new QLabel(QString::fromLatin1(kCaptions[ordinal]), this);
    label->setObjectName(QStringLiteral("lblCaption%1").arg(ordinal));
    label->setBuddy(box);
    m_captions[ordinal] = label;
    // The memo's caption is aligned to the top of its taller box; every other caption is centred
    // vertically.
    const Qt::Alignment align
        = Qt::AlignRight | (ordinal == kMemo ? Qt::AlignTop : Qt::AlignVCenter);
    grid->addWidget(label, row, column, align);
    grid->addWidget(box, row, column + 1, 1, span);
}

QWidget *ItemFormPage::makeBox(int ordinal)
{
    QWidget *box = nullptr;
    if (ordinal == kMemo) {
        m_memo = new QPlainTextEdit(this);
        m_memo->setObjectName(QStringLiteral("txtFields%1").arg(ordinal));
        m_memo->setTabChangesFocus(true);
        // The height is fixed to four lines of text plus a little padding.
        m_memo->setFixedHeight(m_memo->fontMetrics().lineSpacing() * 4 + 12);
        connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { fieldTextChanged(kMemo); });
        box = m_memo;
    } else if (isLookup(ordinal)) {
        auto *lookup = new LookupBox(this);
        lookup->setObjectName(QStringLiteral("cboLookups%1").arg(ordinal));
        // The lookup's inner line edit gets the filter too, because it receives the key events.
        // ordinalOf maps it back to its box through its parent.
        lookup->lineEdit()->installEventFilter(this);
        ApostropheFilter::install(lookup);
        connect(lookup, &QComboBox::editTextChanged, this,
            [this, ordinal] { lookupTextChanged(ordinal); });
        box = lookup;
    } else {
        auto *line = new QLineEdit(this);
        line->setObjectName(QStringLiteral("txtFields%1").arg(ordinal));
        // Code and number boxes are kept out of the spelling check.
        if (kCodeFields.contains(ordinal))
            SetSkippedBySpellCheck(line);
        connect(
            line, &QLineEdit::textChanged, this, [this, ordinal] { fieldTextChanged(ordinal); });
        box = line;
    }
    box->installEventFilter(this);
    m_boxes[ordinal] = box;
    return box;
}

void ItemFormPage::applyColumnLimits()
{
    // Only plain line edits are limited here; lookup boxes and the memo are not QLineEdits, and
    // ordinal 0 has no box. A rule limit of 0 or less gives 32767 characters.
    for (int i = 1; i < kColumns; ++i) {
        if (auto *line = txtFields(i)) {
            const int limit = ItemFieldRules::textLimit(i);
            line->setMaxLength(limit > 0 ? limit : 32767);
        }
    }
}

QLineEdit *ItemFormPage::txtFields(int ordinal) const
{
    return qobject_cast<QLineEdit *>(box(ordinal));
}

QComboBox *ItemFormPage::cboLookups(int ordinal) const
{
    return qobject_cast<QComboBox *>(box(ordinal));
}

QLabel *ItemFormPage::caption(int ordinal) const
{
    // Ordinal 0 gives null, because the item number has no caption or box of its own.
    return ordinal > 0 && ordinal < kColumns ? m_captions[ordinal] : nullptr;
}

QWidget *ItemFormPage::box(int ordinal) const
{
    return ordinal > 0 && ordinal < kColumns ? m_boxes[ordinal] : nullptr;
}

QString ItemFormPage::fieldText(int ordinal) const
{
    return BoxText(box(ordinal));
}

QVariant ItemFormPage::shownValue(int ordinal) const
{
    // Unlike box(), this accepts ordinal 0, since the item number is among the shown values.
    return ordinal >= 0 && ordinal < kColumns ? m_shown[ordinal] : QVariant();
}

bool ItemFormPage::dataChanged(int ordinal) const
{
    return ordinal >= 0 && ordinal < kColumns && m_changed[ordinal];
}

void ItemFormPage::setBoxText(int ordinal, const QString &text)
{
    if (auto *lookup = cboLookups(ordinal))
        lookup->setEditText(text);
    else if (ordinal == kMemo)
        m_memo->setPlainText(text);
    else if (auto *line = txtFields(ordinal))
        line->setText(text);
}

int ItemFormPage::ordinalOf(QObject *object) const
{
    // Walks up from the object to the page, so a child of a box (a lookup's line edit) is found as
    // that box. 0 means no box, which cannot clash with a real box since ordinal 0 has none.
    for (QObject *o = object; o && o != this; o = o->parent()) {
        for (int i = 1; i < kColumns; ++i) {
            if (m_boxes[i] == o)
                return i;
        }
    }
    return 0;
}

void ItemFormPage::setBoxesLocked(bool locked)
{
    for (int i = 1; i < kColumns; ++i) {
        if (auto *lookup = qobject_cast<LookupBox *>(m_boxes[i])) {
            // A locked lookup box stays enabled: it keeps its text readable and copyable.
            lookup->setEnabled(true);
            lookup->setLocked(locked);
        } else if (auto *line = txtFields(i))
            line->setReadOnly(locked);
    }
    // The memo is handled separately, because txtFields does not return it.
    m_memo->setReadOnly(locked);
}

void ItemFormPage::clearMarks()
{
    for (int i = 1; i < kColumns; ++i)
        MarkInvalid(m_boxes[i], false);
}

QString ItemFormPage::columnName(int ordinal) const
{
    return m_columnNames.value(ordinal);
}

long ItemFormPage::currentItemNo() const
{
    // Column 0 of the current record is the item number; the result is 0 when no record is
    // current.
    return m_items.hasCurrent() ? m_items.rs()->value(0).toLongLong() : 0;
}

// ---------------------------------------------------------------------------------------------
// Set-up and showing

void ItemFormPage::LoadLookUps()
{
    // The lists are refilled with m_showing set, so each box's edit text changing is not taken as
    // typing. The earlier value is restored rather than cleared, keeping a caller's own showing
    // state.
    const bool showing = m_showing;
    m_showing = true;
    for (int ordinal : ItemFieldRules::lookupOrdinals()) {
        auto *lookup = static_cast<LookupBox *>(m_boxes[ordinal]);
        lookup->setValues(LookupEntry::FillLookupList(m_db, LookupEntry::tableForControl(ordinal)));
    }
    m_showing = showing;
}

QStringList ItemFormPage::GetUDFieldNames()
{
    m_columnNames = m_items.columnNames();
    const int count = std::min<int>(int(m_columnNames.size()), kColumns);
    // The captions of the last four columns take the column names: with 30 columns, ordinals 29
    // down to 26 are relabelled.
    for (int i = count - 1; i >= count - 4 && i > 0; --i)
        m_captions[i]->setText(m_columnNames[i] + QLatin1Char(':'));
    // The caller gets every column name sorted without regard to case; the constructor ignores
    // this result.
    QStringList sorted = m_columnNames;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return sorted;
}

void ItemFormPage::showCurrentRecord()
{
    ProcGuard guard(QStringLiteral("DisplayCurrentRecord"), kModule);
    // m_showing stays set while the boxes are filled, so their change signals do not write the
    // shown values back into the buffer.
    m_showing = true;
    const bool current = m_items.hasCurrent();
    try {
        Recordset *rs = m_items.rs();
        // cmdUpDate_Click returns to this bookmark after saving.
        if (current)
            m_bookmark = rs->bookmark();
        // Without a current record every box is cleared. With one, columns past the recordset's
        // field count show as empty.
        const int count = current ? std::min(rs->fieldCount(), kColumns) : kColumns;
        for (int i = 0; i < kColumns; ++i) {
            m_shown[i] = current && i < count ? rs->value(i) : QVariant();
            m_changed[i] = false;
            if (i > 0)
                setBoxText(i, ValueText(m_shown[i]));
        }
        const QString itemNo = EmptyIfNull(m_shown[0]);
        App().setItemNo(itemNo.toLong());
        m_lblFields0->setText(QStringLiteral("Item No: ") + itemNo);
    } catch (const DbError &e) {
        // Having no current record is expected and not reported; the steps below still run.
        if (e.number() != DbError::NoCurrentRecord)
            ReportError(QStringLiteral("DisplayCurrentRecord"), e.number(), e.description());
    }
    // A freshly shown record counts as unchanged, with no due-date move left pending from the one
    // before.
    m_moveDueDate = false;
    clearMarks();
    showItemPicture();
    m_recordChanged = false;
    m_showing = false;
}

void ItemFormPage::setItemPictures(KeyWordImageList *pictures)
{
    // The old list's reloaded signal is cut, so only the current list redraws the picture.
    if (m_pictures)
        disconnect(m_pictures, nullptr, this, nullptr);
    m_pictures = pictures;
    if (pictures)
        connect(pictures, &KeyWordImageList::reloaded, this, &ItemFormPage::showItemPicture);
    showItemPicture();
}

// The picture the key words of the description choose (field 1 as shown).
void ItemFormPage::showItemPicture()
{
    QIcon icon;
    // The picture follows the description as typed (the box text, not the stored value). With no
    // key-word list the DISCIPLINE picture is used, and with no current record there is none.
    if (m_items.hasCurrent())
        icon = m_pictures ? m_pictures->iconFor(fieldText(1))
                          : imgListMain().icon(QStringLiteral("DISCIPLINE"));
    m_imgItemIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
}

void ItemFormPage::showDates(const ItemDates &dates)
{
    m_lblLastAction->setText(dates.lastAction);
    m_lblNextDue->setText(dates.nextDue);
    // A negative colour value keeps the default look; otherwise ColourFromBgr gives the colour
    // named in the style sheet.
    const int colour = DueColourValue(dates.state);
    m_lblNextDue->setStyleSheet(colour < 0
            ? QString()
            : QStringLiteral("color: %1; font-weight: bold;").arg(ColourFromBgr(colour).name()));
    m_imgStatusFlag->setPixmap(
        dates.statusFlag.isEmpty() ? QPixmap() : imgListMain().pixmap(dates.statusFlag, 24));
    // The flag's tooltip repeats the next-due text without its padding.
    m_imgStatusFlag->setToolTip(dates.statusFlag.isEmpty() ? QString() : dates.nextDue.trimmed());
    m_imgOutFlag->setPixmap(
        dates.itemOut ? imgListMain().pixmap(QStringLiteral("ITEMOUT"), 24) : QPixmap());
}

// ---------------------------------------------------------------------------------------------
// Locking

QString ItemFormPage::editCaption() const
{
    return m_unlocked ? kUnlocked : kLocked;
}

void ItemFormPage::Edit_UnLock()
{
    ProcGuard guard(QStringLiteral("Edit_UnLock"), kModule);
    try {
        // Unlocking puts the current record straight into edit mode and remembers its position for
        // the save.
        if (!m_unlocked) {
            m_unlocked = true;
            beginEdit();
            if (m_items.hasCurrent())
                m_bookmark = m_items.rs()->bookmark();
        } else {
            // The lock flag drops first, then any pending change is saved. If the record is still
            // changed after the save, 3509 is asked, and any answer but No tries once more.
            m_unlocked = false;
            cmdUpDate_Click();
            if (m_recordChanged
                && say(QStringLiteral("Edit_UnLock"), MsgYesNo | MsgQuestion, GetMessage(3509),
                       3509)
                    != AnsNo) {
                cmdUpDate_Click();
            }
            // A change still unsaved after that is discarded. Otherwise, an edit opened by
            // unlocking is cancelled, so the recordset leaves edit mode.
            if (m_recordChanged)
                cancelPending();
            else if (m_items.isOpen() && m_items.rs()->editMode() != EditMode::None)
                m_items.rs()->cancelUpdate();
        }
    } catch (const DbError &e) {
        if (e.number() != DbError::NoCurrentRecord)
            ReportError(QStringLiteral("Edit_UnLock"), e.number(), e.description());
    }
    // This also runs after a reported error, so the boxes and listeners always follow m_unlocked.
    setBoxesLocked(!m_unlocked);
    emit editStateChanged(m_unlocked);
}

void ItemFormPage::cancelPending()
{
    // Drops the pending due-date move and the buffered changes, then asks the owner to show the
    // record again.
    m_moveDueDate = false;
    if (m_items.isOpen() && m_items.rs()->editMode() != EditMode::None)
        m_items.rs()->cancelUpdate();
    m_recordChanged = false;
    emit displayRequested();
}

void ItemFormPage::ensureEditMode()
{
    // A locked page never enters edit mode.
    if (!m_unlocked)
        return;
    try {
        beginEdit();
    } catch (const DbError &e) {
        if (e.number() != DbError::NoCurrentRecord)
            ReportError(QStringLiteral("ensureEditMode"), e.number(), e.description());
    }
}

bool ItemFormPage::beginEdit()
{
    // Without a current record there is nothing to edit: false.
    if (!m_items.hasCurrent())
        return false;
    Recordset *rs = m_items.rs();
    // An edit is opened only when none is open; an open edit, with its buffered values, is kept.
    if (rs->editMode() == EditMode::None)
        rs->edit();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Typing

bool ItemFormPage::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    // Key events from outside the boxes go on unchanged.
    const int ordinal = ordinalOf(watched);
    if (ordinal == 0)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyRelease) {
        // On release, a lookup's text is cut to its column's limit, since applyColumnLimits does
        // not reach lookups.
        if (m_unlocked && isLookup(ordinal) && typesText(key))
            LimitLength(ItemFieldRules::textLimit(ordinal), m_boxes[ordinal]);
        return false;
    }
    // While locked, keys that would change text are swallowed, except Copy, Tab and Backtab, so
    // text can still be copied and the focus moved. All other keys pass.
    if (!m_unlocked)
        return typesText(key) && !key->matches(QKeySequence::Copy) && key->key() != Qt::Key_Tab
            && key->key() != Qt::Key_Backtab;
    // Return and Enter move to the next box, except in the memo, where they start a new line.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && ordinal != kMemo) {
        focusNextChild();
        return true;
    }
    // An apostrophe is refused in lookups as it is typed, with message 9129.
    if (isLookup(ordinal) && key->text().contains(QLatin1Char('\''))) {
        say(QStringLiteral("cboLookUps_KeyPress"), MsgOk, GetMessage(9129), 9129);
        return true;
    }
    return false;
}

// The box's text goes into the record buffer, or the buffer takes back the value as shown.
void ItemFormPage::bufferText(int ordinal)
{
    // Text equal to the shown value, or any text while locked, puts the shown value back in the
    // buffer and clears the column's flag. Typing "abc" and deleting it again leaves nothing to
    // save: m_recordChanged stays set, but cmdUpDate_Click finds no flag and cancels.
    if (m_unlocked && fieldText(ordinal) != ValueText(m_shown[ordinal])) {
        writeColumn(ordinal, fieldText(ordinal));
        m_changed[ordinal] = true;
        m_recordChanged = true;
    } else {
        revertColumn(ordinal);
    }
}

void ItemFormPage::fieldTextChanged(int ordinal)
{
    // Changes made while the boxes are being filled are not typing.
    if (m_showing)
        return;
    try {
        bufferText(ordinal);
    } catch (const DbError &) {
        // A text the column cannot hold stays in the box; its check on leaving tells the user.
    }
}

void ItemFormPage::lookupTextChanged(int ordinal)
{
    if (m_showing)
        return;
    try {
        bufferText(ordinal);
    } catch (const DbError &e) {
        // A text over the column's length is marked by the length check as it is typed.
        if (e.number() != DbError::FieldTooSmall)
            ReportError(QStringLiteral("cboLookUps_Change"), e.number(), e.description());
    }
}

void ItemFormPage::revertColumn(int ordinal)
{
    // Back to the value as shown: the buffer holds it again and nothing is to be recorded.
    m_changed[ordinal] = false;
    // Only an open edit is touched; with none, the buffer already holds the stored values.
    if (m_items.hasCurrent() && m_items.rs()->editMode() != EditMode::None)
        m_items.rs()->setValue(ordinal, m_shown[ordinal]);
}

void ItemFormPage::writeColumn(int ordinal, const QString &text)
{
    // Without a current record, the write is refused with a NoCurrentRecord error.
    if (!beginEdit())
        throw DbError::of(DbError::NoCurrentRecord);
    m_items.rs()->setValue(ordinal, storedValue(ordinal, text));
}

QVariant ItemFormPage::storedValue(int ordinal, const QString &text) const
{
    return m_rules.storedValue(ordinal, text);
}

// ---------------------------------------------------------------------------------------------
// Leaving a box

void ItemFormPage::onFocusChanged(QWidget *old, QWidget *now)
{
    const int ordinal = ordinalOf(old);
    // Returns when focus leaves no box, moves within the same box (a lookup and its line edit),
    // goes to another window or to nothing, or arrives while a check runs. fail() moves the focus
    // back, and m_validating keeps that move from starting a second check.
    if (ordinal == 0 || m_validating || !now || now->window() != window()
        || ordinalOf(now) == ordinal)
        return;
    validateField(ordinal);
}

bool ItemFormPage::validateField(int ordinal)
{
    // Nothing can change while the page is locked, so there is nothing to check.
    if (!box(ordinal) || !m_unlocked || m_validating)
        return true;
    // m_validating stays set across the messages and the save, since both can move the focus.
    m_validating = true;
    bool passed = false;
    try {
        if (isLookup(ordinal)) {
            passed = checkLookup(ordinal);
        } else {
            m_datesAdjusted = false;
            passed = checkField(ordinal);
            if (passed)
                fieldPassed(ordinal);
        }
    } catch (const DbError &e) {
        // An engine error counts as a failed check: the box is marked and keeps the focus.
        ReportError(QStringLiteral("txtFields_Validate"), e.number(), e.description());
    }
    if (!passed)
        fail(ordinal);
    m_validating = false;
    return passed;
}

void ItemFormPage::fieldPassed(int ordinal)
{
    MarkInvalid(m_boxes[ordinal], false);
    // A passed value with changes is saved at once, one field at a time.
    if (m_recordChanged)
        cmdUpDate_Click();
    else if (m_datesAdjusted)
        emit displayRequested();
}

void ItemFormPage::fail(int ordinal)
{
    MarkInvalid(m_boxes[ordinal], true);
    // The focus goes back to the refused box.
    m_boxes[ordinal]->setFocus(Qt::OtherFocusReason);
}

bool ItemFormPage::checkField(int ordinal)
{
    if (refused(ordinal, m_rules.check(ordinal, fieldText(ordinal)),
            QStringLiteral("txtFields_Validate")))
        return false;
    // Only a non-empty interval can lead to a due-date move.
    if (ordinal == kInterval && !fieldText(kInterval).isEmpty())
        offerDueDateAdjustment();
    return true;
}

// Shows the message of a refused value; false when the value passed.
bool ItemFormPage::refused(int ordinal, const FieldRefusal &refusal, const QString &procedure)
{
    if (!refusal.refused())
        return false;
    const bool wholeNumber = refusal.wholeNumber;
    // Refusals of whole numbers are shown under the box's name and "IsPosIntOK"; all others under
    // the procedure and "Empty".
    ShowMessage(wholeNumber ? m_boxes[ordinal]->objectName() : procedure,
        wholeNumber ? QStringLiteral("IsPosIntOK") : QStringLiteral("Empty"), refusal.style,
        refusal.text, refusal.id);
    // The refused text is selected so that typing replaces it; lookups get no selection.
    if (auto *line = txtFields(ordinal))
        line->selectAll();
    return true;
}

// The question is asked only when the interval was changed and the status box reads Active in any
// case. Any other answer leaves no move pending.
void ItemFormPage::offerDueDateAdjustment()
{
    // The due date moves when the new interval is saved, in the same change.
    m_moveDueDate = m_changed[kInterval] && sameText(fieldText(kStatus), kActive)
        && say(QStringLiteral("txtFields_LostFocus-11"), MsgYesNo | MsgQuestion,
               GetMessage(3530) + QLatin1Char(' ') + fieldText(kInterval)
                   + QStringLiteral(" days?"),
               3530)
            == AnsYes;
}

bool ItemFormPage::checkLookup(int ordinal)
{
    ProcGuard guard(QStringLiteral("cboLookUps_LostFocus"), kModule);
    const QString text = fieldText(ordinal);
    // An unchanged lookup passes without a check, a table look-up or a save.
    if (text == ValueText(m_shown[ordinal]))
        return true;
    if (refused(ordinal, m_rules.check(ordinal, text), QStringLiteral("cboLookUps_LostFocus")))
        return false;
    if (!text.isEmpty()) {
        // AddToLTable decides whether the text joins the lookup table. Added also puts it into
        // this box's list, and Declined refuses the value.
        const int added = LookupEntry::AddToLTable(m_db, ordinal, text);
        if (added == LookupEntry::Declined) {
            say(QStringLiteral("cboLookUps_LostFocus"), MsgCritical, GetMessage(9088), 9088);
            // The change is ignored: the buffer keeps the value as shown.
            revertColumn(ordinal);
            return false;
        }
        if (added == LookupEntry::Added)
            static_cast<LookupBox *>(m_boxes[ordinal])->addValue(text);
        // A status turned Active needs a usable interval first.
        if (!becomeActive())
            return false;
    }
    try {
        // An engine error here is reported, yet the box still passes and the save is attempted.
        writeColumn(ordinal, text);
        m_recordChanged = true;
        m_changed[ordinal] = true;
    } catch (const DbError &e) {
        ReportError(QStringLiteral("cboLookUps_LostFocus"), e.number(), e.description());
    }
    MarkInvalid(m_boxes[ordinal], false);
    // Each accepted lookup change is saved at once.
    cmdUpDate_Click();
    return true;
}

bool ItemFormPage::becomeActive()
{
    // Passes at once unless the status is being turned Active from another value, compared without
    // case: shown "Inactive" and typed "active" go on to the interval check.
    if (!sameText(fieldText(kStatus), kActive) || sameText(ValueText(m_shown[kStatus]), kActive))
        return true;
    // Cleared first, so a refused activation leaves no save pending; checkLookup sets it again
    // when it writes the value.
    m_recordChanged = false;
    const QString interval = fieldText(kInterval).trimmed();
    if (interval.isEmpty() || interval.toDouble() == 0) {
        ShowMessage(QStringLiteral("cboLookUps_Validate"), QStringLiteral("Empty"),
            MsgExclamation | MsgNoLog, GetMessage(9130), 9130);
        MarkInvalid(m_boxes[kInterval], true);
        setBoxText(kInterval, QStringLiteral("365"));
        return false;
    }
    adjustDueDate();
    return true;
}

void ItemFormPage::adjustDueDate()
{
    // Dates are read with adjustment and shown, and m_datesAdjusted records that they were.
    showDueDates(true);
    m_datesAdjusted = true;
}

void ItemFormPage::showDueDates(bool adjust)
{
    // Status and interval come from the boxes, so the dates reflect what is typed, not yet what is
    // stored.
    showDates(readDates(currentItemNo(), fieldText(kStatus), fieldText(kInterval), adjust));
}

ItemDates ItemFormPage::readDates(
    long itemNo, const QString &status, const QString &actionInterval, bool &adjustDueDate)
{
    // Any messages DueDates gathered are shown before the dates are returned.
    ItemDates dates = DueDates(m_db).GetDates(itemNo, status, actionInterval, adjustDueDate);
    for (const ErrorMessage &message : dates.messages)
        PresentError(message);
    return dates;
}

void ItemFormPage::passLookupsToTables()
{
    for (int ordinal : ItemFieldRules::lookupOrdinals()) {
        auto *box = static_cast<LookupBox *>(m_boxes[ordinal]);
        const QString text = box->currentText();
        // The list was read from the lookup table: a value it holds needs no look-up.
        if (text.isEmpty() || box->findText(text, Qt::MatchFixedString) >= 0)
            continue;
        // Texts not in the box's list are offered to the lookup table; only those added join the
        // list.
        if (LookupEntry::AddToLTable(m_db, ordinal, text) == LookupEntry::Added)
            box->addValue(text);
    }
}

// ---------------------------------------------------------------------------------------------
// Saving

void ItemFormPage::cmdUpDate_Click()
{
    ProcGuard guard(QStringLiteral("cmdUpDate_Click"), kModule);
    // Nothing happens without a pending change or an open recordset.
    if (!m_recordChanged || !m_items.isOpen())
        return;
    if (std::none_of(m_changed.begin(), m_changed.end(), [](bool c) { return c; })) {
        cancelPending(); // every box holds the value shown again: nothing to save or ask
        return;
    }
    PlaySound(QStringLiteral("Update"));
    // With ConfirmChanges set, answering No to 3509 discards the change instead of saving it.
    if (App().ConfirmChanges()
        && say(QStringLiteral("cmdUpDate_Click"), MsgYesNo | MsgQuestion, GetMessage(3509), 3509)
            == AnsNo) {
        cancelPending();
        return;
    }
    const WaitCursor wait;
    const long itemNo = currentItemNo();
    try {
        writeRecord(itemNo);
        Recordset *rs = m_items.rs();
        // After the update, the recordset returns to the bookmarked record, or to the first record
        // when no bookmark was taken.
        if (m_bookmark.isValid())
            rs->setBookmark(m_bookmark);
        else if (rs->recordCount() > 0)
            rs->moveFirst();
        m_recordChanged = false;
        // The flag is read and cleared before displayRequested, so the redisplay starts with no
        // move pending. The dates are then shown without adjustment, reading the moved due date.
        const bool dueDateMoved = std::exchange(m_moveDueDate, false);
        emit displayRequested();
        if (dueDateMoved)
            showDueDates(false);
    } catch (const DbError &e) {
        // A duplicate key is told with the item number, and an update without an open edit is
        // passed over. Any other error is shown through the audit's description of it.
        if (e.number() == DbError::DuplicateKey)
            say(QStringLiteral("cmdUpDate_Click"), MsgCritical,
                QString::number(itemNo) + QLatin1Char(' ') + GetMessage(9020), 9020);
        else if (e.number() != DbError::UpdateWithoutEdit)
            PresentError(AuditedChange::describe(QStringLiteral("cmdUpDate_Click"), e));
    }
}

void ItemFormPage::writeRecord(long itemNo)
{
    // Each changed column is recorded with its shown value as old and its box text as new. The
    // record is updated and the due date moved if asked; only then is the audit committed, so an
    // error in an earlier step never reaches commit.
    AuditedChange change(m_db, kItemMaster, QString::number(itemNo));
    for (int i = 1; i < kColumns; ++i) {
        if (m_changed[i])
            change.setField(columnName(i), m_shown[i], fieldText(i));
    }
    // An edit is reopened if none is open, since update needs one.
    beginEdit();
    m_items.rs()->update();
    if (m_moveDueDate)
        DueDates(m_db).MoveDueDate(itemNo, fieldText(kInterval));
    change.commit();
}
