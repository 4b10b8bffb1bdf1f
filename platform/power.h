// Asking the system to restart or to shut down.
#pragma once

namespace vatro::platform {

enum class PowerRequest { Restart, Shutdown };

class Power {
public:
    virtual ~Power() = default;
    // Never forced: the system may ask the user or refuse.
    virtual void requestPower(PowerRequest request) = 0;
};

}  // namespace vatro::platform
