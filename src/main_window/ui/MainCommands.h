#pragma once

#include "DataFileCommands.h"

#include <QHash>
#include <QString>
#include <functional>

class Database;
class QDialog;
class frmCalidora;
class frmFindForm;

// The main window's command dispatch: a table from command key to its action. The actions that
// open another window (the data-file commands, users and passwords, the audit trail, lookups,
// reports, the record actions, the memo and the find window) are here; the others call the
// frame.
class MainCommands
{
public:
    MainCommands(frmCalidora &frame, Database *database);

    // Runs the action of key; false when the key has none.
    bool run(const QString &key) const;
    // The find window, once opened (it is hidden, not closed, by its Cancel).
    frmFindForm *findWindow() const { return m_find; }

private:
    using Table = QHash<QString, std::function<void()>>;
    Table fileCommands();
    Table itemCommands();
    Table toolCommands();
    Table helpCommands();
    void modal(QDialog *dialog);
    void fileCommand(CommandOutcome (DataFileCommands::*command)());
    void openLookups();
    void openFind();
    void openManageIcons();
    void openMemo();
    void recordAction(const QString &tag);

    frmCalidora &m_frame;
    Database *m_database;
    Table m_table;
    frmFindForm *m_find = nullptr;
};
