#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The choice made in the audit trail viewer, and the Jet SQL statement that selects the audit
// rows it asks for. Texts typed by the user reach the statement only as quoted string values.
struct AuditFilter {
    enum class Action { Deletions, Edits, Additions, Undeletes, All };

    Action action = Action::Deletions;
    // Table names as stored in "Table Name" ("ItemMaster", "UserList", ...); empty means all.
    QStringList tables;
    QDate between;
    QDate andDate;
    qint64 itemNo = 0; // 0: any record
    QString oldContains;
    QString newContains;

    // The stored query or table an action reads.
    static QString source(Action action);
    // A text matched as itself inside a Like pattern: "*", "?", "#" and "[" lose their meaning.
    static QString likeLiteral(const QString &text);

    // "SELECT * FROM <source> WHERE ... ORDER BY [Audit ID]". A filled value box matches when
    // the value contains the text as typed; the "And" day is included whole.
    QString statement() const;
};
