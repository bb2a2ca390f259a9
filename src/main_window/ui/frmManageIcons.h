#pragma once

#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

class IconGridModel;
class IconHandler;
class KeyWordImageList;
class QAction;
class QLabel;
class QPushButton;
class QTableView;
class QToolBar;
struct IconRow;

// "Manage Icons": the icons of the data file with their key words. The grid lxGridIcons shows
// every key word with its file name and picture, imgIcon the selected row's picture. The
// commands of the "&Actions" menu and the tool bar add, replace, delete and save icons, add and
// rename key words, and open the web page with icons to download. After every change the
// pictures are loaded again (ReloadIcons), so that the main window's item pictures follow.
//
// Questions come first; each change is one audited change; the icons supplied with the
// program can be neither deleted nor renamed.
class frmManageIcons : public QDialog
{
    Q_OBJECT

public:
    frmManageIcons(IconHandler &handler, KeyWordImageList &pictures, QWidget *parent = nullptr);
    ~frmManageIcons() override;

    // The command keys, in menu order.
    static const QStringList &commandKeys();

    // Runs a command by key, as its menu entry or tool button does.
    void ActionBar_ButtonClick(const QString &key);
    // Loads the pictures again from the data file (files rewritten) and fills the grid.
    void ReloadIcons();
    void LoadGrid();
    // Adds the icon file at path under a key word asked for.
    void AddItem(const QString &path);
    // The end of an edit of a row's key word in the grid (see EDIT_KEY_WORD).
    void RequestUpdate(int row, const QString &newKeyWord);

    QTableView *lxGridIcons() const { return m_grid; }
    IconGridModel *gridModel() const { return m_model; }
    QLabel *imgIcon() const { return m_imgIcon; }
    QAction *command(const QString &key) const { return m_commands.value(key); }
    QToolBar *actionBar() const { return m_toolBar; }
    // Selects the row of a key word (false when there is none).
    bool selectKeyWord(const QString &keyWord);
    // The key word of the selected row; empty when none is selected.
    QString selectedKeyWord() const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void BuildActionMenu();
    void buildControls();
    void showSelectedIcon();
    std::optional<IconRow> selectedRow(long missingMessage);

    void addIcon();
    void Add_Key_Word();
    void editKeyWord();
    void Replace_Icon();
    void Delete_Icon();
    void Save_Icon_To_File();

    QString chooseIconFile();
    bool isIconFileName(const QString &procedure, const QString &fileName);
    std::optional<QString> askKeyWord(const QString &procedure, const QString &prompt,
        const QString &title, const QString &defaultText);
    void showKeyWordTaken(const QString &procedure, const QString &keyWord, quint32 style);
    bool change(const QString &procedure, const std::function<void()> &write);
    void notify(const QString &procedure, long id, const QString &text);

    IconHandler &m_handler;
    KeyWordImageList &m_pictures;
    QHash<QString, QAction *> m_commands;
    IconGridModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_imgIcon = nullptr;
    QToolBar *m_toolBar = nullptr;
    QPushButton *m_cmdClose = nullptr;
    bool m_positioned = false;
};
