// Clock and regional settings: local time with milliseconds, and the user's locale read
// once through nl_langinfo and turned into the framework's patterns.
#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include "platform/linux/locale_patterns.h"
#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {

Regional ReadRegionalSettings() {
    // The environment's locale for the texts the user sees: the time and date patterns with
    // their designators, and the decimal separator. Numbers inside the program (the
    // settings file, formatting) stay in the C locale so that a decimal comma never changes
    // how the program parses or prints them, and so does the character classification,
    // which nothing here needs and whose tables would cost the environment's locale in
    // memory. A process's locale cannot change under it, so reading it once is enough and
    // regionalSettingsChanged never comes.
    setlocale(LC_TIME, "");
    setlocale(LC_NUMERIC, "");
    Regional r;
    r.longTime = TimePattern(nl_langinfo(T_FMT), nl_langinfo(T_FMT_AMPM));
    r.shortDate = DatePattern(nl_langinfo(D_FMT));
    r.decimalSeparator = nl_langinfo(RADIXCHAR);
    r.am = nl_langinfo(AM_STR);
    r.pm = nl_langinfo(PM_STR);
    if (r.decimalSeparator.empty()) r.decimalSeparator = ".";
    setlocale(LC_NUMERIC, "C");
    return r;
}

LocalTime DesktopServices::localTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_nsec / 1000000)};
}

}  // namespace vatro::platform::linux_desktop
