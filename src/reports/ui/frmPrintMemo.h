#pragma once

#include "ItemFormWindow.h"

class QCheckBox;
class QLineEdit;

// The memo print-out: the current item's memo with an optional sub title and additional text,
// printed on the form printer. Opened by the memo window's Print.
class frmPrintMemo : public ItemFormWindow
{
    Q_OBJECT

public:
    explicit frmPrintMemo(QWidget *parent = nullptr);
    ~frmPrintMemo() override;

    QCheckBox *chkShowSubTitle = nullptr;
    QLineEdit *txtSubTitle = nullptr;
    QCheckBox *chkShowAdditionalText = nullptr;
    QLineEdit *txtAdditionalText = nullptr;

protected:
    void fillReport() override;
    void storeSettings() override;
    void showEvent(QShowEvent *event) override;

private:
    void loadSettings();

    bool m_loaded = false;
};
