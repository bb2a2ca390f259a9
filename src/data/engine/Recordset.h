#pragma once

#include "Field.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

class DbConnection;
class RecordsetSource;

// dbOpenTable, dbOpenDynaset, dbOpenSnapshot.
enum class RecordsetType : int { Default = 0, Table = 1, Dynaset = 2, Snapshot = 4 };

enum class EditMode : int { None = 0, Edit = 1, AddNew = 2 };

// The rows of a table, stored query or SQL text, with a current row.
//
// A table or dynaset keeps the keys of its rows in order and reads each row by key when it is
// needed; a snapshot holds a copy of its rows. A bookmark is the row's key: it stays valid
// when other rows are added or deleted. RecordCount is exact as soon as the recordset is open.
// Navigation past either end, and reading a field with no current row, raise 3021.
class Recordset
{
public:
    // params: values of the "?" in an SQL source, in order.
    Recordset(std::shared_ptr<DbConnection> conn, const QString &source, RecordsetType type,
        const QVariantList &params = {});
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    RecordsetType type() const { return m_type; }
    bool isUpdatable() const;
    bool isOpen() const;
    void close();

    // Navigation.
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(long rows);
    bool eof() const;
    bool bof() const;
    long recordCount() const;
    long absolutePosition() const; // -1 without a current row
    void setAbsolutePosition(long position);
    QVariant bookmark() const;
    void setBookmark(const QVariant &bookmark);
    // Bookmark of the row last added or changed.
    QVariant lastModified() const { return m_lastModified; }
    // Runs the query again; the first row becomes current.
    void requery();

    // Search from the first, the row after the current, the row before it, or the last.
    // The criteria text is a Jet SQL condition such as "[Item No] = 5" or "Name Like 'a*'".
    // When nothing matches the current row stays and noMatch() is true.
    void findFirst(const QString &criteria);
    void findNext(const QString &criteria);
    void findPrevious(const QString &criteria);
    void findLast(const QString &criteria);
    bool noMatch() const { return m_noMatch; }

    // Changes.
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    void deleteRecord();
    EditMode editMode() const { return m_editMode; }

    // Fields.
    int fieldCount() const;
    Field field(int ordinal);
    Field field(const QString &name);
    const FieldDef &fieldDef(int ordinal) const;
    int fieldIndex(const QString &name) const; // -1 when there is no such field
    QList<FieldDef> fieldDefs() const;
    QVariant value(int ordinal) const;
    QVariant value(const QString &name) const;
    void setValue(int ordinal, const QVariant &value);
    void setValue(const QString &name, const QVariant &value);

private:
    enum class Find { First, Next, Previous, Last };
    void find(const QString &criteria, Find direction);
    void requireOpen() const;
    void requireCurrent() const;
    void requireUpdatable() const;
    int requireField(const QString &name) const;
    const QVariantList &currentRaw() const;
    void setPosition(long position);
    const QList<long> &matches(const QString &criteria);

    std::shared_ptr<DbConnection> m_conn;
    std::unique_ptr<RecordsetSource> m_src;
    RecordsetType m_type;
    long m_pos = -1; // -1 before the first row, count after the last
    bool m_onDeleted = false; // the current row was deleted; m_pos is the row after it
    bool m_noMatch = false;
    EditMode m_editMode = EditMode::None;
    QVariantList m_buffer; // stored values of the pending edit
    QList<bool> m_dirty;
    QVariant m_lastModified;
    // The matches of the last search, kept while nothing changes (FindNext after FindFirst).
    QString m_findCriteria;
    qint64 m_findStamp = -1;
    QList<long> m_findHits;
};
