/*
 * Builds the label-printing dialog: radio buttons choose one of the layouts from LabelFormulas, a
 * multi-selection list offers up to two extra ItemMaster fields, and a text box adds free text
 * where the layout allows it. Choices are read from and written to the "Labels Form" settings
 * section; the two chosen field names live in m_field1 and m_field2 and are saved whenever the
 * selection changes. View reloads those names, reselects them in the list, fills the built-in
 * report's formula fields and shows the report in the viewer on the configured label printer.
 * m_selecting and m_loading keep selection changes made by code from being treated as the user's.
 */
#include "frmLabels.h"

#include "Database.h"
#include "Helpers.h"
#include "ImageList.h"
#include "InstalledPrinters.h"
#include "LabelFormulas.h"
#include "Messages.h"
#include "ReportCatalogue.h"
#include "ReportViewer.h"
#include "ShortDate.h"
#include "TableDef.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>

namespace
{

const QString Module = QStringLiteral("frmLabels");

// Check states are stored as "1" or "0"; loadSettings reads them back with toInt, so any non-zero
// text counts as checked.
QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

const QString frmLabels::Section = QStringLiteral("Labels Form");

frmLabels::frmLabels(Database *db, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
{
    setObjectName(QStringLiteral("frmLabels"));
    setWindowTitle(QStringLiteral("Print labels"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 760);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeLayoutFrame());
    row->addWidget(makeFieldsFrame(), 1);
    row->addWidget(makeTextFrame(), 1);
    auto *buttons = new QVBoxLayout;
    cmdView = new QPushButton(QStringLiteral("&View"), top);
    cmdView->setObjectName(QStringLiteral("cmdView"));
    cmdView->setToolTip(QStringLiteral("View and print the label"));
    SetButtonPicture(QStringLiteral("VIEW"), cmdView);
    cmdClose = new QPushButton(QStringLiteral("&Close"), top);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetButtonPicture(QStringLiteral("CLOSE"), cmdClose);
    buttons->addWidget(cmdView);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    row->addLayout(buttons);
    CRViewer1 = new ReportViewer(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setGroupTreeShown(false);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(top);
    splitter->addWidget(CRViewer1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 260, 500 });
    layout->addWidget(splitter);

    connect(cmdView, &QPushButton::clicked, this, &frmLabels::cmdView_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lstAddFields, &QListWidget::itemSelectionChanged, this,
        &frmLabels::additionalFieldsClicked);
    // The viewer's zoom is saved as the user changes it, and showLabel reapplies it.
    connect(CRViewer1, &ReportViewer::zoomChanged, this, [](int level) {
        App().SaveSetting(Section, QStringLiteral("ZoomLevel"), QString::number(level));
    });
    connect(CRViewer1, &ReportViewer::reportSourceError, this, &frmLabels::reportSourceError);
    // m_loading stays true while the stored choices are applied, so the selections they make are
    // not saved back as user clicks.
    loadSettings();
    m_loading = false;
}

frmLabels::~frmLabels() = default;

QWidget *frmLabels::makeLayoutFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Select Label Type:"), this);
    auto *column = new QVBoxLayout(frame);
    auto *group = new QButtonGroup(frame);
    const QList<LabelLayout> &layouts = LabelFormulas::layouts();
    // The number of buttons is fixed by optReport (five), so the layout list must hold at least
    // five entries; each button's id is the layout index that chosenLayout later returns.
    for (int i = 0; i < int(optReport.size()); ++i) {
        optReport[i] = new QRadioButton(layouts.at(i).caption, frame);
        optReport[i]->setObjectName(QStringLiteral("optReport%1").arg(i));
        group->addButton(optReport[i], i);
        column->addWidget(optReport[i]);
    }
    column->addStretch(1);
    connect(group, &QButtonGroup::idClicked, this, &frmLabels::layoutChosen);
    return frame;
}

QWidget *frmLabels::makeFieldsFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Additional Fields:"), this);
    auto *column = new QVBoxLayout(frame);
    lstAddFields = new QListWidget(frame);
    lstAddFields->setObjectName(QStringLiteral("lstAddFields"));
    lstAddFields->setSelectionMode(QAbstractItemView::MultiSelection);
    // Sorting orders the items by name, and additionalFieldsClicked collects selections in that
    // order.
    lstAddFields->setSortingEnabled(true);
    lstAddFields->setToolTip(QStringLiteral("Select up to 2 additional fields"));
    lblWarning = new QLabel(QStringLiteral("Only two additional fields are allowed!"), frame);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    lblWarning->hide();
    column->addWidget(lstAddFields, 1);
    column->addWidget(lblWarning);
    return frame;
}

QWidget *frmLabels::makeTextFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Additional Text"), this);
    auto *column = new QVBoxLayout(frame);
    chkShowText = new QCheckBox(QStringLiteral("Show Text"), frame);
    chkShowText->setObjectName(QStringLiteral("chkShowText"));
    txtShowText = new QPlainTextEdit(frame);
    txtShowText->setObjectName(QStringLiteral("txtShowText"));
    column->addWidget(chkShowText);
    column->addWidget(txtShowText, 1);
    return frame;
}

// Loading -------------------------------------------------------------------------------

void frmLabels::loadSettings()
{
    // Without a database the field list stays empty, and the stored field names select nothing.
    if (m_db) {
        for (const FieldDef &field : m_db->tableDef(QStringLiteral("ItemMaster")).fields())
            lstAddFields->addItem(field.name);
    }
    const auto setting = [](const QString &key, const QString &fallback) {
        return App().GetSetting(Section, key, fallback);
    };
    m_field1 = setting(QStringLiteral("UserSelectedField1"), QStringLiteral("Custodian"));
    m_field2 = setting(QStringLiteral("UserSelectedField2"), QStringLiteral("Contract Agency"));
    selectFields(m_field1, m_field2);
    // A stored index outside the buttons leaves none checked, so chosenLayout answers -1 and View
    // shows nothing.
    const int index = setting(QStringLiteral("optReport"), QStringLiteral("1")).toInt();
    if (index >= 0 && index < int(optReport.size()))
        optReport[index]->setChecked(true);
    // Called directly because setChecked on a grouped radio button does not emit idClicked, which
    // fires only on clicks.
    layoutChosen();
    // The fallback "-1" is non-zero, so Show Text starts checked when nothing was stored.
    chkShowText->setChecked(
        setting(QStringLiteral("chkShowText"), QStringLiteral("-1")).toInt() != 0);
    txtShowText->setPlainText(setting(QStringLiteral("ShowText"), QString()));
}

void frmLabels::selectFields(const QString &first, const QString &second)
{
    // Setting selections emits itemSelectionChanged; the flag makes additionalFieldsClicked ignore
    // these, so they are not saved as user choices.
    m_selecting = true;
    // Empty names are skipped; a name not in the list selects nothing.
    for (const QString &field : { first, second }) {
        if (field.isEmpty())
            continue;
        for (QListWidgetItem *item : lstAddFields->findItems(field, Qt::MatchExactly))
            item->setSelected(true);
    }
    m_selecting = false;
}

int frmLabels::chosenLayout() const
{
    for (int i = 0; i < int(optReport.size()); ++i) {
        if (optReport[i]->isChecked())
            return i;
    }
    return -1;
}

void frmLabels::layoutChosen()
{
    const int index = chosenLayout();
    // With no layout chosen, a default-constructed LabelLayout decides which controls are enabled.
    const LabelLayout layout = index >= 0 ? LabelFormulas::layouts().at(index) : LabelLayout();
    lstAddFields->setEnabled(layout.additionalFields);
    chkShowText->setEnabled(layout.additionalText);
    txtShowText->setEnabled(layout.additionalText);
}

void frmLabels::additionalFieldsClicked()
{
    if (m_selecting || m_loading)
        return;
    // A third selection shows the warning and keeps the two names stored earlier; the extra item
    // stays selected until View clears the list.
    if (lstAddFields->selectedItems().size() >= 3) {
        lblWarning->show();
        return;
    }
    lblWarning->hide();
    QStringList names;
    // Names are taken in list order, not click order: picking a lower row and then a higher one
    // makes the higher row field1. value() yields an empty name when fewer than two are selected.
    for (int row = 0; row < lstAddFields->count(); ++row) {
        if (lstAddFields->item(row)->isSelected())
            names.append(lstAddFields->item(row)->text());
    }
    m_field1 = names.value(0);
    m_field2 = names.value(1);
    App().SaveSetting(Section, QStringLiteral("UserSelectedField1"), m_field1);
    App().SaveSetting(Section, QStringLiteral("UserSelectedField2"), m_field2);
}

// View ----------------------------------------------------------------------------------

void frmLabels::cmdView_Click()
{
    PlaySound(QStringLiteral("Click"));
    const auto stored = [](const QString &key, const QString &fallback) {
        const QString value = App().GetSetting(Section, key);
        return value.isEmpty() ? fallback : value;
    };
    // The names come from settings, as additionalFieldsClicked saved them, and an empty stored
    // name is replaced by its fallback.
    m_field1 = stored(QStringLiteral("UserSelectedField1"), QStringLiteral("Custodian"));
    m_field2 = stored(QStringLiteral("UserSelectedField2"), QStringLiteral("Item Type"));
    // A third field the user selected is refused; otherwise the list shows the two the label
    // uses.
    if (lstAddFields->selectedItems().size() > 2) {
        lblWarning->show();
        ShowMessage(
            QStringLiteral("cmdView_Click"), Module, MsgOk | MsgNoLog, GetMessage(9029), 9029);
    } else {
        // The list is cleared and refilled with the two names, so it shows exactly the fields the
        // label will use.
        m_selecting = true;
        lstAddFields->clearSelection();
        m_selecting = false;
        selectFields(m_field1, m_field2);
        // A standard exception from opening or showing the report is reported rather than leaving
        // the slot.
        try {
            showLabel();
        } catch (const std::exception &e) {
            ::ReportError(QStringLiteral("cmdView_Click"), e);
        }
    }
    // Stored whether or not the label was shown.
    storeSettings();
}

void frmLabels::showLabel()
{
    const int index = chosenLayout();
    // With no layout chosen, nothing is opened.
    if (index < 0)
        return;
    const LabelLayout &layout = LabelFormulas::layouts().at(index);
    // The layout's caption names the built-in report file.
    m_report.open(ReportCatalogue::builtInPath(layout.caption));
    m_report.setLocation(App().DataPathAndFileName());
    m_report.setPassword(QStringLiteral("\n") + Database::passwordFromConnect(App().dbPassWord()));
    m_report.verifyDatabase();
    LabelChoices choices;
    choices.companyName = App().CompanyName();
    const QVariant due = App().NextActionDue();
    choices.dueDate = due.isNull() ? QString() : ShortDateText(due.toDate());
    choices.field1 = m_field1;
    choices.field2 = m_field2;
    choices.showText = chkShowText->isChecked();
    choices.text = txtShowText->toPlainText();
    // Only formula fields for which LabelFormulas supplies a value are changed; the rest keep the
    // text stored in the report.
    for (const QString &field : m_report.formulaFieldNames()) {
        if (const auto value = LabelFormulas::formulaFieldValue(field, choices))
            m_report.setFormulaText(field, *value);
    }
    // The label printer named in the Startup section is looked up among the installed printers to
    // get its driver and port.
    const QString device
        = App().GetSetting(QStringLiteral("Startup"), QStringLiteral("LabelPrinter"));
    const InstalledPrinters::Printer printer = InstalledPrinters::find(device);
    // The selection formula limits the report to the current item.
    m_report.setSelectionFormula(LabelFormulas::itemSelection(App().ItemNo()));
    m_report.selectPrinter(printer.driver, device, printer.port);
    CRViewer1->setReportSource(&m_report);
    CRViewer1->setGroupTreeShown(false);
    CRViewer1->viewReport();
    // The zoom level falls back to 2 when none was saved.
    CRViewer1->zoom(
        App().GetSetting(Section, QStringLiteral("ZoomLevel"), QStringLiteral("2")).toInt());
}

void frmLabels::storeSettings()
{
    App().SaveSetting(Section, QStringLiteral("ShowText"), txtShowText->toPlainText());
    App().SaveSetting(Section, QStringLiteral("chkShowText"), flagText(chkShowText->isChecked()));
    // With no layout checked, the stored index is left as it was.
    if (chosenLayout() >= 0)
        App().SaveSetting(Section, QStringLiteral("optReport"), QString::number(chosenLayout()));
    App().SaveSetting(Section, QStringLiteral("UserSelectedField1"), m_field1);
    App().SaveSetting(Section, QStringLiteral("UserSelectedField2"), m_field2);
}

void frmLabels::reportSourceError(const QString &text, long code)
{
    // When the viewer reports the message-8007 text, both fields are reset to their defaults and
    // saved, so the next View uses them. Other errors are shown only when their code is non-zero.
    if (text == GetMessage(8007)) {
        ShowMessage(
            QStringLiteral("CRViewer1_Error"), Module, MsgOk | MsgNoLog, GetMessage(9081), 9081);
        m_field1 = QStringLiteral("Custodian");
        m_field2 = QStringLiteral("Contract Agency");
        App().SaveSetting(Section, QStringLiteral("UserSelectedField1"), m_field1);
        App().SaveSetting(Section, QStringLiteral("UserSelectedField2"), m_field2);
    } else if (code != 0) {
        ShowMessage(
            QStringLiteral("CRViewer1_Error"), Module, MsgExclamation | MsgNoLog, text, code);
    }
}

// Window --------------------------------------------------------------------------------

void frmLabels::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The saved position is applied once, on the first showing.
    if (!m_positioned) {
        m_positioned = true;
        FormPosition(QStringLiteral("Load"), this);
    }
}

void frmLabels::done(int result)
{
    // Close goes through reject, which ends here, so the choices and the window position are saved
    // when the dialog closes.
    storeSettings();
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}
