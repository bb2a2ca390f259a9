#pragma once

#include <QString>
#include <exception>

// Reports an unexpected failure under a procedure name: an engine error with its number and
// description, anything else with its text.
void ReportFailure(const QString &procedure, const std::exception &error);
