#pragma once

#include <QString>
#include <stdexcept>

// A failure of the schedule: the catalogue number of the message that tells the user, and the
// detail (the crontab command's own words, a file name) shown after it.
class ScheduleError : public std::runtime_error
{
public:
    ScheduleError(int message, const QString &detail = QString())
        : std::runtime_error(detail.toStdString())
        , m_message(message)
        , m_detail(detail)
    {
    }
    int message() const { return m_message; }
    QString detail() const { return m_detail; }

private:
    int m_message;
    QString m_detail;
};
