/*
 * Reads report rows from a data file, which is opened on first need and kept for later calls. Each
 * table, stored query and field name from a report is matched case-insensitively to the file's own
 * spelling before it is bracketed into Jet SQL. sqlFor builds a SELECT from the query's fields,
 * joins and conditions. fetch runs it as a snapshot and copies each record into a row with one
 * slot per query field. Engine errors come out as ReportError DataFailure, and field lists are
 * cached per table.
 */
#include "DatabaseRowSource.h"

#include "Database.h"
#include "DbError.h"
#include "Helpers.h"
#include "ReportError.h"
#include "TableDef.h"

DatabaseRowSource::DatabaseRowSource(QString path, QString password)
    : m_path(std::move(path))
    , m_password(std::move(password))
{
}

DatabaseRowSource::~DatabaseRowSource() = default;

void DatabaseRowSource::verify()
{
    // database() opens the file and throws on failure; verify only wants that side effect.
    database();
}

Database &DatabaseRowSource::database()
{
    if (m_db)
        return *m_db;
    // The new object is stored only after open succeeds, so a failed open leaves m_db null and the
    // next call tries again.
    auto db = std::make_unique<Database>();
    try {
        db->open(m_path, m_password, false, true);
    } catch (const DbError &e) {
        throw ReportError(
            QStringLiteral("The data file %1 could not be opened: %2").arg(m_path, e.description()),
            ReportError::DataFailure);
    }
    m_db = std::move(db);
    return *m_db;
}

// The file's own spelling of a table or stored query name.
QString DatabaseRowSource::tableName(const QString &name)
{
    Database &db = database();
    // Tables are searched before stored queries, and the first case-insensitive match wins.
    for (const QStringList &names : { db.tableNames(), db.queryNames() }) {
        for (const QString &known : names) {
            if (known.compare(name, Qt::CaseInsensitive) == 0)
                return known;
        }
    }
    throw ReportError(QStringLiteral("The table %1 is not in the data file.").arg(name),
        ReportError::DataFailure);
}

QStringList DatabaseRowSource::fieldNames(const QString &table)
{
    // The cache is keyed on the lower-cased name, so the same table asked for in another case hits
    // the cache.
    const QString key = table.toLower();
    if (m_fields.contains(key))
        return m_fields.value(key);
    // tableName throws ReportError itself, so it stays outside the try that converts DbError.
    const QString name = tableName(table);
    QStringList names;
    try {
        Database &db = database();
        if (db.hasTable(name)) {
            for (const FieldDef &def : db.tableDef(name).fields())
                names.append(def.name);
        } else {
            // A stored query has no table definition, so its columns are read from an empty result
            // (WHERE 0 = 1 matches no row).
            auto rs = db.openRecordset(QStringLiteral("SELECT * FROM [%1] WHERE 0 = 1").arg(name),
                RecordsetType::Snapshot);
            for (const FieldDef &def : rs->fieldDefs())
                names.append(def.name);
        }
    } catch (const DbError &e) {
        throw ReportError(e.description(), ReportError::DataFailure);
    }
    m_fields.insert(key, names);
    return names;
}

QString DatabaseRowSource::fieldName(const FieldName &field)
{
    // Both names are resolved to the file's spelling, e.g. {orders.id} becomes [Orders].[ID].
    const QString table = tableName(field.table);
    for (const QString &known : fieldNames(table)) {
        if (known.compare(field.field, Qt::CaseInsensitive) == 0)
            return QStringLiteral("[%1].[%2]").arg(table, known);
    }
    throw ReportError(ReportError::fieldNotKnownText(), ReportError::FieldNotKnown);
}

// "(A INNER JOIN B ON ...) LEFT JOIN C ON ...": each table after the first joins on the links
// between it and the tables before it.
QString DatabaseRowSource::joinText(const RowQuery &query)
{
    if (query.tables.isEmpty())
        throw ReportError(QStringLiteral("The report names no table."), ReportError::InvalidFile);
    // The first table is the base, and later tables join it in the order the query lists them.
    QString text = QStringLiteral("[%1]").arg(tableName(query.tables.first()));
    QStringList joined { query.tables.first() };
    for (const QString &table : query.tables.mid(1)) {
        QStringList conditions;
        bool outer = false;
        for (const ReportLink &link : query.links) {
            // A link counts when it joins this table to any table already joined, in either
            // direction.
            const bool forward = link.to.table.compare(table, Qt::CaseInsensitive) == 0
                && joined.contains(link.from.table, Qt::CaseInsensitive);
            const bool backward = link.from.table.compare(table, Qt::CaseInsensitive) == 0
                && joined.contains(link.to.table, Qt::CaseInsensitive);
            if (!forward && !backward)
                continue;
            conditions.append(fieldName(link.from) + QStringLiteral(" = ") + fieldName(link.to));
            // Only a forward link, from a joined table to this one, can make the join LEFT; a
            // backward link never does.
            outer = outer || (forward && link.type == ReportLink::Type::LeftOuter);
        }
        if (conditions.isEmpty())
            throw ReportError(
                QStringLiteral("The table %1 is not linked to the tables before it.").arg(table),
                ReportError::InvalidFile);
        // Once two or more tables are joined, the join so far is wrapped: for A, B, C this gives
        // "([A] INNER JOIN [B] ON ...) LEFT JOIN [C] ON ...".
        const QString left = joined.size() > 1 ? QStringLiteral("(%1)").arg(text) : text;
        text = QStringLiteral("%1 %2 JOIN [%3] ON %4")
                   .arg(left, outer ? QStringLiteral("LEFT") : QStringLiteral("INNER"),
                       tableName(table), conditions.join(QStringLiteral(" AND ")));
        joined.append(table);
    }
    return text;
}

QString DatabaseRowSource::sqlFor(const RowQuery &query)
{
    QStringList columns;
    for (const FieldName &field : query.fields)
        columns.append(fieldName(field));
    if (columns.isEmpty())
        columns.append(QStringLiteral("1"));
    QString sql = QStringLiteral("SELECT %1 FROM %2")
                      .arg(columns.join(QStringLiteral(", ")), joinText(query));
    QStringList where;
    for (const RowCondition &condition : query.conditions)
        where.append(conditionText(condition));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return sql;
}

// Dates are kept as ISO text, with a time of day on time stamps: a test of a date part is
// made on the text against whole days, so that a time stamp on the last day still passes.
QString DatabaseRowSource::conditionText(const RowCondition &condition)
{
    using Op = RowCondition::Op;
    const QString field = fieldName(condition.field);
    // Null tests ignore the condition's value.
    if (condition.op == Op::IsNull || condition.op == Op::IsNotNull)
        return field
            + (condition.op == Op::IsNull ? QStringLiteral(" IS NULL")
                                          : QStringLiteral(" IS NOT NULL"));
    // For a day D, LessOrEqual becomes "field < D+1", so a stamp later in the day on D still
    // passes; Equal and any other op become the range D to D+1.
    if (condition.value.typeId() == QMetaType::QDate) {
        const QDate day = condition.value.toDate();
        const QString from = field + QStringLiteral(" >= ") + SqlDate(day);
        const QString fromNext = field + QStringLiteral(" >= ") + SqlDate(day.addDays(1));
        const QString before = field + QStringLiteral(" < ") + SqlDate(day);
        const QString beforeNext = field + QStringLiteral(" < ") + SqlDate(day.addDays(1));
        switch (condition.op) {
        case Op::Less:
            return before;
        case Op::LessOrEqual:
            return beforeNext;
        case Op::Greater:
            return fromNext;
        case Op::GreaterOrEqual:
            return from;
        default:
            return QStringLiteral("(%1 AND %2)").arg(from, beforeNext);
        }
    }
    static const QHash<Op, QString> ops = { { Op::Less, QStringLiteral("<") },
        { Op::LessOrEqual, QStringLiteral("<=") }, { Op::Greater, QStringLiteral(">") },
        { Op::GreaterOrEqual, QStringLiteral(">=") }, { Op::Equal, QStringLiteral("=") } };
    // Other values are compared as numbers, written with 17 significant digits so the double reads
    // back unchanged.
    return QStringLiteral("%1 %2 %3")
        .arg(field, ops.value(condition.op), QString::number(condition.value.toDouble(), 'g', 17));
}

QList<QVector<QVariant>> DatabaseRowSource::fetch(const RowQuery &query)
{
    const QString sql = sqlFor(query);
    QList<QVector<QVariant>> rows;
    try {
        auto rs = database().openRecordset(sql, RecordsetType::Snapshot);
        const int count = rs->fieldCount();
        rows.reserve(rs->recordCount());
        while (!rs->eof()) {
            // Each row is sized to the query's fields, so the column added for a field-less query
            // is dropped, giving empty rows, one per record.
            QVector<QVariant> row(query.fields.size());
            for (int i = 0; i < count && i < row.size(); ++i)
                row[i] = rs->value(i);
            rows.append(row);
            rs->moveNext();
        }
    } catch (const DbError &e) {
        throw ReportError(e.description(), ReportError::DataFailure);
    }
    return rows;
}
