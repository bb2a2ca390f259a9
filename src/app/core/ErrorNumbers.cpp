/*
 * Keeps a process-wide list of error readers and asks them in registration order for an
 * exception's number. With no answer, it falls back to 0 and the exception's text.
 */
#include "ErrorNumbers.h"

#include <QList>

namespace
{

QList<ErrorNumberReader> &readers()
{
    static QList<ErrorNumberReader> list;
    return list;
}

} // namespace

bool RegisterErrorNumberReader(ErrorNumberReader reader)
{
    // Null and duplicate readers are ignored. The result is always true, so a registration can
    // initialise a static.
    if (reader && !readers().contains(reader))
        readers().append(reader);
    return true;
}

NumberedError ReadErrorNumber(const std::exception &error)
{
    for (ErrorNumberReader reader : readers()) {
        if (const std::optional<NumberedError> known = reader(error))
            return *known;
    }
    return NumberedError { 0, QString::fromLocal8Bit(error.what()) };
}
