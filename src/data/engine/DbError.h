#pragma once

#include <QString>
#include <exception>

// An error of the database engine layer, reported by number as the rest of the program expects.
//
// Numbers the callers test:
//   3020 Update or CancelUpdate (or a field write) without AddNew or Edit
//   3021 no current record (empty set, before the first or after the last row)
//   3022 duplicate value in a primary key or unique index
//   3200 the row cannot be deleted or changed: related rows exist in another table
//   3201 the row cannot be added or changed: a related row is required in another table
//   3356 the file is opened exclusively by another connection
//   3426 action cancelled
// Further numbers of this layer:
//   3001 invalid argument (position out of range, bad recordset type)
//   3024 file not found
//   3027 the recordset or database is read-only
//   3031 wrong database password, or the file is not a Calidora data file
//   3078 no table or stored query of that name
//   3075 the SQL text cannot be translated (syntax error in the query)
//   3077 the criteria text of a Find cannot be translated or evaluated
//   3159 not a valid bookmark
//   3163 a text is longer than its field allows
//   3164 the field cannot be written (an expression, or a column of another table)
//   3167 the current row has been deleted
//   3204 the target file of a new database or a compaction already exists
//   3219 invalid operation for this kind of recordset
//   3265 no field of that name or ordinal
//   3420 the recordset or database has been closed
//   3260 the row is locked by another connection
//   3314 a required field has no value (NOT NULL)
//   3317 a value breaks a validation rule (CHECK)
//   3421 a value cannot be converted to the field's type
//   3621 the password can only be changed on a database opened exclusively
// A trigger that refuses a change with RAISE(ABORT, '<number> <text>') gives that number and text.
//   4000 + n any other SQLite failure, n being SQLite's primary result code, with its message
class DbError : public std::exception
{
public:
    enum Number : long {
        InvalidArgument = 3001,
        UpdateWithoutEdit = 3020,
        NoCurrentRecord = 3021,
        DuplicateKey = 3022,
        FileNotFound = 3024,
        ReadOnly = 3027,
        NotAValidPassword = 3031,
        QuerySyntax = 3075,
        CriteriaSyntax = 3077,
        NoSuchObject = 3078,
        InvalidBookmark = 3159,
        FieldTooSmall = 3163,
        FieldNotUpdatable = 3164,
        RecordDeleted = 3167,
        RelatedRecordsExist = 3200,
        RelatedRecordRequired = 3201,
        AlreadyExists = 3204,
        InvalidOperation = 3219,
        ItemNotFound = 3265,
        Locked = 3260,
        Required = 3314,
        ValidationRule = 3317,
        OpenedExclusively = 3356,
        ObjectClosed = 3420,
        ConversionError = 3421,
        ActionCancelled = 3426,
        SharedPasswordChange = 3621,
        SqliteBase = 4000,
    };

    DbError(long number, QString description);

    long number() const noexcept { return m_number; }
    QString description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The standard text of one of the numbers above, with "|" replaced by the detail.
    static QString standardText(long number, const QString &detail = QString());
    // An error with its standard text.
    static DbError of(long number, const QString &detail = QString());

private:
    long m_number;
    QString m_description;
    QByteArray m_what;
};
