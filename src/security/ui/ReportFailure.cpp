/*
 * Shows a caught failure in the wording AuditedChange::describe gives it.
 */
#include "ReportFailure.h"

#include "AuditedChange.h"

void ReportFailure(const QString &procedure, const std::exception &error)
{
    PresentError(AuditedChange::describe(procedure, error));
}
