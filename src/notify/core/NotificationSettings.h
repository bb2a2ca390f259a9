#pragma once

#include <QString>

struct MailAccount;

// The settings of a custodian notification run, as the window shows them and the command line
// uses them: the message and server settings of the data file's INI ("NotificationOptions"),
// the account's port, time-out and permission to log in without encryption from the per-user
// store ("Mail Account"), and the chosen date as days from today ("Startup", "NowThrough").
struct NotificationSettings {
    QString server;
    QString senderName;
    QString senderEmail;
    QString userName;
    QString password;
    QString message;
    QString ccName;
    QString ccEmail;
    QString subject;
    QString reportText;
    int priority = 3; // 1 high, 3 normal, 5 low
    bool receipt = false;
    int reportFormat = 3; // 0 PDF, 1 Excel, 2 Word, 3 text
    int port = 25;
    int timeoutSeconds = 60;
    bool allowLoginWithoutTls = false; // for this server only

    // The saved settings; server and sender come from the default account where none is saved.
    static NotificationSettings load(const MailAccount &account);
    // Writes every setting at once.
    void save() const;

    static int nowThroughDays();
    static void saveNowThroughDays(int days);
};
