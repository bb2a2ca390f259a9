/*
 * Lets the user manage the data file's icons and their key words through a grid, a preview label,
 * and one set of commands shared by the menu and the tool bar. Each command goes through
 * ActionBar_ButtonClick to a handler. Most handlers first re-read the selected row with
 * selectedRow, ask their questions, and only then write through change(). After a successful write
 * they call ReloadIcons, which reloads the pictures, refills the grid and restores the selection
 * by key word. Grid edits of a key word reach RequestUpdate through a queued signal, so the rename
 * runs after the editor has closed.
 */
#include "frmManageIcons.h"

#include "AuditedChange.h"
#include "Helpers.h"
#include "IconGridModel.h"
#include "IconHandler.h"
#include "ImageList.h"
#include "KeyWordImageList.h"
#include "Messages.h"
#include "ProcedureStack.h"
#include "UiServices.h"
#include "WindowHelpers.h"
#include "cApp.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

const QString kModule = QStringLiteral("frmManageIcons");
const QString kIconSuffix = QStringLiteral(".ico");

struct IconCommand {
    const char *key;
    const char *caption;
    const char *toolTip;
    const char *picture;
};

// The order of these entries sets the menu and tool bar order and the list returned by
// commandKeys. Each key is also the QAction object name and the key looked up in
// ActionBar_ButtonClick.
const IconCommand kCommands[] = {
    { "ADD_ICON", "&Add Icon", "Add a new icon", "ADD" },
    { "ADD_KEYWORD", "Add &Key Word", "Add a new key word", "ADD_KEY" },
    { "CHECK_FOR_NEW_ICONS", "&Check for new icons", "Check for new icons", "NEWICONS" },
    { "DELETE_ICON", "&Delete Icon", "Delete an icon", "DELETE" },
    { "EDIT_KEY_WORD", "&Edit Key Word", "Edit a key word", "EDIT" },
    { "REPLACE_ICON", "&Replace Icon", "Replace an icon", "REFRESH" },
    { "SAVE_ICON_TO_FILE", "&Save Icon to File", "Save icon to a file", "SAVEAS" },
    { "EXIT_FORM", "&Exit", "Exit Form", "EXIT" },
};

FileDialogRequest iconFileRequest(const QString &title)
{
    FileDialogRequest request;
    request.title = title;
    request.filterName = QStringLiteral("Icon files (*.ico)");
    request.pattern = QStringLiteral("*.ico");
    return request;
}

// The bytes of a file the user chose; nullopt when it cannot be read.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file that opens but reads nothing yields an empty array, not nullopt.
    return file.readAll();
}

} // namespace

frmManageIcons::frmManageIcons(IconHandler &handler, KeyWordImageList &pictures, QWidget *parent)
    : QDialog(parent)
    , m_handler(handler)
    , m_pictures(pictures)
{
    setObjectName(kModule);
    setWindowTitle(QStringLiteral("Manage Icons"));
    // The order matters: BuildActionMenu adds actions to m_toolBar and calls layout(), and
    // LoadGrid uses m_model and m_grid, all of which buildControls creates.
    buildControls();
    BuildActionMenu();
    LoadGrid();
    resize(460, 420);
}

frmManageIcons::~frmManageIcons() = default;

const QStringList &frmManageIcons::commandKeys()
{
    // Built once on first call and shared afterwards, in the order of kCommands.
    static const QStringList keys = [] {
        QStringList list;
        for (const IconCommand &command : kCommands)
            list.append(QString::fromLatin1(command.key));
        return list;
    }();
    return keys;
}

void frmManageIcons::buildControls()
{
    m_model = new IconGridModel(m_pictures, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("lxGridIcons"));
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();
    m_grid->setIconSize(QSize(16, 16));
    // The slot takes no arguments, so Qt drops the row indexes the signal carries; the preview is
    // always worked out again from the selection.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        &frmManageIcons::showSelectedIcon);
    // Decided after the editor has closed: the grid is filled again by then.
    connect(m_model, &IconGridModel::keyWordEdited, this, &frmManageIcons::RequestUpdate,
        Qt::QueuedConnection);

    m_imgIcon = new QLabel(this);
    m_imgIcon->setObjectName(QStringLiteral("imgIcon"));
    m_imgIcon->setFixedSize(48, 48);
    m_imgIcon->setAlignment(Qt::AlignCenter);
    m_imgIcon->setFrameShape(QFrame::StyledPanel);

    m_cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetButtonPicture(QStringLiteral("CLOSE"), m_cmdClose);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ActionBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_imgIcon);
    bottom->addStretch();
    bottom->addWidget(m_cmdClose, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
}

void frmManageIcons::BuildActionMenu()
{
    auto *menuBar = new QMenuBar(this);
    QMenu *menu = menuBar->addMenu(QStringLiteral("&Actions"));
    menu->setObjectName(QStringLiteral("ACTIONS_MENU"));
    for (const IconCommand &entry : kCommands) {
        const QString key = QString::fromLatin1(entry.key);
        // Each QAction goes into both the menu and the tool bar, so either of them triggers the
        // same handler. The key is captured by value because the loop variable goes out of scope.
        auto *action = new QAction(QString::fromLatin1(entry.caption), this);
        action->setObjectName(key);
        action->setToolTip(QString::fromLatin1(entry.toolTip));
        action->setIcon(imgListMain().icon(QString::fromLatin1(entry.picture)));
        connect(action, &QAction::triggered, this, [this, key] { ActionBar_ButtonClick(key); });
        menu->addAction(action);
        m_toolBar->addAction(action);
        m_commands.insert(key, action);
    }
    // The menu bar is placed above the layout's first row rather than added as a widget, so it
    // sits above the tool bar.
    layout()->setMenuBar(menuBar);
}

void frmManageIcons::ActionBar_ButtonClick(const QString &key)
{
    ProcGuard guard(QStringLiteral("ActionBar_ButtonClick"), kModule);
    // The click sound plays even for a key with no handler; such a key then does nothing.
    PlaySound(QStringLiteral("Click"));
    const QHash<QString, std::function<void()>> actions = {
        { QStringLiteral("ADD_ICON"), [this] { addIcon(); } },
        { QStringLiteral("ADD_KEYWORD"), [this] { Add_Key_Word(); } },
        { QStringLiteral("CHECK_FOR_NEW_ICONS"), [] { Run(App().IconsWebPage()); } },
        { QStringLiteral("DELETE_ICON"), [this] { Delete_Icon(); } },
        { QStringLiteral("EDIT_KEY_WORD"), [this] { editKeyWord(); } },
        { QStringLiteral("REPLACE_ICON"), [this] { Replace_Icon(); } },
        { QStringLiteral("SAVE_ICON_TO_FILE"), [this] { Save_Icon_To_File(); } },
        { QStringLiteral("EXIT_FORM"), [this] { reject(); } },
    };
    const auto action = actions.constFind(key);
    if (action != actions.cend())
        (*action)();
}

void frmManageIcons::ReloadIcons()
{
    ProcGuard guard(QStringLiteral("ReloadIcons"), kModule);
    // Remembered by key word, not by row, because refilling the model resets the selection and a
    // change can move rows.
    const QString selected = selectedKeyWord();
    m_pictures.LoadImageList(m_handler, true);
    LoadGrid();
    selectKeyWord(selected);
}

void frmManageIcons::LoadGrid()
{
    ProcGuard guard(QStringLiteral("LoadGrid"), kModule);
    // If reading the rows throws, the error is reported here, setRows is skipped, and the method
    // goes on to size the column and refresh the preview.
    try {
        m_model->setRows(m_handler.store().rows());
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("LoadGrid"), error);
    }
    m_grid->resizeColumnToContents(IconGridModel::KeyWordColumn);
    showSelectedIcon();
}

bool frmManageIcons::selectKeyWord(const QString &keyWord)
{
    // Both an empty key word and an unknown one give -1. The row is therefore selected only when
    // it exists, which lets ReloadIcons pass an empty selection through harmlessly.
    const int row = keyWord.isEmpty() ? -1 : m_model->rowOf(keyWord);
    if (row < 0)
        return false;
    m_grid->selectRow(row);
    // The current index is put on the key-word column so that editKeyWord and the grid's edit
    // triggers open that cell.
    m_grid->setCurrentIndex(m_model->index(row, IconGridModel::KeyWordColumn));
    showSelectedIcon();
    return true;
}

QString frmManageIcons::selectedKeyWord() const
{
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows();
    // Single selection means the first selected row is the only one.
    return rows.isEmpty() ? QString() : m_model->iconRow(rows.first().row()).keyWord;
}

void frmManageIcons::showSelectedIcon()
{
    const QString keyWord = selectedKeyWord();
    const QIcon icon = keyWord.isEmpty() ? QIcon() : m_pictures.icon(keyWord);
    // A null icon sets an empty pixmap, which clears the preview. Otherwise a 32 by 32 picture is
    // centered in the 48 by 48 label.
    m_imgIcon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

// The selected row, read again from the data file; without a selection the message given is
// shown, and a row gone meanwhile is told with 9051.
std::optional<IconRow> frmManageIcons::selectedRow(long missingMessage)
{
    const QString keyWord = selectedKeyWord();
    if (keyWord.isEmpty()) {
        notify(QString(), missingMessage, GetMessage(missingMessage));
        return std::nullopt;
    }
    std::optional<IconRow> row;
    try {
        // The row is read from the store rather than from the model, so a key word that is in the
        // grid but has since left the data file comes back as nullopt.
        row = m_handler.store().row(keyWord);
    } catch (const std::exception &error) {
        ReportError(QStringLiteral("ActionBar_ButtonClick"), error);
        return std::nullopt;
    }
    if (!row)
        notify(QString(), 9051, GetMessage(9051) + QLatin1Char(' ') + keyWord + QLatin1Char('.'));
    return row;
}

// ---------------------------------------------------------------------------------------------
// Commands

void frmManageIcons::addIcon()
{
    const QString path = chooseIconFile();
    if (!path.isEmpty())
        AddItem(path);
}

QString frmManageIcons::chooseIconFile()
{
    return Ui().openFileName(iconFileRequest(QStringLiteral("Find icon files")));
}

bool frmManageIcons::isIconFileName(const QString &procedure, const QString &fileName)
{
    // The suffix check ignores case, so "Star.ICO" passes and "Star.png" gets message 9045.
    if (fileName.endsWith(kIconSuffix, Qt::CaseInsensitive))
        return true;
    notify(procedure, 9045, fileName + QLatin1Char(' ') + GetMessage(9045));
    return false;
}

void frmManageIcons::AddItem(const QString &path)
{
    const QString procedure = QStringLiteral("AddItem");
    ProcGuard guard(procedure, kModule);
    const QString fileName = QFileInfo(path).fileName();
    if (!isIconFileName(procedure, fileName))
        return;
    try {
        // A file name already stored stops the add before any key word is asked for.
        if (m_handler.store().hasFileName(fileName)) {
            notify(procedure, 9047,
                GetMessage(9046) + QLatin1Char(' ') + fileName + QLatin1Char(' ')
                    + GetMessage(9047));
            return;
        }
    } catch (const std::exception &error) {
        ReportError(procedure, error);
        return;
    }
    const std::optional<QString> keyWord
        = askKeyWord(procedure, QStringLiteral("Please enter a unique Key Word."), GetMessage(509),
            fileName.left(fileName.size() - kIconSuffix.size()));
    if (!keyWord)
        return;
    // Readability is checked only after the questions, just before the write.
    if (!QFileInfo(path).isReadable()) {
        notify(procedure, 9055, GetMessage(9055));
        return;
    }
    if (change(procedure, [&] { m_handler.IconToDB(path, *keyWord); })) {
        ReloadIcons();
        // Selecting the new key word after the reload shows its row and picture.
        selectKeyWord(*keyWord);
    }
}

// Asks for a key word until one is new: an empty answer or Cancel stops, and so does No to
// "already has a Key Word ... Try a different Key Word".
std::optional<QString> frmManageIcons::askKeyWord(const QString &procedure, const QString &prompt,
    const QString &title, const QString &defaultText)
{
    QString proposal = defaultText;
    for (;;) {
        const std::optional<QString> answer = Ui().inputBox(prompt, title, proposal);
        // Cancel gives nullopt, which becomes an empty string, so Cancel, an empty answer and a
        // blank answer all stop the same way.
        const QString keyWord = answer.value_or(QString()).trimmed();
        if (keyWord.isEmpty())
            return std::nullopt;
        bool taken = false;
        try {
            taken = m_handler.store().hasKeyWord(keyWord);
        } catch (const std::exception &error) {
            ReportError(procedure, error);
            return std::nullopt;
        }
        if (!taken)
            return keyWord;
        if (ShowMessage(procedure, kModule, MsgYesNo | MsgQuestion | MsgNoLog,
                GetMessage(9048) + QLatin1Char(' ') + keyWord + GetMessage(9049), 9049)
            != AnsYes)
            return std::nullopt;
        // The next prompt starts from the rejected key word, so the user can edit it instead of
        // typing it again.
        proposal = keyWord;
    }
}

void frmManageIcons::Add_Key_Word()
{
    const QString procedure = QStringLiteral("Add_Key_Word");
    ProcGuard guard(procedure, kModule);
    const std::optional<IconRow> row = selectedRow(9050);
    if (!row)
        return;
    const std::optional<QString> keyWord
        = askKeyWord(procedure, GetMessage(508), GetMessage(509), QString());
    if (!keyWord)
        return;
    // The new key word points at the selected row's file name, so both key words share one stored
    // icon.
    if (change(procedure, [&] { m_handler.store().addKeyWord(*keyWord, row->fileName); })) {
        ReloadIcons();
        selectKeyWord(*keyWord);
    }
}

void frmManageIcons::editKeyWord()
{
    // The return value is only used to stop when nothing is selected or the row is gone; the
    // rename itself happens later in RequestUpdate.
    if (!selectedRow(9050))
        return;
    const QModelIndex cell = m_grid->currentIndex().siblingAtColumn(IconGridModel::KeyWordColumn);
    m_grid->setCurrentIndex(cell);
    m_grid->edit(cell);
}

void frmManageIcons::RequestUpdate(int row, const QString &newKeyWord)
{
    const QString procedure = QStringLiteral("RequestUpdate");
    ProcGuard guard(procedure, kModule);
    // The signal is queued and the grid may have been refilled in between, so a row outside the
    // current range is ignored.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const IconRow old = m_model->iconRow(row);
    const QString keyWord = newKeyWord.trimmed();
    // The comparison ignores case, so " star " against "Star" is trimmed to "star", counts as
    // unchanged, and a change of case alone is never written.
    if (keyWord.compare(old.keyWord, Qt::CaseInsensitive) == 0)
        return;
    // Checked before the empty and duplicate tests, so an intrinsic row gets 9054 whatever the new
    // text is.
    if (old.intrinsic) {
        notify(procedure, 9054, GetMessage(9054));
        return;
    }
    if (keyWord.isEmpty()) {
        notify(procedure, 9190, GetMessage(9190));
        return;
    }
    bool taken = false;
    try {
        taken = m_handler.store().hasKeyWord(keyWord);
    } catch (const std::exception &error) {
        ReportError(procedure, error);
        return;
    }
    if (taken) {
        notify(procedure, 9049,
            GetMessage(9048) + QLatin1Char(' ') + keyWord + QLatin1Char(' ') + GetMessage(9049));
        return;
    }
    if (change(procedure, [&] { m_handler.store().renameKeyWord(old.keyWord, keyWord); })) {
        ReloadIcons();
        selectKeyWord(keyWord);
    }
}

void frmManageIcons::Replace_Icon()
{
    const QString procedure = QStringLiteral("Replace_Icon");
    ProcGuard guard(procedure, kModule);
    const std::optional<IconRow> row = selectedRow(9050);
    if (!row)
        return;
    const QString path = chooseIconFile();
    if (path.isEmpty() || !isIconFileName(procedure, QFileInfo(path).fileName()))
        return;
    // The file is read before anything is written, so an unreadable file leaves the stored icon as
    // it was.
    const std::optional<QByteArray> bytes = readFile(path);
    if (!bytes) {
        notify(procedure, 9055, GetMessage(9055));
        return;
    }
    if (change(procedure, [&] { m_handler.store().replaceIcon(row->keyWord, *bytes); }))
        ReloadIcons();
}

void frmManageIcons::Delete_Icon()
{
    const QString procedure = QStringLiteral("Delete_Icon");
    ProcGuard guard(procedure, kModule);
    const std::optional<IconRow> row = selectedRow(9052);
    if (!row)
        return;
    if (ShowMessage(procedure, kModule, MsgYesNo | MsgQuestion | MsgNoLog,
            GetMessage(506) + QLatin1Char(' ') + row->keyWord + QLatin1Char('?'), 506)
        != AnsYes)
        return;
    // The confirmation comes before this check, so an intrinsic icon is refused with 9053 only
    // after the user has answered Yes.
    if (row->intrinsic) {
        notify(procedure, 9053, GetMessage(9053));
        return;
    }
    if (change(procedure, [&] { m_handler.store().deleteKeyWord(row->keyWord); }))
        ReloadIcons();
}

void frmManageIcons::Save_Icon_To_File()
{
    const QString procedure = QStringLiteral("Save_Icon_To_File");
    ProcGuard guard(procedure, kModule);
    const std::optional<IconRow> row = selectedRow(9050);
    if (!row)
        return;
    FileDialogRequest request = iconFileRequest(QStringLiteral("Save Calidora icon to file"));
    request.defaultSuffix = QStringLiteral("ico");
    // The row's stored file name is proposed, and the "ico" default suffix is added when the user
    // types a name without one.
    request.fileName = row->fileName;
    const QString path = Ui().saveFileName(request);
    if (path.isEmpty())
        return;
    try {
        const QByteArray bytes = m_handler.store().bytes(row->keyWord);
        QFile file(path);
        // A failed open, a short write or a failed flush all become one runtime_error carrying
        // QFile's error text and the path. This error and any error from reading the bytes are
        // then reported through the same catch.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(bytes) != bytes.size() || !file.flush())
            throw std::runtime_error(
                (file.errorString() + QStringLiteral(": ") + path).toStdString());
    } catch (const std::exception &error) {
        ReportError(procedure, error);
    }
}

// ---------------------------------------------------------------------------------------------

// Runs one change of the data file; a failure is presented and nothing of it is kept.
bool frmManageIcons::change(const QString &procedure, const std::function<void()> &write)
{
    try {
        write();
        return true;
    } catch (const std::exception &error) {
        // Callers get false and skip ReloadIcons, so the grid still shows the data as it was
        // before the attempt.
        PresentError(AuditedChange::describe(procedure, error));
        return false;
    }
}

void frmManageIcons::notify(const QString &procedure, long id, const QString &text)
{
    ShowMessage(procedure, kModule, MsgExclamation | MsgNoLog, text, id);
}

void frmManageIcons::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The saved position is applied on the first show only, so hiding and showing the dialog again
    // does not move it back.
    if (!m_positioned) {
        m_positioned = true;
        FormPosition(QStringLiteral("Load"), this);
    }
}

void frmManageIcons::done(int result)
{
    // Every close path goes through done: the Close button, EXIT_FORM, Escape and accept. So the
    // position is saved however the dialog ends.
    FormPosition(QStringLiteral("Unload"), this);
    QDialog::done(result);
}
