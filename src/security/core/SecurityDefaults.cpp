/*
 * Reads the built-in account name and passwords from the Startup section of the program settings,
 * falling back to fixed values. It also builds two texts from them: message 3421 edited so that it
 * names the configured account, and a mailto link made from catalogue messages.
 */
#include "SecurityDefaults.h"

#include "Database.h"
#include "ErrorReportMail.h"
#include "Messages.h"
#include "Schema.h"
#include "cApp.h"

namespace
{

const QString kSection = QStringLiteral("Startup");
const QString kDefaultName = QStringLiteral("Administrator");
const QString kDefaultPassword = QStringLiteral("velvet");

QString startupSetting(const QString &key, const QString &defaultValue)
{
    const QString value = App().GetSetting(kSection, key, defaultValue);
    // An empty stored value counts as unset, so a blank entry still gives the built-in default
    // rather than an empty name or password.
    return value.isEmpty() ? defaultValue : value;
}

} // namespace

QString SecurityDefaults::temporaryUserName()
{
    return startupSetting(QStringLiteral("TemporaryUserName"), kDefaultName);
}

QString SecurityDefaults::temporaryPassword()
{
    return startupSetting(QStringLiteral("TemporaryPassword"), kDefaultPassword);
}

QString SecurityDefaults::defaultDatabasePassword()
{
    return startupSetting(QStringLiteral("DefaultDatabasePassword"), kDefaultPassword);
}

QString SecurityDefaults::temporaryAccountText()
{
    QString text = GetMessage(3421);
    const QString name = temporaryUserName();
    const QString password = temporaryPassword();
    // The catalogue text names the built-in account as "= name" and "= password", and those pieces
    // are swapped only when a setting differs. A message without that exact form comes back
    // unchanged.
    if (name != kDefaultName || password != kDefaultPassword) {
        text.replace(QStringLiteral("= ") + kDefaultName, QStringLiteral("= ") + name);
        text.replace(QStringLiteral("= ") + kDefaultPassword, QStringLiteral("= ") + password);
    }
    return text;
}

bool SecurityDefaults::IsData2Point5(const Database &db)
{
    return Schema::isCurrentFormat(db);
}

QString SecurityDefaults::conversionMailto()
{
    // %0D%0A is a URL-encoded line break, so the body shows as separate lines in a mail program.
    const QString br = QStringLiteral("%0D%0A");
    const QString body = QStringLiteral("Hello,") + br + br + GetMessage(3005) + br + br + br
        + QStringLiteral("Best Regards,") + br;
    return QStringLiteral("mailto:") + SupportAddress() + QStringLiteral("?Subject=")
        + GetMessage(3004) + QStringLiteral("&body=") + body;
}
