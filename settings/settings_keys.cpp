/*
 * Opens the settings file and moves values between it and TSettings by lists of keys. Each key
 * carries a member pointer that picks the field, so one loop serves every list.
 */
#include "settings/settings_keys.h"

#include <cstdint>
#include <stdexcept>

#include "platform/platform.h"
#include "settings/settings_at_start.h"
#include "settings/settings_location.h"

namespace vatro {

// The returned object refers to the store, so it must not outlive the SettingsAtStart or the
// platform's files it came from.
SettingsFile OpenSettings(platform::Platform& platform) {
    platform::Files& files = platform.services().files;
    if (SettingsAtStart* start = SettingsAtStart::Current(files)) return SettingsFile(start->store(), start->path());
    return SettingsFile(files, SettingsFilePath(files));
}

void ReadSettings(SettingsFile& file, TSettings& settings, std::span<const SettingKey> keys) {
    for (const SettingKey& key : keys) {
        if (key.flag) {
            bool& field = settings.*key.flag;
            field = file.ReadFlagSetting(key.section, key.name, field);
        } else if (key.integer) {
            std::int32_t& field = settings.*key.integer;
            const int value = file.ReadIntSetting(key.section, key.name, field);
            // One byte keeps the value modulo 256: 259 becomes 3 and -1 becomes 255.
            field = key.oneByte ? static_cast<std::uint8_t>(value) : value;
        } else {
            // A key such as kTst has no field and belongs to ReadSetting; in a list it throws,
            // after the keys before it were read.
            throw std::logic_error("the key " + std::string(key.name) + " has no field");
        }
    }
}

// Writes the field whole: oneByte affects reading only.
void WriteSettings(SettingsFile& file, const TSettings& settings, std::span<const SettingKey> keys) {
    for (const SettingKey& key : keys) {
        if (key.flag)
            file.WriteFlagSetting(key.section, key.name, settings.*key.flag);
        else if (key.integer)
            file.WriteIntSetting(key.section, key.name, settings.*key.integer);
        else
            throw std::logic_error("the key " + std::string(key.name) + " has no field");
    }
}

int ReadSetting(SettingsFile& file, const SettingKey& key, int defaultValue) {
    return file.ReadIntSetting(key.section, key.name, defaultValue);
}

void WriteSetting(SettingsFile& file, const SettingKey& key, int value) {
    file.WriteIntSetting(key.section, key.name, value);
}

}  // namespace vatro
