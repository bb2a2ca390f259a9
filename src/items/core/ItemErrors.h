#pragma once

#include <QString>
#include <exception>

// Reports an unexpected error under a procedure: engine errors with their own number; a failed
// audit entry was already shown by the audit trail and is not reported again.
void ReportItemError(const QString &procedure, const std::exception &error);
