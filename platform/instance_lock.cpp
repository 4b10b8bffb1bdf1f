#include "platform/instance_lock.h"

#include <cstdint>
#include <cstdio>

namespace vatro::platform {

std::string InstanceLockName(std::string_view realPath) {
    // FNV-1a: two settings files sharing a name by chance is as likely as a 64-bit
    // collision, and the name says nothing of the user's folders to other users.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char c : realPath) {
        hash ^= c;
        hash *= 0x100000001b3u;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("vatro-") + digits;
}

}  // namespace vatro::platform
