// What the Linux unit tests hand the pieces that tell the program something: it writes down
// what it was told, in order, and counts the session's ends of both kinds.
#pragma once

#include <string>

#include "platform/platform.h"

namespace vatro::platform::linux_desktop {

class RecordingAppEvents : public AppEvents {
public:
    void activated() override { told += "activated "; }
    void restored() override { told += "restored "; }
    void regionalSettingsChanged() override { told += "regional "; }
    void sessionEnding() override {
        told += "ending ";
        ++endings;
    }
    void sessionEndsNow() override {
        told += "ends-now ";
        ++endings;
    }
    void driveSpaceAnswered(int, const DriveSpace&) override { told += "drive "; }
    void screenChanged() override { told += "screen "; }

    std::string told;
    int endings = 0;
};

}  // namespace vatro::platform::linux_desktop
