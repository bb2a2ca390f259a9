#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// Chooses the form printer (memo print-outs) and the label printer (labels) among the
// installed printers; OK stores both device names in "Startup", Cancel stores nothing.
class frmSelectPrinters : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelectPrinters(QWidget *parent = nullptr);
    ~frmSelectPrinters() override;

    void cmdSelectFormPrinter_Click();
    void cmdSelectLabelPrinter_Click();
    void cmdOk_Click();

    QString formPrinter() const { return m_formPrinter; }
    QString labelPrinter() const { return m_labelPrinter; }

    QListWidget *lstPrinters = nullptr;
    QPushButton *cmdSelectFormPrinter = nullptr;
    QPushButton *cmdSelectLabelPrinter = nullptr;
    QLabel *lblFormPrinter = nullptr;
    QLabel *lblLabelPrinter = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;

private:
    QString selectedPrinter() const;
    void showChoices();

    QString m_formPrinter;
    QString m_labelPrinter;
};
