// The bar's side of the space queries. A drive slow to answer leaves the display as it
// is until its answer comes; one that has not answered for 30 seconds counts as a drive
// that cannot be read, and goes on counting so until it answers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/platform.h"

namespace vatro {

class DiskQuery {
public:
    static constexpr std::int64_t kSilenceMs = 30000;

    // The space to show now; nullopt while the drive's answer is awaited.
    std::optional<platform::DriveSpace> ask(platform::Platform& platform, int drive, platform::AnswerWait wait);
    // The late answer of the drive has come; the next ask asks it afresh. True when the
    // drive's silence already failed a refresh.
    bool answered(int drive);

private:
    struct Waiting {
        std::int64_t askedAt = 0;
        bool silenceCounted = false;
    };
    // Drives asked but not answered yet.
    std::map<int, Waiting> waiting_;
};

}  // namespace vatro
