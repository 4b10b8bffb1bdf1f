#include "platform/linux/locale_patterns.h"

#include <gtest/gtest.h>

namespace vatro::platform::linux_desktop {
namespace {

struct TimeCase {
    const char* tFmt;
    const char* tFmtAmPm;
    const char* expected;
};

// T_FMT and T_FMT_AMPM as glibc's locales give them, and glibc's own flags.
TEST(LinuxLocalePatterns, TimeFromLocales) {
    const TimeCase cases[] = {
        {"%H:%M:%S", "%I:%M:%S %p", "HH:mm:ss"},     // C
        {"%r", "%I:%M:%S %p", "hh:mm:ss tt"},        // en_US: T_FMT stands for T_FMT_AMPM
        {"%r", "", "hh:mm:ss tt"},                   // %r without a T_FMT_AMPM
        {"%H.%M.%S", "", "HH.mm.ss"},                // fi_FI
        {"%T", "", "HH:mm:ss"},                      // de_DE
        {"%H時%M分%S秒", "", "HH時mm分ss秒"},          // ja_JP
        {"%-H.%M.%S", "", "H.mm.ss"},
        {"%k:%M:%S", "", "H:mm:ss"},
        {"%l:%M:%S %P", "", "h:mm:ss tt"},
        {"%-I:%M %p", "", "h:mm tt"},
        {"%OH:%OM:%OS", "", "HH:mm:ss"},
        {"%R", "", "HH:mm"},
        {"%Hh%M", "", "HHmm"},                       // a literal h would read as the hour
        {"%H:%M:%S %Z", "", "HH:mm:ss "},            // fields the framework lacks are left out
        {"%H%%", "", "HH%"},
        {"", "", "HH:mm:ss"},                        // nothing usable: the C locale's
        {"%H:%M:%", "", "HH:mm:"},                   // a dangling % is dropped
    };
    for (const auto& c : cases) EXPECT_EQ(TimePattern(c.tFmt, c.tFmtAmPm), c.expected) << c.tFmt;
}

TEST(LinuxLocalePatterns, DateFromLocales) {
    const std::pair<const char*, const char*> cases[] = {
        {"%m/%d/%y", "MM/dd/yy"},        // C
        {"%m/%d/%Y", "MM/dd/yyyy"},      // en_US
        {"%d.%m.%Y", "dd.MM.yyyy"},      // fi_FI, de_DE
        {"%Y-%m-%d", "yyyy-MM-dd"},      // sv_SE
        {"%F", "yyyy-MM-dd"},
        {"%D", "MM/dd/yy"},
        {"%Y年%m月%d日", "yyyy年MM月dd日"},  // ja_JP
        {"%-d.%-m.%Y", "d.M.yyyy"},
        {"%e.%m.%Y", "d.MM.yyyy"},
        {"%d %b %Y", "dd MM yyyy"},      // month names are shown as numbers
        {"%Ey", "yy"},
        {"", "MM/dd/yy"},
    };
    for (const auto& [format, expected] : cases) EXPECT_EQ(DatePattern(format), expected) << format;
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
