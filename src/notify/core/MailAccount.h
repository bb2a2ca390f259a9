#pragma once

#include <QString>

// The user's default mail account, kept in the per-user store, section "Mail Account", keys
// "SMTP Server", "SMTP Display Name" and "SMTP Email Address". Missing values are empty.
struct MailAccount {
    QString server;
    QString displayName;
    QString email;

    static MailAccount load();
};
