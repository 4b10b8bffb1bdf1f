// The values of the settings file, one field per key, and the table of its keys. The bar
// and the options dialog each own a TSettings and exchange values only through the file.
#pragma once

#include <cstdint>
#include <string_view>

namespace vatro {

struct TSettings {
    std::int32_t Left = 0;  // the bar's saved position
    std::int32_t Top = 0;
    std::int32_t HD = 0;    // drive number, 3 = C:
    std::int32_t Free = 0;  // unit of the space display, a space_unit code
    bool C1 = false;        // confirm exit
    bool C2 = false;        // confirm shutdown
    bool C3 = false;        // confirm restart
    std::int32_t P = 0;     // a placement code
    bool Col = false;       // red space display when low
    bool Be = false;        // hourly beep
    bool OnT = false;       // bar stays on top
    std::int32_t Lt = 0;    // a space_kind code
    std::int32_t Vr = 0;    // low-space limit in percent

    friend bool operator==(const TSettings&, const TSettings&) = default;
};

// The codes the file stores. They stay plain numbers: a hand-edited file may hold any.
namespace placement {  // "P": where the bar stands
inline constexpr std::int32_t kUpperRight = 1;
inline constexpr std::int32_t kLowerRight = 2;
inline constexpr std::int32_t kLowerLeft = 3;
inline constexpr std::int32_t kUpperLeft = 4;
inline constexpr std::int32_t kSavedPosition = 5;
}  // namespace placement
namespace space_unit {  // "Free": how the space is shown
inline constexpr std::int32_t kMegabytes = 1;
inline constexpr std::int32_t kGigabytes = 2;
inline constexpr std::int32_t kPercent = 3;
inline constexpr std::int32_t kGauge = 4;
}  // namespace space_unit
namespace space_kind {  // "Lt": which space is shown
inline constexpr std::int32_t kFree = 1;
inline constexpr std::int32_t kUsed = 2;
}  // namespace space_kind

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
