/*
 * Builds the options panel of the printed work-order form and maps its boxes onto the report: each
 * check box hides or shows named report sections, and each text box fills a formula field. On the
 * first showing the stored options are loaded (unless the form is controlled centrally), the form
 * is shown and the options are stored again. Each fill first applies the controlled form, which
 * may overwrite the boxes, lock them and supply a form number. The boxes and m_formNumber must be
 * current before the texts and sections are set.
 */
#include "frmCDForm.h"

#include "cApp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Every box starts checked; loadSettings or applyControlledForm later set the real state, and a
// box that neither touches stays checked.
QCheckBox *checkBox(
    QWidget *parent, const QString &caption, const QString &name, const QString &toolTip = {})
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(toolTip);
    box->setChecked(true);
    return box;
}

QLineEdit *textBox(QWidget *parent, const QString &name, const QString &text)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

const QString frmCDForm::DefaultTitle = QStringLiteral("Calibration/Maintenance Work Order");

frmCDForm::frmCDForm(QWidget *parent)
    : ItemFormWindow(QStringLiteral("Calidora Form"), QStringLiteral("Calidora Form"), parent)
{
    setObjectName(QStringLiteral("frmCDForm"));
    cmdRefresh->setToolTip(QStringLiteral("Redisplay Calidora Form"));
    // The text options get twice the stretch of the items column.
    optionsRow()->addWidget(makeTextOptions(), 2);
    optionsRow()->addWidget(makeItemsToShow(), 1);
}

frmCDForm::~frmCDForm() = default;

QWidget *frmCDForm::makeTextOptions()
{
    auto *frame = new QGroupBox(QStringLiteral("Text Options"), this);
    auto *grid = new QGridLayout(frame);
    chkReportTitle = checkBox(frame, QStringLiteral("Show Form Title"), "chkReportTitle");
    txtReportTitle = textBox(frame, QStringLiteral("txtReportTitle"), DefaultTitle);
    chkShowMemoHeading
        = checkBox(frame, QStringLiteral("Caption for memo field"), "chkShowMemoHeading");
    txtMemoHeading = textBox(frame, QStringLiteral("txtMemoHeading"), QStringLiteral("Comment"));
    grid->addWidget(chkReportTitle, 0, 0);
    grid->addWidget(txtReportTitle, 0, 1);
    grid->addWidget(chkShowMemoHeading, 1, 0);
    grid->addWidget(txtMemoHeading, 1, 1);
    grid->setColumnStretch(1, 1);
    return frame;
}

QWidget *frmCDForm::makeItemsToShow()
{
    auto *frame = new QGroupBox(QStringLiteral("Items to Show"), this);
    auto *column = new QVBoxLayout(frame);
    chkShowIssued = checkBox(frame, QStringLiteral("Issued"), "chkShowIssued",
        QStringLiteral("Show the issued heading on the form"));
    chkShowCompleted = checkBox(frame, QStringLiteral("Completed"), "chkShowCompleted",
        QStringLiteral("Show the completed footer on the form"));
    chkShowHistory = checkBox(frame, QStringLiteral("History"), "chkShowHistory",
        QStringLiteral("Show the item's history on the form"));
    column->addWidget(chkShowIssued);
    column->addWidget(chkShowCompleted);
    column->addWidget(chkShowHistory);
    return frame;
}

// The form is shown when the window first opens; the options are read then, not before.
void frmCDForm::showEvent(QShowEvent *event)
{
    ItemFormWindow::showEvent(event);
    // Only the first showing loads and stores; later showings keep the boxes as the user left
    // them.
    if (m_loaded)
        return;
    m_loaded = true;
    // Under a controlled form the stored choices are skipped, so the boxes keep their checked
    // defaults until applyControlledForm overrides them.
    if (!App().UseControlledForm())
        loadSettings();
    showForm();
    // Storing right after the first fill writes the options back as first shown; storeSettings
    // itself does nothing while the form is controlled.
    storeSettings();
}

void frmCDForm::loadSettings()
{
    txtReportTitle->setText(setting("ReportTitleText", DefaultTitle));
    chkReportTitle->setChecked(flag("ShowReportTitle"));
    chkShowMemoHeading->setChecked(flag("ShowMemoHeading"));
    txtMemoHeading->setText(setting("txtMemoHeading", QStringLiteral("Comment")));
    chkShowHistory->setChecked(flag("ShowHistory"));
    chkShowCompleted->setChecked(flag("ShowCompleted"));
    chkShowIssued->setChecked(flag("ShowIssued"));
}

// Applies the controlled form of the options as they stand now; answers whether it is in use.
bool frmCDForm::applyControlledForm()
{
    cApp &app = App();
    const bool controlled = app.UseControlledForm();
    // Cleared on every call, so an uncontrolled form prints an empty form number even after a
    // controlled run.
    m_formNumber.clear();
    if (controlled) {
        // Title and memo caption are replaced only when a form title is set; the memo-caption
        // check box is never changed here, so under control it keeps its checked default.
        if (!app.FormTitle().isEmpty()) {
            chkReportTitle->setChecked(true);
            txtReportTitle->setText(app.FormTitle());
            txtMemoHeading->setText(app.MemoFieldCaption());
        }
        chkShowIssued->setChecked(app.FormIssued());
        chkShowCompleted->setChecked(app.ShowCompleted());
        chkShowHistory->setChecked(app.ShowHistory());
        m_formNumber = app.FormNumber();
    }
    // Locking follows the controlled state on each call, so turning control off unlocks the boxes
    // at the next fill.
    for (QWidget *control : std::initializer_list<QWidget *> { chkReportTitle, txtReportTitle,
             chkShowMemoHeading, txtMemoHeading, chkShowIssued, chkShowCompleted, chkShowHistory })
        control->setEnabled(!controlled);
    return controlled;
}

void frmCDForm::fillReport()
{
    // Called first so that the controlled values reach the boxes read below.
    applyControlledForm();
    setText(QStringLiteral("{@ReportTitle}"), txtReportTitle->text());
    setText(QStringLiteral("{@MemoHeading}"), txtMemoHeading->text());
    setText(QStringLiteral("{@FormNumber}"), m_formNumber);
    Report &form = report();
    form.setSectionHidden(QStringLiteral("RHa"), !chkReportTitle->isChecked());
    form.setSectionHidden(QStringLiteral("RHc"), !chkShowMemoHeading->isChecked());
    form.setSectionHidden(QStringLiteral("PHb"), !chkShowIssued->isChecked());
    form.setSectionHidden(QStringLiteral("RFa"), !chkShowCompleted->isChecked());
    // The history box governs two sections, PHc and D, so both appear or vanish together.
    form.setSectionHidden(QStringLiteral("PHc"), !chkShowHistory->isChecked());
    form.setSectionHidden(QStringLiteral("D"), !chkShowHistory->isChecked());
}

// The window's own choices are kept unless the form is controlled centrally.
void frmCDForm::storeSettings()
{
    if (App().UseControlledForm())
        return;
    save("ReportTitleText", txtReportTitle->text());
    saveFlag("ShowReportTitle", chkReportTitle->isChecked());
    saveFlag("ShowMemoHeading", chkShowMemoHeading->isChecked());
    save("txtMemoHeading", txtMemoHeading->text());
    saveFlag("ShowHistory", chkShowHistory->isChecked());
    saveFlag("ShowCompleted", chkShowCompleted->isChecked());
    saveFlag("ShowIssued", chkShowIssued->isChecked());
}
