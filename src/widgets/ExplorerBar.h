#pragma once

#include <QHash>
#include <QScrollArea>
#include <QStringList>

class QToolButton;
class QVBoxLayout;
class QWidget;

// A bar of collapsible groups, each a header with a picture and caption over a list of
// clickable items with a picture, key and caption. Clicking a group header folds or unfolds
// it; clicking an item reports its key and caption.
class ExplorerBar : public QScrollArea
{
    Q_OBJECT

public:
    explicit ExplorerBar(QWidget *parent = nullptr);

    void clear();
    // Pictures are keys of the shared picture list; groups show theirs at 32 pixels.
    void addGroup(const QString &key, const QString &caption, const QString &picture);
    // Adds an item at the end of a group (ignored when the group does not exist).
    void addItem(const QString &groupKey, const QString &key, const QString &caption,
        const QString &picture);

    QStringList groupKeys() const { return m_groupOrder; }
    QString groupCaption(const QString &groupKey) const;
    QStringList itemKeys(const QString &groupKey) const;
    QString itemCaption(const QString &itemKey) const;
    QToolButton *itemButton(const QString &itemKey) const;

    // Shows or hides a whole group, header and items.
    void setGroupVisible(const QString &groupKey, bool visible);
    bool isGroupVisible(const QString &groupKey) const;
    // Draws a group's header in the dark colours of a special group.
    void setGroupSpecial(const QString &groupKey, bool special);

    bool isExpanded(const QString &groupKey) const;
    void setExpanded(const QString &groupKey, bool expanded);

    // The item of a key as if clicked.
    void click(const QString &itemKey);
    // Marks the item whose caption is given as the chosen one (the last clicked is marked too).
    void setCurrentCaption(const QString &caption);
    QString currentKey() const;

    QSize sizeHint() const override;

signals:
    void itemClicked(const QString &key, const QString &caption);

private:
    struct Group {
        QToolButton *header = nullptr;
        QWidget *body = nullptr;
        QVBoxLayout *items = nullptr;
        QStringList itemKeys;
    };

    void markCurrent(QToolButton *current);

    QWidget *m_content;
    QVBoxLayout *m_layout;
    QStringList m_groupOrder;
    QHash<QString, Group> m_groups;
    QHash<QString, QToolButton *> m_items;
};

// The groupings of the explorer bars: "GROUPBY" builds the "Group By" group of the item tree
// (with "Master Items"); "LOOKUPS" builds the "Lookup Tables" group of the lookup-tables window
// (one item per lookup table, captioned with the table's name); "OPTIONS" builds the two groups
// of the options window, "USER_OPTIONS" ("User Options") and the special "ADMIN_OPTIONS"
// ("Administrator Options"), one item per page, captioned with the page's caption.
void LoadExplorerBar(ExplorerBar *bar, const QString &groupKey);
