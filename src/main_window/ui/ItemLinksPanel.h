#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class Database;
class ItemLinksModel;
class QPushButton;
class QTableView;
class QToolButton;

// The links grid of the Form View page with its buttons. While the page is locked a click on
// a Link cell opens the file through the shell; while it is unlocked links are added (Browse,
// or a file dropped from a file manager), edited in the grid and deleted (the file itself is
// never touched). The arrow at the corner switches the grid between its normal and a tall
// height.
class ItemLinksPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ItemLinksPanel(Database &db, QWidget *parent = nullptr);

    // Shows the links of an item (0: none).
    void GetLinks(long itemNo);
    // The lock of the Form View page: Browse and Delete Link are enabled and the grid editable
    // only while unlocked.
    void setUnlocked(bool unlocked);
    bool isUnlocked() const { return m_unlocked; }
    bool isTall() const { return m_tall; }

    // Adds a link for the shown item and shows the links again.
    void SaveLink(const QString &link);
    void cmdBrowse_Click();
    void cmdLinkDelete_Click();
    // Files dropped on the grid: the first one's path is saved (9119 when it is too short).
    void lxGridLinks_OLEDragDrop(const QList<QUrl> &urls);
    // A click on a cell: while locked, a Link cell opens its file through the shell.
    void lxGridLinks_Click(const QModelIndex &index);
    void imgUp_Click();

    ItemLinksModel *model() const { return m_model; }
    QTableView *lxGridLinks = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *cmdLinkDelete = nullptr;
    QToolButton *imgUp = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void applyHeight();

    Database &m_db;
    ItemLinksModel *m_model = nullptr;
    bool m_unlocked = false;
    bool m_tall = false;
};
