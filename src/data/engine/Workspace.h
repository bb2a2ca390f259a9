#pragma once

#include <QString>
#include <memory>
#include <vector>

class Database;

// The session that holds the open databases, created for the user "admin".
class Workspace
{
public:
    static std::unique_ptr<Workspace> createWorkspace(const QString &name = QStringLiteral("admin"),
        const QString &user = QStringLiteral("admin"), const QString &password = QString());
    ~Workspace();

    QString name() const { return m_name; }
    QString userName() const { return m_user; }

    // Opens a database and keeps it in this workspace. The connect text is ";PWD=" + password.
    Database &openDatabase(
        const QString &path, bool exclusive, bool readOnly, const QString &connect);
    int databaseCount() const { return int(m_databases.size()); }
    Database &database(int index);
    // Closes and forgets one database.
    void closeDatabase(Database &db);
    // Closes every database.
    void close();

private:
    Workspace(QString name, QString user);
    QString m_name;
    QString m_user;
    std::vector<std::unique_ptr<Database>> m_databases;
};
