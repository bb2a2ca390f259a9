/*
 * Routes an exception to ReportError: engine errors go with their number and description, audit
 * failures are skipped, and anything else goes as the plain exception.
 */
#include "ItemErrors.h"

#include "AuditEntries.h"
#include "DbError.h"
#include "Messages.h"

void ReportItemError(const QString &procedure, const std::exception &error)
{
    if (dynamic_cast<const AuditFailed *>(&error))
        return; // already shown by the audit trail
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        ReportError(procedure, db->number(), db->description());
    else
        ReportError(procedure, error);
}
