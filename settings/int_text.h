// The integer syntax of settings values.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vatro {

// The number a stored value holds: optional leading blanks, then an optional sign and
// decimal digits, or "$" (also written "0x") and up to 32 bits of hexadecimal digits,
// which are taken as the bit pattern, so "$FFFFFFFF" is -1. nullopt when the text is
// anything else or the number does not fit in 32 bits.
std::optional<std::int32_t> ParseSettingInt(std::string_view text);

}  // namespace vatro
