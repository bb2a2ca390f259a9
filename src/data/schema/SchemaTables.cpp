/*
 * Describes every table of a data file as TableLayout values and turns each one into CREATE TABLE
 * text. buildAll assembles the lookup tables, ItemMaster, History, Item Links and the remaining
 * tables. all() builds that list once and keeps it, and table() finds one layout in it by name.
 * columnDefinition maps the declared types to column SQL. lookups() drives both the lookup tables'
 * layouts here and the lookup rows that SchemaSeed writes.
 */
#include "SchemaTables.h"

#include <stdexcept>

namespace
{

const QString kNotNullKey = QStringLiteral("NOT NULL PRIMARY KEY");

// Each foreign key is declared to cascade on update, so renaming a referenced key, such as a
// Location value, is carried to the rows that use it.
QString references(const QString &table, const QString &column)
{
    return QStringLiteral("REFERENCES %1(%2) ON UPDATE CASCADE")
        .arg(SchemaTables::quoted(table), SchemaTables::quoted(column));
}

// A lookup table's key column has the table's own name, so the reference names it twice:
// lookupReference("Status") gives REFERENCES "Status"("Status") ON UPDATE CASCADE.
QString lookupReference(const QString &lookup)
{
    return references(lookup, lookup);
}

// The 13 address fields after the key of Contract Agency and Manufacturer.
QList<ColumnLayout> addressTable(
    const QString &key, const QString &nameField, const QString &statusField)
{
    using T = SchemaTables;
    return {
        { key, T::text(20), kNotNullKey },
        { nameField, T::text(50), {} },
        { QStringLiteral("ContactName"), T::text(50), {} },
        { QStringLiteral("Contact Title"), T::text(50), {} },
        { QStringLiteral("Address 1"), T::text(50), {} },
        { QStringLiteral("Address 2"), T::text(50), {} },
        { QStringLiteral("City"), T::text(50), {} },
        { QStringLiteral("Postal Code"), T::text(20), {} },
        { QStringLiteral("State Or Province"), T::text(20), {} },
        { QStringLiteral("Country"), T::text(50), {} },
        { QStringLiteral("Phone Number"), T::text(30), {} },
        { QStringLiteral("Fax Number"), T::text(30), {} },
        { statusField, T::text(20), {} },
        { QStringLiteral("Email Address"), T::text(50), {} },
    };
}

// Item No must be positive and unique. Each lookup-backed field has the same text width as its
// lookup's key column; for example, Manufacturer is TEXT(20), matching the width of 20 listed for
// the Manufacturer lookup.
TableLayout itemMaster()
{
    using T = SchemaTables;
    return { QStringLiteral("ItemMaster"),
        {
            { QStringLiteral("Item No"), QStringLiteral("LONG"),
                QStringLiteral("NOT NULL PRIMARY KEY CHECK (\"Item No\" > 0)") },
            { QStringLiteral("Description"), T::text(255), {} },
            { QStringLiteral("Manufacturer"), T::text(20), lookupReference("Manufacturer") },
            { QStringLiteral("Model Number"), T::text(70), {} },
            { QStringLiteral("Item Type"), T::text(15), lookupReference("Item Type") },
            { QStringLiteral("Custodian"), T::text(30), lookupReference("Custodian") },
            { QStringLiteral("Location"), T::text(30), lookupReference("Location") },
            { QStringLiteral("Procedure"), T::text(100), {} },
            { QStringLiteral("Status"), T::text(20), lookupReference("Status") },
            { QStringLiteral("Contract Agency"), T::text(20), lookupReference("Contract Agency") },
            { QStringLiteral("Asset Number"), T::text(50), {} },
            { QStringLiteral("Action Interval"), QStringLiteral("LONG"), {} },
            { QStringLiteral("Category"), T::text(30), lookupReference("Category") },
            { QStringLiteral("Memo"), QStringLiteral("LONGTEXT"), {} },
            { QStringLiteral("Serial No"), T::text(30), {} },
            { QStringLiteral("Part Of"), QStringLiteral("LONG"), {} },
            { QStringLiteral("Date Acquired"), QStringLiteral("DATE"), {} },
            { QStringLiteral("Acquisition Cost"), QStringLiteral("CURRENCY"), {} },
            { QStringLiteral("Action Cost"), QStringLiteral("CURRENCY"), {} },
            { QStringLiteral("Time Required"), QStringLiteral("DOUBLE"), {} },
            { QStringLiteral("Alternate ID"), T::text(20), {} },
            { QStringLiteral("Department"), T::text(30), lookupReference("Department") },
            { QStringLiteral("Metrology Discipline"), T::text(30),
                lookupReference("Metrology Discipline") },
            { QStringLiteral("Range"), T::text(30), {} },
            { QStringLiteral("Standard Type"), T::text(30), lookupReference("Standard Type") },
            { QStringLiteral("Uses Standard"), QStringLiteral("LONG"), {} },
            { QStringLiteral("User Field 1"), T::text(100), {} },
            { QStringLiteral("User Field 2"), T::text(100), {} },
            { QStringLiteral("User Field 3"), T::text(100), {} },
            { QStringLiteral("User Field 4"), T::text(100), {} },
        } };
}

// Each history row must name an existing item. ID becomes the auto-incrementing row key in
// columnDefinition. Whether a row is still due or still out is read from whether Date Done and
// Date Back are empty, which is what the queries and partial indexes in SchemaQueries test.
TableLayout history()
{
    using T = SchemaTables;
    const QString item = references(QStringLiteral("ItemMaster"), QStringLiteral("Item No"));
    return { QStringLiteral("History"),
        {
            { QStringLiteral("Item No"), QStringLiteral("LONG"), "NOT NULL " + item },
            { QStringLiteral("Date Due"), QStringLiteral("DATE"), {} },
            { QStringLiteral("Date Done"), QStringLiteral("DATE"), {} },
            { QStringLiteral("Unscheduled"), T::text(), {} },
            { QStringLiteral("Contract Agency"), T::text(20), {} },
            { QStringLiteral("Certificate No"), T::text(30), {} },
            { QStringLiteral("Date Out"), QStringLiteral("DATE"), {} },
            { QStringLiteral("Date Back"), QStringLiteral("DATE"), {} },
            { QStringLiteral("Pass"), T::text(), {} },
            { QStringLiteral("By"), T::text(), {} },
            { QStringLiteral("Comment"), T::text(255), {} },
            { QStringLiteral("Actual Time"), QStringLiteral("DOUBLE"), {} },
            { QStringLiteral("Actual Cost"), QStringLiteral("CURRENCY"), {} },
            { QStringLiteral("Performed By"), T::text(20), {} },
            { QStringLiteral("Non-conformance"), T::text(), {} },
            { QStringLiteral("ID"), QStringLiteral("COUNTER"), {} },
        } };
}

// The Link Type field draws on the Link Type lookup, the one lookup that lookups() marks as not
// serving an ItemMaster field.
TableLayout itemLinks()
{
    using T = SchemaTables;
    return { QStringLiteral("Item Links"),
        {
            { QStringLiteral("ID"), QStringLiteral("COUNTER"), {} },
            { QStringLiteral("Item No"), QStringLiteral("LONG"),
                "NOT NULL " + references(QStringLiteral("ItemMaster"), QStringLiteral("Item No")) },
            { QStringLiteral("Link Type"), T::text(30), lookupReference("Link Type") },
            { QStringLiteral("Link"), T::text(), {} },
            { QStringLiteral("Description"), T::text(255), {} },
            { QStringLiteral("Date Created"), QStringLiteral("DATE"), {} },
            { QStringLiteral("Created By"), T::text(), {} },
        } };
}

// No table in this layout references these tables. Keyword.Intrinsic may not be null and defaults
// to 0, matching the intrinsic flag on the lookup tables.
QList<TableLayout> plainTables()
{
    using T = SchemaTables;
    return {
        { QStringLiteral("Holiday"),
            { { QStringLiteral("Holiday"), T::text(30), {} },
                { QStringLiteral("Date"), QStringLiteral("DATE"), {} } } },
        { QStringLiteral("UserList"),
            { { QStringLiteral("UserName"), T::text(20), kNotNullKey },
                // Argon2id hashes in their encoded form, not the typed password.
                { QStringLiteral("Password"), T::text(128), {} },
                { QStringLiteral("EmployeeNo"), T::text(20), {} },
                { QStringLiteral("FullName"), T::text(30), {} },
                { QStringLiteral("SecurityLevel"), T::text(), {} } } },
        { QStringLiteral("Audit Trail"),
            { { QStringLiteral("Audit ID"), QStringLiteral("COUNTER"), {} },
                { QStringLiteral("Action"), T::text(6), {} },
                { QStringLiteral("Time Stamp"), QStringLiteral("DATETIME"), {} },
                { QStringLiteral("Full Name"), T::text(), {} },
                { QStringLiteral("Table Name"), T::text(), {} },
                { QStringLiteral("Record ID"), T::text(), {} },
                { QStringLiteral("Field Name"), T::text(), {} },
                { QStringLiteral("Old Value"), T::text(), {} },
                { QStringLiteral("New Value"), T::text(), {} },
                { QStringLiteral("History ID"), QStringLiteral("LONG"), {} } } },
        { QStringLiteral("Keyword"),
            { { QStringLiteral("KeyWord"), T::text(50), kNotNullKey },
                { QStringLiteral("IconFileName"), T::text(255), {} },
                { QStringLiteral("Intrinsic"), QStringLiteral("YESNO"),
                    QStringLiteral("NOT NULL DEFAULT 0") } } },
        { QStringLiteral("Icon"),
            { { QStringLiteral("IconFileName"), T::text(255), kNotNullKey },
                { QStringLiteral("IconBlob"), QStringLiteral("BLOB"), {} } } },
    };
}

// Follows the order of lookups(). Manufacturer and Contract Agency get the address layout with
// their own name and status field names. Every other lookup gets one key column of its listed
// width; in addition, Custodian gets EmailAddress, and Metrology Discipline and Standard Type get
// the Intrinsic flag that the seed rows set.
QList<TableLayout> lookupTables()
{
    QList<TableLayout> tables;
    for (const LookupLayout &lookup : SchemaTables::lookups()) {
        if (lookup.table == QLatin1String("Manufacturer")) {
            tables.append({ lookup.table,
                addressTable(lookup.table, "Manufacturer Name", "Manufacturer Status") });
        } else if (lookup.table == QLatin1String("Contract Agency")) {
            tables.append(
                { lookup.table, addressTable(lookup.table, "Agency Name", "Agency Status") });
        } else {
            TableLayout table { lookup.table,
                { { lookup.table, SchemaTables::text(lookup.width), kNotNullKey } } };
            if (lookup.table == QLatin1String("Custodian"))
                table.columns.append({ QStringLiteral("EmailAddress"), SchemaTables::text(), {} });
            if (lookup.table == QLatin1String("Metrology Discipline")
                || lookup.table == QLatin1String("Standard Type"))
                table.columns.append({ QStringLiteral("Intrinsic"), QStringLiteral("YESNO"),
                    QStringLiteral("NOT NULL DEFAULT 0") });
            tables.append(table);
        }
    }
    return tables;
}

QList<TableLayout> buildAll()
{
    // Referenced tables come first so that a reader sees them before their users.
    QList<TableLayout> tables = lookupTables();
    tables.append(itemMaster());
    tables.append(history());
    tables.append(itemLinks());
    tables.append(plainTables());
    return tables;
}

// A COUNTER becomes an auto-incrementing integer primary key, and any constraints in its layout
// are dropped. Any type containing TEXT, which covers TEXT(n), TEXT and LONGTEXT, gets COLLATE
// NOCASE ahead of its constraints. Item Type, for example, gives "Item Type" TEXT(15) COLLATE
// NOCASE REFERENCES "Item Type"("Item Type") ON UPDATE CASCADE.
QString columnDefinition(const ColumnLayout &column)
{
    const QString name = SchemaTables::quoted(column.name);
    if (column.type == QLatin1String("COUNTER"))
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString definition = name + ' ' + column.type;
    // Text compares without regard to case, as the program's queries and keys expect.
    if (column.type.contains(QLatin1String("TEXT")))
        definition += QStringLiteral(" COLLATE NOCASE");
    if (!column.constraints.isEmpty())
        definition += ' ' + column.constraints;
    return definition;
}

} // namespace

QStringList TableLayout::columnNames() const
{
    QStringList names;
    for (const ColumnLayout &column : columns)
        names.append(column.name);
    return names;
}

// Built on the first call and kept for the rest of the run. C++ initialises a function-local
// static once, so the references that table() returns stay valid.
const QList<TableLayout> &SchemaTables::all()
{
    static const QList<TableLayout> tables = buildAll();
    return tables;
}

// Matches without regard to case and returns the first match. An unknown name throws
// std::out_of_range instead of returning an empty layout, so a caller such as auditQuery fails at
// once on a misspelt name.
const TableLayout &SchemaTables::table(const QString &name)
{
    for (const TableLayout &table : all()) {
        if (table.name.compare(name, Qt::CaseInsensitive) == 0)
            return table;
    }
    throw std::out_of_range("no such table: " + name.toStdString());
}

// width is the key column's text width; served is false only for Link Type.
const QList<LookupLayout> &SchemaTables::lookups()
{
    static const QList<LookupLayout> layouts = {
        { QStringLiteral("Manufacturer"), 20, true },
        { QStringLiteral("Item Type"), 15, true },
        { QStringLiteral("Custodian"), 30, true },
        { QStringLiteral("Location"), 30, true },
        { QStringLiteral("Status"), 20, true },
        { QStringLiteral("Contract Agency"), 20, true },
        { QStringLiteral("Category"), 30, true },
        { QStringLiteral("Department"), 30, true },
        { QStringLiteral("Metrology Discipline"), 30, true },
        { QStringLiteral("Standard Type"), 30, true },
        { QStringLiteral("Link Type"), 30, false },
    };
    return layouts;
}

// A width of zero or below gives plain TEXT: text(30) is TEXT(30), and text() is TEXT.
QString SchemaTables::text(int width)
{
    return width > 0 ? QStringLiteral("TEXT(%1)").arg(width) : QStringLiteral("TEXT");
}

// Doubles any embedded double quote before wrapping, so the name stays a single identifier: a"b
// becomes "a""b".
QString SchemaTables::quoted(const QString &name)
{
    QString escaped = name;
    escaped.replace('"', QLatin1String("\"\""));
    return '"' + escaped + '"';
}

// Puts each column definition on its own indented line, joined by commas, inside parentheses after
// the quoted table name. Holiday gives CREATE TABLE "Holiday" with the lines "Holiday" TEXT(30)
// COLLATE NOCASE and "Date" DATE.
QString SchemaTables::createStatement(const TableLayout &table)
{
    QStringList definitions;
    for (const ColumnLayout &column : table.columns)
        definitions.append(columnDefinition(column));
    return QStringLiteral("CREATE TABLE %1 (\n  %2\n)")
        .arg(quoted(table.name), definitions.join(QStringLiteral(",\n  ")));
}
