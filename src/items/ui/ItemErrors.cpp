/*
 * Words a failed change through AuditedChange::describe, then presents it.
 */
#include "ItemErrors.h"

#include "AuditedChange.h"

void ReportItemError(const QString &procedure, const std::exception &error)
{
    PresentError(AuditedChange::describe(procedure, error));
}
