// Reading and writing the file's keys by the table in settings_record.h. Each reader and
// writer of the program names the keys it uses, in its order, as a list of its own.
#pragma once

#include <span>

#include "settings/settings_file.h"
#include "settings/settings_record.h"

namespace vatro::platform {
class Platform;
}

namespace vatro {

// One access to the settings file (settings_location.h says where); the path is formed
// afresh each time, and the access ends when the caller lets it go.
SettingsFile OpenSettings(platform::Platform& platform);

// Reads the keys in order into their fields; a key's default is what its field holds.
void ReadSettings(SettingsFile& file, TSettings& settings, std::span<const SettingKey> keys);
// Writes the keys' fields in order; a refused write throws and no later key is written.
void WriteSettings(SettingsFile& file, const TSettings& settings, std::span<const SettingKey> keys);

// An integer key whose value is not a field of TSettings.
int ReadSetting(SettingsFile& file, const SettingKey& key, int defaultValue);
void WriteSetting(SettingsFile& file, const SettingKey& key, int value);

}  // namespace vatro
