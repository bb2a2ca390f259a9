/*
 * Owns the main ItemMaster dynaset and its current row. open resolves a sort field against the
 * table's columns, makes a sort index when none serves it, opens the ordered recordset and moves
 * to the last row. The navigation, find, bookmark, save and requery calls all act on that one
 * recordset, and each checks for a null recordset before the first open. The column list is read
 * once and cached.
 */
#include "PrimaryItems.h"

#include "Database.h"
#include "DbConnection.h"
#include "DbError.h"
#include "Helpers.h"
#include "JetSql.h"
#include "Recordset.h"
#include "SqlStatement.h"

namespace
{
const QString kItemMaster = QStringLiteral("ItemMaster");
const QString kItemNo = QStringLiteral("Item No");

// Strips one pair of enclosing square brackets, so "[Item No]" and "Item No" name the same column;
// a lone "[" is kept.
QString unbracketed(const QString &name)
{
    if (name.size() > 1 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return name.mid(1, name.size() - 2);
    return name;
}
} // namespace

PrimaryItems::PrimaryItems(Database &db)
    : m_db(db)
{
}

PrimaryItems::~PrimaryItems() = default;

QString PrimaryItems::orderStatement(const QString &sortField)
{
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM ItemMaster ")
        + QStringLiteral("ORDER BY ") + BracketName(sortField) + QStringLiteral(";");
}

QStringList PrimaryItems::columnNames() const
{
    // Filled on first use through the mutable member; an empty field list is read again on the
    // next call.
    if (m_columns.isEmpty()) {
        for (const FieldDef &field : m_db.connection()->tableFields(kItemMaster))
            m_columns.append(field.name);
    }
    return m_columns;
}

bool PrimaryItems::isColumn(const QString &name) const
{
    const QString bare = unbracketed(name.trimmed());
    for (const QString &column : columnNames())
        if (column.compare(bare, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void PrimaryItems::ensureSortIndex(const QString &column)
{
    // An index whose first column is the sort column serves the ORDER BY.
    auto conn = m_db.connection();
    if (column.compare(kItemNo, Qt::CaseInsensitive) == 0)
        return;
    // Looks at the first column of each existing index (column 2 of index_info is its name); any
    // index led by the sort column serves.
    auto list = conn->prepare(QStringLiteral("PRAGMA index_list(ItemMaster)"));
    while (list->step()) {
        auto info = conn->prepare(QStringLiteral("PRAGMA index_info(%1)")
                                      .arg(JetSql::quoteIdentifier(list->value(1).toString())));
        if (info->step() && info->value(2).toString().compare(column, Qt::CaseInsensitive) == 0)
            return;
    }
    // The index name keeps only the letters and digits of the column: "Cal Due" gives
    // idxItemSortCalDue.
    QString name = QStringLiteral("idxItemSort");
    for (const QChar c : column)
        if (c.isLetterOrNumber())
            name.append(c);
    if (m_db.isReadOnly())
        return;
    try {
        m_db.executeNative(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON ItemMaster (%2)")
                               .arg(JetSql::quoteIdentifier(name), JetSql::quoteIdentifier(column)),
            {});
    } catch (const DbError &) {
        // Sorting works without the index, only slower.
    }
}

bool PrimaryItems::open(const QString &sortField)
{
    const QString bare = unbracketed(sortField.trimmed());
    QString column;
    // Takes the table's own spelling of the column, so the stored sort field and the ORDER BY
    // match the schema.
    for (const QString &name : columnNames())
        if (name.compare(bare, Qt::CaseInsensitive) == 0)
            column = name;
    if (column.isEmpty())
        return false;
    ensureSortIndex(column);
    auto rs = m_db.openRecordset(orderStatement(column), RecordsetType::Dynaset);
    // Assigned only after openRecordset returns, so a throw keeps the previous recordset.
    m_rs = std::move(rs);
    m_sortField = column;
    if (m_rs->recordCount() > 0)
        m_rs->moveLast();
    return true;
}

bool PrimaryItems::hasCurrent() const
{
    return m_rs && m_rs->recordCount() > 0 && !m_rs->eof() && !m_rs->bof();
}

long PrimaryItems::count() const
{
    return m_rs ? m_rs->recordCount() : 0;
}

long PrimaryItems::itemNo() const
{
    return hasCurrent() ? long(m_rs->value(kItemNo).toLongLong()) : 0;
}

long PrimaryItems::position() const
{
    // absolutePosition counts from 0; the result counts from 1.
    return hasCurrent() ? m_rs->absolutePosition() + 1 : 0;
}

bool PrimaryItems::moveToPosition(long position)
{
    if (!m_rs || position < 1 || position > count())
        return false;
    m_rs->setAbsolutePosition(position - 1);
    return true;
}

bool PrimaryItems::findItem(long itemNo)
{
    if (!m_rs || count() == 0)
        return false;
    // The number is formatted as an integer into the criteria, so no outside text enters it.
    m_rs->findFirst(QStringLiteral("[Item No] = %1").arg(itemNo));
    return !m_rs->noMatch();
}

bool PrimaryItems::move(int index)
{
    if (!m_rs)
        return true;
    const bool any = count() > 0;
    switch (index) {
    case 0:
        if (any)
            m_rs->moveFirst();
        return true;
    case 1:
        if (!m_rs->eof())
            m_rs->moveNext();
        // Running past the end returns to the last row and answers false so the caller can beep;
        // an empty set answers true.
        if (m_rs->eof() && any) {
            m_rs->moveLast();
            return false;
        }
        return true;
    case 2:
        if (!m_rs->bof())
            m_rs->movePrevious();
        if (m_rs->bof() && any) {
            m_rs->moveFirst();
            return false;
        }
        return true;
    case 3:
        if (any)
            m_rs->moveLast();
        return true;
    default:
        return true;
    }
}

QVariant PrimaryItems::bookmark() const
{
    return hasCurrent() ? m_rs->bookmark() : QVariant();
}

bool PrimaryItems::setBookmark(const QVariant &bookmark)
{
    if (!m_rs || bookmark.isNull())
        return false;
    try {
        m_rs->setBookmark(bookmark);
        return true;
    } catch (const DbError &) {
        return false;
    }
}

bool PrimaryItems::saveValue(long itemNo, const QString &column, const QVariant &value)
{
    if (!findItem(itemNo))
        return false;
    if (m_rs->editMode() == EditMode::None)
        m_rs->edit();
    m_rs->setValue(column, value);
    m_rs->update();
    return true;
}

void PrimaryItems::requery()
{
    if (!m_rs)
        return;
    // Read before requery so the same item can be found again afterwards.
    const long current = itemNo();
    m_rs->requery();
    if (current > 0 && findItem(current))
        return;
    if (count() > 0)
        m_rs->moveLast();
}
