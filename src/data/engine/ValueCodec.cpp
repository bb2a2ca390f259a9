/*
 * Converts values between their public form and their stored form for each field type. toStored
 * keeps null as null and dispatches on the field type to helpers that parse the value or raise a
 * ConversionError. toPublic reverses this; a column without a declared type has each value judged
 * on its own. Dates are stored as "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" text, booleans as 0 or 1,
 * and currency as an integer scaled by CurrencyScale.
 */
#include "ValueCodec.h"

#include "DbError.h"
#include "JetSql.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace
{
const QString DateFormat = QStringLiteral("yyyy-MM-dd");
const QString StampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Values that fit an int come out as int; larger ones stay qint64.
QVariant integerOut(qint64 v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return int(v);
    return v;
}

bool isIntegerType(int type)
{
    return type == dbByte || type == dbInteger || type == dbLong;
}

// Non-text and unparsable text come back unchanged; a date-only text on a timestamp field becomes
// a QDateTime at midnight.
QVariant dateOut(const QVariant &stored, bool timeStamp)
{
    if (stored.typeId() != QMetaType::QString)
        return stored;
    const QVariant v = ValueCodec::parseIsoDate(stored.toString());
    if (!v.isValid())
        return stored;
    if (timeStamp && v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

// Integers are narrowed, ISO date texts become dates, and everything else, including reals and
// blobs, is returned as stored.
QVariant inferredOut(const QVariant &stored)
{
    switch (stored.typeId()) {
    case QMetaType::LongLong:
        return integerOut(stored.toLongLong());
    case QMetaType::QString: {
        const QVariant d = ValueCodec::parseIsoDate(stored.toString());
        return d.isValid() ? d : stored;
    }
    default:
        return stored;
    }
}

[[noreturn]] void conversionError()
{
    throw DbError::of(DbError::ConversionError);
}

QVariant dateIn(const QVariant &value, const FieldDef &field)
{
    QDateTime stamp;
    QDate date;
    if (value.typeId() == QMetaType::QDate) {
        date = value.toDate();
    } else if (value.typeId() == QMetaType::QDateTime) {
        stamp = value.toDateTime();
    } else if (value.typeId() == QMetaType::QString) {
        // Text that is already ISO is used trimmed; other text is first translated by
        // JetSql::isoDate and must then parse as ISO.
        QString iso = ValueCodec::parseIsoDate(value.toString()).isValid()
            ? value.toString().trimmed()
            : JetSql::isoDate(value.toString().trimmed());
        const QVariant parsed = ValueCodec::parseIsoDate(iso);
        if (!parsed.isValid())
            conversionError();
        if (parsed.typeId() == QMetaType::QDate)
            date = parsed.toDate();
        else
            stamp = parsed.toDateTime();
    } else {
        conversionError();
    }
    // A stamp at midnight on a field without timeStamp is stored as a date alone; a stamp with a
    // time keeps it even on a date field.
    if (stamp.isValid() && !field.timeStamp && stamp.time() == QTime(0, 0))
        date = stamp.date();
    // A date on a timestamp field is stored with " 00:00:00" appended.
    if (date.isValid())
        return field.timeStamp ? QDateTime(date, QTime(0, 0)).toString(StampFormat)
                               : date.toString(DateFormat);
    if (stamp.isValid())
        return stamp.toString(StampFormat);
    conversionError();
}

QVariant booleanIn(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const QString t = value.toString().trimmed().toLower();
        if (t == QLatin1String("yes") || t == QLatin1String("true") || t == QLatin1String("on"))
            return qint64(1);
        if (t == QLatin1String("no") || t == QLatin1String("false") || t == QLatin1String("off"))
            return qint64(0);
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok)
        conversionError();
    return qint64(d != 0 ? 1 : 0);
}

QVariant integerIn(const QVariant &value)
{
    bool ok = false;
    // Strings are tried as exact integers first, which keeps precision beyond what a double holds.
    if (value.typeId() == QMetaType::QString) {
        const qint64 v = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            return v;
    }
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        conversionError();
    // llround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return qint64(std::llround(d));
}

QVariant currencyIn(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        const auto v = ValueCodec::parseCurrency(value.toString());
        if (!v)
            conversionError();
        return *v;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        conversionError();
    // Numbers are multiplied by CurrencyScale and rounded to the nearest integer; infinities and
    // NaN are rejected.
    return qint64(std::llround(d * double(ValueCodec::CurrencyScale)));
}

QVariant doubleIn(const QVariant &value)
{
    bool ok = false;
    const double d = value.typeId() == QMetaType::QString ? value.toString().trimmed().toDouble(&ok)
                                                          : value.toDouble(&ok);
    if (!ok)
        conversionError();
    return d;
}

QVariant textIn(const QVariant &value, const FieldDef &field)
{
    QString text;
    if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(DateFormat);
    else if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(StampFormat);
    else
        text = value.toString();
    // Only dbText with a positive size is checked; a size of 10 rejects an 11-character text, and
    // memo text is never limited.
    if (field.type == dbText && field.size > 0 && text.size() > field.size)
        throw DbError::of(DbError::FieldTooSmall);
    return text;
}
} // namespace

QVariant ValueCodec::parseIsoDate(const QString &text)
{
    // Takes a date with an optional time separated by a space or "T", and optional seconds, but no
    // fraction or zone. Missing seconds read as 0. An impossible date or time, such as month 13,
    // gives an invalid QVariant.
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return QVariant();
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return QVariant();
    if (m.captured(4).isEmpty())
        return d;
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!t.isValid())
        return QVariant();
    return QDateTime(d, t);
}

std::optional<qint64> ValueCodec::parseCurrency(const QString &text)
{
    // An optional sign, digits and an optional fraction, with at least one digit on either side:
    // "." is rejected and "-.5" is accepted.
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?)(\\d*)(?:\\.(\\d*))?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    QString frac = m.captured(3);
    bool roundUp = false;
    // Only the fifth fractional digit decides rounding: ".12345" keeps "1234" and adds 1, giving
    // 1235.
    if (frac.size() > 4) {
        roundUp = frac.at(4) >= QLatin1Char('5');
        frac.truncate(4);
    }
    // Short fractions are padded, so "1.5" gives CurrencyScale + 5000.
    frac = frac.leftJustified(4, QLatin1Char('0'));
    bool ok = true;
    const qint64 whole = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong(&ok);
    // The whole part is bounded so that multiplying by CurrencyScale and adding the fraction
    // cannot overflow.
    if (!ok || whole > std::numeric_limits<qint64>::max() / CurrencyScale - 1)
        return std::nullopt;
    qint64 v = whole * CurrencyScale + frac.toLongLong() + (roundUp ? 1 : 0);
    return m.captured(1) == QLatin1String("-") ? -v : v;
}

QVariant ValueCodec::toPublic(const QVariant &stored, const FieldDef &field)
{
    if (!stored.isValid())
        return QVariant();
    // A field without a declared type has each value converted by its own stored type.
    if (field.declaredType.isEmpty())
        return inferredOut(stored);
    switch (field.type) {
    case dbBoolean:
        // Any non-zero stored value reads as true.
        return stored.toLongLong() != 0;
    case dbByte:
    case dbInteger:
    case dbLong:
        return stored.typeId() == QMetaType::LongLong ? integerOut(stored.toLongLong()) : stored;
    case dbCurrency:
        // Scaled integers are divided back; a currency stored in another form is read as a double.
        if (stored.typeId() == QMetaType::LongLong)
            return double(stored.toLongLong()) / double(CurrencyScale);
        return stored.toDouble();
    case dbSingle:
    case dbDouble:
        // Text left in a numeric column is passed through as text.
        return stored.typeId() == QMetaType::QString ? stored : QVariant(stored.toDouble());
    case dbDate:
        return dateOut(stored, field.timeStamp);
    case dbText:
    case dbMemo:
        // A blob in a text column stays binary; anything else is turned into a string.
        return stored.typeId() == QMetaType::QByteArray ? stored : QVariant(stored.toString());
    default:
        return stored;
    }
}

QVariant ValueCodec::toStored(const QVariant &value, const FieldDef &field)
{
    // Null is accepted for every field type before any conversion.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (field.type) {
    case dbBoolean:
        return booleanIn(value);
    case dbCurrency:
        return currencyIn(value);
    case dbSingle:
    case dbDouble:
        return doubleIn(value);
    case dbDate:
        return dateIn(value, field);
    case dbText:
    case dbMemo:
        return textIn(value, field);
    case dbBinary:
    case dbLongBinary:
        return value.toByteArray();
    default:
        // Integer types are parsed; any type not handled above passes through unchanged.
        if (isIntegerType(field.type))
            return integerIn(value);
        return value;
    }
}
