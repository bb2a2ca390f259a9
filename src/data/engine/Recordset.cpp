/*
 * Keeps a current position over a RecordsetSource chosen by RecordsetFactory and checks before
 * each call that the recordset is open, has a current row or is updatable as needed. Every move
 * goes through setPosition, which drops a pending edit and the deleted-row flag. addNew or edit
 * stage stored values in m_buffer with m_dirty marks, setValue fills them, and only update hands
 * them to the source. Searches translate Jet criteria to SQLite, ask the source for matching
 * positions, and keep the hits until the connection's change count moves.
 */
#include "Recordset.h"

#include "DbConnection.h"
#include "DbError.h"
#include "JetSql.h"
#include "RecordsetFactory.h"
#include "RecordsetSource.h"
#include "ValueCodec.h"

Recordset::Recordset(std::shared_ptr<DbConnection> conn, const QString &source, RecordsetType type,
    const QVariantList &params)
    : m_conn(std::move(conn))
    , m_type(type)
{
    if (!m_conn || !m_conn->isOpen())
        throw DbError::of(DbError::ObjectClosed);
    // make takes the type by reference and turns Default into Table or Dynaset, so m_type records
    // the kind actually opened.
    m_src = RecordsetFactory::make(m_conn, source, m_type, params);
    m_pos = m_src->count() > 0 ? 0 : -1;
}

Recordset::~Recordset() = default;

bool Recordset::isUpdatable() const
{
    // A snapshot is never updatable, even when its source would accept writes.
    return isOpen() && m_type != RecordsetType::Snapshot && m_src->updatable();
}

bool Recordset::isOpen() const
{
    return m_src && m_conn->isOpen();
}

void Recordset::close()
{
    // The connection is kept; isOpen is false from here because the source is gone.
    m_src.reset();
    m_editMode = EditMode::None;
}

void Recordset::requireOpen() const
{
    if (!isOpen())
        throw DbError::of(DbError::ObjectClosed);
}

void Recordset::requireCurrent() const
{
    requireOpen();
    // After deleteRecord the current row reads as deleted until the next move.
    if (m_onDeleted)
        throw DbError::of(DbError::RecordDeleted);
    if (m_pos < 0 || m_pos >= m_src->count())
        throw DbError::of(DbError::NoCurrentRecord);
}

void Recordset::requireUpdatable() const
{
    requireOpen();
    if (!isUpdatable())
        throw DbError::of(DbError::ReadOnly);
}

const QVariantList &Recordset::currentRaw() const
{
    requireCurrent();
    return m_src->row(m_pos);
}

// Every move leaves a pending AddNew or Edit, as the engine always did.
void Recordset::setPosition(long position)
{
    m_editMode = EditMode::None;
    m_onDeleted = false;
    m_pos = position;
}

void Recordset::moveFirst()
{
    requireOpen();
    if (m_src->count() == 0)
        throw DbError::of(DbError::NoCurrentRecord);
    setPosition(0);
}

void Recordset::moveLast()
{
    requireOpen();
    if (m_src->count() == 0)
        throw DbError::of(DbError::NoCurrentRecord);
    setPosition(m_src->count() - 1);
}

void Recordset::moveNext()
{
    requireOpen();
    // After a delete m_pos already names the following row, so moveNext stays there: deleting row
    // 3 of 5 makes the former row 4, now at 3, current.
    if (m_onDeleted) {
        setPosition(m_pos);
        return;
    }
    if (eof())
        throw DbError::of(DbError::NoCurrentRecord);
    setPosition(m_pos + 1);
}

void Recordset::movePrevious()
{
    requireOpen();
    if (bof())
        throw DbError::of(DbError::NoCurrentRecord);
    // min covers EOF: with 5 rows and m_pos 5 this moves to 4. After a delete, m_pos - 1 is the
    // row before the deleted one.
    setPosition(std::min(m_pos, m_src->count()) - 1);
}

void Recordset::move(long rows)
{
    requireOpen();
    if (rows == 0)
        return;
    // A nonzero move needs a current row; from BOF or EOF it raises NoCurrentRecord.
    if (m_pos < 0 || m_pos >= m_src->count())
        throw DbError::of(DbError::NoCurrentRecord);
    // The result stops at BOF or EOF: m_pos 2 of 5 rows moved by 10 gives 5 (EOF), moved by -10
    // gives -1 (BOF).
    setPosition(std::clamp(m_pos + rows, -1L, m_src->count()));
}

bool Recordset::eof() const
{
    requireOpen();
    return m_src->count() == 0 || m_pos >= m_src->count();
}

bool Recordset::bof() const
{
    requireOpen();
    return m_src->count() == 0 || m_pos < 0;
}

long Recordset::recordCount() const
{
    requireOpen();
    return m_src->count();
}

long Recordset::absolutePosition() const
{
    requireOpen();
    if (m_onDeleted || m_pos < 0 || m_pos >= m_src->count())
        return -1;
    return m_pos;
}

void Recordset::setAbsolutePosition(long position)
{
    requireOpen();
    if (position < 0 || position >= m_src->count())
        throw DbError::of(DbError::InvalidArgument);
    setPosition(position);
}

QVariant Recordset::bookmark() const
{
    requireCurrent();
    return m_src->keyAt(m_pos);
}

void Recordset::setBookmark(const QVariant &bookmark)
{
    requireOpen();
    bool ok = false;
    // A bookmark that is not an integer, or whose key is no longer in the list, raises
    // InvalidBookmark.
    const qint64 key = bookmark.toLongLong(&ok);
    const long pos = ok ? m_src->positionOf(key) : -1;
    if (pos < 0)
        throw DbError::of(DbError::InvalidBookmark);
    setPosition(pos);
}

void Recordset::requery()
{
    requireOpen();
    m_src->reload();
    // Forces the next search to recompute, since positions may all differ after a reload.
    m_findStamp = -1;
    setPosition(m_src->count() > 0 ? 0 : -1);
}

void Recordset::findFirst(const QString &criteria)
{
    find(criteria, Find::First);
}

void Recordset::findNext(const QString &criteria)
{
    find(criteria, Find::Next);
}

void Recordset::findPrevious(const QString &criteria)
{
    find(criteria, Find::Previous);
}

void Recordset::findLast(const QString &criteria)
{
    find(criteria, Find::Last);
}

const QList<long> &Recordset::matches(const QString &criteria)
{
    // Same criteria and no change on the connection since the last search: the earlier hits still
    // hold.
    const qint64 stamp = m_conn->changeCount();
    if (criteria == m_findCriteria && stamp == m_findStamp)
        return m_findHits;
    // Cleared first so that, if translation or matching throws, the old hits are not reused on the
    // next call.
    m_findStamp = -1;
    QList<JetSql::Token> tokens = JetSql::translateTokens(criteria);
    QStringList currency;
    for (const auto &f : m_src->fields())
        if (f.type == dbCurrency && !f.declaredType.isEmpty())
            currency << f.name << f.baseColumn;
    JetSql::scaleCurrencyLiterals(tokens, currency);
    m_findHits = m_src->matching(JetSql::render(tokens));
    m_findCriteria = criteria;
    m_findStamp = stamp;
    return m_findHits;
}

void Recordset::find(const QString &criteria, Find direction)
{
    requireOpen();
    QList<long> hits;
    try {
        hits = matches(criteria);
    } catch (const DbError &e) {
        // Query syntax errors and SQLite errors become a criteria syntax error naming the
        // criteria, with the SQLite text appended for SQLite errors; any other error passes
        // through.
        if (e.number() != DbError::QuerySyntax && e.number() < DbError::SqliteBase)
            throw;
        throw DbError(DbError::CriteriaSyntax,
            DbError::standardText(DbError::CriteriaSyntax, criteria)
                + (e.number() >= DbError::SqliteBase ? QLatin1Char(' ') + e.description()
                                                     : QString()));
    }
    long found = -1;
    const long count = m_src->count();
    // After a delete the current position already names the following row.
    const long here = m_onDeleted ? m_pos - 1 : std::clamp(m_pos, -1L, count);
    switch (direction) {
    case Find::First:
        found = hits.isEmpty() ? -1 : hits.first();
        break;
    case Find::Last:
        found = hits.isEmpty() ? -1 : hits.last();
        break;
    case Find::Next: {
        // First hit after here: with hits 1, 4, 7 and the current row at 4, Next finds 7; after
        // deleting row 4, here is 3 and the row that moved into 4 is found.
        auto it = std::upper_bound(hits.cbegin(), hits.cend(), here);
        found = it == hits.cend() ? -1 : *it;
        break;
    }
    case Find::Previous: {
        // Last hit before the current row; after a delete, before is m_pos, so the row that
        // followed the deleted one is excluded: hits 1, 4, 7 with m_pos 4 give 1.
        const long before = m_onDeleted ? m_pos : here;
        auto it = std::lower_bound(hits.cbegin(), hits.cend(), before);
        found = it == hits.cbegin() ? -1 : *(it - 1);
        break;
    }
    }
    // On no match setPosition is skipped, so the position and any pending edit stay.
    m_noMatch = found < 0;
    if (!m_noMatch)
        setPosition(found);
}

void Recordset::addNew()
{
    requireUpdatable();
    // One null value per field, none marked dirty.
    m_buffer = QVariantList(fieldCount());
    m_dirty = QList<bool>(fieldCount(), false);
    m_editMode = EditMode::AddNew;
}

void Recordset::edit()
{
    requireUpdatable();
    // Copies the stored values of the current row, so edit needs a current row.
    m_buffer = currentRaw();
    m_dirty = QList<bool>(fieldCount(), false);
    m_editMode = EditMode::Edit;
}

void Recordset::update()
{
    requireOpen();
    if (m_editMode == EditMode::None)
        throw DbError::of(DbError::UpdateWithoutEdit);
    if (m_editMode == EditMode::AddNew) {
        // insert answers the new row's key, which becomes the lastModified bookmark.
        m_lastModified = m_src->insert(m_buffer, m_dirty);
    } else {
        m_src->update(m_pos, m_buffer, m_dirty);
        m_lastModified = m_src->keyAt(m_pos);
    }
    // Cleared only after the source's write returns; if it throws, the edit stays pending with its
    // buffer.
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void Recordset::cancelUpdate()
{
    requireOpen();
    if (m_editMode == EditMode::None)
        throw DbError::of(DbError::UpdateWithoutEdit);
    m_editMode = EditMode::None;
    m_buffer.clear();
    m_dirty.clear();
}

void Recordset::deleteRecord()
{
    requireUpdatable();
    requireCurrent();
    m_editMode = EditMode::None;
    // m_pos is left as is, so after the key is removed it names the following row.
    m_src->remove(m_pos);
    m_onDeleted = true;
}

int Recordset::fieldCount() const
{
    requireOpen();
    return int(m_src->fields().size());
}

const FieldDef &Recordset::fieldDef(int ordinal) const
{
    requireOpen();
    if (ordinal < 0 || ordinal >= fieldCount())
        throw DbError::of(DbError::ItemNotFound, QString::number(ordinal));
    return m_src->fields().at(ordinal);
}

QList<FieldDef> Recordset::fieldDefs() const
{
    requireOpen();
    return m_src->fields();
}

int Recordset::fieldIndex(const QString &name) const
{
    requireOpen();
    const auto &fields = m_src->fields();
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Recordset::requireField(const QString &name) const
{
    QString bare = name;
    if (bare.startsWith(QLatin1Char('[')) && bare.endsWith(QLatin1Char(']')))
        bare = bare.mid(1, bare.size() - 2);
    const int i = fieldIndex(bare);
    if (i < 0)
        throw DbError::of(DbError::ItemNotFound, name);
    return i;
}

Field Recordset::field(int ordinal)
{
    // Called only for its range check on the ordinal.
    fieldDef(ordinal);
    return Field(this, ordinal);
}

Field Recordset::field(const QString &name)
{
    return Field(this, requireField(name));
}

QVariant Recordset::value(int ordinal) const
{
    const FieldDef &def = fieldDef(ordinal);
    // During an edit the staged buffer is read, so a field set by setValue reads back before
    // update.
    if (m_editMode != EditMode::None)
        return ValueCodec::toPublic(m_buffer.at(ordinal), def);
    return ValueCodec::toPublic(currentRaw().at(ordinal), def);
}

QVariant Recordset::value(const QString &name) const
{
    return value(requireField(name));
}

void Recordset::setValue(int ordinal, const QVariant &value)
{
    const FieldDef &def = fieldDef(ordinal);
    if (m_editMode == EditMode::None)
        throw DbError::of(DbError::UpdateWithoutEdit);
    // Converted to stored form before it is staged and marked for the write.
    m_buffer[ordinal] = ValueCodec::toStored(value, def);
    m_dirty[ordinal] = true;
}

void Recordset::setValue(const QString &name, const QVariant &value)
{
    setValue(requireField(name), value);
}
