#pragma once

#include <QString>

class Database;

// Built-in accounts and passwords are settings of the per-user store (section "Startup"), so an
// installation can change them; their defaults are the ones the program has always shipped.
class SecurityDefaults
{
public:
    // The temporary administrator shown and filled in on a first start.
    static QString temporaryUserName();
    static QString temporaryPassword();
    // The database password written when the INI file holds none.
    static QString defaultDatabasePassword();

    // Message 3421 for the temporary account in use.
    static QString temporaryAccountText();

    // True when the open database has the current data format (the stored query
    // "qryItemInOrOut" exists).
    static bool IsData2Point5(const Database &db);
    // The "mailto:" link of the data-conversion request.
    static QString conversionMailto();
};
