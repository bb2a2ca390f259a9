#include "Transaction.h"

#include "Database.h"

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.beginTrans();
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (...) {
        // The connection is gone; nothing is left to undo.
    }
}

void Transaction::commit()
{
    m_db.commitTrans();
    m_done = true;
}
