#pragma once

#include "SettingsTable.h"

#include <QString>
#include <QVariant>
#include <array>
#include <memory>

class SettingsEvents;
class UserStore;

// The settings of the run: every persisted option (see SettingsTable.h), the location of the
// data file, the database connect string and the identity of the logged-in user.
//
// Every setter writes through to its store at once and updates the copy in memory; there is no
// save step. Options of the INI file follow the data file: setting DataPath or DataFile reads
// the INI-held settings again from the INI beside the new data file.
class cApp
{
public:
    // programFolder: the program's own folder (default of DataPath). userStoreFile: an INI-format
    // file standing in for the per-user store (tests); empty = the native per-user store of
    // organisation and application "Calidora".
    explicit cApp(const QString &programFolder, const QString &userStoreFile = QString());
    ~cApp();
    cApp(const cApp &) = delete;
    cApp &operator=(const cApp &) = delete;

    // Typed access through the table.
    QVariant value(Setting id) const;
    void setValue(Setting id, const QVariant &value);

#define CALIDORA_SETTING_ACCESSORS(name, store, section, key, def, type, min, max, option)         \
    SettingValue_t<SettingType::type> name() const                                                 \
    {                                                                                              \
        return value(Setting::name).value<SettingValue_t<SettingType::type>>();                    \
    }                                                                                              \
    void set##name(const SettingValue_t<SettingType::type> &v)                                     \
    {                                                                                              \
        setValue(Setting::name, QVariant::fromValue(v));                                           \
    }
    CALIDORA_SETTINGS(CALIDORA_SETTING_ACCESSORS)
#undef CALIDORA_SETTING_ACCESSORS

    // Work-day flag of weekday i (1 = Sunday .. 7 = Saturday): 1 or 0; 0 for another i.
    int DayofWeek(int i) const;
    void setDayofWeek(int i, int flag);

    // Derived.
    QString DataPathAndFileName() const; // DataPath + "/" + DataFile
    QString IniFileName() const; // DataPath + "/" + DataFile less 4 characters + ".ini"
    QString dbPassWord() const; // ";PWD=" + the database password
    QString ProgramFolder() const
    {
        return m_programFolder;
    }

    // Run-time values, not persisted.
    QString UserName() const
    {
        return m_userName;
    }
    void setUserName(const QString &v)
    {
        m_userName = v;
    }
    QString UserFullName() const
    {
        return m_userFullName;
    }
    void setUserFullName(const QString &v)
    {
        m_userFullName = v;
    }
    QString UserSecurityLevel() const
    {
        return m_userSecurityLevel;
    }
    void setUserSecurityLevel(const QString &v)
    {
        m_userSecurityLevel = v;
    }
    long ItemNo() const
    {
        return m_itemNo;
    }
    void setItemNo(long v)
    {
        m_itemNo = v;
    }
    long PastDueCount() const
    {
        return m_pastDueCount;
    }
    void setPastDueCount(long v)
    {
        m_pastDueCount = v;
    }
    QVariant NextActionDue() const
    {
        return m_nextActionDue;
    } // QDate or null
    void setNextActionDue(const QVariant &v)
    {
        m_nextActionDue = v;
    }

    // The per-user store for other sections ("FormLocations", report windows, "Labels Form"...).
    // Sections and keys are matched without regard to case.
    QString GetSetting(
        const QString &section, const QString &key, const QString &defaultValue = QString()) const;
    void SaveSetting(const QString &section, const QString &key, const QString &value);
    // Reads a value by registry-style path ("AppEvents\Schemes\Apps\Calidora\Open\.Current";
    // an empty value name is the key's default value); the default when missing.
    QString ReadUserKey(
        const QString &keyPath, const QString &valueName, const QString &defaultValue) const;
    void WriteUserKey(const QString &keyPath, const QString &valueName, const QString &value);

    // Announcements of stored settings, for open windows to follow (see SettingsEvents.h).
    SettingsEvents &events() const
    {
        return *m_events;
    }

private:
    void load(bool iniOnly);
    QVariant readSetting(const SettingDef &def) const;
    QString rawText(const SettingDef &def, bool *present) const;
    void writeText(const SettingDef &def, const QString &text);

    QString m_programFolder;
    std::unique_ptr<UserStore> m_userStore;
    std::unique_ptr<SettingsEvents> m_events;
    std::array<QVariant, static_cast<size_t>(Setting::Count)> m_values;
    QString m_userName;
    QString m_userFullName;
    QString m_userSecurityLevel;
    long m_itemNo = 0;
    long m_pastDueCount = 0;
    QVariant m_nextActionDue;
};

// The settings of the run. Aborts when none is installed.
cApp &App();
// Installs the settings of the run (the caller keeps ownership); returns the previous one.
cApp *SetApp(cApp *app);
// True when settings are installed.
bool HasApp();
