// The values of the settings file, one field per key, and the codes they hold. The bar and
// the options dialog each own a TSettings and exchange values only through the file.
#pragma once

#include <cstdint>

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

// The built-in values the bar starts from before it reads the file; its position is where
// it first stands, at the upper right of the screen.
inline constexpr TSettings kBarBuiltInSettings{
    .P = placement::kUpperRight, .Col = false, .Be = true, .Lt = space_kind::kFree, .Vr = 25};
// What the bar goes on with, its first position kept, when the file lacks the marker of a
// normal exit: the built-in values, drive C: in megabytes, and a restart asked first.
inline constexpr TSettings kUnmarkedFileSettings = [] {
    TSettings s = kBarBuiltInSettings;
    s.HD = 3;
    s.Free = space_unit::kMegabytes;
    s.C1 = false;
    s.C2 = false;
    s.C3 = true;
    return s;
}();
// The options dialog's "Oletukset": every value but the drive and the positions, which it
// keeps.
inline constexpr TSettings kDialogDefaultSettings{.Free = space_unit::kMegabytes,
                                                  .C1 = false,
                                                  .C2 = false,
                                                  .C3 = true,
                                                  .P = placement::kUpperRight,
                                                  .Col = true,
                                                  .Be = true,
                                                  .OnT = false,
                                                  .Lt = space_kind::kFree,
                                                  .Vr = 25};

}  // namespace vatro
