#pragma once

#include <QString>

// At start, before the data file is opened: finishes or undoes a compaction or password
// change that was cut off (InterruptedRewrite) and tells the user which (9170, 9171).
class DataFileRecoveryNotice
{
public:
    static void run(const QString &dataFilePath, const QString &password);
};
