#pragma once

#include "Report.h"

#include <QDialog>

class QBoxLayout;
class QPushButton;
class ReportViewer;

// The common frame of the windows that print one item's form on the form printer (the item
// form, the memo print-out): their options above, Refresh and Close beside them, and the
// viewer below, which prints and exports. The zoom of both is kept in "Calidora Form".
class ItemFormWindow : public QDialog
{
    Q_OBJECT

public:
    static const QString Section;

    ~ItemFormWindow() override;

    Report &report() { return m_report; }
    ReportViewer *viewer() const { return CRViewer1; }

    QPushButton *cmdRefresh = nullptr;
    QPushButton *cmdClose = nullptr;

    void cmdRefresh_Click();

protected:
    // caption: the window's title; reportName: the report file in the program folder.
    ItemFormWindow(const QString &caption, const QString &reportName, QWidget *parent);

    // The row the window's options go in.
    QBoxLayout *optionsRow() const { return m_options; }
    // Gives the opened report the window's formula texts and shown sections.
    virtual void fillReport() = 0;
    // Stores the window's choices (on Refresh and when it closes).
    virtual void storeSettings() = 0;
    // Opens the report for the current item on the form printer and shows it.
    void showForm();
    // Sets a formula field to a text when the report has it.
    void setText(const QString &field, const QString &text);
    // The window's settings in "Calidora Form"; flags are stored as "1" and "0".
    static QString setting(const char *key, const QString &fallback);
    static bool flag(const char *key);
    static void save(const char *key, const QString &value);
    static void saveFlag(const char *key, bool on);

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void reportSourceError(const QString &text, long code);

    QString m_reportName;
    Report m_report;
    QBoxLayout *m_options = nullptr;
    ReportViewer *CRViewer1 = nullptr;
    bool m_shown = false;
};
