/*
 * Maps icon keys to lists of freedesktop theme names and turns a key into a QIcon on first
 * request, caching the result. resolve prefers a drawing bundled in the resources
 * (:/icons/<key>.svg), then the first theme name whose icon renders; it sets up the theme before
 * any theme lookup. imgListMain hands out one shared list, which SetButtonPicture uses.
 */
#include "ImageList.h"

#include <QAbstractButton>
#include <QFile>

namespace
{

// Icons are looked up in the freedesktop theme; a platform without a theme (or a minimal
// desktop) gets breeze from the usual system folder.
void ensureIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    // The contains check keeps repeated calls from adding the folder again.
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        QIcon::setThemeSearchPaths(paths << QStringLiteral("/usr/share/icons"));
    // An unset theme or plain hicolor is replaced by breeze; a theme the desktop chose is kept.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("breeze"));
    // A desktop theme that lacks one of our names still gets the breeze picture.
    if (QIcon::fallbackThemeName().isEmpty()
        || QIcon::fallbackThemeName() == QLatin1String("hicolor"))
        QIcon::setFallbackThemeName(QStringLiteral("breeze"));
}

QString ownDrawing(const QString &key)
{
    QString name = key.toLower();
    // Example: key "MEMO!" becomes ":/icons/memo_full.svg"; "LINK_ADD" becomes
    // ":/icons/link_add.svg".
    name.replace(QLatin1Char('!'), QLatin1String("_full"));
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

} // namespace

// An empty name list means the key shows only a bundled drawing, or else a null icon.
ImageList::ImageList()
{
    // Buttons and navigation.
    add("OK", { "dialog-ok" });
    add("CANCEL", { "dialog-cancel" });
    add("ADD", { "list-add" });
    add("DELETE", { "edit-delete" });
    add("UPDATE", { "document-save" });
    add("EDIT", { "document-edit" });
    add("DONTEDIT", { "object-locked" });
    add("EXIT", { "application-exit" });
    add("GOTO", { "go-jump" });
    add("CLOSE", { "window-close" });
    add("FIRST", { "go-first" });
    add("NEXT", { "go-next" });
    add("PREVIOUS", { "go-previous" });
    add("LAST", { "go-last" });
    add("UPARROW", { "arrow-up" });
    add("DOWNARROW", { "arrow-down" });
    add("LINK", { "link" });
    add("LINK_ADD", { "insert-link" });
    add("LINK_DELETE", { "remove-link" });
    add("INSERT_ROW", { "edit-table-insert-row-below" });
    add("REFRESH", { "view-refresh" });
    add("TEST", { "mail-send" });
    add("ASC", { "view-sort-ascending" });
    add("DESC", { "view-sort-descending" });
    // Status of items.
    add("PASTDUE", { "flag-red" });
    add("NOPASTDUE", { "flag-green" });
    add("CAUTION", { "flag-yellow" });
    // Names are tried in order, the second only when the first does not render.
    add("NOTACTIVE", { "flag-black", "flag" });
    add("ITEMOUT", {});
    add("MISSING", { "emblem-unavailable" });
    add("USER", { "im-user" });
    // Commands of the menus and tool bar.
    add("NEW", { "document-new" });
    add("OPEN", { "document-open" });
    add("SAVEAS", { "document-save-as" });
    add("GPRINTER", { "document-print" });
    add("DEFAULTPRINTER", { "printer" });
    add("FIND", { "edit-find" });
    add("MEMO", { "view-pim-notes" });
    add("MEMO!", {});
    add("IN", { "document-import" });
    add("OUT", { "document-export" });
    add("RECORD", { "view-calendar-tasks" });
    add("ENTRYFORM", { "view-form" });
    add("HISTORY", { "view-history" });
    add("TABLE", { "view-list-details" });
    add("TREEVIEW", { "view-list-tree" });
    add("FORM", { "x-office-document" });
    add("LABEL", { "tag" });
    add("REPORT", { "document-print-preview" });
    add("USERS", { "system-users" });
    add("AUDIT", { "view-pim-journal" });
    add("KEY", { "document-encrypt" });
    add("EMAIL", { "mail-message-new" });
    add("DBUTILS", { "server-database" });
    add("HOLIDAY", { "view-calendar" });
    add("LOOKUPS", { "bookmarks-organize" });
    add("ICO", { "image-x-icon" });
    add("OPTIONS", { "configure" });
    add("SCHEDULER", { "chronometer" });
    add("SPELL", { "tools-check-spelling" });
    add("GEAR", { "run-build-configure" });
    add("LIFESAVER", { "document-revert" });
    add("HELP", { "help-contents" });
    add("TECHSUPPORT", { "internet-services" });
    add("REVISION", { "view-history" });
    add("FORUM", { "im-user-online" });
    add("UPDATECHECK", { "system-software-update" });
    add("UPDATEAPP", { "system-run" });
    add("ABOUT", { "help-about" });
    add("CALIDORA", { "calidora" });
    // Groupings of the explorer bars and report icons.
    add("GROUPBY", { "view-group" });
    add("COMPANY", {});
    add("CATEGORY", { "category" });
    add("DEPARTMENT", { "resource-group" });
    add("ITEMTYPE", { "tag" });
    add("LINK_TYPE", { "edit-link" });
    add("LOCATION", { "mark-location" });
    add("MANUFACTURER", {});
    add("DISCIPLINE", { "measure" });
    add("STANDARD", { "emblem-checked" });
    add("STATUS", { "flag" });
    add("ACTIVITY", { "view-statistics" });
    add("NOTICES", { "mail-unread-new" });
    // Icon manager.
    add("ADD_KEY", { "tag-new" });
    add("NEWICONS", { "folder-pictures" });
    // The message window.
    add("CRITICAL", { "dialog-error" });
    add("QUESTION", { "dialog-question" });
    add("EXCLAMATION", { "dialog-warning" });
    add("INFORMATION", { "dialog-information" });
}

void ImageList::add(const QString &key, const QStringList &themeNames)
{
    m_order.append(key);
    m_themeNames.insert(key, themeNames);
}

QIcon ImageList::icon(const QString &key) const
{
    auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd())
        return *cached;
    // A failed lookup is cached too, as a null icon, so the key is not resolved again; a theme
    // change after the first request does not reach cached keys.
    QIcon found = resolve(key);
    m_cache.insert(key, found);
    return found;
}

QPixmap ImageList::pixmap(const QString &key, int size) const
{
    // The pixmap is square, size by size; a null icon gives a null pixmap.
    return icon(key).pixmap(size, size);
}

QIcon ImageList::resolve(const QString &key) const
{
    if (!contains(key))
        return {};
    const QString drawing = ownDrawing(key);
    // A bundled drawing wins over any theme, so adding an SVG under this name overrides the theme
    // for that key.
    if (QFile::exists(drawing))
        return QIcon(drawing);
    // Called on every resolve that reaches the theme, not only the first.
    ensureIconTheme();
    for (const QString &name : m_themeNames.value(key)) {
        // A theme may list a name it cannot draw: only a picture that renders counts.
        const QIcon themed = QIcon::fromTheme(name);
        if (!themed.isNull() && !themed.pixmap(16, 16).isNull())
            return themed;
    }
    return {};
}

ImageList &imgListMain()
{
    // Function-local static: built on the first call, then shared by every caller for the rest of
    // the run.
    static ImageList list;
    return list;
}

void SetButtonPicture(const QString &key, QAbstractButton *button)
{
    // A null button is ignored.
    if (button)
        button->setIcon(imgListMain().icon(key));
}
