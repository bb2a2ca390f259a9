/*
 * Workspace owns each Database it opens through a vector of unique pointers and hands out
 * references into it. closeDatabase closes one database and drops it, and the destructor closes
 * all that are left.
 */
#include "Workspace.h"

#include "Database.h"
#include "DbError.h"

Workspace::Workspace(QString name, QString user)
    : m_name(std::move(name))
    , m_user(std::move(user))
{
}

Workspace::~Workspace()
{
    close();
}

std::unique_ptr<Workspace> Workspace::createWorkspace(
    const QString &name, const QString &user, const QString &password)
{
    // The workspace password is not used; each database gets its password from the connect text
    // given to openDatabase.
    Q_UNUSED(password); // one local user: the data file's own password guards it
    return std::unique_ptr<Workspace>(new Workspace(name, user));
}

Database &Workspace::openDatabase(
    const QString &path, bool exclusive, bool readOnly, const QString &connect)
{
    auto db = std::make_unique<Database>();
    db->open(path, Database::passwordFromConnect(connect), exclusive, readOnly);
    // The returned reference stays valid while the vector grows, because the Database lives on the
    // heap. It lasts until closeDatabase or close drops it.
    m_databases.push_back(std::move(db));
    return *m_databases.back();
}

Database &Workspace::database(int index)
{
    // Valid indexes run from 0 to databaseCount() - 1; any other index raises ItemNotFound with
    // the index as its text.
    if (index < 0 || index >= databaseCount())
        throw DbError::of(DbError::ItemNotFound, QString::number(index));
    return *m_databases.at(size_t(index));
}

void Workspace::closeDatabase(Database &db)
{
    // A Database that this workspace does not hold is neither closed nor reported.
    for (auto it = m_databases.begin(); it != m_databases.end(); ++it) {
        if (it->get() == &db) {
            db.close();
            m_databases.erase(it);
            return;
        }
    }
}

void Workspace::close()
{
    for (auto &db : m_databases)
        db->close();
    m_databases.clear();
}
