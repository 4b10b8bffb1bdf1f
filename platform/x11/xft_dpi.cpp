#include "platform/x11/xft_dpi.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vatro::platform::x11 {

std::optional<int> ParseXftDpi(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(value) || value <= 0 || value > 100000) return std::nullopt;
    return static_cast<int>(std::lround(value));
}

}  // namespace vatro::platform::x11
