/*
 * Passes a DbError to ReportError with its engine number and description, and any other exception
 * as it is.
 */
#include "ReportFailure.h"

#include "DbError.h"
#include "Messages.h"

void ReportFailure(const QString &procedure, const std::exception &error)
{
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        ReportError(procedure, db->number(), db->description());
    else
        ReportError(procedure, error);
}
