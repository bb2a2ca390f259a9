#pragma once

#include <QString>
#include <exception>

// Reports the failure of a change under a procedure: engine errors with their own number, an
// audit row that could not be written as the audit trail words it.
void ReportItemError(const QString &procedure, const std::exception &error);
