// The values of the settings file, one field per key. The bar and the options dialog
// each own one and exchange values only through the file.
#pragma once

#include <cstdint>

namespace vatro {

struct TSettings {
    std::int32_t Left = 0;  // "Lomake" "Left"
    std::int32_t Top = 0;   // "Lomake" "Top"
    std::int32_t HD = 0;    // "Options" "HD", drive number, 3 = C:
    std::int32_t Free = 0;  // "Options" "Free", unit of the space display
    bool C1 = false;        // "Options" "C1", confirm exit
    bool C2 = false;        // "Options" "C2", confirm shutdown
    bool C3 = false;        // "Options" "C3", confirm restart
    std::int32_t P = 0;     // "Lomake" "P", placement code
    bool Col = false;       // "Options" "Col", red space display when low
    bool Be = false;        // "Options" "Be", hourly beep
    bool OnT = false;       // "Options" "OnT", bar stays on top
    std::int32_t Lt = 0;    // "Options" "Lt", 1 free space, 2 used space
    std::int32_t Vr = 0;    // "Options" "Vr", low-space limit in percent

    friend bool operator==(const TSettings&, const TSettings&) = default;
};

}  // namespace vatro
