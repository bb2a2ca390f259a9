#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class Database;

// One row of UserList. password holds the stored form (an Argon2id hash, or the clear text
// of a row that has not been upgraded yet).
struct UserRecord {
    QString userName;
    QString password;
    QVariant employeeNo; // null when empty
    QVariant fullName; // null when empty
    QString securityLevel;
};

// The users of the open data file. Names are matched exactly but without regard to case, and
// never become part of an SQL text: the small table is read whole and compared here, and writes
// bind the stored name as a parameter. Engine errors (DbError) reach the caller.
class UserAccounts
{
public:
    static constexpr int MaxUserNameLength = 20;
    static constexpr int MaxFullNameLength = 30;
    static constexpr int MaxEmployeeNoLength = 20;

    explicit UserAccounts(Database &db)
        : m_db(db)
    {
    }

    // Every user in table order.
    QList<UserRecord> all() const;
    int count() const;
    // The first user whose name equals the given one without regard to case.
    std::optional<UserRecord> find(const QString &userName) const;

    // Adds a user; password must already be in its stored form. 3022 for a name in use.
    void add(const UserRecord &user);
    // Rewrites the user named user.userName (full name, employee number, level, and the
    // password when passwordChanged).
    void update(const UserRecord &user, bool passwordChanged);
    void setStoredPassword(const QString &userName, const QString &storedPassword);
    void remove(const QString &userName);

    Database &database() const { return m_db; }

private:
    Database &m_db;
};
