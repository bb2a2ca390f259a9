/*
 * Checks the shared picture list that the windows take their icons from: every key gives a picture
 * at 16 and 24 pixels, the keys the windows ask for are present, pictures with opposite meanings
 * differ, another desktop icon theme still gives pictures, and an unknown key gives nothing.
 * SetButtonPicture is checked to put the list's icon on a button and to clear it for an unknown
 * key.
 */
#include "ImageList.h"

#include <QPushButton>
#include <gtest/gtest.h>

TEST(ImageList, EveryKeyHasAPictureAtButtonAndToolBarSizes)
{
    // imgListMain hands out a reference that every test below uses, while the theme test builds
    // its own list.
    ImageList &list = imgListMain();
    ASSERT_FALSE(list.keys().isEmpty());
    for (const QString &key : list.keys()) {
        for (int size : { 16, 24 }) {
            const QPixmap pixmap = list.pixmap(key, size);
            EXPECT_FALSE(pixmap.isNull()) << key.toStdString() << " at " << size;
            // Only the width is compared with the size asked for; 16 and 24 are the button and
            // toolbar sizes.
            EXPECT_EQ(pixmap.width(), size) << key.toStdString();
        }
    }
}

TEST(ImageList, HoldsTheKeysTheWindowsAskFor)
{
    // Buttons of the main window and the dialogs, status panels, command bars, explorer bars,
    // report list, icon manager and the message window.
    const QStringList wanted {
        "OK",
        "CANCEL",
        "ADD",
        "DELETE",
        "UPDATE",
        "EDIT",
        "DONTEDIT",
        "EXIT",
        "GOTO",
        "CLOSE",
        "PASTDUE",
        "NOPASTDUE",
        "CAUTION",
        "USER",
        "ITEMOUT",
        "FIRST",
        "NEXT",
        "PREVIOUS",
        "LAST",
        "LINK",
        "LINK_ADD",
        "LINK_DELETE",
        "INSERT_ROW",
        "UPARROW",
        "DOWNARROW",
        "OPEN",
        "SAVEAS",
        "GPRINTER",
        "DEFAULTPRINTER",
        "FIND",
        "MEMO",
        "MEMO!",
        "IN",
        "OUT",
        "RECORD",
        "ENTRYFORM",
        "HISTORY",
        "TABLE",
        "TREEVIEW",
        "FORM",
        "LABEL",
        "REPORT",
        "USERS",
        "AUDIT",
        "KEY",
        "EMAIL",
        "DBUTILS",
        "HOLIDAY",
        "LOOKUPS",
        "ICO",
        "OPTIONS",
        "SCHEDULER",
        "SPELL",
        "GEAR",
        "LIFESAVER",
        "HELP",
        "TECHSUPPORT",
        "REVISION",
        "FORUM",
        "UPDATECHECK",
        "UPDATEAPP",
        "ABOUT",
        "CALIDORA",
        "GROUPBY",
        "COMPANY",
        "CATEGORY",
        "DEPARTMENT",
        "ITEMTYPE",
        "LINK_TYPE",
        "LOCATION",
        "MANUFACTURER",
        "DISCIPLINE",
        "STANDARD",
        "STATUS",
        "ACTIVITY",
        "NOTICES",
        "MISSING",
        "TEST",
        "REFRESH",
        "ASC",
        "DESC",
        "ADD_KEY",
        "NEWICONS",
        "CRITICAL",
        "QUESTION",
        "EXCLAMATION",
        "INFORMATION",
    };
    for (const QString &key : wanted)
        EXPECT_TRUE(imgListMain().contains(key)) << key.toStdString();
}

TEST(ImageList, PicturesOfDifferentMeaningDiffer)
{
    // The memo button tells an empty memo from a filled one, the status flag past due from
    // not past due.
    const ImageList &list = imgListMain();
    // The first pair is written as std::pair so that the braced list deduces one element type for
    // all four pairs.
    for (const auto &[a, b] : { std::pair { "MEMO", "MEMO!" }, { "PASTDUE", "NOPASTDUE" },
             { "PASTDUE", "CAUTION" }, { "UPARROW", "DOWNARROW" } }) {
        // The pictures are compared as images, so their pixel content decides and not the pixmap
        // objects.
        EXPECT_NE(list.pixmap(a, 16).toImage(), list.pixmap(b, 16).toImage()) << a << " " << b;
    }
}

TEST(ImageList, AnotherDesktopThemeStillGivesEveryPicture)
{
    const QString before = QIcon::themeName();
    // The list is built after the theme change so that it looks up its pictures under the new
    // theme name; the old name is set back at the end so later tests see the usual theme.
    QIcon::setThemeName("Adwaita");
    ImageList fresh;
    for (const QString &key : fresh.keys())
        EXPECT_FALSE(fresh.pixmap(key, 16).isNull()) << key.toStdString();
    QIcon::setThemeName(before);
}

TEST(ImageList, UnknownKeyGivesNoPicture)
{
    EXPECT_FALSE(imgListMain().contains("NO_SUCH_KEY"));
    EXPECT_TRUE(imgListMain().icon("NO_SUCH_KEY").isNull());
}

TEST(ImageList, SetButtonPictureGivesTheButtonItsIcon)
{
    QPushButton button("&OK");
    SetButtonPicture("OK", &button);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.icon().pixmap(16).toImage(), imgListMain().pixmap("OK", 16).toImage());
    // An unknown key clears the icon set by the previous call instead of leaving it in place.
    SetButtonPicture("NO_SUCH_KEY", &button);
    EXPECT_TRUE(button.icon().isNull());
}
