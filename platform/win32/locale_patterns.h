// Turns Windows' locale patterns (LOCALE_STIMEFORMAT, LOCALE_SSHORTDATE) into the
// framework's time and date patterns.
#pragma once

#include <string>
#include <string_view>

namespace vatro::platform::win32 {

// Windows' time letters are the framework's own (h hh H HH m mm s ss t tt, quoted literals);
// a run longer than the framework reads is cut to two.
std::string TimePattern(std::string_view windows);

// d dd M MM y yy yyyy pass; weekday names (ddd, dddd) are left out with the separator that
// follows them, month names (MMM, MMMM) become MM, a single y becomes yy, eras (g) go.
std::string DatePattern(std::string_view windows);

}  // namespace vatro::platform::win32
