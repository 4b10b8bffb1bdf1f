/*
 * Fallback behaviour: unattended errors go to standard error, flushed at once, and
 * lockSettingsFile returns a plain InstanceLock whatever the path.
 */
#include "platform/platform.h"

#include <cstdio>

namespace vatro::platform {

void Platform::reportUnattended(const std::string& text) {
    std::fprintf(stderr, "Vatro: %s\n", text.c_str());
    std::fflush(stderr);
}

std::unique_ptr<InstanceLock> Files::lockSettingsFile(const std::string&) {
    return std::make_unique<InstanceLock>();
}

}  // namespace vatro::platform
