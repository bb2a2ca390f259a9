// The icon manager and the item pictures it feeds: the form's picture and the item tree.
#include "AuditFixture.h"
#include "IconGridModel.h"
#include "IconHandler.h"
#include "IconImages.h"
#include "IconStore.h"
#include "ItemTreeModel.h"
#include "KeyWordImageList.h"
#include "Screenshot.h"
#include "SuperFindPage.h"
#include "frmManageIcons.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <gtest/gtest.h>

namespace
{

// Renders an icon at 16 by 16 in ARGB32 so two icons compare by their pixels rather than by
// identity; a null icon gives a null image.
QImage imageOf(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Adds to the audit fixture an icon handler whose work folder lies in a temporary directory, a
// picture list loaded from it and the icon window over both; files is declared before handler, so
// its path exists when handler is constructed.
struct IconWindowFixture : AuditFixture {
    QTemporaryDir files;
    IconHandler handler { db, files.path() + QStringLiteral("/work") };
    KeyWordImageList pictures;
    std::unique_ptr<frmManageIcons> window;

    IconWindowFixture()
    {
        // Loaded before the window is built; the window's grid is later compared against these
        // keys.
        pictures.LoadImageList(handler, false);
        window = std::make_unique<frmManageIcons>(handler, pictures);
    }

    // Writes a diamond icon in the given colour under a chosen name in the temporary folder and
    // returns its path; the colour lets a test tell an old picture from a new one.
    QString icoFile(const QString &name, quint32 colour = 0x00C0C0)
    {
        const QString path = files.path() + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(IconImages::icoFile(IconShape::Diamond, colour));
        return path;
    }
    // Fails the test at once if the key word has no row to select.
    void select(const QString &keyWord) { ASSERT_TRUE(window->selectKeyWord(keyWord)); }
    // Runs a command by its key, as the menu or the toolbar would.
    void click(const QString &key) { window->ActionBar_ButtonClick(key); }
    // Key words in grid row order.
    QStringList gridKeyWords() const
    {
        QStringList list;
        for (int row = 0; row < window->gridModel()->rowCount(); ++row)
            list.append(window->gridModel()->iconRow(row).keyWord);
        return list;
    }
    // Counting audit rows before and after a command shows whether it wrote anything.
    qint64 auditCount() { return count(QStringLiteral("SELECT Count(*) FROM [Audit Trail]")); }
};

} // namespace

TEST(frmManageIcons, EveryCommandIsOnTheActionsMenuAndTheToolBarWithItsPicture)
{
    IconWindowFixture f;
    const QStringList keys = { "ADD_ICON", "ADD_KEYWORD", "CHECK_FOR_NEW_ICONS", "DELETE_ICON",
        "EDIT_KEY_WORD", "REPLACE_ICON", "SAVE_ICON_TO_FILE", "EXIT_FORM" };
    // The eight keys must come in this order, and the menu below holds one action per key in the
    // same order.
    EXPECT_EQ(frmManageIcons::commandKeys(), keys);
    auto *menu = f.window->findChild<QMenu *>(QStringLiteral("ACTIONS_MENU"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Actions");
    ASSERT_EQ(menu->actions().size(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        QAction *action = menu->actions().at(i);
        EXPECT_EQ(action->objectName(), keys.at(i));
        EXPECT_FALSE(action->icon().isNull()) << keys.at(i).toStdString();
        EXPECT_FALSE(action->toolTip().isEmpty());
        // Each menu action is the very same object placed on the toolbar.
        EXPECT_TRUE(f.window->actionBar()->actions().contains(action));
    }
    EXPECT_EQ(f.window->command("REPLACE_ICON")->text(), "&Replace Icon");
    EXPECT_EQ(f.window->command("ADD_KEYWORD")->toolTip(), "Add a new key word");
}

TEST(frmManageIcons, TheGridShowsEveryKeyWordWithItsFileAndPicture)
{
    IconWindowFixture f;
    IconGridModel *model = f.window->gridModel();
    // Grid rows follow the picture list's keys in order.
    EXPECT_EQ(f.gridKeyWords(), f.pictures.keys());
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "KeyWord");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "IconFileName");
    // Meter's row shows Gauge.ico and the Gauge picture, so two key words can share one file.
    const int meter = model->rowOf(QStringLiteral("Meter"));
    EXPECT_EQ(model->index(meter, 1).data().toString(), "Gauge.ico");
    EXPECT_EQ(imageOf(model->index(meter, 0).data(Qt::DecorationRole).value<QIcon>()),
        imageOf(f.pictures.icon(QStringLiteral("Gauge"))));
    // Only the key word column is editable; the file name column is not.
    EXPECT_TRUE(model->flags(model->index(meter, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(meter, 1)) & Qt::ItemIsEditable);

    // No picture is shown before a row is selected.
    EXPECT_TRUE(f.window->imgIcon()->pixmap().isNull());
    f.select(QStringLiteral("Scale"));
    EXPECT_EQ(f.window->imgIcon()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
        imageOf(f.pictures.icon(QStringLiteral("Scale"))));
}

TEST(frmManageIcons, AddIconAcceptsAnyCaseOfIcoAndRefusesOtherFiles)
{
    IconWindowFixture f;
    // The upper-case .ICO extension is accepted.
    const QString ico = f.icoFile(QStringLiteral("Torque Wrench.ICO"));
    // Answers are queued before the command: first the file for the open dialog, then the key word
    // typed.
    f.ui.answerFile(ico);
    f.ui.answerInput(QStringLiteral("Wrench"));
    f.click(QStringLiteral("ADD_ICON"));
    const auto dialogs = f.ui.shownOf(UiKind::Open);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().text, "Find icon files");
    const auto inputs = f.ui.shownOf(UiKind::Input);
    ASSERT_EQ(inputs.size(), 1);
    EXPECT_TRUE(inputs.first().text.contains("Please enter a unique Key Word."));
    EXPECT_TRUE(f.handler.store().hasKeyWord(QStringLiteral("Wrench")));
    EXPECT_EQ(f.window->selectedKeyWord(), "Wrench");
    EXPECT_EQ(f.gridKeyWords().last(), "Wrench");
    // The picture list is reloaded after the add, so the new key word already has a picture.
    EXPECT_FALSE(f.pictures.icon(QStringLiteral("Wrench")).isNull()); // reloaded

    f.ui.clear();
    // The png path need not exist; it is refused with 9045, naming only the file name.
    f.ui.answerFile(f.files.path() + QStringLiteral("/wrench.png"));
    f.click(QStringLiteral("ADD_ICON"));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9045 }));
    EXPECT_EQ(f.ui.lastMessage()->description,
        "wrench.png is not an icon file. Icon files will have a '.ico' file extension");
    EXPECT_EQ(f.ui.lastMessage()->style & 0x70, 48u);
}

TEST(frmManageIcons, AnIconFileNameAlreadyStoredIsRefusedBeforeAnyQuestion)
{
    IconWindowFixture f;
    const qint64 before = f.auditCount();
    // gauge.ico matches the stored Gauge.ico despite the case, so it is refused with 9047 and
    // nothing is audited.
    f.window->AddItem(f.icoFile(QStringLiteral("gauge.ico")));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9047 }));
    EXPECT_EQ(f.ui.lastMessage()->description,
        "Calidora already has a icon file named gauge.ico . Please rename the file and try again.");
    EXPECT_EQ(f.auditCount(), before);
}

TEST(frmManageIcons, ATakenKeyWordAsksAgainOnYesAndStopsOnNo)
{
    IconWindowFixture f;
    const QString ico = f.icoFile(QStringLiteral("Probe.ico"));
    // "meter" is taken (in another case): Yes asks again, and the second answer is new.
    f.ui.answerInput(QStringLiteral("meter"));
    f.ui.answerMessage(AnsYes);
    f.ui.answerInput(QStringLiteral("Probe"));
    f.window->AddItem(ico);
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9049 }));
    EXPECT_EQ(f.ui.shownOf(UiKind::Input).size(), 2);
    EXPECT_TRUE(f.handler.store().hasKeyWord(QStringLiteral("Probe")));

    // No stops without a change; so does an empty answer.
    f.ui.clear();
    const qint64 before = f.auditCount();
    // A taken key word answered with No stops the add; a key word of only spaces stops it too, and
    // neither writes an audit row or stores the file.
    f.ui.answerInput(QStringLiteral("Gauge"));
    f.ui.answerMessage(AnsNo);
    f.window->AddItem(f.icoFile(QStringLiteral("Other.ico")));
    f.ui.answerInput(QStringLiteral("  "));
    f.window->AddItem(f.icoFile(QStringLiteral("Other.ico")));
    EXPECT_EQ(f.auditCount(), before);
    EXPECT_FALSE(f.handler.store().hasFileName(QStringLiteral("Other.ico")));
}

TEST(frmManageIcons, AddKeyWordGivesTheSelectedIconASecondKeyWord)
{
    IconWindowFixture f;
    // With no row selected, the command shows only 9050.
    f.click(QStringLiteral("ADD_KEYWORD"));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9050 }));

    f.ui.clear();
    f.select(QStringLiteral("Scale"));
    // The first answer is taken, Yes asks again, and the second is new.
    f.ui.answerInput(QStringLiteral("Gauge")); // taken
    f.ui.answerMessage(AnsYes);
    f.ui.answerInput(QStringLiteral("Weigher"));
    f.click(QStringLiteral("ADD_KEYWORD"));
    const auto inputs = f.ui.shownOf(UiKind::Input);
    ASSERT_EQ(inputs.size(), 2);
    // The first prompt contains the text of message 508.
    EXPECT_TRUE(inputs.first().text.contains(GetMessage(508)));
    const std::optional<IconRow> row = f.handler.store().row(QStringLiteral("Weigher"));
    ASSERT_TRUE(row);
    // The new key word points at Scale's file, so its picture equals Scale's.
    EXPECT_EQ(row->fileName, "Scale.ico");
    EXPECT_EQ(imageOf(f.pictures.icon(QStringLiteral("Weigher"))),
        imageOf(f.pictures.icon(QStringLiteral("Scale"))));
    EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Add' "
                                     "AND [Table Name] = 'Keyword' AND [Record ID] = 'Weigher'")),
        1);
}

TEST(frmManageIcons, DeleteAsksFirstAndRefusesSuppliedIcons)
{
    IconWindowFixture f;
    f.click(QStringLiteral("DELETE_ICON"));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9052 }));

    f.ui.clear();
    // Gauge is a supplied icon: after Yes to the question 506, the delete is refused with 9053 and
    // the key word stays.
    f.select(QStringLiteral("Gauge"));
    f.ui.answerMessage(AnsYes);
    f.click(QStringLiteral("DELETE_ICON"));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 506, 9053 }));
    EXPECT_EQ(f.ui.shownOf(UiKind::Message).first().text,
        "Are sure you want to delete the icon for the key word Gauge?");
    EXPECT_TRUE(f.handler.store().hasKeyWord(QStringLiteral("Gauge")));
}

TEST(frmManageIcons, DeletingOneOfTwoKeyWordsLeavesTheOtherWithItsPicture)
{
    IconWindowFixture f;
    // Probe gets its own file, and Sensor is added as a second key word while Probe is still
    // selected.
    f.ui.answerInput(QStringLiteral("Probe"));
    f.window->AddItem(f.icoFile(QStringLiteral("Probe.ico")));
    f.ui.answerInput(QStringLiteral("Sensor"));
    f.click(QStringLiteral("ADD_KEYWORD"));
    f.select(QStringLiteral("Probe"));
    // No to the question keeps the key word.
    f.ui.answerMessage(AnsNo);
    f.click(QStringLiteral("DELETE_ICON"));
    EXPECT_TRUE(f.handler.store().hasKeyWord(QStringLiteral("Probe")));
    f.ui.answerMessage(AnsYes);
    f.click(QStringLiteral("DELETE_ICON"));
    EXPECT_FALSE(f.gridKeyWords().contains(QStringLiteral("Probe")));
    // Only Probe's picture is gone; Sensor still shows the shared file.
    EXPECT_TRUE(f.pictures.icon(QStringLiteral("Probe")).isNull());
    EXPECT_FALSE(f.pictures.icon(QStringLiteral("Sensor")).isNull());
    EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = "
                                     "'Delete' AND [Record ID] = 'Probe'")),
        1);
}

TEST(frmManageIcons, EditingAKeyWordRenamesItUnlessSuppliedTakenOrUnchanged)
{
    IconWindowFixture f;
    // With no row selected, the command shows only 9050.
    f.click(QStringLiteral("EDIT_KEY_WORD"));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9050 }));
    f.ui.answerInput(QStringLiteral("Probe"));
    f.window->AddItem(f.icoFile(QStringLiteral("Probe.ico")));
    IconGridModel *model = f.window->gridModel();
    const auto rowOf
        = [&](const char *keyWord) { return model->rowOf(QString::fromUtf8(keyWord)); };

    // Each case renames the row of keyWord through RequestUpdate and expects these messages and
    // this key word afterwards; the cases run in order, so only the last renames Probe to Sensor.
    const struct {
        const char *keyWord;
        const char *newText;
        QList<long> messages;
        const char *after; // the key word of the row afterwards
    } cases[] = {
        { "Gauge", "Dial", { 9054 }, "Gauge" }, // supplied
        { "Probe", "Meter", { 9049 }, "Probe" }, // taken
        { "Probe", "PROBE", {}, "Probe" }, // unchanged without regard to case
        { "Probe", " ", { 9190 }, "Probe" },
        { "Probe", "Sensor", {}, "Sensor" },
    };
    for (const auto &c : cases) {
        f.ui.clear();
        const int row = rowOf(c.keyWord);
        f.window->RequestUpdate(row, QString::fromUtf8(c.newText));
        EXPECT_EQ(f.ui.messageIds(), c.messages) << c.newText;
        EXPECT_EQ(model->iconRow(row).keyWord, c.after) << c.newText;
    }
    // The picture follows the renamed key word.
    EXPECT_FALSE(f.pictures.icon(QStringLiteral("Sensor")).isNull());
    EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Edit' "
                                     "AND [Table Name] = 'Keyword' AND [Record ID] = 'Probe' "
                                     "AND [Old Value] = 'Probe' AND [New Value] = 'Sensor'")),
        1);
}

TEST(frmManageIcons, EditKeyWordOpensTheKeyWordCellAndTheGridEditEndsThere)
{
    IconWindowFixture f;
    f.ui.answerInput(QStringLiteral("Probe"));
    f.window->AddItem(f.icoFile(QStringLiteral("Probe.ico")));
    // The window is shown so the grid can open an editor in a cell.
    f.window->show();
    // The command opens an editor on the selected row's key word cell, which is Probe's after
    // AddItem.
    f.click(QStringLiteral("EDIT_KEY_WORD"));
    const QModelIndex cell = f.window->gridModel()->index(
        f.window->gridModel()->rowOf(QStringLiteral("Probe")), 0);
    EXPECT_NE(f.window->lxGridIcons()->indexWidget(cell), nullptr); // its editor
    // The grid's edit is decided once the editor has closed.
    f.window->gridModel()->setData(cell, QStringLiteral("Sensor"));
    // Pending events run before the store is checked, since the rename is decided once the editor
    // has closed.
    QApplication::processEvents();
    EXPECT_TRUE(f.handler.store().hasKeyWord(QStringLiteral("Sensor")));
}

TEST(frmManageIcons, ReplaceIconStoresTheNewBytesUnderTheSameFileName)
{
    IconWindowFixture f;
    f.ui.answerInput(QStringLiteral("Probe"));
    // A red icon first and a blue replacement later, so the reloaded picture must differ.
    f.window->AddItem(f.icoFile(QStringLiteral("Probe.ico"), 0xFF0000));
    const QImage before = imageOf(f.pictures.icon(QStringLiteral("Probe")));
    f.select(QStringLiteral("Probe"));
    // A .bmp is refused with 9045, as in ADD_ICON.
    f.ui.answerFile(f.files.path() + QStringLiteral("/new.bmp"));
    f.click(QStringLiteral("REPLACE_ICON"));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9045 }));

    f.ui.clear();
    const QString replacement = f.icoFile(QStringLiteral("New.ico"), 0x0000FF);
    f.ui.answerFile(replacement);
    f.click(QStringLiteral("REPLACE_ICON"));
    EXPECT_TRUE(f.ui.messageIds().isEmpty());
    QFile file(replacement);
    file.open(QIODevice::ReadOnly);
    // The stored bytes become the new file's bytes while the file name stays Probe.ico.
    EXPECT_EQ(f.handler.store().bytes(QStringLiteral("Probe")), file.readAll());
    EXPECT_EQ(f.handler.store().row(QStringLiteral("Probe"))->fileName, "Probe.ico");
    EXPECT_NE(imageOf(f.pictures.icon(QStringLiteral("Probe"))), before); // reloaded
    // The replacement is audited once, as an edit of the Icon table's IconBlob field.
    EXPECT_EQ(f.count(QStringLiteral("SELECT Count(*) FROM [Audit Trail] WHERE Action = 'Edit' "
                                     "AND [Table Name] = 'Icon' AND [Field Name] = 'IconBlob'")),
        1);
}

TEST(frmManageIcons, SaveIconToFileWritesTheStoredBytes)
{
    IconWindowFixture f;
    f.click(QStringLiteral("SAVE_ICON_TO_FILE"));
    EXPECT_EQ(f.ui.messageIds(), QList<long>({ 9050 }));
    // Thermocouple is selected, but the written file is expected to equal the bytes stored for
    // Thermometer.
    f.select(QStringLiteral("Thermocouple"));
    const QString target = f.files.path() + QStringLiteral("/saved.ico");
    f.ui.answerFile(target);
    f.click(QStringLiteral("SAVE_ICON_TO_FILE"));
    const auto saves = f.ui.shownOf(UiKind::Save);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves.first().text, "Save Calidora icon to file");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), f.handler.store().bytes(QStringLiteral("Thermometer")));
}

TEST(frmManageIcons, CheckForNewIconsOpensTheWebPageOfTheSettings)
{
    IconWindowFixture f;
    // The first click comes before any page is set in the settings and opens the default page; the
    // second opens the page just set.
    f.click(QStringLiteral("CHECK_FOR_NEW_ICONS"));
    f.app->setIconsWebPage(QStringLiteral("https://icons.example.org/new"));
    f.click(QStringLiteral("CHECK_FOR_NEW_ICONS"));
    const auto opened = f.ui.shownOf(UiKind::Shell);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).text, "https://www.calidora.example/cgi-bin/yabb2/YaBB.pl?board=Icons");
    EXPECT_EQ(opened.at(1).text, "https://icons.example.org/new");
}

TEST(frmManageIcons, ExitAndCloseCloseTheWindow)
{
    // Each way gets a fresh fixture, since the window ends up closed.
    for (const char *how : { "EXIT_FORM", "cmdClose" }) {
        IconWindowFixture f;
        f.window->show();
        if (QString::fromLatin1(how) == QLatin1String("cmdClose"))
            f.window->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        else
            f.click(QString::fromLatin1(how));
        EXPECT_FALSE(f.window->isVisible()) << how;
    }
}

// The tree grouped by custodian shows each item with the picture its description chooses, and
// follows the icon manager's changes.
TEST(ItemPictures, TheTreeAndTheWindowFollowTheKeyWords)
{
    IconWindowFixture f;
    // One custodian holds every item, so all six sit under one node of the tree.
    f.db.execute(QStringLiteral("INSERT INTO Custodian (Custodian) VALUES ('Ann Lee')"));
    // Each description must choose the picture of this key word; the order matches the rows under
    // the custodian.
    const struct {
        int no;
        const char *description;
        const char *keyWord;
    } items[] = {
        { 1, "Digital caliper 0-150 mm", "Caliper" },
        { 2, "Pressure gauge with meter", "Gauge" }, // two key words: Gauge loads first
        { 3, "Multimeter", "Meter" }, // inside a longer word
        { 4, "Torque wrench", "Scale" }, // "Torque" is a key word of the scale icon
        { 5, "Hole punch", "Default" },
        { 6, "Thermocouple reader", "Thermocouple" },
    };
    for (const auto &item : items)
        f.db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description, Custodian) "
                                    "VALUES (?, ?, 'Ann Lee')"),
            { item.no, QString::fromUtf8(item.description) });
    SuperFindPage page(f.db);
    page.setItemPictures(&f.pictures);
    page.resize(520, 300);
    // Grouping by custodian puts that custodian's node under the root.
    page.groupBy(QStringLiteral("Custodian"));
    ItemTreeModel *model = page.model();
    const QModelIndex ann = model->find(model->rootIndex(), QStringLiteral("Ann Lee"));
    // The node is expanded so its six item rows are loaded.
    page.tvItems()->expand(ann);
    ASSERT_EQ(model->rowCount(ann), 6);
    for (int i = 0; i < 6; ++i) {
        const QIcon shown = model->index(i, 0, ann).data(Qt::DecorationRole).value<QIcon>();
        EXPECT_EQ(imageOf(shown), imageOf(f.pictures.icon(QString::fromUtf8(items[i].keyWord))))
            << items[i].description;
    }
    // The root shows the Closed picture.
    EXPECT_EQ(imageOf(model->rootIndex().data(Qt::DecorationRole).value<QIcon>()),
        imageOf(f.pictures.icon(QStringLiteral("Closed"))));
    page.show();
    SaveScreenshot(&page, QStringLiteral("item_tree_key_word_pictures"));

    // A new key word for the punch: the tree takes the new picture once the icons are reloaded.
    f.ui.answerInput(QStringLiteral("Punch"));
    // The tree is not rebuilt; row 4, the hole punch, shows the new Punch picture in place of
    // Default once the icons reload.
    f.window->AddItem(f.icoFile(QStringLiteral("Punch.ico"), 0xFF00FF));
    const QIcon punch = model->index(4, 0, ann).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_EQ(imageOf(punch), imageOf(f.pictures.icon(QStringLiteral("Punch"))));
    EXPECT_NE(imageOf(punch), imageOf(f.pictures.icon(QStringLiteral("Default"))));

    f.window->show();
    // The window shows the new key word selected when its screenshot is taken.
    f.select(QStringLiteral("Punch"));
    SaveScreenshot(f.window.get(), QStringLiteral("manage_icons"));
}
