// The system's default beep.
#pragma once

namespace vatro::platform {

class Sound {
public:
    virtual ~Sound() = default;
    virtual void beep() = 0;
};

}  // namespace vatro::platform
