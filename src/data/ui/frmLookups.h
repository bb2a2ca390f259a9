#pragma once

#include <QDialog>
#include <QVariant>
#include <functional>

class Database;
class ExplorerBar;
class QLabel;
class QListWidget;
class QPushButton;

// What the lookup windows need of the main window: the bookmark of its current item (null when
// it has no items), reloading its lookup lists, and showing the item of a bookmark again after
// lookup values were renamed or deleted. Any of them may be left empty.
struct LookupsMainWindow {
    std::function<QVariant()> bookmark;
    std::function<void()> reloadLookups;
    std::function<void(const QVariant &)> returnTo;
};

// The lookup-tables window: the tables in an explorer bar on the left, the values of the
// chosen one on the right, with adding, renaming and deleting values. Renames reach every item
// through the relationship of the tables. Contract Agency and Manufacturer are edited in the
// address window instead.
class frmLookups : public QDialog
{
    Q_OBJECT

public:
    explicit frmLookups(Database &db, LookupsMainWindow main = {}, QWidget *parent = nullptr);
    ~frmLookups() override;

    // Chooses a table: keeps the main window's bookmark and lists the table's values.
    void chooseTable(const QString &table);
    QString table() const { return m_table; }

    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();

    ExplorerBar *expBarLookups() const { return m_bar; }
    QLabel *lblTable() const { return m_lblTable; }
    QListWidget *lstLookup() const { return m_list; }
    QPushButton *cmdAdd() const { return m_add; }
    QPushButton *cmdEdit() const { return m_edit; }
    QPushButton *cmdDelete() const { return m_delete; }
    QPushButton *cmdCancel() const { return m_cancel; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QPushButton *button(
        const QString &name, const QString &caption, const QString &tip, const QString &picture);
    bool isAddressTable() const;
    void openAddressWindow(const QString &editOrAdd, const QString &key);
    QString selectedValue() const;
    void refill();
    void changed();
    // Adds a typed value: 9039 when empty, 9129 with an apostrophe, 9040 when it exists.
    bool addValue(const QString &value);
    // Shows the refusal of a protected value; true when refused.
    bool refused(const QString &value, const QString &word);

    Database &m_db;
    LookupsMainWindow m_main;
    QString m_table;
    QVariant m_bookmark;
    bool m_activated = false;

    ExplorerBar *m_bar;
    QLabel *m_lblTable;
    QListWidget *m_list;
    QPushButton *m_add;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_cancel;
};
