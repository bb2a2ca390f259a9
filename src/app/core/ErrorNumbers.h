#pragma once

#include <QString>
#include <exception>
#include <optional>

// The number and description of a failure that carries its own number (an engine error, a
// report-source error). The layers that throw such errors register a reader for their class,
// so that an error report shows and logs the thrower's number rather than 0.
struct NumberedError {
    long number = 0;
    QString description;
};

// A reader answers the number and description of the errors of its own class, nothing else.
using ErrorNumberReader = std::optional<NumberedError> (*)(const std::exception &error);

// Adds a reader; a class registers once, at load time.
bool RegisterErrorNumberReader(ErrorNumberReader reader);

// The number and description of an error: from the first reader that knows it, otherwise 0
// and the error's own text.
NumberedError ReadErrorNumber(const std::exception &error);
