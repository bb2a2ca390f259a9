#pragma once

#include "ItemFormWindow.h"

class QCheckBox;
class QLineEdit;

// The printed item form: a work order of the current item with its title, issued heading,
// memo caption, history and completed footer as the options choose. Where the organisation
// fixes the form centrally (the controlled form of the options), those choices come from the
// options at each showing, the window's own boxes are locked and the form number is printed.
class frmCDForm : public ItemFormWindow
{
    Q_OBJECT

public:
    explicit frmCDForm(QWidget *parent = nullptr);
    ~frmCDForm() override;

    static const QString DefaultTitle;

    QCheckBox *chkReportTitle = nullptr;
    QLineEdit *txtReportTitle = nullptr;
    QCheckBox *chkShowMemoHeading = nullptr;
    QLineEdit *txtMemoHeading = nullptr;
    QCheckBox *chkShowIssued = nullptr;
    QCheckBox *chkShowCompleted = nullptr;
    QCheckBox *chkShowHistory = nullptr;

protected:
    void fillReport() override;
    void storeSettings() override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeTextOptions();
    QWidget *makeItemsToShow();
    void loadSettings();
    bool applyControlledForm();

    QString m_formNumber;
    bool m_loaded = false;
};
