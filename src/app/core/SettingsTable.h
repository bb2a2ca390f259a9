#pragma once

#include <QDate>
#include <QString>

// The one table of persisted settings. Each row names the property, its store, section, key,
// default text, type and the range of an int. cApp generates its getters and setters from this
// table and reads and writes every setting through it.
//
// Stores: User = the per-user settings store of the application title; Ini = the INI file
// beside the data file (read and written through inistring).
// Types:  Int    16-bit integer stored as decimal text, kept within [min, max]
//         Flag   integer read as the absolute value of the stored number ("-1", "1" and
//                "True" all read as 1); exposed as bool, written as "1" or "0"
//         Bool   stored as "True"/"False"
//         Text   plain text (in the INI file a line break is kept as "%0D%0A")
//         Secret text stored encoded by EncodePassword; the property holds the plain text
//         Colour long colour value (blue-green-red), stored as "&H" hex or decimal text
//         Date   stored as month/day/year text
// Options: DefaultWhenEmpty = an empty stored value also gives the default;
//          ProgramFolder    = the default is the program's folder.
//
// X(Name, Store, Section, Key, Default, Type, Min, Max, Option)
#define CALIDORA_SETTINGS(X)                                                                       \
    X(DataPath, User, "Startup", "ApplicationDataPath", "", Text, 0, 0, ProgramFolder)             \
    X(DataFile, User, "Startup", "LastFileUsed", "Calidora.mdb", Text, 0, 0, DefaultWhenEmpty)     \
    X(UseSounds, User, "Startup", "PlaySounds", "0", Flag, 0, 0, None)                             \
    X(InstallationDate, User, "Startup", "ApplicationInstallDate", "1/1/1950", Date, 0, 0, None)   \
    X(ShowToolTips, User, "Startup", "ShowToolTips", "True", Bool, 0, 0, None)                     \
    X(AdvanceWarning, User, "Startup", "AdvanceWarning", "0", Int, 0, 99, None)                    \
    X(GridAlternateRowColor, User, "Startup", "GridAlternateRowColor", "&HC0FFC0", Colour, 0, 0,   \
        None)                                                                                      \
    X(GridBackground, User, "Startup", "GridBackground", "&H80000005", Colour, 0, 0, None)         \
    X(ShowGridLines, User, "Startup", "ShowGridLines", "1", Flag, 0, 0, None)                      \
    X(GridAlphaBlendSelection, User, "Startup", "GridAlphaBlendSelection", "1", Flag, 0, 0, None)  \
    X(GridStyle, User, "Startup", "GridStyle", "2", Int, -32768, 32767, None)                      \
    X(CommandBtnBorder, User, "Startup", "CommandBtnBorder", "2", Int, -32768, 32767, None)        \
    X(CommandBtnGradientOrientation, User, "Startup", "CommandBtnGradientOrientation", "0", Int,   \
        -32768, 32767, None)                                                                       \
    X(UseBtnGradient, User, "Startup", "UseBtnGradient", "1", Flag, 0, 0, None)                    \
    X(UseThemeGradient, User, "Startup", "UseThemeGradient", "1", Flag, 0, 0, None)                \
    X(CommandBarStyle, User, "Startup", "CommandBarStyle", "1", Int, -32768, 32767, None)          \
    X(UseLastFile, Ini, "Use Last File", "UseLastFile", "1", Flag, 0, 0, None)                     \
    X(CrystalReportsPath, Ini, "Crystal Reports Path", "CrystalReportsEXE", "", Text, 0, 0, None)  \
    X(DeleteOldItems, Ini, "DeleteOldItems", "DeleteOldItems", "0", Flag, 0, 0, None)              \
    X(MinPFCommentLength, Ini, "CommentLength", "MinPassFailCommentLength", "30", Int, 0, 255,     \
        None)                                                                                      \
    X(AdjustHolidays, Ini, "Date Adjustment", "Avoid Holidays", "0", Flag, 0, 0, None)             \
    X(AdjustWorkdays, Ini, "Date Adjustment", "Avoid non-work days", "0", Flag, 0, 0, None)        \
    X(AdjustLater, Ini, "Date Adjustment", "optDirection Later", "0", Flag, 0, 0, None)            \
    X(CompanyName, Ini, "Company Information", "CompanyName", "", Text, 0, 0, None)                \
    X(CompanyAddress, Ini, "Company Information", "CompanyAddress", "", Text, 0, 0, None)          \
    X(CompanyCityStateZip, Ini, "Company Information", "CompanyCityStateZip", "", Text, 0, 0,      \
        None)                                                                                      \
    X(CurrencySymbol, Ini, "Currency", "CurrencySymbol", "$", Text, 0, 0, None)                    \
    X(NumberofBackupCopies, Ini, "NumberofBackupCopies", "NumberofBackupCopies", "5", Int, 0, 9,   \
        None)                                                                                      \
    X(UseControlledForm, Ini, "Controlled Form", "Use Controlled Form", "0", Flag, 0, 0, None)     \
    X(FormTitle, Ini, "Controlled Form", "Form Title", "Calibration", Text, 0, 0, None)            \
    X(MemoFieldCaption, Ini, "Controlled Form", "Memo Field Caption", "Comment", Text, 0, 0, None) \
    X(FormNumber, Ini, "Controlled Form", "Form Number", "Form Number", Text, 0, 0, None)          \
    X(FormIssued, Ini, "Controlled Form", "Form Issued", "0", Flag, 0, 0, None)                    \
    X(ShowCompleted, Ini, "Controlled Form", "Show Completed", "True", Flag, 0, 0, None)           \
    X(ShowHistory, Ini, "Controlled Form", "Show History", "True", Flag, 0, 0, None)               \
    X(OpenedFromMainForm, Ini, "Opened From Main Form", "OpenedFromMainForm", "False", Bool, 0, 0, \
        None)                                                                                      \
    X(EarlyWarningInterval, Ini, "EarlyWarningInterval", "EarlyWarningInterval", "5", Int, 0, 99,  \
        None)                                                                                      \
    X(SMTPServer, Ini, "NotificationOptions", "SMTPServer", "", Text, 0, 0, None)                  \
    X(SenderName, Ini, "NotificationOptions", "SenderName", "", Text, 0, 0, None)                  \
    X(SenderEmail, Ini, "NotificationOptions", "SenderEmail", "", Text, 0, 0, None)                \
    X(Priority, Ini, "NotificationOptions", "Priority", "3", Int, -32768, 32767, None)             \
    X(Receipt, Ini, "NotificationOptions", "Receipt", "False", Bool, 0, 0, None)                   \
    X(EUserName, Ini, "NotificationOptions", "EUserName", "", Text, 0, 0, None)                    \
    X(EPassword, Ini, "NotificationOptions", "EPassword", "", Secret, 0, 0, None)                  \
    X(EMsg, Ini, "NotificationOptions", "EMsg", "", Text, 0, 0, None)                              \
    X(CCEmail, Ini, "NotificationOptions", "CCEmail", "", Text, 0, 0, None)                        \
    X(CCName, Ini, "NotificationOptions", "CCName", "", Text, 0, 0, None)                          \
    X(EmailSubject, Ini, "NotificationOptions", "EmailSubject", "", Text, 0, 0, None)              \
    X(ReportFormat, Ini, "NotificationOptions", "ReportFormat", "3", Int, 0, 3, None)              \
    X(ReportText, Ini, "NotificationOptions", "ReportText", "", Text, 0, 0, None)                  \
    X(DayofWeek1, Ini, "Work-days", "Day of Week 1", "1", Flag, 0, 0, None)                        \
    X(DayofWeek2, Ini, "Work-days", "Day of Week 2", "1", Flag, 0, 0, None)                        \
    X(DayofWeek3, Ini, "Work-days", "Day of Week 3", "1", Flag, 0, 0, None)                        \
    X(DayofWeek4, Ini, "Work-days", "Day of Week 4", "1", Flag, 0, 0, None)                        \
    X(DayofWeek5, Ini, "Work-days", "Day of Week 5", "1", Flag, 0, 0, None)                        \
    X(DayofWeek6, Ini, "Work-days", "Day of Week 6", "1", Flag, 0, 0, None)                        \
    X(DayofWeek7, Ini, "Work-days", "Day of Week 7", "1", Flag, 0, 0, None)                        \
    X(UseAuditTrail, Ini, "Auditing", "UseAuditTrail", "1", Flag, 0, 0, None)                      \
    X(DatabasePassword, Ini, "Calidora", "Summary Info", "", Secret, 0, 0, None)                   \
    X(ConfirmChanges, User, "Startup", "ConfirmChanges", "True", Flag, 0, 0, None)                 \
    X(UseMMYYYYFormat, Ini, "Date Options", "UseMMYYYYFormat", "0", Flag, 0, 0, None)             \
    X(IconsWebPage, Ini, "Icons", "IconsWebPage",                                                  \
        "https://www.calidora.example/cgi-bin/yabb2/YaBB.pl?board=Icons", Text, 0, 0,              \
        DefaultWhenEmpty)

enum class SettingStore { User, Ini };
enum class SettingType { Int, Flag, Bool, Text, Secret, Colour, Date };
enum class SettingOption { None, DefaultWhenEmpty, ProgramFolder };

enum class Setting {
#define CALIDORA_SETTING_ENUM(name, ...) name,
    CALIDORA_SETTINGS(CALIDORA_SETTING_ENUM)
#undef CALIDORA_SETTING_ENUM
        Count
};

struct SettingDef {
    Setting id;
    const char *name;
    SettingStore store;
    const char *section;
    const char *key;
    const char *defaultText;
    SettingType type;
    int min;
    int max;
    SettingOption option;
};

// The row of a setting.
const SettingDef &settingDef(Setting id);
// Every row, in table order (which is also the order of loading).
const SettingDef *settingTable();
constexpr int settingCount()
{
    return static_cast<int>(Setting::Count);
}

// The C++ type a setting of each type is exposed as.
template <SettingType T> struct SettingValue;
template <> struct SettingValue<SettingType::Int> {
    using type = int;
};
template <> struct SettingValue<SettingType::Flag> {
    using type = bool;
};
template <> struct SettingValue<SettingType::Bool> {
    using type = bool;
};
template <> struct SettingValue<SettingType::Text> {
    using type = QString;
};
template <> struct SettingValue<SettingType::Secret> {
    using type = QString;
};
template <> struct SettingValue<SettingType::Colour> {
    using type = long;
};
template <> struct SettingValue<SettingType::Date> {
    using type = QDate;
};
template <SettingType T> using SettingValue_t = typename SettingValue<T>::type;
