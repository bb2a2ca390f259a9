/*
 * Maps a column's declared SQL type to a field type and size, and gives Field objects that read
 * and write one column of a recordset. fromDeclaredType takes the first word before any
 * parenthesis and looks it up in a table of type names; for text it also takes a width from the
 * parenthesis. A Field holds a recordset and an ordinal and forwards each call to that recordset.
 */
#include "Field.h"

#include "Recordset.h"

#include <QRegularExpression>

FieldDef FieldDef::fromDeclaredType(const QString &name, const QString &declared)
{
    FieldDef f;
    f.name = name;
    f.declaredType = declared;
    // Captures the first number inside the parenthesis: "VARCHAR(40)" gives 40, and
    // "DECIMAL(10,2)" gives 10.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z ]*?)\\s*\\(\\s*(\\d+)"));
    const auto m = re.match(declared);
    QString base = declared.section(QLatin1Char('('), 0, 0).trimmed().toUpper();
    const int width = m.hasMatch() ? m.captured(2).toInt() : 0;
    struct Mapping {
        const char *name;
        int type;
        int size;
    };
    static const Mapping mappings[] = {
        { "YESNO", dbBoolean, 1 },
        { "BIT", dbBoolean, 1 },
        { "BOOLEAN", dbBoolean, 1 },
        { "LOGICAL", dbBoolean, 1 },
        { "BYTE", dbByte, 1 },
        { "TINYINT", dbByte, 1 },
        { "SHORT", dbInteger, 2 },
        { "SMALLINT", dbInteger, 2 },
        { "LONG", dbLong, 4 },
        { "INT", dbLong, 4 },
        { "INTEGER", dbLong, 4 },
        { "BIGINT", dbLong, 4 },
        { "COUNTER", dbLong, 4 },
        { "CURRENCY", dbCurrency, 8 },
        { "MONEY", dbCurrency, 8 },
        { "SINGLE", dbSingle, 4 },
        { "FLOAT4", dbSingle, 4 },
        { "DOUBLE", dbDouble, 8 },
        { "FLOAT", dbDouble, 8 },
        { "REAL", dbDouble, 8 },
        { "NUMERIC", dbDouble, 8 },
        { "DECIMAL", dbDouble, 8 },
        { "DATE", dbDate, 8 },
        { "DATETIME", dbDate, 8 },
        { "TIMESTAMP", dbDate, 8 },
        { "TIME", dbDate, 8 },
        { "TEXT", dbText, 255 },
        { "VARCHAR", dbText, 255 },
        { "CHAR", dbText, 255 },
        { "NVARCHAR", dbText, 255 },
        { "STRING", dbText, 255 },
        { "MEMO", dbMemo, 0 },
        { "LONGTEXT", dbMemo, 0 },
        { "CLOB", dbMemo, 0 },
        { "BLOB", dbLongBinary, 0 },
        { "BINARY", dbLongBinary, 0 },
        { "LONGBINARY", dbLongBinary, 0 },
        { "IMAGE", dbLongBinary, 0 },
        { "OLEOBJECT", dbLongBinary, 0 },
    };
    // Declarations may carry more words ("INTEGER PRIMARY KEY" is stored as "INTEGER").
    base = base.section(QLatin1Char(' '), 0, 0);
    // Example: "nvarchar(50) NOT NULL" becomes NVARCHAR, then dbText with size 50. A name that is
    // not listed leaves type and size as FieldDef initializes them.
    for (const auto &mp : mappings) {
        if (base == QLatin1String(mp.name)) {
            f.type = mp.type;
            f.size = mp.size;
            break;
        }
    }
    // Only text fields take the width; every other type keeps the size from the table.
    if (f.type == dbText && width > 0)
        f.size = width;
    // Only DATETIME and TIMESTAMP mark a time stamp; DATE and TIME do not.
    f.timeStamp = base == QLatin1String("DATETIME") || base == QLatin1String("TIMESTAMP");
    return f;
}

QString Field::name() const
{
    return def().name;
}

int Field::type() const
{
    return def().type;
}

int Field::size() const
{
    return def().size;
}

// Every accessor reads through the recordset, so it sees the recordset's current definition for
// this ordinal.
const FieldDef &Field::def() const
{
    return m_rs->fieldDef(m_ordinal);
}

QVariant Field::value() const
{
    return m_rs->value(m_ordinal);
}

// The write goes through the recordset, so its rules apply, such as 3020 when no AddNew or Edit is
// in progress.
void Field::setValue(const QVariant &value)
{
    m_rs->setValue(m_ordinal, value);
}
