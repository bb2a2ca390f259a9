#pragma once

#include <QDate>
#include <QString>
#include <optional>

// One trigger of a scheduled job: when it runs. The kinds and fields follow the trigger record
// of the scheduler the program was written for (bit 0 = Sunday for weekdays, bit 0 = day 1 for
// days of the month, bit 0 = January for months), so that every kind the window offers keeps
// its meaning on cron.
//
// Cron alone cannot say "every 2 weeks", "every 3 days", "the second Monday" or "once, on one
// date of one year": for those kinds cronFields() selects a superset of the run days and
// isRunDay() decides on the day itself (the started program checks it, see RunDayArgument).
// A job's full trigger is kept as a record text (record()/fromRecord()) in the crontab beside
// its entry, so that it reads back exactly.
//
// A trigger read from a cron line this program did not write is of kind Cron: it keeps the
// line's five time fields and describes them as far as it can.
class JobTrigger
{
public:
    enum class Kind {
        Once = 0,
        Daily = 1,
        Weekly = 2,
        MonthlyDate = 3,
        MonthlyDow = 4,
        AtLogon = 7,
        Cron = 100
    };

    Kind TriggerType = Kind::Daily;
    QDate BeginDay;
    int StartHour = 0;
    int StartMinute = 0;
    int Interval = 1; // every n days (Daily) or n weeks (Weekly)
    int DaysOfTheWeek = 0; // bit 0 Sunday .. bit 6 Saturday (Weekly, MonthlyDow)
    quint32 MonthDays = 0; // bit 0 = day 1 .. bit 30 = day 31 (MonthlyDate)
    int Months = 0; // bit 0 January .. bit 11 December (MonthlyDate, MonthlyDow)
    int Week = 1; // 1..4 = first..fourth, 5 = last (MonthlyDow)
    int MinutesInterval = 0; // repetition within the day (read from cron lines only)
    QString CronTime; // the five time fields of a cron line (Kind::Cron)

    // The description a person would write: "At 08:00 every 2 weeks on Mon, Fri, starting
    // 13 Dec 2026".
    QString Text() const;

    // The five cron time fields that select the run days (a superset when needsRunDayCheck());
    // empty for AtLogon.
    QString cronFields() const;
    // True when cron's fields alone would run on days the trigger does not mean.
    bool needsRunDayCheck() const;
    // Whether the trigger runs on date (the day rule only; the time is cron's).
    bool isRunDay(const QDate &date) const;

    // The record text: "kind=weekly;begin=2026-12-13;at=08:00;every=2;days=mon,fri".
    QString record() const;
    // Reads a record text; nullopt when it is not one.
    static std::optional<JobTrigger> fromRecord(const QString &record);
    // A trigger for the time fields of a cron line ("30 5 * * 1-5" or "@daily").
    static JobTrigger fromCron(const QString &timeFields);

    bool operator==(const JobTrigger &) const = default;
};
