/*
 * Builds a vertical stack of collapsible groups inside a scroll area. Each group is a checkable
 * header button whose toggled signal shows or hides a body frame, and the body holds one checkable
 * button per item. Groups are inserted before a trailing stretch so that they pack at the top;
 * m_groups and m_groupOrder hold them by key and in order, and m_items indexes every item button
 * of every group by key. Clicking an item goes through click(), which keeps one item checked in
 * the whole bar and emits itemClicked. LoadExplorerBar fills a bar from fixed tables chosen by a
 * group key.
 */
#include "ExplorerBar.h"

#include "ImageList.h"

#include <QFrame>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

QToolButton *makeButton(QWidget *parent, const QString &caption, const QString &picture, int size)
{
    auto *button = new QToolButton(parent);
    button->setText(caption);
    button->setIcon(imgListMain().icon(picture));
    button->setIconSize(QSize(size, size));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    // Buttons stretch to the bar's width but keep their own height, so each item takes one row.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A special group's header is drawn in the selection colours.
QString headerStyle(bool special)
{
    if (special)
        return QStringLiteral(
            "QToolButton { border: none; padding: 4px;"
            " color: palette(highlighted-text); background: palette(highlight); }");
    // Only ordinary headers change background when checked or hovered; a special header looks the
    // same folded or unfolded.
    return QStringLiteral(
        "QToolButton { border: none; border-bottom: 1px solid palette(mid); padding: 4px; }"
        "QToolButton:checked, QToolButton:hover { background: palette(alternate-base); }");
}

} // namespace

ExplorerBar::ExplorerBar(QWidget *parent)
    : QScrollArea(parent)
    , m_content(new QWidget(this))
    , m_layout(new QVBoxLayout(m_content))
{
    m_layout->setContentsMargins(6, 6, 6, 6);
    m_layout->setSpacing(8);
    // The stretch is always the layout's last entry; addGroup inserts in front of it.
    m_layout->addStretch();
    m_content->setBackgroundRole(QPalette::Base);
    m_content->setAutoFillBackground(true);
    setWidget(m_content);
    // The content follows the viewport's width, and with the horizontal bar turned off this leaves
    // only vertical scrolling.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ExplorerBar::clear()
{
    for (const QString &key : std::as_const(m_groupOrder)) {
        // Item buttons are children of their group's body and are deleted with it, so m_items is
        // emptied too; the stretch stays for the next groups.
        delete m_groups[key].header;
        delete m_groups[key].body;
    }
    m_groupOrder.clear();
    m_groups.clear();
    m_items.clear();
}

void ExplorerBar::addGroup(const QString &key, const QString &caption, const QString &picture)
{
    // A duplicate group key is ignored and the first group is kept.
    if (m_groups.contains(key))
        return;
    Group group;
    group.header = makeButton(m_content, caption, picture, 32);
    group.header->setObjectName(QStringLiteral("group_") + key);
    QFont bold = group.header->font();
    bold.setBold(true);
    group.header->setFont(bold);
    group.header->setCheckable(true);
    // Headers start checked, so a new group is unfolded.
    group.header->setChecked(true);
    group.header->setStyleSheet(headerStyle(false));
    group.body = new QFrame(m_content);
    group.body->setObjectName(QStringLiteral("body_") + key);
    group.items = new QVBoxLayout(group.body);
    group.items->setContentsMargins(16, 0, 0, 0);
    group.items->setSpacing(0);
    // For example, an empty bar holds only the stretch (count 1): the header goes to 0, the body
    // to 1 and the stretch moves to 2; the next group then inserts at 2.
    const int at = m_layout->count() - 1; // before the stretch
    m_layout->insertWidget(at, group.header);
    m_layout->insertWidget(at + 1, group.body);
    connect(group.header, &QToolButton::toggled, group.body, &QWidget::setVisible);
    m_groups.insert(key, group);
    m_groupOrder.append(key);
}

void ExplorerBar::addItem(
    const QString &groupKey, const QString &key, const QString &caption, const QString &picture)
{
    auto group = m_groups.find(groupKey);
    // Item keys are unique across the whole bar, not just within a group; an item for an unknown
    // group or with a repeated key is dropped.
    if (group == m_groups.end() || m_items.contains(key))
        return;
    QToolButton *button = makeButton(group->body, caption, picture, 16);
    button->setObjectName(key);
    button->setCheckable(true);
    // Auto-exclusivity works among buttons sharing a parent, so it covers only one group's body;
    // markCurrent extends it across groups.
    button->setAutoExclusive(true);
    group->items->addWidget(button);
    group->itemKeys.append(key);
    m_items.insert(key, button);
    // A click checks the button itself, because it is checkable; click() then clears the others
    // and reports the key.
    connect(button, &QToolButton::clicked, this, [this, key] { click(key); });
}

QString ExplorerBar::groupCaption(const QString &groupKey) const
{
    const auto group = m_groups.constFind(groupKey);
    return group == m_groups.constEnd() ? QString() : group->header->text();
}

QStringList ExplorerBar::itemKeys(const QString &groupKey) const
{
    // An unknown group gives a default Group, and so an empty list.
    return m_groups.value(groupKey).itemKeys;
}

QString ExplorerBar::itemCaption(const QString &itemKey) const
{
    const QToolButton *button = m_items.value(itemKey);
    return button ? button->text() : QString();
}

QToolButton *ExplorerBar::itemButton(const QString &itemKey) const
{
    return m_items.value(itemKey);
}

void ExplorerBar::setGroupVisible(const QString &groupKey, bool visible)
{
    const auto group = m_groups.constFind(groupKey);
    if (group == m_groups.constEnd())
        return;
    group->header->setVisible(visible);
    // Showing a folded group brings back only its header; the body follows the header's checked
    // state.
    group->body->setVisible(visible && group->header->isChecked());
}

bool ExplorerBar::isGroupVisible(const QString &groupKey) const
{
    const auto group = m_groups.constFind(groupKey);
    // isHidden reflects an explicit hide, so the answer does not depend on whether the bar itself
    // is on screen.
    return group != m_groups.constEnd() && !group->header->isHidden();
}

void ExplorerBar::setGroupSpecial(const QString &groupKey, bool special)
{
    const auto group = m_groups.constFind(groupKey);
    if (group == m_groups.constEnd())
        return;
    group->header->setStyleSheet(headerStyle(special));
}

bool ExplorerBar::isExpanded(const QString &groupKey) const
{
    const auto group = m_groups.constFind(groupKey);
    return group != m_groups.constEnd() && group->header->isChecked();
}

void ExplorerBar::setExpanded(const QString &groupKey, bool expanded)
{
    const auto group = m_groups.constFind(groupKey);
    if (group != m_groups.constEnd())
        group->header->setChecked(expanded);
}

void ExplorerBar::click(const QString &itemKey)
{
    // An unknown key does nothing and emits nothing.
    if (QToolButton *button = m_items.value(itemKey)) {
        markCurrent(button);
        emit itemClicked(itemKey, button->text());
    }
}

void ExplorerBar::setCurrentCaption(const QString &caption)
{
    for (QToolButton *button : std::as_const(m_items)) {
        // If several items share the caption, each is marked in turn, and only the last one
        // visited in QHash order stays checked. No signal is emitted.
        if (button->text() == caption)
            markCurrent(button);
    }
}

// One item is marked in the whole bar: the others, also those of other groups, are cleared.
void ExplorerBar::markCurrent(QToolButton *current)
{
    for (QToolButton *button : std::as_const(m_items)) {
        if (button == current || !button->isChecked())
            continue;
        // A checked auto-exclusive button cannot be unchecked directly, so exclusivity is switched
        // off around setChecked(false).
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    current->setChecked(true);
}

QString ExplorerBar::currentKey() const
{
    // Returns the first checked item in hash order, or an empty key when nothing is checked, for
    // example right after the bar is filled.
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        if (it.value()->isChecked())
            return it.key();
    }
    return {};
}

QSize ExplorerBar::sizeHint() const
{
    const QSize content = m_content->sizeHint();
    // Adds the vertical scroll bar's width and both frame sides, so the widest item fits without
    // being covered when the bar scrolls.
    return { content.width() + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(),
        content.height() };
}

namespace
{

struct OptionsEntry {
    const char *caption;
    const char *key;
    const char *picture;
};

// Creates the group, then adds its items in the order given.
void addOptionsGroup(ExplorerBar *bar, const QString &key, const QString &caption,
    const QString &picture, const std::initializer_list<OptionsEntry> &entries)
{
    bar->addGroup(key, caption, picture);
    for (const OptionsEntry &e : entries)
        bar->addItem(key, QString::fromLatin1(e.key), QString::fromLatin1(e.caption),
            QString::fromLatin1(e.picture));
}

void loadOptionsBar(ExplorerBar *bar)
{
    // Without the clear, a second call would add nothing, since addGroup and addItem ignore keys
    // already present.
    bar->clear();
    addOptionsGroup(bar, QStringLiteral("USER_OPTIONS"), QStringLiteral("User Options"),
        QStringLiteral("OPTIONS"),
        {
            { "Administrator Override", "ADMINISTRATOR_OVERRIDE", "KEY" },
            { "Command Button Appearance", "COMMAND_BUTTON_APPEARANCE", "GEAR" },
            { "Data Grid Appearance", "DATA_GRID_APPEARANCE", "TABLE" },
            { "Form Styles", "FORM_STYLES", "ENTRYFORM" },
            { "Miscellaneous", "MISCELLANEOUS", "OPTIONS" },
        });
    addOptionsGroup(bar, QStringLiteral("ADMIN_OPTIONS"), QStringLiteral("Administrator Options"),
        QStringLiteral("USERS"),
        {
            { "Backups", "BACKUPS", "DBUTILS" },
            { "Company Information", "COMPANY_INFORMATION", "COMPANY" },
            { "Controlled Form", "CONTROLLED_FORM", "FORM" },
            { "Currency Symbol", "CURRENCY_SYMBOL", "ACTIVITY" },
            { "Date Formatting", "DATE_FORMATTING", "RECORD" },
            { "Delete Items", "DELETE_ITEMS", "DELETE" },
            { "Early Warning Interval", "EARLY_WARNING_INTERVAL", "CAUTION" },
            { "Enable Audit Trail", "ENABLE_AUDIT_TRAIL", "AUDIT" },
            { "Holidays and Workdays", "HOLIDAYS_AND_WORKDAYS", "HOLIDAY" },
            { "Pass/Fail Comment Length", "PASS_FAIL_COMMENT_LENGTH", "MEMO" },
            { "Program Startup", "PROGRAM_STARTUP", "OPEN" },
            { "Set Report Designer Path", "SET_REPORT_DESIGNER_PATH", "REPORT" },
            { "User Defined Fields", "USER_DEFINED_FIELDS", "EDIT" },
        });
    bar->setGroupSpecial(QStringLiteral("ADMIN_OPTIONS"), true);
}

} // namespace

void LoadExplorerBar(ExplorerBar *bar, const QString &groupKey)
{
    // OPTIONS builds its own two groups; every other key builds one group from the table below.
    if (groupKey == QLatin1String("OPTIONS")) {
        loadOptionsBar(bar);
        return;
    }
    struct Entry {
        const char *caption;
        const char *key;
        const char *picture;
    };
    static const Entry entries[] = {
        { "Contract Agency", "CONTRACT_AGENCY", "COMPANY" },
        { "Category", "CATEGORY", "CATEGORY" },
        { "Custodian", "CUSTODIAN", "USER" },
        { "Department", "DEPARTMENT", "DEPARTMENT" },
        { "Item Type", "ITEM_TYPE", "ITEMTYPE" },
        { "Link Type", "LINK_TYPE", "LINK_TYPE" },
        { "Location", "LOCATION", "LOCATION" },
        { "Manufacturer", "MANUFACTURER", "MANUFACTURER" },
        { "Master Items", "MASTER_ITEM", "TREEVIEW" },
        { "Metrology Discipline", "DISCIPLINE", "DISCIPLINE" },
        { "Standard Type", "STANDARD", "STANDARD" },
        { "Status", "STATUS", "STATUS" },
    };
    const bool lookups = groupKey == QLatin1String("LOOKUPS");
    bar->clear();
    // The group key doubles as the group's picture key. LOOKUPS gets the caption Lookup Tables;
    // any other key, not only GROUPBY, gets Group By with every entry.
    bar->addGroup(
        groupKey, lookups ? QStringLiteral("Lookup Tables") : QStringLiteral("Group By"), groupKey);
    for (const Entry &e : entries) {
        // Lookup tables leave out MASTER_ITEM, so they get eleven of the twelve entries.
        if (lookups && qstrcmp(e.key, "MASTER_ITEM") == 0)
            continue;
        bar->addItem(groupKey, QString::fromLatin1(e.key), QString::fromLatin1(e.caption),
            QString::fromLatin1(e.picture));
    }
}
