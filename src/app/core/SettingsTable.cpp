/*
 * Expands the settings list into a constant array with one row per Setting in enum order, so
 * settingDef finds a row by the enum's value.
 */
#include "SettingsTable.h"

namespace
{
#define CALIDORA_SETTING_ROW(name, store, section, key, def, type, min, max, option)               \
    SettingDef { Setting::name, #name, SettingStore::store, section, key, def, SettingType::type,  \
        min, max, SettingOption::option },

const SettingDef table[] = { CALIDORA_SETTINGS(CALIDORA_SETTING_ROW) };
#undef CALIDORA_SETTING_ROW

// The rows and the enum come from the same list; the build fails if their counts differ.
static_assert(
    sizeof(table) / sizeof(table[0]) == static_cast<size_t>(Setting::Count), "one row per setting");
} // namespace

const SettingDef &settingDef(Setting id)
{
    return table[static_cast<int>(id)];
}

const SettingDef *settingTable()
{
    return table;
}
