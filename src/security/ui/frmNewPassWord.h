#pragma once

#include <QDialog>

class Database;
class QLineEdit;
class QPushButton;

// Changes the database password. Opened from the main window with the open database, or from
// the log-in (no database yet: the file is opened with the old password typed here). After a
// change passwordChanged() is emitted; the database object stays the same but was reopened, so
// the main window must open its record sets again.
class frmNewPassWord : public QDialog
{
    Q_OBJECT
public:
    explicit frmNewPassWord(Database *database, QWidget *parent = nullptr);

    QLineEdit *txtOldPassWord;
    QLineEdit *txtNewPassWord;
    QLineEdit *txtVerifyPassWord;
    QPushButton *cmdOk;
    QPushButton *cmdCancel;

public slots:
    void cmdOk_Click();

signals:
    void passwordChanged();

private:
    void buildLayout();
    QLineEdit *passwordBox(const QString &name);

    Database *m_database;
};
