/*
 * Maps RecordEditor's navigation calls onto the record set held in m_rs, taking count, position
 * and bookmarks straight from it. Only the count and hasCurrent tolerate a missing record set.
 */
#include "RecordsetEditor.h"

#include "Recordset.h"

RecordsetEditor::RecordsetEditor(QWidget *parent)
    : RecordEditor(parent)
{
}

RecordsetEditor::~RecordsetEditor() = default;

bool RecordsetEditor::hasCurrent() const
{
    // A row exists only when the set is non-empty and the cursor is past neither end, so
    // recordPosition answers -1 on an empty set or at BOF/EOF.
    return m_rs && m_rs->recordCount() > 0 && !m_rs->eof() && !m_rs->bof();
}

long RecordsetEditor::recordCount() const
{
    return m_rs ? m_rs->recordCount() : 0;
}

long RecordsetEditor::recordPosition() const
{
    return hasCurrent() ? m_rs->absolutePosition() : -1;
}

void RecordsetEditor::goToRecord(long position)
{
    m_rs->setAbsolutePosition(position);
}

QVariant RecordsetEditor::bookmark() const
{
    return m_rs->bookmark();
}

void RecordsetEditor::goToBookmark(const QVariant &bookmark)
{
    m_rs->setBookmark(bookmark);
}
