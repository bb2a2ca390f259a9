#include "frmPrintMemo.h"

#include "cApp.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace
{

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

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
    m_loaded = true;
    loadSettings();
    showForm();
}

void frmPrintMemo::loadSettings()
{
    const auto setting = [](const char *key, const QString &fallback) {
        return App().GetSetting(Section, QString::fromLatin1(key), fallback);
    };
    txtSubTitle->setText(setting("SubTitle", QString()));
    chkShowSubTitle->setChecked(setting("ShowSubTitle", QStringLiteral("1")).toInt() != 0);
    txtAdditionalText->setText(setting("AdditionalText", QString()));
    chkShowAdditionalText->setChecked(
        setting("ShowAdditionalText", QStringLiteral("1")).toInt() != 0);
}

void frmPrintMemo::fillReport()
{
    setText(QStringLiteral("{@SubTitle}"), txtSubTitle->text());
    setText(QStringLiteral("{@AdditionalText}"), txtAdditionalText->text() + QLatin1Char(':'));
    report().setSectionHidden(QStringLiteral("PHb"), !chkShowSubTitle->isChecked());
    report().setSectionHidden(QStringLiteral("PHc"), !chkShowAdditionalText->isChecked());
}

void frmPrintMemo::storeSettings()
{
    const auto save = [](const char *key, const QString &value) {
        App().SaveSetting(Section, QString::fromLatin1(key), value);
    };
    save("SubTitle", txtSubTitle->text());
    save("ShowSubTitle", flagText(chkShowSubTitle->isChecked()));
    save("AdditionalText", txtAdditionalText->text());
    save("ShowAdditionalText", flagText(chkShowAdditionalText->isChecked()));
}
