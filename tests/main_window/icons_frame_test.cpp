// The main window's item pictures by key word and its command for the icon manager.
#include "IconHandler.h"
#include "IconImages.h"
#include "ItemFormPage.h"
#include "KeyWordImageList.h"
#include "TestSession.h"
#include "frmCalidora.h"
#include "frmManageIcons.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace
{

// QImage equality also compares the pixel format, so both sides are converted to ARGB32 and two
// pictures match when their pixels do.
QImage imageOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

struct IconFrameSession : DataFileSession {
    Database db;

    // Opens the session's data file, marks the first start as done, sets the user level under
    // test, and inserts item 1 so the main window has a record whose description holds a key word.
    explicit IconFrameSession(const QString &level)
    {
        db.open(dataPath(), password);
        app->setCompanyName(QStringLiteral("Northwind Metrology"));
        app->SaveSetting(
            QStringLiteral("Startup"), QStringLiteral("FirstUse"), QStringLiteral("False"));
        app->setUserSecurityLevel(level);
        db.execute(QStringLiteral("INSERT INTO ItemMaster ([Item No], Description) VALUES (?, ?)"),
            { 1, QStringLiteral("Hole punch") });
    }

    // Writes a diamond icon into the session folder and returns its path for the icon manager to
    // add under a key word.
    QString punchIcon() const
    {
        const QString path = dir.path() + QStringLiteral("/Punch.ico");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(IconImages::icoFile(IconShape::Diamond, 0xFF00FF));
        return path;
    }
};

// Runs a step on the modal window a command opens, once its event loop runs; false when none
// opened.
std::shared_ptr<bool> onModal(std::function<void(frmManageIcons &)> step)
{
    auto opened = std::make_shared<bool>(false);
    // A zero-delay timer fires only once an event loop runs, here the modal loop the command
    // starts, so the step sees the window open; closing it ends that loop and lets the command
    // return.
    QTimer::singleShot(0, [step, opened] {
        auto *window = qobject_cast<frmManageIcons *>(QApplication::activeModalWidget());
        if (!window)
            return;
        *opened = true;
        step(*window);
        window->close();
    });
    return opened;
}

} // namespace

TEST(frmCalidora, TheFormShowsTheItemsKeyWordPictureAndFollowsTheIconManager)
{
    IconFrameSession s(QStringLiteral("Administrator"));
    frmCalidora w(&s.db);
    w.load();
    ASSERT_NE(w.ilstTreeView(), nullptr);
    QLabel *picture = w.formPage()->imgItemIcon();
    const KeyWordImageList &pictures = *w.ilstTreeView();
    EXPECT_EQ(imageOf(picture->pixmap()),
        imageOf(pictures.icon(QStringLiteral("Default")).pixmap(16, 16)));

    // The working folder of this data file, in the user's cache.
    EXPECT_TRUE(QFile::exists(w.iconHandler()->workingFolder() + QStringLiteral("/Default.ico")));
    EXPECT_TRUE(
        w.iconHandler()->workingFolder().startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));

    const QString punch = s.punchIcon();
    const auto opened = onModal([&](frmManageIcons &window) {
        s.ui.answerInput(QStringLiteral("Punch"));
        window.AddItem(punch);
    });
    // Blocks until the timer's step has added the Punch picture and closed the manager; the form's
    // picture must then follow the new key word.
    w.CmdBar_ButtonClick(QStringLiteral("TOOLS_MANAGE_ICONS"));
    EXPECT_TRUE(*opened);
    EXPECT_EQ(
        imageOf(picture->pixmap()), imageOf(pictures.icon(QStringLiteral("Punch")).pixmap(16, 16)));
    EXPECT_NE(imageOf(picture->pixmap()),
        imageOf(pictures.icon(QStringLiteral("Default")).pixmap(16, 16)));
}

TEST(frmCalidora, OnlyAdministratorsOpenTheIconManager)
{
    for (const char *level : { "Power User", "User" }) {
        IconFrameSession s(QString::fromLatin1(level));
        frmCalidora w(&s.db);
        w.load();
        EXPECT_FALSE(w.command(QStringLiteral("TOOLS_MANAGE_ICONS"))->isEnabled()) << level;
        // Also when run other than by its menu entry.
        const auto opened = onModal([](frmManageIcons &) {});
        w.CmdBar_ButtonClick(QStringLiteral("TOOLS_MANAGE_ICONS"));
        // No modal loop runs when the command is refused, so the pending timer is fired here; it
        // finds no modal window and leaves the flag false.
        QApplication::processEvents();
        EXPECT_FALSE(*opened) << level;
    }
}
