#pragma once

#include <QString>
#include <QStringList>

class Database;

// The four fields of ItemMaster that users name themselves (fields 26 to 29).
class UserFieldNames
{
public:
    static constexpr int FirstField = 26;
    static constexpr int Count = 4;

    // The names of the four fields, in field order.
    static QStringList read(Database &db);

    // Why a new name cannot be taken: the message number (0 when it can) and the text to show.
    struct Refusal {
        int index = -1; // which of the four names
        long message = 0;
        QString text;
    };
    // Checks the four new names against each other and against the other fields of ItemMaster
    // (columns: every present field name of the table, in order; another field's present name
    // is taken). Names are compared without regard to case and to surrounding blanks; a name may
    // not be empty, nor hold an apostrophe (9129), a bracket or another character a field name
    // cannot hold (9031), nor be taken (9020).
    static Refusal check(const QStringList &names, const QStringList &columns);

    // Renames the fields whose names changed in the file at path, opened exclusively for the
    // time of the change (DbError 3356 when it is open elsewhere). A rename that fails puts the
    // names already changed back before the error goes on.
    static void rename(const QString &path, const QString &password, const QStringList &names);
};
