/*
 * Records an action on the current item in one of the modes Record, In or Out, chosen by m_tag.
 * exec runs Form_Activate first, which sets the controls for the mode and builds a RecordAction
 * for the item; if the action refuses, the dialog closes before it is shown. Edits in the fields
 * set flags in m_changes. On OK, entry() gathers every control into a RecordEntry, RecordAction
 * checks it and saves it, and the optional m_refresh callback runs before the dialog accepts.
 */
#include "frmRecord.h"

#include "Clock.h"
#include "Database.h"
#include "DatePicker.h"
#include "DbError.h"
#include "Helpers.h"
#include "ImageList.h"
#include "ItemErrors.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{
const QString kModule = QStringLiteral("frmRecord");

// Each box is capped at maxLength characters; an empty tip leaves no tooltip.
QLineEdit *lineEdit(
    QWidget *parent, const char *name, int maxLength, const QString &tip = QString())
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setMaxLength(maxLength);
    box->setToolTip(tip);
    return box;
}

// Builds a Yes/No pair in a group box and stores the buttons in options. Ids 0 for Yes and 1 for
// No are what checkedId returns later, or -1 when neither button is checked.
QGroupBox *optionFrame(QWidget *parent, const QString &title, QRadioButton *(&options)[2],
    QButtonGroup *group, const char *name, const QString &tip)
{
    auto *frame = new QGroupBox(title, parent);
    auto *layout = new QHBoxLayout(frame);
    const QString captions[2] = { QStringLiteral("Yes"), QStringLiteral("No") };
    for (int i = 0; i < 2; ++i) {
        options[i] = new QRadioButton(captions[i], frame);
        options[i]->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(name)).arg(i));
        options[i]->setToolTip(tip);
        group->addButton(options[i], i);
        layout->addWidget(options[i]);
    }
    return frame;
}

// Enables the box and, when its parent's layout is a form, the label that form placed beside it,
// so the label and the field grey out together; other boxes leave their labels alone.
void setBoxEnabled(QWidget *box, bool enabled)
{
    box->setEnabled(enabled);
    if (auto *form = qobject_cast<QFormLayout *>(box->parentWidget()->layout()))
        if (QWidget *label = form->labelForField(box))
            label->setEnabled(enabled);
}
} // namespace

// Builds the controls and fills the agency list at once; the mode is not applied until exec.
frmRecord::frmRecord(Database &db, const RecordItem &item, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_item(item)
{
    setObjectName(kModule);
    buildControls();
    loadAgencies();
}

frmRecord::~frmRecord() = default;

void frmRecord::buildControls()
{
    imgHeader = new QLabel(this);
    lblHeader = new QLabel(this);
    lblHeader->setWordWrap(true);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    auto *header = new QFrame(this);
    header->setAutoFillBackground(true);
    header->setBackgroundRole(QPalette::Base);
    header->setFrameShape(QFrame::StyledPanel);
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->addWidget(imgHeader, 0, Qt::AlignTop);
    headerLayout->addWidget(lblHeader, 1);

    txtComment = new QPlainTextEdit(this);
    txtComment->setObjectName(QStringLiteral("txtComment"));
    txtComment->setMaximumHeight(80);
    txtComment->setTabChangesFocus(true);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Return in the line boxes.
    cmdOK->setDefault(true);
    SetButtonPicture(QStringLiteral("OK"), cmdOK);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    SetButtonPicture(QStringLiteral("CANCEL"), cmdCancel);
    connect(cmdOK, &QPushButton::clicked, this, &frmRecord::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRecord::cmdCancel_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(buildFields());
    layout->addWidget(new QLabel(QStringLiteral("Comment:"), this));
    layout->addWidget(txtComment);
    layout->addLayout(buttons);
    resize(560, 520);
}

QLayout *frmRecord::buildFields()
{
    auto *fieldsBox = new QWidget(this);
    auto *form = new QFormLayout(fieldsBox);
    dtpDateDone = new DatePicker(fieldsBox);
    dtpDateDone->setObjectName(QStringLiteral("dtpDateDone"));
    dtpDateSent = new DatePicker(fieldsBox);
    dtpDateSent->setObjectName(QStringLiteral("dtpDateSent"));
    dtpDateBack = new DatePicker(fieldsBox);
    dtpDateBack->setObjectName(QStringLiteral("dtpDateBack"));
    // The Sent and Back pickers share one form row; applyMode shows Back only in In mode and Sent
    // in the other two.
    auto *sentOrBack = new QHBoxLayout;
    sentOrBack->addWidget(dtpDateSent);
    sentOrBack->addWidget(dtpDateBack);
    lblDateDone = new QLabel(QStringLiteral("Date Done:"), fieldsBox);
    // applyMode switches this label between messages 3607 and 3608.
    lblDateSent = new QLabel(GetMessage(3607), fieldsBox);
    form->addRow(lblDateDone, dtpDateDone);
    form->addRow(lblDateSent, sentOrBack);

    m_passGroup = new QButtonGroup(this);
    m_unscheduledGroup = new QButtonGroup(this);
    auto *options = new QHBoxLayout;
    options->addWidget(optionFrame(fieldsBox, QStringLiteral("Passed"), optPass, m_passGroup,
        "optPass",
        QStringLiteral("Did the equipment meet all requirements in the as-received condition?")));
    options->addWidget(optionFrame(fieldsBox, QStringLiteral("Unscheduled?"), optUnscheduled,
        m_unscheduledGroup, "optUnscheduled", QStringLiteral("Was this a scheduled action?")));
    form->addRow(options);

    txtCertificateNumber = lineEdit(fieldsBox, "txtCertificateNumber", 30);
    txtTimeRequired = lineEdit(fieldsBox, "txtTimeRequired", 5,
        QStringLiteral("If desired, enter the actual time, in decimal hours, required to complete "
                       "the action"));
    txtCost = lineEdit(fieldsBox, "txtCost", 10,
        QStringLiteral("If desired, enter the actual cost to complete the action"));
    txtNonCon = lineEdit(fieldsBox, "txtNonCon", 255);
    txtPerformedBy = lineEdit(fieldsBox, "txtPerformedBy", 20);
    form->addRow(QStringLiteral("Certificate Number:"), txtCertificateNumber);
    form->addRow(QStringLiteral("Time Required:"), txtTimeRequired);
    form->addRow(QStringLiteral("Cost:"), txtCost);
    form->addRow(QStringLiteral("Non-conformance:"), txtNonCon);
    form->addRow(QStringLiteral("Performed By:"), txtPerformedBy);

    lblContractAgencies = new QLabel(QStringLiteral("Contract Agencies"), this);
    lstContractAgencies = new QListWidget(this);
    lstContractAgencies->setObjectName(QStringLiteral("lstContractAgencies"));
    lstContractAgencies->setToolTip(
        QStringLiteral("Select the contract agency to which the equipment was sent."));
    auto *agencies = new QVBoxLayout;
    agencies->addWidget(lblContractAgencies);
    agencies->addWidget(lstContractAgencies);

    // While any picker's drop-down is open the Yes/No options are disabled; they are enabled again
    // when it closes, subject to m_optionsAllowed.
    for (DatePicker *picker : { dtpDateDone, dtpDateSent, dtpDateBack })
        connect(picker, &DatePicker::dropDownChanged, this,
            [this](bool open) { setOptionsEnabled(!open); });

    auto *row = new QHBoxLayout;
    row->addWidget(fieldsBox, 3);
    row->addLayout(agencies, 2);
    return row;
}

// Fills the list in the order the query returns. A failure is reported under Form_Load and keeps
// any agencies added before it.
void frmRecord::loadAgencies()
{
    try {
        auto rs
            = m_db.openRecordset(QStringLiteral("SELECT [Contract Agency] FROM [Contract Agency]"),
                RecordsetType::Snapshot);
        for (; !rs->eof(); rs->moveNext())
            lstContractAgencies->addItem(EmptyIfNull(rs->value(0)));
    } catch (const std::exception &error) {
        ReportItemError(QStringLiteral("Form_Load"), error);
    }
}

// m_optionsAllowed overrides the request, so in Out mode the options stay disabled even when a
// drop-down closes.
void frmRecord::setOptionsEnabled(bool enabled)
{
    const bool on = enabled && m_optionsAllowed;
    for (int i = 0; i < 2; ++i) {
        optPass[i]->setEnabled(on);
        optUnscheduled[i]->setEnabled(on);
    }
}

// Out mode disables the done date, the Yes/No options and every line box, and enables only the
// sent date and the agency list; Record and In do the reverse, and In also shows the back date.
// The header and the title are built from message texts around the item's description and number.
void frmRecord::applyMode(RecordMode mode)
{
    const QString itemNo = QString::number(App().ItemNo());
    const QString blank = QStringLiteral(" ");
    const bool out = mode == RecordMode::Out;
    // Set before setOptionsEnabled, so this very call already applies the Out rule.
    m_optionsAllowed = !out;
    setOptionsEnabled(true);
    if (out) {
        lblHeader->setText(
            GetMessage(3603) + blank + m_item.description + blank + GetMessage(3604));
        setWindowTitle(GetMessage(3606) + blank + itemNo);
    } else {
        lblHeader->setText(
            GetMessage(3600) + blank + m_item.description + blank + GetMessage(3601));
        // Message 3602 heads the title in Record mode and 3605 in In mode.
        setWindowTitle(GetMessage(mode == RecordMode::Record ? 3602 : 3605) + blank + itemNo);
    }
    const QString icon = mode == RecordMode::Record ? QStringLiteral("RECORD")
        : out                                       ? QStringLiteral("OUT")
                                                    : QStringLiteral("IN");
    imgHeader->setPixmap(imgListMain().pixmap(icon, 32));

    const QDate today = Clock::today();
    // Out starts with no done date and today as the sent date; the other modes start with today as
    // the done date and no sent date. The back date always starts at today.
    dtpDateDone->setValue(out ? QDate() : today);
    setBoxEnabled(dtpDateDone, !out);
    dtpDateSent->setValue(out ? today : QDate());
    dtpDateSent->setVisible(mode != RecordMode::In);
    dtpDateSent->setEnabled(out);
    dtpDateBack->setValue(today);
    dtpDateBack->setVisible(mode == RecordMode::In);
    lblDateSent->setText(GetMessage(mode == RecordMode::In ? 3608 : 3607));
    lblDateSent->setEnabled(mode != RecordMode::Record);
    lblContractAgencies->setEnabled(out);
    lstContractAgencies->setEnabled(out);
    for (QLineEdit *box :
        { txtCertificateNumber, txtTimeRequired, txtCost, txtPerformedBy, txtNonCon })
        setBoxEnabled(box, !out);
    // Preselects the item's stored agency when it matches a list entry exactly; otherwise nothing
    // is selected and entry() sets no agency.
    if (out) {
        const auto found = lstContractAgencies->findItems(m_item.contractAgency, Qt::MatchExactly);
        if (!found.isEmpty())
            lstContractAgencies->setCurrentItem(found.first());
    }
}

// Returns false when the dialog must not open. An m_tag that names no mode is reported as
// InvalidArgument. A refusal from countRefusal is shown and the dialog rejected. A failure while
// building the action is reported under CountOK. On success the comment box gets the action's old
// Comment, and change tracking starts.
bool frmRecord::Form_Activate()
{
    ProcGuard guard(QStringLiteral("Form_Activate"), kModule);
    const auto mode = RecordModeFromTag(m_tag);
    if (!mode) {
        ReportError(QStringLiteral("Form_Activate"), DbError::InvalidArgument, m_tag);
        return false;
    }
    applyMode(*mode);
    try {
        m_action = std::make_unique<RecordAction>(m_db, App().ItemNo(), *mode);
        const RecordRefusal refusal = m_action->countRefusal();
        if (refusal.refused()) {
            ShowMessage(
                QStringLiteral("CountOK"), kModule, refusal.style, refusal.text, refusal.id);
            m_action.reset();
            reject();
            return false;
        }
    } catch (const std::exception &error) {
        ReportItemError(QStringLiteral("CountOK"), error);
        m_action.reset();
        reject();
        return false;
    }
    // Filled before trackChanges connects, so loading the old comment does not count as a change.
    txtComment->setPlainText(EmptyIfNull(m_action->oldValue(QStringLiteral("Comment"))));
    trackChanges();
    FormPosition(QStringLiteral("Load"), this);
    return true;
}

// m_changes is reset first. The line boxes use textEdited, which fires for typing but not for
// setText, while the comment box uses textChanged, which also fires on setPlainText.
void frmRecord::trackChanges()
{
    m_changes = RecordEntry();
    connect(txtCertificateNumber, &QLineEdit::textEdited, this,
        [this] { m_changes.certificateChanged = true; });
    connect(
        txtTimeRequired, &QLineEdit::textEdited, this, [this] { m_changes.timeChanged = true; });
    connect(txtCost, &QLineEdit::textEdited, this, [this] { m_changes.costChanged = true; });
    connect(txtPerformedBy, &QLineEdit::textEdited, this,
        [this] { m_changes.performedByChanged = true; });
    connect(txtNonCon, &QLineEdit::textEdited, this,
        [this] { m_changes.nonConformanceChanged = true; });
    connect(txtComment, &QPlainTextEdit::textChanged, this,
        [this] { m_changes.commentChanged = true; });
}

// Form_Activate must succeed before the event loop starts; if it fails, the dialog returns
// Rejected without being shown.
int frmRecord::exec()
{
    if (!Form_Activate())
        return QDialog::Rejected;
    return QDialog::exec();
}

// Starts from the change flags and adds the current value of every control. pass and unscheduled
// are button ids: 0 for Yes, 1 for No and -1 when unanswered. The agency is taken only when the
// current list item is also selected, so a current but deselected item gives no agency.
RecordEntry frmRecord::entry() const
{
    RecordEntry e = m_changes;
    e.dateDone = dtpDateDone->value();
    e.dateSent = dtpDateSent->value();
    e.dateBack = dtpDateBack->value();
    e.pass = m_passGroup->checkedId();
    e.unscheduled = m_unscheduledGroup->checkedId();
    e.certificate = txtCertificateNumber->text();
    e.time = txtTimeRequired->text();
    e.cost = txtCost->text();
    e.nonConformance = txtNonCon->text();
    e.performedBy = txtPerformedBy->text();
    e.comment = txtComment->toPlainText();
    if (QListWidgetItem *agency = lstContractAgencies->currentItem();
        agency && agency->isSelected())
        e.agency = agency->text();
    return e;
}

// Looks up a child by the object name given in buildControls, so a refusal can point at a field by
// that name; an empty or unknown name leaves the focus where it is.
void frmRecord::focusControl(const QString &name)
{
    if (name.isEmpty())
        return;
    if (auto *control = findChild<QWidget *>(name))
        control->setFocus();
}

// Does nothing without an action, as after a failed Form_Activate. A refusal from check is shown,
// the focus moves to the named control and the dialog stays open. A save failure is reported, but
// the callback still runs and the dialog still accepts.
void frmRecord::cmdOK_Click()
{
    ProcGuard guard(QStringLiteral("cmdOK_Click"), kModule);
    PlaySound(QStringLiteral("Click"));
    if (!m_action)
        return;
    const RecordEntry e = entry();
    const RecordRefusal refusal = m_action->check(e);
    if (refusal.refused()) {
        ShowMessage(
            QStringLiteral("cmdOK_Click"), kModule, refusal.style, refusal.text, refusal.id);
        focusControl(refusal.focus);
        return;
    }
    try {
        // The CompletedWithoutNextRow result is reported as a ConversionError naming Action
        // Interval, the value passed in from m_item, and the dialog still accepts.
        if (m_action->save(e, m_item.actionInterval)
            == RecordAction::Saved::CompletedWithoutNextRow) {
            const DbError error
                = DbError::of(DbError::ConversionError, QStringLiteral("Action Interval"));
            ReportError(QStringLiteral("cmdOK_Click"), error.number(), error.description());
        }
    } catch (const std::exception &error) {
        ReportItemError(QStringLiteral("cmdOK_Click"), error);
    }
    // The callback is optional and runs only when it has been set.
    if (m_refresh)
        m_refresh();
    accept();
}

void frmRecord::cmdCancel_Click()
{
    PlaySound(QStringLiteral("Click"));
    reject();
}

// Calls FormPosition with Unload, matching the Load call in Form_Activate, on every way of closing
// (OK, Cancel or Escape) before the base class ends exec.
void frmRecord::done(int result)
{
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}
