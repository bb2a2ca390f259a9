#pragma once

#include <QDate>
#include <QtGlobal>

class Database;

struct DemoOptions {
    int items = 1000;
    quint64 seed = 1;
    int minHistory = 5; // history rows per item, open due row included
    int maxHistory = 15;
    QDate today; // dates are laid around it; the clock's today when null
};

struct DemoSummary {
    qint64 items = 0;
    qint64 historyRows = 0;
};

// Fills a data file with realistic generated items: manufacturers and contract agencies with
// addresses, custodians with e-mail addresses, locations, departments, categories; items with
// intervals of 30 to 730 days and their history (dates done, pass or fail, certificates,
// comments, who did it), one open due row per active item, some of them past due, some near
// due and some out at a contract agency. The same seed and day give the same file contents.
// Everything is written in one transaction.
class DemoData
{
public:
    static DemoSummary fill(Database &db, const DemoOptions &options);
};
