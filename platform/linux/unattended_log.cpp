// Errors as the program ends with nobody to see a window: standard error, and the system
// log, where a session that ended leaves its traces.
#include <syslog.h>

#include <cstdio>

#include "platform/linux/services.h"

namespace vatro::platform::linux_desktop {

void ReportUnattended(const std::string& text) {
    std::fprintf(stderr, "Vatro: %s\n", text.c_str());
    std::fflush(stderr);
    openlog("vatro", LOG_PID, LOG_USER);
    // The text as data, never as a format: it holds a path the user chose.
    syslog(LOG_ERR, "%s", text.c_str());
    closelog();
}

}  // namespace vatro::platform::linux_desktop
