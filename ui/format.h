// Time and date texts in the regional settings' own pattern language.
#pragma once

#include <string>

#include "platform/platform.h"

namespace vatro::ui {

// Time patterns: H and HH (0-23), h and hh (1-12), m and mm, s and ss, t (first character
// of the designator), tt (the whole designator); the doubled forms give two digits.
// Date patterns: d and dd, M and MM, y or yy (two-digit year), yyy or yyyy (the year in at
// least four digits). Longer runs of a letter are read two at a time (four for y), text
// in single quotes stands as written ('' is one quote), and every other character is
// copied as it is.
std::string FormatTime(const platform::LocalTime& t, const platform::Regional& r);
std::string FormatDate(const platform::LocalTime& t, const platform::Regional& r);

}  // namespace vatro::ui
