#pragma once

#include <QString>

class Database;

// The first user of a new data file, so that a fresh installation can log in.
struct FirstUser {
    QString userName = QStringLiteral("Administrator");
    QString passwordHash; // stored form of the password (Argon2id string)
    QString fullName = QStringLiteral("Administrator");
    QString securityLevel = QStringLiteral("Administrator");
};

// Lays the tables, relationships, indexes, stored queries and the rows a new data file holds
// into an empty database, in one transaction.
class Schema
{
public:
    // The data-format mark kept in user_version (3.0.0).
    static constexpr int FormatVersion = 300;

    static void create(Database &db, const FirstUser &firstUser);

    // The stored query whose presence marks a data file of the current format.
    static QString formatQueryName() { return QStringLiteral("qryItemInOrOut"); }
    static bool isCurrentFormat(const Database &db);
};
