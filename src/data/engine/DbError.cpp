/*
 * Builds the engine's numbered errors and connects them to the program's error reporting. Each
 * DbError carries a number, a description and a UTF-8 "number: description" text for what(). of()
 * takes the description from a table of standard texts keyed by number and puts the caller's
 * detail where the text has '|'. During static initialization a reader is registered that turns a
 * DbError into a NumberedError.
 */
#include "DbError.h"

#include "ErrorNumbers.h"

#include <QHash>

namespace
{

std::optional<NumberedError> readDbError(const std::exception &error)
{
    // Only a DbError is recognized; any other exception gives nullopt.
    if (const auto *engine = dynamic_cast<const DbError *>(&error))
        return NumberedError { engine->number(), engine->description() };
    return std::nullopt;
}

// Error reports show and log the engine's own number.
const bool registered = RegisterErrorNumberReader(readDbError);

} // namespace

// The what() text is built once and kept in m_what, so the pointer it returns lives as long as the
// error.
DbError::DbError(long number, QString description)
    : m_number(number)
    , m_description(std::move(description))
    , m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8())
{
}

QString DbError::standardText(long number, const QString &detail)
{
    // A function-local static, built once on the first call.
    static const QHash<long, const char *> texts = {
        { InvalidArgument, "Invalid argument." },
        { UpdateWithoutEdit, "Update or CancelUpdate without AddNew or Edit." },
        { NoCurrentRecord, "No current record." },
        { DuplicateKey,
            "The changes you requested to the table were not successful because they would create "
            "duplicate values in the index, primary key, or relationship. Change the data in the "
            "field or fields that contain duplicate data, remove the index, or redefine the index "
            "to permit duplicate entries and try again." },
        { FileNotFound, "Could not find file '|'." },
        { ReadOnly, "Cannot update. Database or object is read-only." },
        { NotAValidPassword, "Not a valid password, or '|' is not a Calidora data file." },
        { QuerySyntax, "Syntax error in query expression '|'." },
        { CriteriaSyntax, "Syntax error in search criteria '|'." },
        { NoSuchObject, "The database engine cannot find the input table or query '|'." },
        { FieldNotUpdatable, "Field '|' cannot be updated." },
        { InvalidBookmark, "Not a valid bookmark." },
        { FieldTooSmall,
            "The field is too small to accept the amount of data you attempted to add. Try "
            "inserting or pasting less data." },
        { RecordDeleted, "Record is deleted." },
        { RelatedRecordsExist,
            "The record cannot be deleted or changed because table '|' includes related "
            "records." },
        { RelatedRecordRequired,
            "You cannot add or change a record because a related record is required in table "
            "'|'." },
        { AlreadyExists, "Database '|' already exists." },
        { InvalidOperation, "Invalid operation." },
        { Locked, "Couldn't update; currently locked." },
        { ItemNotFound, "Item '|' not found in this collection." },
        { Required, "The field '|' cannot contain a Null value." },
        { ValidationRule, "One or more values are prohibited by the validation rule set for '|'." },
        { OpenedExclusively,
            "You attempted to open a database that is already opened exclusively by another "
            "user. Try again when the database is available." },
        { ObjectClosed, "Object invalid or no longer set." },
        { ConversionError, "Data type conversion error." },
        { ActionCancelled, "This action was cancelled by an associated object." },
        { SharedPasswordChange, "Can't change password on a shared open database." },
    };
    // A number without an entry gets the generic text. Example: of(3024, "a.dat") gives "Could not
    // find file 'a.dat'.", while of(4001) gives "Database engine error.".
    QString text = QString::fromUtf8(texts.value(number, "Database engine error."));
    // Every '|' is replaced; a text that has none drops the detail.
    return text.replace(QLatin1Char('|'), detail);
}

DbError DbError::of(long number, const QString &detail)
{
    return DbError(number, standardText(number, detail));
}
