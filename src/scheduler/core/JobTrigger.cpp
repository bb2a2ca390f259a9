/*
 * Converts a job trigger between three forms and back: readable text (Text), cron time fields
 * (cronFields) and the key=value record (record, fromRecord) that tags and desktop entries carry.
 * Weekday masks hold Sunday in bit 0 through Saturday in bit 6; month masks hold January in bit 0,
 * and day masks day 1 in bit 0. bitNames, cronList, cronSet and maskOfNames convert between these
 * masks and names or cron numbers. fromCron turns foreign cron lines into Cron triggers, which
 * cronText describes or shows raw. isRunDay filters the days cron's fields cannot express.
 */
#include "JobTrigger.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

namespace
{
// The index equals both the weekday bit and cron's day number, so Sun is 0.
const QStringList kDayNames = { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
const QStringList kMonthNames
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
// Picked by Week - 1, so Week 5 reads as "last".
const QStringList kWeekNames = { "first", "second", "third", "fourth", "last" };
const QHash<JobTrigger::Kind, QString> kKindNames = {
    { JobTrigger::Kind::Once, "once" },
    { JobTrigger::Kind::Daily, "daily" },
    { JobTrigger::Kind::Weekly, "weekly" },
    { JobTrigger::Kind::MonthlyDate, "monthly" },
    { JobTrigger::Kind::MonthlyDow, "monthlydow" },
    { JobTrigger::Kind::AtLogon, "logon" },
};

QString twoDigits(int n)
{
    // Pads to two digits: 7 gives "07".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString dateText(const QDate &date)
{
    // The C locale keeps month names in English whatever the user's locale is.
    return QLocale::c().toString(date, QStringLiteral("d MMM yyyy"));
}

// The positions of the set bits of mask below count, each given by name(position).
template <typename Name> QStringList bitNames(quint32 mask, int count, Name name)
{
    // Mask 0b101 with count 3 gives name(0), then name(2). Bits at or above count are ignored.
    QStringList names;
    for (int i = 0; i < count; ++i)
        if (mask & (1u << i))
            names.append(name(i));
    return names;
}

// Weekday names, Monday first as the window shows them.
QStringList weekdayNames(int mask)
{
    // Bits 1 to 6 give Monday to Saturday, and Sunday's bit 0 is added last: mask 35 (Sun, Mon,
    // Fri) gives Mon, Fri, Sun.
    QStringList names = bitNames(quint32(mask) >> 1, 6, [](int i) { return kDayNames[i + 1]; });
    if (mask & 1)
        names.append(kDayNames[0]);
    return names;
}

QStringList monthNames(int mask)
{
    return bitNames(quint32(mask), 12, [](int i) { return kMonthNames[i]; });
}

QStringList dayNumbers(quint32 mask)
{
    return bitNames(mask, 31, [](int i) { return QString::number(i + 1); });
}

// A mask from names of a list ("mon,fri" against kDayNames, any case); -1 when a name is
// unknown.
int maskOfNames(const QString &text, const QStringList &names)
{
    // Empty text gives 0. Parts are trimmed and compared without case, so "mon,fri" against the
    // day names sets bits 1 and 5, mask 34.
    int mask = 0;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        int bit = -1;
        for (int i = 0; i < names.size() && bit < 0; ++i)
            if (names[i].compare(part.trimmed(), Qt::CaseInsensitive) == 0)
                bit = i;
        if (bit < 0)
            return -1;
        mask |= 1 << bit;
    }
    return mask;
}

// Cron numbers ("1,15" with first = the value of bit 0) from a mask.
QString cronList(quint32 mask, int count, int first)
{
    // Weekday mask 34 with first 0 gives "1,5", and month mask 65 with first 1 gives "1,7". An
    // empty mask gives an empty string.
    return bitNames(mask, count, [first](int i) {
        return QString::number(i + first);
    }).join(QLatin1Char(','));
}

// The set given by a cron field of plain numbers and ranges ("1-5,7"), as a mask with bit 0 =
// value first; nullopt for steps, names or "*".
std::optional<quint32> cronSet(const QString &field, int first, int last)
{
    quint32 mask = 0;
    // Each part must be a number or a from-to range within first..last: "1-5,7" with first 1 sets
    // bits 0 to 4 and 6, mask 0x5F. "*", steps, names, an empty part, and a reversed or
    // out-of-range span all give nullopt.
    for (const QString &part : field.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char('-'));
        bool ok1 = false, ok2 = true;
        const int from = ends.value(0).toInt(&ok1);
        const int to = ends.size() == 2 ? ends[1].toInt(&ok2) : from;
        if (ends.size() > 2 || !ok1 || !ok2 || from < first || to > last || from > to)
            return std::nullopt;
        for (int v = from; v <= to; ++v)
            mask |= 1u << (v - first);
    }
    return mask;
}

// The five fields that cron's "@" words stand for.
const QHash<QString, QString> kNicknames = {
    { "@yearly", "0 0 1 1 *" },
    { "@annually", "0 0 1 1 *" },
    { "@monthly", "0 0 1 * *" },
    { "@weekly", "0 0 * * 0" },
    { "@daily", "0 0 * * *" },
    { "@midnight", "0 0 * * *" },
    { "@hourly", "0 * * * *" },
};

int sundayBefore(const QDate &date)
{
    // Gives the Julian day of the Sunday on or before the date. dayOfWeek % 7 is 0 for Sunday, so
    // a Sunday gives itself and a Monday the day before.
    return int(date.toJulianDay() - date.dayOfWeek() % 7);
}

// Declared here because Text() uses it before its definition further down.
QString cronText(const JobTrigger &t);
} // namespace

QString JobTrigger::Text() const
{
    const QString at = QStringLiteral("At %1:%2").arg(twoDigits(StartHour), twoDigits(StartMinute));
    QString text;
    // Once, log-on and cron return straight away. The other kinds fall through so the begin date
    // can be appended.
    switch (TriggerType) {
    case Kind::Once:
        return at + QStringLiteral(" on ") + dateText(BeginDay);
    case Kind::AtLogon:
        return QStringLiteral("At log-on");
    case Kind::Cron:
        return cronText(*this);
    case Kind::Daily:
        text = Interval == 1 ? at + QStringLiteral(" every day")
                             : at + QStringLiteral(" every %1 days").arg(Interval);
        break;
    case Kind::Weekly:
        text = (Interval == 1 ? at + QStringLiteral(" every week")
                              : at + QStringLiteral(" every %1 weeks").arg(Interval))
            + QStringLiteral(" on ") + weekdayNames(DaysOfTheWeek).join(QStringLiteral(", "));
        break;
    case Kind::MonthlyDate:
    case Kind::MonthlyDow: {
        const QString on = TriggerType == Kind::MonthlyDate
            ? QStringLiteral(" on day ") + dayNumbers(MonthDays).join(QStringLiteral(", "))
            : QStringLiteral(" on the %1 %2")
                  .arg(kWeekNames.value(Week - 1),
                      weekdayNames(DaysOfTheWeek).join(QStringLiteral(", ")));
        // 0xFFF has all twelve month bits set, which reads as "of every month".
        text = at + on
            + (Months == 0xFFF ? QStringLiteral(" of every month")
                               : QStringLiteral(" of ") + monthNames(Months).join(", "));
        break;
    }
    }
    if (BeginDay.isValid())
        text += QStringLiteral(", starting ") + dateText(BeginDay);
    return text;
}

QString JobTrigger::cronFields() const
{
    // cron's order is minute, then hour: 08:05 gives "5 8 ".
    const QString at = QStringLiteral("%1 %2 ").arg(StartMinute).arg(StartHour);
    const QString months = Months == 0xFFF ? QStringLiteral("*") : cronList(Months, 12, 1);
    switch (TriggerType) {
    case Kind::Once:
        return at + QStringLiteral("%1 %2 *").arg(BeginDay.day()).arg(BeginDay.month());
    case Kind::Daily:
        return at + QStringLiteral("* * *");
    case Kind::Weekly:
        // Weekday bits map straight to cron's 0 to 6, so Monday and Friday at 08:00 give "0 8 * *
        // 1,5".
        return at + QStringLiteral("* * ") + cronList(DaysOfTheWeek, 7, 0);
    case Kind::MonthlyDate:
        return at + cronList(MonthDays, 31, 1) + QLatin1Char(' ') + months + QStringLiteral(" *");
    case Kind::MonthlyDow:
        return at + QStringLiteral("* ") + months + QLatin1Char(' ')
            + cronList(DaysOfTheWeek, 7, 0);
    case Kind::AtLogon:
        return {};
    case Kind::Cron:
        return CronTime;
    }
    return {};
}

bool JobTrigger::needsRunDayCheck() const
{
    // Cron's fields cannot express a year, a week of the month, or an interval of days or weeks.
    // So Once fires on its day and month every year, MonthlyDow on every matching weekday, and
    // Daily or Weekly on every day or every listed weekday; isRunDay has to filter these.
    switch (TriggerType) {
    case Kind::Once:
    case Kind::MonthlyDow:
        return true;
    case Kind::Daily:
    case Kind::Weekly:
        return Interval > 1;
    default:
        return false;
    }
}

bool JobTrigger::isRunDay(const QDate &date) const
{
    if (TriggerType == Kind::Cron || TriggerType == Kind::AtLogon)
        return true;
    // An invalid date, or one before the begin day, never runs. Cron and log-on triggers are not
    // filtered at all.
    if (!date.isValid() || (BeginDay.isValid() && date < BeginDay))
        return false;
    const int weekday = 1 << (date.dayOfWeek() % 7);
    switch (TriggerType) {
    case Kind::Once:
        return date == BeginDay;
    case Kind::Daily:
        // Days are counted from the begin day: with Interval 3, the begin day and every third day
        // after it run.
        return Interval > 0 && BeginDay.daysTo(date) % Interval == 0;
    case Kind::Weekly: {
        // Weeks run from Sunday and are counted from the week of the first day.
        const int weeks = (sundayBefore(date) - sundayBefore(BeginDay)) / 7;
        // Example with Interval 2 begun on a Wednesday: the Monday right after is in week 1 and
        // does not run, and the Monday after that is in week 2 and does.
        return (DaysOfTheWeek & weekday) && Interval > 0 && weeks % Interval == 0;
    }
    case Kind::MonthlyDate:
        // Day 15 tests bit 14 of MonthDays, and March tests bit 2 of Months.
        return (MonthDays & (1u << (date.day() - 1))) && (Months & (1 << (date.month() - 1)));
    case Kind::MonthlyDow: {
        // Weeks 1 to 4 come from the day number, so days 15 to 21 are the third week. Week 5 means
        // the last seven days: in a 30-day month day 24 counts (31 > 30) and day 23 does not.
        const bool week
            = Week == 5 ? date.day() + 7 > date.daysInMonth() : (date.day() - 1) / 7 + 1 == Week;
        return week && (DaysOfTheWeek & weekday) && (Months & (1 << (date.month() - 1)));
    }
    default:
        return true;
    }
}

QString JobTrigger::record() const
{
    // Fields come in a fixed order, each only where the kind uses it. Days and months are
    // lower-case names in bit order (days Sunday first), and dates are day numbers.
    QStringList fields { QStringLiteral("kind=") + kKindNames.value(TriggerType) };
    if (BeginDay.isValid())
        fields << QStringLiteral("begin=") + BeginDay.toString(Qt::ISODate);
    if (TriggerType != Kind::AtLogon)
        fields << QStringLiteral("at=%1:%2").arg(twoDigits(StartHour), twoDigits(StartMinute));
    if (TriggerType == Kind::Daily || TriggerType == Kind::Weekly)
        fields << QStringLiteral("every=%1").arg(Interval);
    if (TriggerType == Kind::Weekly || TriggerType == Kind::MonthlyDow)
        fields << QStringLiteral("days=") + bitNames(DaysOfTheWeek, 7, [](int i) {
            return kDayNames[i].toLower();
        }).join(QLatin1Char(','));
    if (TriggerType == Kind::MonthlyDate)
        fields << QStringLiteral("dates=") + dayNumbers(MonthDays).join(QLatin1Char(','));
    if (TriggerType == Kind::MonthlyDow)
        fields << QStringLiteral("week=%1").arg(Week);
    if (TriggerType == Kind::MonthlyDate || TriggerType == Kind::MonthlyDow)
        fields << QStringLiteral("months=") + monthNames(Months).join(QLatin1Char(',')).toLower();
    return fields.join(QLatin1Char(';'));
}

std::optional<JobTrigger> JobTrigger::fromRecord(const QString &record)
{
    QHash<QString, QString> fields;
    // Empty fields between semicolons are skipped. A field with nothing before '=' rejects the
    // whole record, and a repeated key keeps its last value.
    for (const QString &field : record.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return std::nullopt;
        fields.insert(field.left(eq).trimmed(), field.mid(eq + 1).trimmed());
    }
    // A missing or unknown kind maps to Cron. No record can carry that kind, so it is rejected.
    const auto kind = kKindNames.key(fields.value(QStringLiteral("kind")), Kind::Cron);
    if (kind == Kind::Cron)
        return std::nullopt;
    JobTrigger t;
    t.TriggerType = kind;
    t.BeginDay = QDate::fromString(fields.value(QStringLiteral("begin")), Qt::ISODate);
    // A missing "at" means midnight, and the value must split into exactly an hour and a minute.
    const QStringList at = fields.value(QStringLiteral("at"), QStringLiteral("00:00")).split(':');
    bool okH = false, okM = false, okI = true, okW = true;
    t.StartHour = at.value(0).toInt(&okH);
    t.StartMinute = at.value(1).toInt(&okM);
    if (fields.contains(QStringLiteral("every")))
        t.Interval = fields.value(QStringLiteral("every")).toInt(&okI);
    if (fields.contains(QStringLiteral("week")))
        t.Week = fields.value(QStringLiteral("week")).toInt(&okW);
    // An unknown day or month name makes the mask -1, which the check below rejects. A missing
    // list gives 0.
    t.DaysOfTheWeek = maskOfNames(fields.value(QStringLiteral("days")), kDayNames);
    t.Months = maskOfNames(fields.value(QStringLiteral("months")), kMonthNames);
    // Missing dates give an empty mask. Otherwise they are read like a cron field, so "1,15" and
    // ranges such as "1-5" are both accepted.
    const auto dates = fields.value(QStringLiteral("dates")).isEmpty()
        ? std::optional<quint32>(0)
        : cronSet(fields.value(QStringLiteral("dates")), 1, 31);
    // The allowed ranges are hour 0–23, minute 0–59, Interval 1–99 and Week 1–5. A begin field
    // that is present must be an ISO date.
    const bool valid = okH && okM && okI && okW && at.size() == 2 && t.StartHour >= 0
        && t.StartHour <= 23 && t.StartMinute >= 0 && t.StartMinute <= 59 && t.Interval >= 1
        && t.Interval <= 99 && t.Week >= 1 && t.Week <= 5 && t.DaysOfTheWeek >= 0 && t.Months >= 0
        && dates && (t.BeginDay.isValid() || !fields.contains("begin"));
    if (!valid)
        return std::nullopt;
    t.MonthDays = *dates;
    return t;
}

JobTrigger JobTrigger::fromCron(const QString &timeFields)
{
    JobTrigger t;
    t.TriggerType = Kind::Cron;
    t.Interval = 0;
    // CronTime keeps the text as written, with blanks collapsed, while a nickname is expanded only
    // for parsing: "@daily" reads as "0 0 * * *". Anything other than five fields, such as
    // "@reboot", leaves only CronTime set.
    t.CronTime = timeFields.simplified();
    const QStringList f = kNicknames.value(t.CronTime, t.CronTime).split(QLatin1Char(' '));
    if (f.size() != 5)
        return t;
    bool minuteOk = false, hourOk = false;
    t.StartMinute = f[0].toInt(&minuteOk);
    t.StartHour = f[1].toInt(&hourOk);
    const auto step = [](const QString &field) {
        return field == QLatin1String("*")          ? 1
            : field.startsWith(QLatin1String("*/")) ? field.mid(2).toInt()
                                                    : 0;
    };
    if (!minuteOk)
        t.MinutesInterval = step(f[0]);
    else if (!hourOk)
        t.MinutesInterval = 60 * step(f[1]);
    if (!minuteOk)
        t.StartMinute = 0;
    if (!hourOk)
        t.StartHour = 0;
    return t;
}

namespace
{
// The day part of a cron line: "every day", "on Mon, Fri", "on day 1, 15 of Jan"; empty when
// the fields say more than that.
QString cronDays(const QStringList &f)
{
    // Day, month and weekday must each be "*" or a plain list or range. A step or a name in any of
    // them makes the whole description empty.
    const bool anyDay = f[2] == QLatin1String("*"), anyMonth = f[3] == QLatin1String("*"),
               anyWeekday = f[4] == QLatin1String("*");
    const auto days = anyDay ? std::optional<quint32>(0) : cronSet(f[2], 1, 31);
    const auto months = anyMonth ? std::optional<quint32>(0) : cronSet(f[3], 1, 12);
    auto weekdays = anyWeekday ? std::optional<quint32>(0) : cronSet(f[4], 0, 7);
    if (!days || !months || !weekdays)
        return {};
    // cron takes both 0 and 7 for Sunday, so bit 7 is folded into bit 0 and weekdayNames sees a
    // single Sunday.
    if (*weekdays & 0x80) // 7 is Sunday too
        *weekdays = (*weekdays & 0x7F) | 1;
    QString text;
    if (!anyWeekday)
        text += QStringLiteral(" on ") + weekdayNames(int(*weekdays)).join(QStringLiteral(", "));
    // With both a weekday and a day of the month restricted, cron runs when either one matches,
    // hence "or day": "0 8 1 * 1" reads " on Mon or day 1".
    if (!anyDay)
        text += (anyWeekday ? QStringLiteral(" on day ") : QStringLiteral(" or day "))
            + dayNumbers(*days).join(QStringLiteral(", "));
    if (!anyMonth)
        text += QStringLiteral(" of ") + monthNames(int(*months)).join(QStringLiteral(", "));
    // All three fields set to "*" give " every day".
    return text.isEmpty() ? QStringLiteral(" every day") : text;
}

QString cronText(const JobTrigger &t)
{
    // @reboot has no time fields, so it gets its own text before any parsing.
    if (t.CronTime == QLatin1String("@reboot"))
        return QStringLiteral("At system start");
    const JobTrigger plain = JobTrigger::fromCron(t.CronTime);
    const QStringList f = kNicknames.value(t.CronTime, t.CronTime).split(QLatin1Char(' '));
    const QString fallback = QStringLiteral("Cron schedule ") + t.CronTime;
    // Anything other than five fields, such as an unknown @word, is shown as the raw schedule.
    if (f.size() != 5)
        return fallback;
    QString time;
    if (plain.MinutesInterval == 0)
        time = QStringLiteral("At %1:%2")
                   .arg(twoDigits(plain.StartHour), twoDigits(plain.StartMinute));
    else if (plain.MinutesInterval == 1)
        time = QStringLiteral("Every minute");
    else if (plain.MinutesInterval % 60 == 0 && f[0] != QLatin1String("*"))
        time = plain.MinutesInterval == 60 ? QStringLiteral("Every hour at minute %1").arg(f[0])
                                           : QStringLiteral("Every %1 hours at minute %2")
                                                 .arg(plain.MinutesInterval / 60)
                                                 .arg(f[0]);
    else if (plain.MinutesInterval > 0 && f[1] == QLatin1String("*"))
        time = QStringLiteral("Every %1 minutes").arg(plain.MinutesInterval);
    const QString days = cronDays(f);
    if (time.isEmpty() || days.isEmpty())
        return fallback;
    return time + days;
}
} // namespace
