#pragma once

#include <QString>
#include <exception>

// Reports a failure under a procedure name: an audit row that could not be written as the
// audit trail words it, an engine error with its number and description, anything else with
// its text.
void ReportFailure(const QString &procedure, const std::exception &error);
