/*
 * Reads the three mail account settings from the application's per-user settings, each trimmed.
 * Without an application object all three stay empty.
 */
#include "MailAccount.h"

#include "cApp.h"

MailAccount MailAccount::load()
{
    MailAccount account;
    if (!HasApp())
        return account;
    const QString section = QStringLiteral("Mail Account");
    account.server = App().GetSetting(section, QStringLiteral("SMTP Server")).trimmed();
    account.displayName = App().GetSetting(section, QStringLiteral("SMTP Display Name")).trimmed();
    account.email = App().GetSetting(section, QStringLiteral("SMTP Email Address")).trimmed();
    return account;
}
