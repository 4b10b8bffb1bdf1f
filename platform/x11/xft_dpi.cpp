#include "platform/x11/xft_dpi.h"

#include <cstdint>

#include "platform/rounding.h"

namespace vatro::platform::x11 {
namespace {

// Far beyond any screen's density; larger values are refused.
constexpr double kMaxDpi = 100000;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number that is the whole text: digits with an optional fraction and exponent,
// as from_chars reads them. Read here because the library's reading of a double calls libm's
// rounding-mode functions, and with them the program would load libm before the bar's map.
// Anything far above kMaxDpi may come back as any value above it.
std::optional<double> ParseDecimal(std::string_view text) {
    // Fifteen significant digits at most, so the mantissa is an exact double; the ones cut
    // off only ever lower the value's magnitude, which keeps a half a half and what lies
    // below one below it.
    constexpr std::uint64_t kKeptDigits = 100000000000000;  // 10^14
    std::uint64_t mantissa = 0;
    int exponent = 0;
    bool digits = false;
    std::size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, digits = true) {
        if (mantissa < kKeptDigits)
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
        else
            ++exponent;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i]); ++i, digits = true) {
            if (mantissa >= kKeptDigits) continue;
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
            --exponent;
        }
    }
    if (!digits) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        int shift = 0;
        bool shiftDigits = false;
        for (; i < text.size() && IsDigit(text[i]); ++i, shiftDigits = true)
            if (shift < 100000) shift = shift * 10 + (text[i] - '0');
        if (!shiftDigits) return std::nullopt;
        exponent += negative ? -shift : shift;
    }
    if (i != text.size()) return std::nullopt;
    double value = static_cast<double>(mantissa);
    if (mantissa == 0) return value;
    for (; exponent > 0 && value <= kMaxDpi; --exponent) value *= 10;
    if (exponent >= 0) return value;
    // One division by a power of ten that is exact as a double, so a half stays a half.
    if (exponent < -22) return 0.0;
    double divisor = 1;
    for (; exponent < 0; ++exponent) divisor *= 10;
    return value / divisor;
}

}  // namespace

std::optional<int> ParseXftDpi(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const std::optional<double> value = ParseDecimal(text);
    if (!value || *value > kMaxDpi) return std::nullopt;
    // A density that rounds to nothing is none: every size scaled by it would be zero.
    const auto dpi = static_cast<int>(RoundToNearest(*value));
    if (dpi < 1) return std::nullopt;
    return dpi;
}

}  // namespace vatro::platform::x11
