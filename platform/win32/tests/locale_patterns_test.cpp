// Windows' locale patterns in the framework's language: what the regional settings of common
// locales become.
#include <gtest/gtest.h>

#include "platform/win32/locale_patterns.h"

namespace vatro::platform::win32 {
namespace {

TEST(Win32LocalePatterns, TimeFormats) {
    struct Case {
        const char* windows;
        const char* ours;
    } cases[] = {
        {"H:mm:ss", "H:mm:ss"},            // en-GB, de-DE
        {"h:mm:ss tt", "h:mm:ss tt"},      // en-US
        {"H.mm.ss", "H.mm.ss"},            // fi-FI
        {"tt h:mm:ss", "tt h:mm:ss"},      // ko-KR
        {"HH'h'mm", "HH'h'mm"},            // a quoted literal letter stays quoted
        {"hhh:mmm:sss", "hh:mm:ss"},       // runs beyond two are cut
    };
    for (const Case& c : cases) EXPECT_EQ(TimePattern(c.windows), c.ours) << c.windows;
}

TEST(Win32LocalePatterns, ShortDateFormats) {
    struct Case {
        const char* windows;
        const char* ours;
    } cases[] = {
        {"d.M.yyyy", "d.M.yyyy"},          // fi-FI
        {"M/d/yyyy", "M/d/yyyy"},          // en-US
        {"dd/MM/yy", "dd/MM/yy"},
        {"yyyy-MM-dd", "yyyy-MM-dd"},      // sv-SE
        {"d-MMM-y", "d-MM-yy"},            // month names become numbers, one y two
        {"dddd, d. MMMM yyyy", "d. MM yyyy"},  // the weekday goes with its separator
        {"d.M.yyyy dddd", "d.M.yyyy"},     // and leaves no blank behind
        {"gg yyyy/M/d", "yyyy/M/d"},       // eras go
        {"yyyy'年'M'月'd'日'", "yyyy'年'M'月'd'日'"},
    };
    for (const Case& c : cases) EXPECT_EQ(DatePattern(c.windows), c.ours) << c.windows;
}

}  // namespace
}  // namespace vatro::platform::win32
