/*
 * Holds the in-memory copy of each table setting and writes every change straight to its store:
 * the UserStore, or the INI file named from DataPath and DataFile. fromText and toText convert
 * texts by the setting's type. The constructor reads DataPath and DataFile first because the INI
 * name depends on them, then loads the rest. Changing either of them reloads only the INI-held
 * settings. A file-level pointer set by SetApp and read by App makes one instance the run's
 * settings.
 */
#include "cApp.h"

#include "IniFile.h"
#include "Messages.h"
#include "Passwords.h"
#include "SettingsEvents.h"
#include "UserStore.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

namespace
{

cApp *current = nullptr;

// Stored dates use this fixed format, whatever the locale.
constexpr char DateFormat[] = "M/d/yyyy";

// An INI line cannot hold a line break: a text setting keeps its line breaks as "%0D%0A".
const QString IniLineBreak = QStringLiteral("%0D%0A");

QString iniText(QString text)
{
    // Line breaks are first normalised to LF so that each becomes one marker: "a\r\nb" gives
    // "a%0D%0Ab".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text.replace(u'\n', IniLineBreak);
}

// VB-style whole number: "12", " -3 ", "True" (-1), "False" (0). Fractions round.
std::optional<long long> parseNumber(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return -1;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const long long whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    // Fractions go through double; the ±1e15 bound keeps the rounded value inside long long, and
    // "2.6" gives 3.
    const double real = text.toDouble(&ok);
    if (ok && real > -1e15 && real < 1e15)
        return qRound64(real);
    return std::nullopt;
}

std::optional<long> parseColour(const QString &raw)
{
    QString text = raw.trimmed();
    // The hex form takes an optional trailing '&', so "&HFF&" gives 255; values wider than 32 bits
    // are rejected.
    if (text.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        if (text.endsWith(QLatin1Char('&')))
            text.chop(1);
        bool ok = false;
        const qulonglong value = text.mid(2).toULongLong(&ok, 16);
        if (!ok || value > 0xFFFFFFFFull)
            return std::nullopt;
        return static_cast<long>(value);
    }
    const std::optional<long long> number = parseNumber(text);
    // Decimals from the qint32 minimum up to 0xFFFFFFFF are accepted; the cast to quint32 turns a
    // negative into its 32-bit pattern, so -1 becomes 0xFFFFFFFF before the conversion to long.
    if (!number || *number < std::numeric_limits<qint32>::min() || *number > 0xFFFFFFFFll)
        return std::nullopt;
    return static_cast<long>(static_cast<quint32>(*number));
}

QDate parseDate(const QString &raw)
{
    const QString text = raw.trimmed();
    QDate date = QDate::fromString(text, QLatin1String(DateFormat));
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date;
}

// The in-memory value of a stored text; an unreadable text gives the zero value.
QVariant fromText(const SettingDef &def, const QString &text)
{
    switch (def.type) {
    case SettingType::Int: {
        const std::optional<long long> n = parseNumber(text);
        // A number outside the 16-bit range gives 0; any other is clamped to def.min..def.max.
        // With min 1 and max 10, "40000" gives 0 and "25" gives 10.
        if (!n || *n < std::numeric_limits<qint16>::min()
            || *n > std::numeric_limits<qint16>::max())
            return 0;
        return static_cast<int>(
            qBound(static_cast<long long>(def.min), *n, static_cast<long long>(def.max)));
    }
    case SettingType::Flag: {
        const std::optional<long long> n = parseNumber(text);
        return n && *n != 0;
    }
    case SettingType::Bool: {
        const std::optional<long long> n = parseNumber(text);
        return n && *n != 0;
    }
    case SettingType::Text:
        // Only INI texts carry the line-break marker, so only they are decoded.
        return def.store == SettingStore::Ini
            ? QString(text).replace(IniLineBreak, QStringLiteral("\n"))
            : text;
    case SettingType::Secret:
        return text.isEmpty() ? QString() : DecodePassword(text);
    case SettingType::Colour:
        // An unreadable colour becomes 0.
        return QVariant::fromValue(parseColour(text).value_or(0L));
    case SettingType::Date:
        return parseDate(text);
    }
    return QVariant();
}

// The stored text of a value and the value as kept in memory.
QString toText(const SettingDef &def, const QVariant &value, QVariant *kept)
{
    switch (def.type) {
    case SettingType::Int: {
        // Writes clamp the same way, so the kept value equals what is stored: 99 with max 50 keeps
        // 50.
        const int n = qBound(def.min, value.toInt(), def.max);
        *kept = n;
        return QString::number(n);
    }
    // A Flag is stored as "1"/"0" and a Bool as "True"/"False"; parseNumber reads both back.
    case SettingType::Flag:
        *kept = value.toBool();
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case SettingType::Bool:
        *kept = value.toBool();
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case SettingType::Text:
        *kept = value.toString();
        return def.store == SettingStore::Ini ? iniText(value.toString()) : value.toString();
    case SettingType::Secret:
        *kept = value.toString();
        return value.toString().isEmpty() ? QString() : EncodePassword(value.toString());
    case SettingType::Colour: {
        // The colour is cut to 32 bits and written as uppercase hex after "&H": 0xFF8000 gives
        // "&HFF8000", which parseColour reads back.
        const long colour = static_cast<long>(static_cast<quint32>(value.toLongLong()));
        *kept = QVariant::fromValue(colour);
        return QStringLiteral("&H") + QString::number(colour, 16).toUpper();
    }
    case SettingType::Date:
        *kept = value.toDate();
        return value.toDate().toString(QLatin1String(DateFormat));
    }
    return QString();
}

} // namespace

cApp::cApp(const QString &programFolder, const QString &userStoreFile)
    : m_programFolder(programFolder)
    , m_userStore(std::make_unique<UserStore>(userStoreFile))
    , m_events(std::make_unique<SettingsEvents>())
{
    // The data file's place first (written back at every start), then everything else.
    for (Setting id : { Setting::DataPath, Setting::DataFile }) {
        const SettingDef &def = settingDef(id);
        m_values[static_cast<size_t>(id)] = readSetting(def);
        // Writing the value back stores the default when the setting was absent, so later starts
        // find it.
        writeText(def, m_values[static_cast<size_t>(id)].toString());
    }
    load(false);
}

cApp::~cApp()
{
    // Only the installed instance clears the pointer; destroying another cApp leaves it in place.
    if (current == this)
        current = nullptr;
}

void cApp::load(bool iniOnly)
{
    for (int i = 0; i < settingCount(); ++i) {
        const SettingDef &def = settingTable()[i];
        // These two are read only by the constructor or set by setValue, so a reload never
        // overwrites them.
        if (def.id == Setting::DataPath || def.id == Setting::DataFile)
            continue;
        if (iniOnly && def.store != SettingStore::Ini)
            continue;
        m_values[static_cast<size_t>(i)] = readSetting(def);
    }
}

QString cApp::rawText(const SettingDef &def, bool *present) const
{
    const QString section = QString::fromLatin1(def.section);
    const QString key = QString::fromLatin1(def.key);
    // User settings are looked up by their case-insensitive path; INI settings are read from the
    // INI beside the current data file.
    if (def.store == SettingStore::User) {
        const QString path = UserStore::join(section, key);
        *present = m_userStore->contains(path);
        return *present ? m_userStore->value(path, QString()) : QString();
    }
    const std::optional<QString> stored = IniFile(IniFileName()).find(section, key);
    *present = stored.has_value();
    return stored.value_or(QString());
}

QVariant cApp::readSetting(const SettingDef &def) const
{
    bool present = false;
    QString text = rawText(def, &present);
    // The default applies when the key is absent, or when it is blank for DefaultWhenEmpty. For
    // ProgramFolder the default is m_programFolder. The default text then goes through fromText
    // like stored text.
    const bool useDefault
        = !present || (def.option == SettingOption::DefaultWhenEmpty && text.trimmed().isEmpty());
    if (useDefault) {
        text = def.option == SettingOption::ProgramFolder ? m_programFolder
                                                          : QString::fromLatin1(def.defaultText);
    }
    return fromText(def, text);
}

void cApp::writeText(const SettingDef &def, const QString &text)
{
    const QString section = QString::fromLatin1(def.section);
    const QString key = QString::fromLatin1(def.key);
    if (def.store == SettingStore::Ini) {
        // INI writes go through inistring and report nothing here; only failures of the user store
        // raise an error.
        inistring(QStringLiteral("Write"), key, text, section, IniFileName());
        return;
    }
    if (!m_userStore->setValue(UserStore::join(section, key), text)) {
        ReportError(QStringLiteral("cApp"), 75,
            QStringLiteral("Could not store the setting %1/%2.").arg(section, key));
    }
}

QVariant cApp::value(Setting id) const
{
    // Answers from memory; the store is read only by the constructor and load.
    return m_values[static_cast<size_t>(id)];
}

void cApp::setValue(Setting id, const QVariant &value)
{
    const SettingDef &def = settingDef(id);
    // A non-empty password that EncodePassword turns into an empty text is rejected before
    // anything is written, leaving store and memory unchanged.
    if (def.type == SettingType::Secret && !value.toString().isEmpty()
        && EncodePassword(value.toString()).isEmpty()) {
        ReportError(QStringLiteral("cApp"), 5,
            QStringLiteral("The password holds characters that cannot be stored."));
        return;
    }
    QVariant kept;
    const QString text = toText(def, value, &kept);
    writeText(def, text);
    // The store is written first, and memory then takes the normalised value from toText rather
    // than the value passed in.
    m_values[static_cast<size_t>(id)] = kept;
    if (id == Setting::DataPath || id == Setting::DataFile)
        load(true); // the INI follows the data file
}

int cApp::DayofWeek(int i) const
{
    if (i < 1 || i > 7)
        return 0;
    // Maps i to DayofWeek1 + i - 1, so the seven day settings must stay consecutive in Setting.
    return value(static_cast<Setting>(static_cast<int>(Setting::DayofWeek1) + i - 1)).toBool() ? 1
                                                                                               : 0;
}

void cApp::setDayofWeek(int i, int flag)
{
    if (i < 1 || i > 7)
        return;
    // Any non-zero flag stores true.
    setValue(static_cast<Setting>(static_cast<int>(Setting::DayofWeek1) + i - 1), flag != 0);
}

QString cApp::DataPathAndFileName() const
{
    return DataPath() + QLatin1Char('/') + DataFile();
}

QString cApp::IniFileName() const
{
    const QString file = DataFile();
    // The last four characters of DataFile are dropped: "C:/Data" with "Books.mdb" gives
    // "C:/Data/Books.ini". qMax keeps a name shorter than four characters from giving a negative
    // count, so such a name leaves just ".ini".
    return DataPath() + QLatin1Char('/') + file.left(qMax<qsizetype>(0, file.size() - 4))
        + QStringLiteral(".ini");
}

QString cApp::dbPassWord() const
{
    return QStringLiteral(";PWD=") + DatabasePassword();
}

QString cApp::GetSetting(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    // These go straight to the case-insensitive user store, outside the table and m_values.
    return m_userStore->value(UserStore::join(section, key), defaultValue);
}

void cApp::SaveSetting(const QString &section, const QString &key, const QString &value)
{
    if (!m_userStore->setValue(UserStore::join(section, key), value)) {
        ReportError(QStringLiteral("SaveSetting"), 75,
            QStringLiteral("Could not store the setting %1/%2.").arg(section, key));
    }
}

namespace
{
QString registryPath(const QString &keyPath, const QString &valueName)
{
    // Backslashes become group separators: "A\B" with value name "C" gives "A/B/C"; an empty value
    // name leaves the key path itself as the key.
    QString path = QString(keyPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!valueName.isEmpty())
        path += QLatin1Char('/') + valueName;
    return path;
}
} // namespace

QString cApp::ReadUserKey(
    const QString &keyPath, const QString &valueName, const QString &defaultValue) const
{
    return m_userStore->value(registryPath(keyPath, valueName), defaultValue);
}

void cApp::WriteUserKey(const QString &keyPath, const QString &valueName, const QString &value)
{
    // Unlike SaveSetting, a failed write is not reported.
    m_userStore->setValue(registryPath(keyPath, valueName), value);
}

cApp &App()
{
    // Without an installed cApp there is no reference to return, so the process stops after a
    // message on stderr.
    if (!current) {
        std::fputs("Calidora: no settings installed\n", stderr);
        std::abort();
    }
    return *current;
}

cApp *SetApp(cApp *app)
{
    // The previous pointer is returned so a caller can restore it later.
    cApp *previous = current;
    current = app;
    return previous;
}

bool HasApp()
{
    return current != nullptr;
}
