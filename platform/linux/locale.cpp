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
    // memory. The environment's locale is fixed for the process's life, so reading it once is
    // enough and regionalSettingsChanged never comes. The categories are read into locale objects of
    // their own rather than set for the process: the font thread may be parsing fontconfig's
    // numbers under the process's LC_NUMERIC meanwhile.
    const locale_t time = newlocale(LC_TIME_MASK, "", nullptr);
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", nullptr);
    // A category whose locale is not installed falls back on its own to the process's, the C
    // locale's, as setlocale would leave it.
    auto item = [](nl_item what, locale_t in) { return in ? nl_langinfo_l(what, in) : nl_langinfo(what); };
    Regional r;
    r.longTime = TimePattern(item(T_FMT, time), item(T_FMT_AMPM, time));
    r.shortDate = DatePattern(item(D_FMT, time));
    r.decimalSeparator = item(RADIXCHAR, numeric);
    r.am = item(AM_STR, time);
    r.pm = item(PM_STR, time);
    if (r.decimalSeparator.empty()) r.decimalSeparator = ".";
    for (locale_t in : {numeric, time})
        if (in) freelocale(in);
    return r;
}

Regional DesktopServices::regional() { return ReadRegionalSettings(); }

LocalTime DesktopServices::localTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_nsec / 1000000)};
}

}  // namespace vatro::platform::linux_desktop
