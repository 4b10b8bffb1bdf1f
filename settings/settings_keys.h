// The table of the settings file's keys, and reading and writing them by it. Each reader
// and writer of the program names the keys it uses, in its order, as a list of its own.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "settings/settings_file.h"
#include "settings/settings_record.h"

namespace vatro {

// One key of the file: its section, its name as the program writes it, and the field of
// TSettings that holds it, an integer or a flag (none for the keys whose value lives
// elsewhere, which are integers).
struct SettingKey {
    std::string_view section;
    std::string_view name;
    std::int32_t TSettings::*integer = nullptr;
    bool TSettings::*flag = nullptr;
    // Read into its field through one byte, as the drive number always has been.
    bool oneByte = false;

    // The same key written with another spelling; names match without regard to case, so
    // only a key the file does not have yet is stored as spelled.
    constexpr SettingKey spelled(std::string_view other) const {
        SettingKey key = *this;
        key.name = other;
        return key;
    }
    constexpr SettingKey inOneByte() const {
        SettingKey key = *this;
        key.oneByte = true;
        return key;
    }
};

constexpr SettingKey IntegerKey(std::string_view section, std::string_view name,
                                std::int32_t TSettings::*field = nullptr) {
    return {section, name, field, nullptr};
}
constexpr SettingKey FlagKey(std::string_view section, std::string_view name, bool TSettings::*field) {
    return {section, name, nullptr, field};
}

// Every key of the file.
namespace keys {
inline constexpr SettingKey kLeft = IntegerKey("Lomake", "Left", &TSettings::Left);
inline constexpr SettingKey kTop = IntegerKey("Lomake", "Top", &TSettings::Top);
inline constexpr SettingKey kP = IntegerKey("Lomake", "P", &TSettings::P);
// The mark of a normal exit; without it nothing else in the file is trusted.
inline constexpr SettingKey kTst = IntegerKey("Lomake", "Tst");
// The options dialog's own position; its presence marks a file the dialog has saved.
inline constexpr SettingKey kOptionsLeft = IntegerKey("Options", "Left");
inline constexpr SettingKey kOptionsTop = IntegerKey("Options", "Top");
inline constexpr SettingKey kHD = IntegerKey("Options", "HD", &TSettings::HD);
inline constexpr SettingKey kFree = IntegerKey("Options", "Free", &TSettings::Free);
inline constexpr SettingKey kC1 = FlagKey("Options", "C1", &TSettings::C1);
inline constexpr SettingKey kC2 = FlagKey("Options", "C2", &TSettings::C2);
inline constexpr SettingKey kC3 = FlagKey("Options", "C3", &TSettings::C3);
inline constexpr SettingKey kCol = FlagKey("Options", "Col", &TSettings::Col);
inline constexpr SettingKey kBe = FlagKey("Options", "Be", &TSettings::Be);
inline constexpr SettingKey kOnT = FlagKey("Options", "OnT", &TSettings::OnT);
inline constexpr SettingKey kLt = IntegerKey("Options", "Lt", &TSettings::Lt);
inline constexpr SettingKey kVr = IntegerKey("Options", "Vr", &TSettings::Vr);
}  // namespace keys

// The marker value a normal exit leaves under "Tst".
inline constexpr std::int32_t kNormalExitMarker = 101;
// The default read where only a key's presence matters; a stored -123 counts as absent too.
inline constexpr std::int32_t kAbsentValue = -123;

}  // namespace vatro

namespace vatro::platform {
class Platform;
}

namespace vatro {

// One access to the settings file (settings_location.h says where); the path is formed
// afresh each time but during the start (settings_at_start.h), and the access ends when the
// caller lets it go.
SettingsFile OpenSettings(platform::Platform& platform);

// Reads the keys in order into their fields; a key's default is what its field holds.
void ReadSettings(SettingsFile& file, TSettings& settings, std::span<const SettingKey> keys);
// Writes the keys' fields in order; a refused write throws and no later key is written.
void WriteSettings(SettingsFile& file, const TSettings& settings, std::span<const SettingKey> keys);

// An integer key whose value is not a field of TSettings.
int ReadSetting(SettingsFile& file, const SettingKey& key, int defaultValue);
void WriteSetting(SettingsFile& file, const SettingKey& key, int value);

}  // namespace vatro
