// Turns the C library's strftime patterns into the framework's time and date patterns.
#pragma once

#include <string>
#include <string_view>

namespace vatro::platform::linux_desktop {

// tFmt is the locale's T_FMT, tFmtAmPm its T_FMT_AMPM (what %r stands for). The result uses
// H HH h hh mm ss tt; a literal letter that the framework would read as a field is left out.
std::string TimePattern(std::string_view tFmt, std::string_view tFmtAmPm);

// dFmt is the locale's D_FMT. The result uses d dd M MM yy yyyy; month names become MM,
// weekday names and other fields the framework cannot show are left out.
std::string DatePattern(std::string_view dFmt);

}  // namespace vatro::platform::linux_desktop
