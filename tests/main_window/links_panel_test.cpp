// The file links of the Form View page over a real data file and real files on disk.
#include "Screenshot.h"
#include "Clock.h"
#include "ItemLinks.h"
#include "ItemLinksModel.h"
#include "ItemLinksPanel.h"
#include "Messages.h"
#include "itemwindows_Fixture.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace
{

// Extends the item fixture with a Certificates folder holding one file, a links panel built on the
// same database and shown at a fixed size, and a pinned clock so the dates the panel writes can be
// compared.
struct LinksPanelTest : ItemWindowsFixture {
    std::unique_ptr<ItemLinksPanel> panel;
    QString certificate;
    QString folder;

    void SetUp() override
    {
        // The base SetUp runs first, so the database is open and item 2 is current before the
        // panel is built on it.
        ItemWindowsFixture::SetUp();
        // Pinned so that the Date Created written by a drop reads as 15 June 2026.
        Clock::set(QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
        folder = session.dataFolder() + QStringLiteral("/Certificates");
        // The folder is created with any missing parents and doubles as a link target that is a
        // folder rather than a file.
        QDir().mkpath(folder);
        certificate = folder + QStringLiteral("/cert 2026.pdf");
        writeFile(certificate);
        panel = std::make_unique<ItemLinksPanel>(db);
        panel->resize(700, 160);
        panel->show();
    }
    void TearDown() override
    {
        // The panel is dropped before the clock is restored, and Clock::reset undoes the pinned
        // time for the tests that follow.
        panel.reset();
        Clock::reset();
    }

    // Writes a few PDF header bytes so the path exists on disk; ASSERT_TRUE in this void helper
    // returns only from the helper, not from the calling test.
    static void writeFile(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
    // Inserts a link row straight into the table, bypassing the panel, with type Certificate and a
    // fixed creator; created is the date string that orders the rows GetLinks shows.
    void addLink(int itemNo, const QString &path, const QString &created)
    {
        db.execute(QStringLiteral("INSERT INTO [Item Links] ([Item No], [Link Type], Link, "
                                  "[Date Created], [Created By]) VALUES (?, 'Certificate', ?, ?, "
                                  "'Bo Smith')"),
            { itemNo, path, created });
    }
    // Counts stored links of an item straight from the table rather than the model, for item 2
    // (the current item) by default.
    long links(int itemNo = 2)
    {
        return value(
            QStringLiteral("SELECT Count(*) FROM [Item Links] WHERE [Item No] = ?"), { itemNo })
            .toLongLong();
    }
    ItemLinksModel &model() { return *panel->model(); }
    // Display text of one model cell, used to read what the grid shows.
    QString cell(int row, int column) { return model().index(row, column).data().toString(); }

    // Drops files on the grid as a file manager would.
    void drop(const QList<QUrl> &urls)
    {
        // The mime data lives on the stack; sendEvent delivers both events synchronously, so it
        // outlives their handling.
        QMimeData data;
        data.setUrls(urls);
        QWidget *viewport = panel->lxGridLinks->viewport();
        // The centre of the viewport keeps the drop inside the grid even when it has no rows.
        const QPoint at = viewport->rect().center();
        // An enter event precedes the drop, as in a real drag from a file manager.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
    }
    void clickLink(int row)
    {
        QTableView *grid = panel->lxGridLinks;
        // Clicks the centre of the Link cell of that row, the column whose click hands the path to
        // the shell.
        const QRect rect = grid->visualRect(model().index(row, ItemLinksModel::Link));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }
};

TEST_F(LinksPanelTest, ShowsLinksNewestFirstWithFileIconsAndBlueUnderlinedLinks)
{
    // Of item 2's two links, the folder dated March sorts before the file dated January; the third
    // link belongs to item 3 and must not appear.
    addLink(2, certificate, QStringLiteral("2026-01-10"));
    addLink(2, folder, QStringLiteral("2026-03-01"));
    addLink(3, certificate, QStringLiteral("2026-04-01"));
    panel->GetLinks(2);
    ASSERT_EQ(model().rowCount(), 2);
    ASSERT_EQ(model().columnCount(), 7);
    EXPECT_EQ(model().headerData(ItemLinksModel::Link, Qt::Horizontal).toString(),
        QStringLiteral("Link"));
    EXPECT_EQ(model().headerData(ItemLinksModel::LinkType, Qt::Horizontal).toString(),
        QStringLiteral("Link Type"));
    EXPECT_EQ(cell(0, ItemLinksModel::Link), folder);
    EXPECT_EQ(cell(1, ItemLinksModel::Link), certificate);
    for (int row = 0; row < 2; ++row) {
        const QModelIndex link = model().index(row, ItemLinksModel::Link);
        // Only the Link column is styled with a file icon, blue text and underline; the LinkType
        // column returns no font role at all.
        EXPECT_FALSE(link.data(Qt::DecorationRole).value<QIcon>().isNull());
        EXPECT_EQ(link.data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
        EXPECT_TRUE(link.data(Qt::FontRole).value<QFont>().underline());
        EXPECT_FALSE(model().index(row, ItemLinksModel::LinkType).data(Qt::FontRole).isValid());
    }
    // Both targets exist, so loading asks nothing.
    EXPECT_TRUE(session.ui.messageIds().isEmpty());
    // The panel starts locked, so both buttons stay disabled.
    EXPECT_FALSE(panel->cmdBrowse->isEnabled());
    EXPECT_FALSE(panel->cmdLinkDelete->isEnabled());
    SaveScreenshot(panel.get(), QStringLiteral("ItemLinksPanel"));
}

TEST_F(LinksPanelTest, AMissingFileAsksEachTimeUntilVerificationIsTurnedOff)
{
    const QString missing = folder + QStringLiteral("/gone.pdf");
    // The missing file's row is newer, so it sorts first and the existing certificate is row 1.
    addLink(2, missing, QStringLiteral("2026-01-10"));
    addLink(2, certificate, QStringLiteral("2026-01-09"));
    session.ui.answerMessage(AnsNo);
    panel->GetLinks(2);
    ASSERT_EQ(session.ui.messageIds(), QList<long> { 9112 });
    // The message text is the missing path, a space, then the stored text of message 9112.
    EXPECT_EQ(session.ui.lastMessage()->description, missing + QLatin1Char(' ') + GetMessage(9112));
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_FALSE(model().fileFound(0));
    EXPECT_TRUE(model().fileFound(1));
    // No kept verification on; Yes to the same question switches it off, as the next check shows.
    session.ui.answerMessage(AnsYes);
    panel->GetLinks(2);
    EXPECT_EQ(session.ui.messageIds(), (QList<long> { 9112, 9112 }));
    EXPECT_FALSE(model().verifying());
    // With verifying off, GetLinks asks nothing more, and no file is checked, so even the existing
    // certificate reads as not found.
    panel->GetLinks(2);
    EXPECT_EQ(session.ui.messageIds().size(), 2);
    EXPECT_FALSE(model().fileFound(1));
}

TEST_F(LinksPanelTest, ADroppedFileIsSavedAndOpensThroughTheShellOnlyWhileLocked)
{
    panel->GetLinks(2);
    drop({ QUrl::fromLocalFile(certificate) });
    // Locked, the drop is ignored and nothing is stored.
    EXPECT_EQ(links(), 0) << "dropping needs the page unlocked";
    panel->setUnlocked(true);
    // Two URLs are dropped but only one row results; the folder is not added.
    drop({ QUrl::fromLocalFile(certificate), QUrl::fromLocalFile(folder) });
    ASSERT_EQ(model().rowCount(), 1);
    EXPECT_EQ(cell(0, ItemLinksModel::Link), certificate);
    // A dropped link gets the type Other and its creator from the user full name set in the
    // fixture.
    EXPECT_EQ(cell(0, ItemLinksModel::LinkType), QStringLiteral("Other"));
    EXPECT_EQ(cell(0, ItemLinksModel::CreatedBy), QStringLiteral("Ann Editor"));
    EXPECT_EQ(value(QStringLiteral("SELECT [Date Created] FROM [Item Links]")).toDate(),
        QDate(2026, 6, 15));
    clickLink(0);
    // While unlocked, a click does not open the link.
    EXPECT_TRUE(session.ui.shownOf(UiKind::Shell).isEmpty());
    panel->setUnlocked(false);
    clickLink(0);
    ASSERT_EQ(session.ui.shownOf(UiKind::Shell).size(), 1);
    EXPECT_EQ(session.ui.shownOf(UiKind::Shell)[0].text, certificate);
    // A failing shell shows its message.
    session.ui.answerShell(2);
    clickLink(0);
    EXPECT_EQ(session.ui.messageIds(), QList<long> { 402 });
}

TEST_F(LinksPanelTest, APathOfSevenCharactersOrFewerIsRefusedWith9119)
{
    panel->GetLinks(2);
    panel->setUnlocked(true);
    // "/a/b.cd" is exactly seven characters, "/a.pdf" six and "/" one; each is refused, while the
    // eight-character "/a/bc.de" below passes.
    for (const char *path : { "/a/b.cd", "/a.pdf", "/" }) {
        // Clearing before each drop makes each check see only that drop's messages.
        session.ui.clear();
        drop({ QUrl::fromLocalFile(QString::fromLatin1(path)) });
        EXPECT_EQ(session.ui.messageIds(), QList<long> { 9119 }) << path;
    }
    EXPECT_EQ(links(), 0);
    session.ui.clear();
    // The accepted path does not exist, so reloading raises the missing-file question; the link is
    // stored regardless.
    session.ui.answerMessage(AnsNo); // the new link's file is missing
    drop({ QUrl::fromLocalFile(QStringLiteral("/a/bc.de")) });
    EXPECT_EQ(links(), 1);
}

TEST_F(LinksPanelTest, BrowseSavesTheChosenFile)
{
    panel->GetLinks(2);
    QTest::mouseClick(panel->cmdBrowse, Qt::LeftButton);
    // While locked the button is disabled, so no open dialog is recorded.
    EXPECT_TRUE(session.ui.shownOf(UiKind::Open).isEmpty()) << "disabled while locked";
    panel->setUnlocked(true);
    // Three answers for three clicks: the existing certificate is stored, the six-character path
    // fails the length rule, and the empty answer stores nothing, leaving one link.
    session.ui.answerFile(certificate);
    session.ui.answerFile(QStringLiteral("/a.pdf"));
    session.ui.answerFile(QString());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(panel->cmdBrowse, Qt::LeftButton);
    ASSERT_EQ(session.ui.shownOf(UiKind::Open).size(), 3);
    // The open dialog's text comes from message 8020.
    EXPECT_EQ(session.ui.shownOf(UiKind::Open)[0].text, GetMessage(8020));
    EXPECT_EQ(links(), 1);
    EXPECT_EQ(cell(0, ItemLinksModel::Link), certificate);
}

TEST_F(LinksPanelTest, DeleteLinkAsksAndRecordsTheDeletionButKeepsTheFile)
{
    addLink(2, certificate, QStringLiteral("2026-01-10"));
    panel->GetLinks(2);
    panel->setUnlocked(true);
    QTest::mouseClick(panel->cmdLinkDelete, Qt::LeftButton);
    // With no row selected, delete shows only message 9118.
    EXPECT_EQ(session.ui.messageIds(), QList<long> { 9118 });
    panel->lxGridLinks->selectRow(0);
    session.ui.answerMessage(AnsNo);
    QTest::mouseClick(panel->cmdLinkDelete, Qt::LeftButton);
    // With a row selected, message 3513 asks first; No leaves the link in place.
    EXPECT_EQ(session.ui.messageIds(), (QList<long> { 9118, 3513 }));
    EXPECT_EQ(links(), 1);
    // The id is read before the deletion, since the row then leaves the model.
    const qint64 id = model().idAt(0);
    session.ui.answerMessage(AnsYes);
    QTest::mouseClick(panel->cmdLinkDelete, Qt::LeftButton);
    EXPECT_EQ(links(), 0);
    EXPECT_EQ(model().rowCount(), 0);
    ASSERT_EQ(audit().size(), 1);
    // The audit row keys the deletion by the link's id in Record ID.
    EXPECT_TRUE(audit()[0].startsWith(QStringLiteral("Delete|Item Links|%1|").arg(id)));
    // Only the link row is removed; the file on disk stays.
    EXPECT_TRUE(QFile::exists(certificate));
}

TEST_F(LinksPanelTest, AFailedAuditRowKeepsTheLink)
{
    addLink(2, certificate, QStringLiteral("2026-01-10"));
    panel->GetLinks(2);
    panel->setUnlocked(true);
    // From here every audit insert aborts, so each change that writes an audit row fails with it.
    breakAudit();
    panel->lxGridLinks->selectRow(0);
    session.ui.answerMessage(AnsYes);
    // The slot is called directly rather than through a click.
    panel->cmdLinkDelete_Click();
    EXPECT_EQ(links(), 1);
    EXPECT_EQ(model().rowCount(), 1);
    // A grid edit fails the same way, and nothing reaches the Description column.
    EXPECT_FALSE(model().setData(
        model().index(0, ItemLinksModel::Description), QStringLiteral("lost"), Qt::EditRole));
    EXPECT_TRUE(value(QStringLiteral("SELECT Description FROM [Item Links]")).isNull());
}

TEST_F(LinksPanelTest, EditsInTheGridAreWrittenWithTheirAuditRows)
{
    addLink(2, certificate, QStringLiteral("2026-01-10"));
    panel->GetLinks(2);
    const qint64 id = model().idAt(0);
    const QModelIndex description = model().index(0, ItemLinksModel::Description);
    // setData is refused while the page is locked.
    EXPECT_FALSE(model().setData(description, QStringLiteral("x"), Qt::EditRole)) << "locked";
    panel->setUnlocked(true);
    // Columns 0, 1, 5 and 6 refuse the edit.
    for (int column : { 0, 1, 5, 6 }) {
        // Each of these columns refuses the edit and raises 9126 once, four in all.
        EXPECT_FALSE(model().requestEdit(model().index(0, column)));
    }
    EXPECT_EQ(session.ui.messageIds(), (QList<long> { 9126, 9126, 9126, 9126 }));
    EXPECT_TRUE(model().requestEdit(description));
    // The quotes in the text check that it is stored and audited intact; the old description is
    // empty, so its audit row has an empty Old Value field.
    EXPECT_TRUE(model().setData(description, QStringLiteral("Cal cert, 'as found'"), Qt::EditRole));
    const QModelIndex type = model().index(0, ItemLinksModel::LinkType);
    EXPECT_TRUE(model().setData(type, QStringLiteral("Manual"), Qt::EditRole));
    // A new link type is offered to its lookup table; declined, the change is dropped.
    session.ui.clear();
    session.ui.answerMessage(AnsNo);
    // An unknown type raises 9125 and then 9088; No to the offer to add it returns false and
    // leaves the type as Manual.
    EXPECT_FALSE(model().setData(type, QStringLiteral("Warranty"), Qt::EditRole));
    EXPECT_EQ(session.ui.messageIds(), (QList<long> { 9125, 9088 }));
    EXPECT_EQ(cell(0, ItemLinksModel::LinkType), QStringLiteral("Manual"));
    session.ui.answerMessage(AnsYes);
    // Yes adds Warranty to the Link Type table exactly once and applies the change.
    EXPECT_TRUE(model().setData(type, QStringLiteral("Warranty"), Qt::EditRole));
    EXPECT_EQ(
        value(QStringLiteral("SELECT Count(*) FROM [Link Type] WHERE [Link Type] = 'Warranty'"))
            .toInt(),
        1);
    // Record ID holds the link's id as text, so the id is formatted the same way to match the
    // audit rows.
    const QString key = QString::number(id);
    const QStringList rows = audit();
    EXPECT_TRUE(rows.contains(
        QStringLiteral("Edit|Item Links|%1|Description||Cal cert, 'as found'").arg(key)));
    EXPECT_TRUE(
        rows.contains(QStringLiteral("Edit|Item Links|%1|Link Type|Certificate|Manual").arg(key)));
    EXPECT_TRUE(
        rows.contains(QStringLiteral("Edit|Item Links|%1|Link Type|Manual|Warranty").arg(key)));
    EXPECT_EQ(value(QStringLiteral("SELECT [Link Type] FROM [Item Links]")).toString(),
        QStringLiteral("Warranty"));
}

TEST_F(LinksPanelTest, TheArrowSwitchesTheGridBetweenNormalAndTall)
{
    // The height before any click is the normal one.
    const int normal = panel->lxGridLinks->height();
    QTest::mouseClick(panel->imgUp, Qt::LeftButton);
    EXPECT_TRUE(panel->isTall());
    EXPECT_EQ(panel->lxGridLinks->height(), normal + 133);
    // Each click toggles, so the second click restores exactly the starting height.
    QTest::mouseClick(panel->imgUp, Qt::LeftButton);
    EXPECT_FALSE(panel->isTall());
    EXPECT_EQ(panel->lxGridLinks->height(), normal);
}

} // namespace
