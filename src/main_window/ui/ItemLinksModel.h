#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QStringList>
#include <QVariant>

class Database;

// The file links of the current item ("Item Links" rows), newest first, one column per field
// in table order, headed by the field name. The Link cells are blue and underlined and carry
// the icon of the file's type when the file was found.
//
// While link verification is on, every link whose file is missing asks message 9112 when the
// links are read; Yes turns verification off for the life of the model (the main window's
// session), and no link is checked on disk any more.
//
// While unlocked, Link Type (a drop-down of the "Link Type" lookup table), Link and Description
// are edited in the grid; each change is written with its audit row. The other columns refuse
// the edit with message 9126.
class ItemLinksModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        ID = 0,
        ItemNo = 1,
        LinkType = 2,
        Link = 3,
        Description = 4,
        DateCreated = 5,
        CreatedBy = 6
    };

    explicit ItemLinksModel(Database &db, QObject *parent = nullptr);

    // Reads the links of an item again (0: none), checking each on disk while verification is
    // on. Errors are reported under "GetLinks".
    void GetLinks(long itemNo);
    long itemNo() const { return m_itemNo; }
    bool verifying() const { return m_verify; }

    void setLocked(bool locked) { m_locked = locked; }
    bool isLocked() const { return m_locked; }

    qint64 idAt(int row) const;
    QString linkAt(int row) const;
    bool fileFound(int row) const { return m_found.value(row); }
    // The values of the "Link Type" lookup table, for the drop-down.
    QStringList linkTypes() const;

    // Whether a cell may be edited ("lxGridLinks_RequestEdit"): never while locked; columns
    // 0, 1, 5 and 6 show message 9126; an empty link type only selects the row.
    bool requestEdit(const QModelIndex &index);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // "lxGridLinks_RequestUpdate": a changed value is confirmed (ConfirmChanges), a new link
    // type offered to its lookup table, then written with its audit row.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The icon of a file's type from the icon theme (by MIME type), with a plain file or folder
    // picture when the theme has none.
    QIcon fileIcon(const QString &path) const;

private:
    void readRows();
    bool checkFile(int row);
    bool acceptLinkType(const QString &text);
    bool write(int row, int column, const QString &oldText, const QString &newText);

    Database &m_db;
    long m_itemNo = 0;
    bool m_locked = true;
    bool m_verify = true;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    QList<bool> m_found;
    mutable QHash<QString, QIcon> m_icons; // by MIME type
};
