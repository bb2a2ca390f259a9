#pragma once

#include "Report.h"

#include <QDialog>
#include <array>

class Database;
class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ReportViewer;

// The labels window: a label of the current item in one of five layouts, with up to two
// additional fields and, on the custom label, a text of its own; View shows it in the viewer
// below, which prints it on the label printer. The choices are kept in "Labels Form".
class frmLabels : public QDialog
{
    Q_OBJECT

public:
    explicit frmLabels(Database *db, QWidget *parent = nullptr);
    ~frmLabels() override;

    void cmdView_Click();
    Report &report() { return m_report; }
    ReportViewer *viewer() const { return CRViewer1; }

    static const QString Section;

    std::array<QRadioButton *, 5> optReport {};
    QListWidget *lstAddFields = nullptr;
    QLabel *lblWarning = nullptr;
    QCheckBox *chkShowText = nullptr;
    QPlainTextEdit *txtShowText = nullptr;
    QPushButton *cmdView = nullptr;
    QPushButton *cmdClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QWidget *makeLayoutFrame();
    QWidget *makeFieldsFrame();
    QWidget *makeTextFrame();
    void loadSettings();
    void selectFields(const QString &first, const QString &second);
    int chosenLayout() const;
    void layoutChosen();
    void additionalFieldsClicked();
    void showLabel();
    void storeSettings();
    void reportSourceError(const QString &text, long code);

    Database *m_db;
    Report m_report;
    QString m_field1, m_field2;
    bool m_loading = true;
    bool m_selecting = false;
    bool m_positioned = false;
    ReportViewer *CRViewer1 = nullptr;
};
