/*
 * Cuts parts off the end of the path until realpath resolves what is left, then joins them on
 * again. With only /home/a existing, /home/a/x/y collects "y", then "x/y", and returns the real
 * path of /home/a followed by "/x/y".
 */
#include "platform/linux/lock_path.h"

#include <stdlib.h>

namespace vatro::platform::linux_desktop {

std::string LockPath(const std::string& path) {
    std::string existing = path;
    std::string rest;
    for (;;) {
        if (char* real = realpath(existing.c_str(), nullptr)) {
            std::string result = real;
            free(real);
            if (!rest.empty()) result += (result == "/" ? "" : "/") + rest;
            return result;
        }
        const std::size_t slash = existing.find_last_of('/');
        // With nothing left to cut, the path is returned as it was given.
        if (slash == std::string::npos || existing == "/") return path;
        // Empty parts and "." of the missing rest name nothing: "a//b/./c" is "a/b/c".
        const std::string part = existing.substr(slash + 1);
        if (!part.empty() && part != ".") rest = rest.empty() ? part : part + "/" + rest;
        existing = slash == 0 ? "/" : existing.substr(0, slash);
    }
}

}  // namespace vatro::platform::linux_desktop
