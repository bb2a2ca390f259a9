/*
 * A non-modal, topmost Find dialog over the shared PrimaryItems recordset. The user picks a
 * column, an operator and a value, and each of the four move buttons runs findFirst, findLast,
 * findPrevious or findNext with the criterion FindCriterion::build makes. A match emits itemFound
 * with the recordset left on the found row. A miss or an engine error returns the items to the
 * bookmark taken before the search. A miss also beeps and grows the dialog to show "Search
 * Failed!" for one second. Cancel hides the dialog rather than closing it, so it keeps its choices
 * for next time.
 */
#include "frmFindForm.h"

#include "Appearance.h"
#include "DbError.h"
#include "FindCriterion.h"
#include "Helpers.h"
#include "ImageList.h"
#include "Messages.h"
#include "PictureButton.h"
#include "PrimaryItems.h"
#include "ProcedureStack.h"
#include "Recordset.h"
#include "SystemBeep.h"
#include "WindowHelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace
{
// Used as the object name and as the module in error and message reports.
const QString kModule = QStringLiteral("frmFindForm");
// 3750 and 5040 twips.
constexpr int kHeight = 250;
// Adds 86 pixels to the normal height to make room for the failed-search label.
constexpr int kFailedHeight = 336;
constexpr int kWidth = 430;

// Caption with its '&' accelerator, picture name and tool tip for one move button.
struct ActionButton {
    const char *caption;
    const char *picture;
    const char *toolTip;
};
// A row's place is its button's index, which search() reads as First, Last, Prev and Next, so this
// order must match.
const ActionButton kActions[4] = {
    { "&First", "FIRST", "Go to the first record that meets the search criteria" },
    { "&Last", "LAST", "Go to the last record that meets the search criteria" },
    { "&Prev", "PREVIOUS", "Go to the previous record that meets the search criteria" },
    { "&Next", "NEXT", "Go to the next record that meets the search criteria" },
};

} // namespace

frmFindForm::frmFindForm(PrimaryItems &items, QWidget *parent)
    : QDialog(parent)
    , m_items(items)
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    buildControls();
    SetAppearance(this);
    fillFields();
    ClearToolTips(this);
    MakeTopmost(this, true);
    // A single shot after 1000 ms hides the failed label and shrinks the dialog again.
    m_failTimer = new QTimer(this);
    m_failTimer->setSingleShot(true);
    m_failTimer->setInterval(1000);
    connect(m_failTimer, &QTimer::timeout, this, [this] { showSearchFailed(false); });
    // Starts at the normal size. The buttons start disabled, because no field is selected and the
    // expression is empty.
    showSearchFailed(false);
    updateButtons();
}

frmFindForm::~frmFindForm() = default;

void frmFindForm::buildControls()
{
    lstFields = new QListWidget(this);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    lstFields->setToolTip(QStringLiteral("Select a column on which to search"));
    lstOperators = new QListWidget(this);
    lstOperators->setObjectName(QStringLiteral("lstOperators"));
    lstOperators->setToolTip(QStringLiteral("Select an operator, use Like for text"));
    lstOperators->addItems(FindCriterion::operators());
    // An operator is selected from the start.
    lstOperators->setCurrentRow(0);
    lstOperators->setMaximumWidth(90);
    txtExpression = new QLineEdit(this);
    txtExpression->setObjectName(QStringLiteral("txtExpression"));
    txtExpression->setToolTip(QStringLiteral(
        "Enter a value or expression. You may use the wild card characters \"*\" or \"?\""));
    // Any change to the three inputs re-evaluates whether the move buttons can be used.
    connect(lstFields, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(lstOperators, &QListWidget::currentRowChanged, this, [this] { updateButtons(); });
    connect(txtExpression, &QLineEdit::textChanged, this, [this] { updateButtons(); });

    auto *actions = new QVBoxLayout;
    actions->addWidget(new QLabel(QStringLiteral("Move To:"), this));
    for (int i = 0; i < 4; ++i) {
        cmdFindAction[i] = PictureButton(this, QString::fromLatin1(kActions[i].caption),
            QStringLiteral("cmdFindAction_%1").arg(i), QString::fromLatin1(kActions[i].picture),
            QString::fromLatin1(kActions[i].toolTip));
        connect(
            cmdFindAction[i], &QPushButton::clicked, this, [this, i] { cmdFindAction_Click(i); });
        actions->addWidget(cmdFindAction[i]);
    }
    actions->addStretch(1);
    cmdHelp = PictureButton(this, QStringLiteral("&Help"), QStringLiteral("cmdHelp"),
        QStringLiteral("HELP"), QStringLiteral("Open the Help file"));
    connect(cmdHelp, &QPushButton::clicked, this, [] { ShowHelp(62); });
    cmdCancel = PictureButton(this, QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"),
        QStringLiteral("CANCEL"), QStringLiteral("Exit the form"));
    connect(cmdCancel, &QPushButton::clicked, this, &frmFindForm::cmdCancel_Click);

    lblSearchFailed = new QLabel(QStringLiteral("\nSearch Failed!\n"), this);
    lblSearchFailed->setObjectName(QStringLiteral("lblSearchFailed"));
    lblSearchFailed->setAlignment(Qt::AlignCenter);
    QFont large = lblSearchFailed->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.8);
    lblSearchFailed->setFont(large);
    lblSearchFailed->setStyleSheet(QStringLiteral("color: #b00000;"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Fields: "), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Operators: "), this), 0, 1);
    grid->addWidget(lstFields, 1, 0);
    grid->addWidget(lstOperators, 1, 1);
    // The move buttons span the first three rows of the third column. The failed label sits in the
    // last row, across all columns.
    grid->addLayout(actions, 0, 2, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Value or Expression: "), this), 2, 0, 1, 2);
    grid->addWidget(txtExpression, 3, 0, 1, 2);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdHelp);
    bottom->addWidget(cmdCancel);
    grid->addLayout(bottom, 4, 0, 1, 3);
    grid->addWidget(lblSearchFailed, 5, 0, 1, 3);
    grid->setRowStretch(1, 1);
}

void frmFindForm::fillFields()
{
    lstFields->clear();
    // One entry per field of the recordset, in field order, so a row number is the field index
    // used by cmdFindAction_Click. Without a recordset the list stays empty.
    if (m_items.rs())
        for (const FieldDef &field : m_items.rs()->fieldDefs())
            lstFields->addItem(field.name);
}

void frmFindForm::updateButtons()
{
    // Ready needs a field, an operator and a non-empty expression.
    const bool ready = lstFields->currentRow() >= 0 && lstOperators->currentRow() >= 0
        && !txtExpression->text().isEmpty();
    for (QPushButton *b : cmdFindAction)
        b->setEnabled(ready);
}

bool frmFindForm::searchFailedShown() const
{
    // Reports the label's own visibility, even while the dialog itself is hidden.
    return lblSearchFailed->isVisibleTo(this);
}

void frmFindForm::showSearchFailed(bool failed)
{
    lblSearchFailed->setVisible(failed);
    // Fixed, so the user cannot resize it: 430 by 336 with the label, 430 by 250 without.
    setFixedSize(kWidth, failed ? kFailedHeight : kHeight);
}

void frmFindForm::cmdFindAction_Click(int index)
{
    ProcGuard guard(QStringLiteral("cmdFindAction_Click"), kModule);
    // Out-of-range indexes and disabled buttons are ignored, which also covers calls made from
    // code.
    if (index < First || index > Next || !cmdFindAction[index]->isEnabled())
        return;
    PlaySound(QStringLiteral("Click"));
    raise();
    m_noMatch = false;
    m_cancelled = false;
    m_findExpr = txtExpression->text();
    m_findOp = lstOperators->currentItem() ? lstOperators->currentItem()->text() : QString();
    // This hook, when set, runs before the recordset is read for the search.
    if (m_beforeSearch)
        m_beforeSearch();
    const Recordset *rs = m_items.rs();
    const int column = lstFields->currentRow();
    // A column beyond the recordset's fields, no recordset at all, or a criterion that cannot be
    // built all end with message 9025.
    const auto criteria = rs && column < rs->fieldCount()
        ? FindCriterion::build(rs->fieldDef(column), m_findOp, m_findExpr)
        : std::nullopt;
    if (!criteria) {
        ShowMessage(QStringLiteral("cmdFindAction_Click"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9025), 9025);
        return;
    }
    search(index, *criteria);
}

void frmFindForm::search(int index, const QString &criteria)
{
    Recordset &rs = *m_items.rs();
    // Taken before the search so that an error or a miss can put the items back where they were.
    m_bookmark = m_items.bookmark();
    try {
        switch (index) {
        case First:
            rs.findFirst(criteria);
            break;
        case Last:
            rs.findLast(criteria);
            break;
        case Prev:
            rs.findPrevious(criteria);
            break;
        default:
            rs.findNext(criteria);
        }
    } catch (const DbError &) {
        ShowMessage(QStringLiteral("cmdFindAction_Click"), kModule, MsgExclamation | MsgNoLog,
            GetMessage(9025), 9025);
        m_items.setBookmark(m_bookmark);
        return;
    }
    m_noMatch = rs.noMatch();
    if (m_noMatch) {
        Beep();
        m_items.setBookmark(m_bookmark);
        showSearchFailed(true);
        // start() restarts a running timer, so the label stays for a full second after the latest
        // miss.
        m_failTimer->start();
        return;
    }
    // Updated to the found row before itemFound is emitted.
    m_bookmark = m_items.bookmark();
    emit itemFound();
}

void frmFindForm::cmdCancel_Click()
{
    PlaySound(QStringLiteral("Click"));
    FormPosition(QStringLiteral("Unload"), this);
    // Hidden, not closed: the dialog and its choices survive for the next time it opens.
    hide();
    m_cancelled = true;
}

void frmFindForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show restores the saved position and clears any minimised or maximised state.
    if (m_activated)
        return;
    m_activated = true;
    FormPosition(QStringLiteral("Load"), this);
    setWindowState(Qt::WindowNoState);
}

void frmFindForm::closeEvent(QCloseEvent *event)
{
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::closeEvent(event);
}
