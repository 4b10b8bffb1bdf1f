// One bar per settings file: the lock a running bar holds, and the name it goes by.
#pragma once

#include <string>
#include <string_view>

namespace vatro::platform {

// Held for as long as it lives: this process is the one bar of its settings file.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
};

// The system-wide name of the lock of a settings file, from the file's real path: "vatro-"
// and 16 hexadecimal digits, short enough for every system's names (an abstract socket, a
// named mutex), whatever the path's length or characters.
std::string InstanceLockName(std::string_view realPath);

}  // namespace vatro::platform
