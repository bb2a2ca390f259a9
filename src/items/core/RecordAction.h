#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class Database;
class Recordset;

// How the record-action window was opened: an action done in house, a send-out to a contract
// agency, or a get-back from it.
enum class RecordMode { Record, Out, In };

// "Record", "Out" or "In"; nullopt for any other text.
std::optional<RecordMode> RecordModeFromTag(const QString &tag);

// What the user entered. Invalid dates stand for empty pickers; -1 for no option chosen.
struct RecordEntry {
    QDate dateDone;
    QDate dateSent;
    QDate dateBack;
    int pass = -1; // 0 "Yes", 1 "No"
    int unscheduled = -1; // 0 "Yes", 1 "No"
    QString certificate;
    QString time;
    QString cost;
    QString nonConformance;
    QString performedBy;
    QString agency;
    QString comment;
    // Boxes the user changed since the window opened.
    bool certificateChanged = false;
    bool timeChanged = false;
    bool costChanged = false;
    bool performedByChanged = false;
    bool nonConformanceChanged = false;
    bool commentChanged = false;
};

// The first check an entry fails: the message to show and the control to focus.
struct RecordRefusal {
    long id = 0; // 0: the entry passes
    QString text;
    quint32 style = 0;
    QString focus; // object name of the control to focus, or empty
    bool refused() const { return id != 0; }
};

// The item's History row a mode works on, the checks of an entry and the writing of it.
class RecordAction
{
public:
    enum class Saved { Completed, CompletedWithoutNextRow };

    RecordAction(Database &db, long itemNo, RecordMode mode);
    ~RecordAction();

    RecordMode mode() const { return m_mode; }
    // Rows matching the mode's selection.
    long matchCount() const;
    // 9062..9066 when not exactly one row matches, else 0.
    long countMessage() const;
    // The count message as a refusal (an OK message, not logged); none when exactly one row
    // matches.
    RecordRefusal countRefusal() const;
    // A value of the selected row as it was when the window opened (null when none).
    QVariant oldValue(const QString &field) const;

    RecordRefusal check(const RecordEntry &entry) const;
    // Writes the entry in one transaction: the completed row, its audit entries and, for Record
    // and In, the next open row with its "Add" entry. With an action interval that is not a
    // whole number the row is completed and no next row is added. Engine errors are thrown.
    Saved save(const RecordEntry &entry, const QString &actionInterval);
    // Date Done plus the interval, moved off non-work days and holidays.
    QDate nextDueDate(const QDate &dateDone, long interval) const;

private:
    RecordRefusal checkDone(const RecordEntry &entry) const;
    RecordRefusal checkSentOut(const RecordEntry &entry) const;
    RecordRefusal checkOut(const RecordEntry &entry) const;
    void writeDone(const RecordEntry &entry);
    void auditDone(const RecordEntry &entry, qint64 id);
    void writeOut(const RecordEntry &entry);
    void auditOut(const RecordEntry &entry, qint64 id);
    void addNextRow(const QDate &due);
    void audit(const QString &label, const QString &oldText, const QString &newText, qint64 id);

    Database &m_db;
    long m_itemNo;
    RecordMode m_mode;
    std::unique_ptr<Recordset> m_rs;
    QVariantList m_old;
};
