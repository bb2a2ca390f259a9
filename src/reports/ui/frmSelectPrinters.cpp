/*
 * Lets the user pick a form printer and a label printer from the installed printers and stores
 * both names in the Startup settings section. The constructor builds the grid, loads both current
 * names from settings, fills the list with device names and shows the choices. Each select button
 * copies the list's current entry into its own member and refreshes the two labels. Nothing is
 * written until OK saves both names and accepts; Cancel rejects, so picks made since opening are
 * dropped.
 */
#include "frmSelectPrinters.h"

#include "ImageList.h"
#include "InstalledPrinters.h"
#include "Messages.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace
{

// The settings section read in the constructor and written on OK; both printer keys live in it.
const QString Startup = QStringLiteral("Startup");

} // namespace

frmSelectPrinters::frmSelectPrinters(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelectPrinters"));
    setWindowTitle(QStringLiteral("Select default printers"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Available Printers"), this), 0, 0);
    lstPrinters = new QListWidget(this);
    lstPrinters->setObjectName(QStringLiteral("lstPrinters"));
    lstPrinters->setMinimumSize(260, 160);
    grid->addWidget(lstPrinters, 1, 0, 3, 1);
    cmdSelectFormPrinter = new QPushButton(QStringLiteral("&Form Printer"), this);
    cmdSelectFormPrinter->setObjectName(QStringLiteral("cmdSelectFormPrinter"));
    cmdSelectLabelPrinter = new QPushButton(QStringLiteral("&Label Printer"), this);
    cmdSelectLabelPrinter->setObjectName(QStringLiteral("cmdSelectLabelPrinter"));
    grid->addWidget(cmdSelectFormPrinter, 1, 1);
    grid->addWidget(cmdSelectLabelPrinter, 2, 1);
    lblFormPrinter = new QLabel(this);
    lblFormPrinter->setObjectName(QStringLiteral("lblFormPrinter"));
    lblLabelPrinter = new QLabel(this);
    lblLabelPrinter->setObjectName(QStringLiteral("lblLabelPrinter"));
    // A long printer name wraps inside its label instead of widening the dialog.
    for (QLabel *label : { lblFormPrinter, lblLabelPrinter })
        label->setWordWrap(true);
    grid->addWidget(lblFormPrinter, 4, 0, 1, 2);
    grid->addWidget(lblLabelPrinter, 5, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    SetButtonPicture(QStringLiteral("OK"), cmdOk);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    SetButtonPicture(QStringLiteral("CANCEL"), cmdCancel);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 6, 0, 1, 2);

    connect(cmdSelectFormPrinter, &QPushButton::clicked, this,
        &frmSelectPrinters::cmdSelectFormPrinter_Click);
    connect(cmdSelectLabelPrinter, &QPushButton::clicked, this,
        &frmSelectPrinters::cmdSelectLabelPrinter_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmSelectPrinters::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_labelPrinter = App().GetSetting(Startup, QStringLiteral("LabelPrinter"));
    m_formPrinter = App().GetSetting(Startup, QStringLiteral("FormPrinter"));
    lstPrinters->addItems(InstalledPrinters::deviceNames());
    // Selecting the first row means a select button has a printer to take even before the user
    // clicks the list; with no printers installed there is no current item.
    if (lstPrinters->count() > 0)
        lstPrinters->setCurrentRow(0);
    // The labels must show the loaded settings before the user changes anything.
    showChoices();
    adjustSize();
    CenterForm(this);
}

frmSelectPrinters::~frmSelectPrinters() = default;

QString frmSelectPrinters::selectedPrinter() const
{
    // An empty list yields an empty name, so a select button then clears that choice and its label
    // switches to the no-printer text.
    return lstPrinters->currentItem() ? lstPrinters->currentItem()->text() : QString();
}

void frmSelectPrinters::showChoices()
{
    lblLabelPrinter->setText(m_labelPrinter.isEmpty() ? QStringLiteral("No label printer selected")
                                                      : QStringLiteral("The ") + m_labelPrinter
                + QStringLiteral(" is the current label printer."));
    // An empty name shows the first catalogue message; otherwise the name, a space and the second
    // message.
    lblFormPrinter->setText(m_formPrinter.isEmpty()
            ? GetMessage(8610)
            : m_formPrinter + QLatin1Char(' ') + GetMessage(8611));
}

void frmSelectPrinters::cmdSelectFormPrinter_Click()
{
    m_formPrinter = selectedPrinter();
    showChoices();
}

void frmSelectPrinters::cmdSelectLabelPrinter_Click()
{
    m_labelPrinter = selectedPrinter();
    showChoices();
}

void frmSelectPrinters::cmdOk_Click()
{
    // Both keys are written even when unchanged, which also saves an empty name as a cleared
    // choice.
    App().SaveSetting(Startup, QStringLiteral("FormPrinter"), m_formPrinter);
    App().SaveSetting(Startup, QStringLiteral("LabelPrinter"), m_labelPrinter);
    accept();
}
