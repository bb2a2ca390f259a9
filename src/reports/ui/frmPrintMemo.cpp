/*
 * Adds a sub-title option and an additional-text option to the memo print-out window. Each pair of
 * box and text fills a formula field and shows or hides one report section. The stored options are
 * loaded on the first showing only, before the form is shown.
 */
#include "frmPrintMemo.h"

#include "cApp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

frmPrintMemo::frmPrintMemo(QWidget *parent)
    : ItemFormWindow(QStringLiteral("Print Memo"), QStringLiteral("Memo"), parent)
{
    setObjectName(QStringLiteral("frmPrintMemo"));
    cmdRefresh->setToolTip(QStringLiteral("Redisplay the form"));
    auto *frame = new QGroupBox(QStringLiteral("ItemsToShow"), this);
    auto *grid = new QGridLayout(frame);
    chkShowSubTitle = new QCheckBox(QStringLiteral("Show Sub Title"), frame);
    chkShowSubTitle->setObjectName(QStringLiteral("chkShowSubTitle"));
    txtSubTitle = new QLineEdit(frame);
    txtSubTitle->setObjectName(QStringLiteral("txtSubTitle"));
    txtSubTitle->setToolTip(
        QStringLiteral("Enter the sub title that you wish to show on the form"));
    chkShowAdditionalText = new QCheckBox(QStringLiteral("Show Additional Text"), frame);
    chkShowAdditionalText->setObjectName(QStringLiteral("chkShowAdditionalText"));
    txtAdditionalText = new QLineEdit(frame);
    txtAdditionalText->setObjectName(QStringLiteral("txtAdditionalText"));
    grid->addWidget(chkShowSubTitle, 0, 0);
    grid->addWidget(txtSubTitle, 0, 1);
    grid->addWidget(chkShowAdditionalText, 1, 0);
    grid->addWidget(txtAdditionalText, 1, 1);
    grid->setColumnStretch(1, 1);
    optionsRow()->addWidget(frame, 1);
}

frmPrintMemo::~frmPrintMemo() = default;

void frmPrintMemo::showEvent(QShowEvent *event)
{
    ItemFormWindow::showEvent(event);
    if (m_loaded)
        return;
    // Later showings keep the boxes as the user left them.
    m_loaded = true;
    loadSettings();
    showForm();
}

void frmPrintMemo::loadSettings()
{
    txtSubTitle->setText(setting("SubTitle", QString()));
    chkShowSubTitle->setChecked(flag("ShowSubTitle"));
    txtAdditionalText->setText(setting("AdditionalText", QString()));
    chkShowAdditionalText->setChecked(flag("ShowAdditionalText"));
}

void frmPrintMemo::fillReport()
{
    setText(QStringLiteral("{@SubTitle}"), txtSubTitle->text());
    // A colon is always appended, so "Notes" prints as "Notes:" and an empty box prints just ":".
    setText(QStringLiteral("{@AdditionalText}"), txtAdditionalText->text() + QLatin1Char(':'));
    // The boxes only hide sections; the formula fields are filled either way.
    report().setSectionHidden(QStringLiteral("PHb"), !chkShowSubTitle->isChecked());
    report().setSectionHidden(QStringLiteral("PHc"), !chkShowAdditionalText->isChecked());
}

void frmPrintMemo::storeSettings()
{
    // Stored unconditionally; there is no controlled form to defer to here.
    save("SubTitle", txtSubTitle->text());
    saveFlag("ShowSubTitle", chkShowSubTitle->isChecked());
    save("AdditionalText", txtAdditionalText->text());
    saveFlag("ShowAdditionalText", chkShowAdditionalText->isChecked());
}
