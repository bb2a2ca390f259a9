#pragma once

#include <QString>

// The texts of the main window's status: the line under the pages, the heading of the History
// page and the panels of the status bar.
class StatusLine
{
public:
    // "     Viewing Item Number: 12 ...Calidora contains 20 records sorted by Item No."; an
    // empty sortText is the default order, by item number.
    static QString navigation(bool editing, long itemNo, long count, const QString &sortText);
    // "Item Number: 12, Caliper"
    static QString itemHeading(long itemNo, const QString &description);
    // The data file's path, shortened to about 50 characters.
    static QString dataFilePanel(const QString &pathAndFile);
    static QString pastDuePanel(long count);
    // The picture of the past-due panel: PASTDUE while there are items past due.
    static QString pastDuePicture(long count);
    static QString userPanel(const QString &fullName);
};
