/*
 * Checks and saves one entry of the record-action window against an item's open History row. The
 * constructor selects the open rows for the mode and snapshots the last one's fields into m_old.
 * countRefusal tells the caller whether exactly one row matched, and check runs the mode's checks
 * and returns the first failure. save then writes the row, its audit entries and, outside Out
 * mode, a next due row, all inside one Transaction. The audits compare against the snapshot, so
 * they still see the values from before the write.
 */
#include "RecordAction.h"

#include "AuditTrail.h"
#include "Clock.h"
#include "Database.h"
#include "DbError.h"
#include "DueRule.h"
#include "Helpers.h"
#include "Messages.h"
#include "Transaction.h"
#include "WorkDays.h"
#include "cApp.h"

#include <QLocale>

namespace
{
const QString kHistory = QStringLiteral("History");
// Longest comment that checkDone and checkOut both accept: 255 characters pass and 256 are refused
// with 9070.
constexpr int kCommentLength = 255;

// Maps a radio choice to the stored text. 0 gives "Yes" and any other value, including the unset
// -1, gives "No"; the checks refuse -1 before save runs.
QString yesNo(int option)
{
    return option == 0 ? QStringLiteral("Yes") : QStringLiteral("No");
}

// Builds a refusal from the message text for id, optionally led by the user's input and a space
// (prefix "abc" gives "abc " plus the message). MsgNoLog is always added to the style.
RecordRefusal refuse(
    long id, quint32 style, const QString &focus = QString(), const QString &prefix = QString())
{
    const QString text
        = prefix.isEmpty() ? GetMessage(id) : prefix + QStringLiteral(" ") + GetMessage(id);
    return { id, text, style | MsgNoLog, focus };
}

bool isNumber(const QString &text)
{
    bool ok = false;
    // Parses with the current locale after trimming, so the user's decimal separator is expected.
    // The parsed value is thrown away; only whether the parse succeeded counts.
    QLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

// Blank text is stored as null. checkDone runs isNumber on the same text first; on its own, a
// failed parse here would yield 0.
QVariant numberOrNull(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QVariant();
    return QLocale().toDouble(text.trimmed());
}

// Both branches need Date Done to be null. In also needs Date Out to be set, while Record and Out
// share the query for rows not sent out. The In ordering decides which match the constructor's
// moveLast lands on.
QString selection(long itemNo, RecordMode mode)
{
    const QString base
        = QStringLiteral("SELECT * FROM History WHERE [Item No] = %1 AND [Date Done] Is Null ")
              .arg(itemNo);
    if (mode == RecordMode::In)
        return base + QStringLiteral("AND [Date Out] Is Not Null ORDER BY [Item No] DESC;");
    return base + QStringLiteral("AND [Date Out] Is Null;");
}
} // namespace

// The comparison is exact and case-sensitive, so "out" gives nullopt.
std::optional<RecordMode> RecordModeFromTag(const QString &tag)
{
    if (tag == QLatin1String("Record"))
        return RecordMode::Record;
    if (tag == QLatin1String("Out"))
        return RecordMode::Out;
    if (tag == QLatin1String("In"))
        return RecordMode::In;
    return std::nullopt;
}

RecordAction::RecordAction(Database &db, long itemNo, RecordMode mode)
    : m_db(db)
    , m_itemNo(itemNo)
    , m_mode(mode)
    , m_rs(db.openRecordset(selection(itemNo, mode), RecordsetType::Dynaset))
{
    // With no match nothing is captured and m_old stays empty, so oldValue returns null for every
    // field.
    if (m_rs->recordCount() == 0)
        return;
    // The recordset is left on its last row, which is both the row save edits and the row m_old
    // copies. m_old is indexed like the recordset's fields.
    m_rs->moveLast();
    for (int i = 0; i < m_rs->fieldCount(); ++i)
        m_old.append(m_rs->value(i));
}

RecordAction::~RecordAction() = default;

long RecordAction::matchCount() const
{
    return m_rs->recordCount();
}

long RecordAction::countMessage() const
{
    // Mode Out with no match gives 9064, and mode In with three matches gives 9066. Record or Out
    // with two matches gives 9063, and exactly one match gives 0 in every mode.
    const long count = matchCount();
    if (count == 1)
        return 0;
    if (count == 0)
        return m_mode == RecordMode::Record ? 9062 : m_mode == RecordMode::Out ? 9064 : 9065;
    return m_mode == RecordMode::In ? 9066 : 9063;
}

RecordRefusal RecordAction::countRefusal() const
{
    const long id = countMessage();
    return id == 0 ? RecordRefusal() : refuse(id, MsgOk);
}

QVariant RecordAction::oldValue(const QString &field) const
{
    // Looks up the column by name on the live recordset but reads the snapshot, so the value stays
    // as it was at construction even after writeDone or writeOut. An unknown field gives index -1
    // and a null.
    const int i = m_rs->fieldIndex(field);
    return i >= 0 && i < m_old.size() ? m_old.at(i) : QVariant();
}

RecordRefusal RecordAction::check(const RecordEntry &entry) const
{
    // Record and In share checkDone; In adds the Date Back and sent-date checks inside it.
    return m_mode == RecordMode::Out ? checkOut(entry) : checkDone(entry);
}

RecordRefusal RecordAction::checkDone(const RecordEntry &e) const
{
    const QString comment = QStringLiteral("txtComment");
    // Each check returns at once, so only the first failure is reported, in the order below. Today
    // is read once, so every date check in one call uses the same day.
    const QDate today = Clock::today();
    if (e.pass < 0)
        return refuse(9068, MsgExclamation);
    // A "No" pass needs a comment at least as long as the application minimum.
    if (e.pass == 1 && e.comment.size() < App().MinPFCommentLength())
        return refuse(9069, MsgCritical, comment);
    if (e.comment.size() > kCommentLength)
        return refuse(9070, MsgOk, comment);
    if (e.unscheduled < 0)
        return refuse(9071, MsgExclamation);
    if (!e.dateDone.isValid())
        return refuse(9072, MsgOk, QStringLiteral("dtpDateDone"));
    if (e.dateDone > today)
        return refuse(9073, MsgOk, QStringLiteral("dtpDateDone"));
    if (m_mode == RecordMode::In && !e.dateBack.isValid())
        return refuse(9072, MsgOk, QStringLiteral("dtpDateBack"));
    if (m_mode == RecordMode::In && e.dateBack > today)
        return refuse(9074, MsgOk, QStringLiteral("dtpDateBack"));
    // Runs after both dates have been checked as valid, so its comparisons see real dates in In
    // mode.
    if (const RecordRefusal r = checkSentOut(e); r.refused())
        return r;
    if (!e.cost.trimmed().isEmpty() && !isNumber(e.cost))
        return refuse(9075, MsgExclamation, QStringLiteral("txtCost"), e.cost);
    if (!e.time.trimmed().isEmpty() && !isNumber(e.time))
        return refuse(9076, MsgOk, QStringLiteral("txtTimeRequired"), e.time);
    return {};
}

// An item comes back, and the agency acts on it, no earlier than the day it was sent.
RecordRefusal RecordAction::checkSentOut(const RecordEntry &e) const
{
    // Reads Date Out from the snapshot. Record and Out select rows whose Date Out is null, so the
    // checks below take effect only in In.
    const QDate sent = oldValue(QStringLiteral("Date Out")).toDate();
    if (m_mode != RecordMode::In || !sent.isValid())
        return {};
    // Goes after the message, unlike the prefix of refuse: a space, the sent date in short form
    // and a full stop.
    const QString date = QLatin1Char(' ') + ShortDateText(sent) + QLatin1Char('.');
    if (e.dateDone < sent)
        return { 9136, GetMessage(9136) + date, MsgOk | MsgNoLog, QStringLiteral("dtpDateDone") };
    if (e.dateBack < sent)
        return { 9137, GetMessage(9137) + date, MsgOk | MsgNoLog, QStringLiteral("dtpDateBack") };
    return {};
}

RecordRefusal RecordAction::checkOut(const RecordEntry &e) const
{
    // Out mode checks only the sent date, the agency and the comment length.
    if (!e.dateSent.isValid())
        return refuse(9072, MsgOk, QStringLiteral("dtpDateSent"));
    if (e.dateSent > Clock::today())
        return refuse(9077, MsgOk, QStringLiteral("dtpDateSent"));
    if (e.agency.isEmpty())
        return refuse(9078, MsgOk, QStringLiteral("lstContractAgencies"));
    if (e.comment.size() > kCommentLength)
        return refuse(9070, MsgOk, QStringLiteral("txtComment"));
    return {};
}

QDate RecordAction::nextDueDate(const QDate &dateDone, long interval) const
{
    return ShiftToWorkDay(dateDone.addDays(interval), m_db);
}

RecordAction::Saved RecordAction::save(const RecordEntry &entry, const QString &actionInterval)
{
    // Refuses the call unless exactly one row matched, which is the same case in which
    // countRefusal returns no refusal.
    if (matchCount() != 1)
        throw DbError::of(DbError::NoCurrentRecord);
    // The ID is read before any edit and tags every audit entry of this save.
    const qint64 id = m_rs->value(QStringLiteral("ID")).toLongLong();
    Transaction tx(m_db);
    // Out never adds a next row. Date Done stays null, so the row remains open for the In
    // selection.
    if (m_mode == RecordMode::Out) {
        writeOut(entry);
        auditOut(entry, id);
        tx.commit();
        return Saved::Completed;
    }
    writeDone(entry);
    auditDone(entry, id);
    bool whole = false;
    // The interval is parsed only after the row is written. " 30" gives 30, and the next row is
    // due 30 days after Date Done, shifted to a work day. "", "30.5" or "abc" fail to parse, so no
    // next row is added and CompletedWithoutNextRow is returned.
    const long interval = actionInterval.trimmed().toLong(&whole);
    if (whole)
        addNextRow(nextDueDate(entry.dateDone, interval));
    // Commit comes last, after every write and audit of this save has returned.
    tx.commit();
    return whole ? Saved::Completed : Saved::CompletedWithoutNextRow;
}

void RecordAction::writeDone(const RecordEntry &e)
{
    // edit and update bracket the field writes on the recordset's current row, the one chosen in
    // the constructor.
    m_rs->edit();
    m_rs->setValue(QStringLiteral("Date Done"), e.dateDone);
    m_rs->setValue(QStringLiteral("Unscheduled"), yesNo(e.unscheduled));
    m_rs->setValue(QStringLiteral("Certificate No"), NullIfEmpty(e.certificate));
    // Date Back is written only in In; in Record it is left as stored.
    if (m_mode == RecordMode::In)
        m_rs->setValue(QStringLiteral("Date Back"), e.dateBack);
    m_rs->setValue(QStringLiteral("Pass"), yesNo(e.pass));
    // By is overwritten with the current user on every save, and a blank name is stored as null.
    m_rs->setValue(QStringLiteral("By"), NullIfEmpty(App().UserFullName()));
    m_rs->setValue(QStringLiteral("Comment"), NullIfEmpty(e.comment));
    // Blank time and cost become null; other text is parsed with the current locale.
    m_rs->setValue(QStringLiteral("Actual Time"), numberOrNull(e.time));
    m_rs->setValue(QStringLiteral("Actual Cost"), numberOrNull(e.cost));
    m_rs->setValue(QStringLiteral("Performed By"), NullIfEmpty(e.performedBy));
    m_rs->setValue(QStringLiteral("Non-conformance"), NullIfEmpty(e.nonConformance));
    m_rs->update();
}

void RecordAction::audit(
    const QString &label, const QString &oldText, const QString &newText, qint64 id)
{
    // The item number is the audit key, and the row ID identifies the History row.
    AuditTrail(m_db).RecordChange(kHistory, QString::number(m_itemNo), label, oldText, newText, id);
}

void RecordAction::auditDone(const RecordEntry &e, qint64 id)
{
    // Turns the snapshot value into text, so the comparisons below are between texts, not typed
    // values.
    auto old
        = [this](const char *field) { return ValueText(oldValue(QString::fromLatin1(field))); };
    const QString by = App().UserFullName();
    // Date Done is audited on every save, even when unchanged. Unscheduled, Pass and By are
    // audited only when their text differs, and the free-text boxes only when the user changed
    // them.
    audit(QStringLiteral("Date Done"), old("Date Done"), ShortDateText(e.dateDone), id);
    if (old("Unscheduled") != yesNo(e.unscheduled))
        audit(QStringLiteral("Unscheduled"), old("Unscheduled"), yesNo(e.unscheduled), id);
    if (e.certificateChanged)
        audit(QStringLiteral("Certificate No"), old("Certificate No"), e.certificate, id);
    // Date Back is likewise audited on every save in In.
    if (m_mode == RecordMode::In)
        audit(QStringLiteral("Date Back"), old("Date Back"), ShortDateText(e.dateBack), id);
    if (old("Pass") != yesNo(e.pass))
        audit(QStringLiteral("Pass"), old("Pass"), yesNo(e.pass), id);
    if (old("By") != by)
        audit(QStringLiteral("By"), old("By"), by, id);
    if (e.commentChanged)
        audit(QStringLiteral("Comment"), old("Comment"), e.comment, id);
    if (e.timeChanged)
        audit(QStringLiteral("Time"), old("Actual Time"), e.time, id);
    if (e.costChanged)
        audit(QStringLiteral("Actual Cost"), old("Actual Cost"), e.cost, id);
    if (e.performedByChanged)
        audit(QStringLiteral("Performed By"), old("Performed By"), e.performedBy, id);
    if (e.nonConformanceChanged)
        audit(QStringLiteral("Non-conformance"), old("Non-conformance"), e.nonConformance, id);
}

void RecordAction::writeOut(const RecordEntry &e)
{
    m_rs->edit();
    m_rs->setValue(QStringLiteral("Date Out"), e.dateSent);
    // The agency is written as given, not turned to null; checkOut has already refused an empty
    // agency.
    m_rs->setValue(QStringLiteral("Contract Agency"), e.agency);
    m_rs->setValue(QStringLiteral("Comment"), NullIfEmpty(e.comment));
    // The non-conformance box is disabled when sending out; its (empty) text is kept as it is.
    m_rs->setValue(QStringLiteral("Non-conformance"), e.nonConformance);
    m_rs->setValue(QStringLiteral("By"), NullIfEmpty(App().UserFullName()));
    m_rs->update();
}

void RecordAction::auditOut(const RecordEntry &e, qint64 id)
{
    auto old
        = [this](const char *field) { return ValueText(oldValue(QString::fromLatin1(field))); };
    const QString by = App().UserFullName();
    // The agency is compared by text, while Date Out below is audited on every save, as Date Done
    // is in auditDone.
    if (old("Contract Agency") != e.agency)
        audit(QStringLiteral("Contract Agency"), old("Contract Agency"), e.agency, id);
    audit(QStringLiteral("Date Out"), old("Date Out"), ShortDateText(e.dateSent), id);
    if (old("By") != by)
        audit(QStringLiteral("By"), old("By"), by, id);
    if (e.commentChanged)
        audit(QStringLiteral("Comment"), old("Comment"), e.comment, id);
    if (e.nonConformanceChanged)
        audit(QStringLiteral("Non-conformance"), old("Non-conformance"), e.nonConformance, id);
}

void RecordAction::addNextRow(const QDate &due)
{
    // The new row carries only Item No, Date Due and By. With Date Done and Date Out null, it
    // matches the open-row selection of Record mode.
    m_db.execute(
        QStringLiteral("INSERT INTO History ([Item No], [Date Due], [By]) VALUES (?, ?, ?)"),
        { qint64(m_itemNo), due, NullIfEmpty(App().UserFullName()) });
    // lastInsertId is read right after the insert, so it names the new row.
    AuditTrail(m_db).Add(kHistory, QString::number(m_itemNo), m_db.lastInsertId());
}
