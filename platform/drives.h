// The drives present, by letter, and their space, asked without blocking the loop.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vatro::platform {

struct Drive {
    char letter = 'c';   // lower case
    std::string label;   // what a drive list shows, e.g. "c: /"
};

// Whether a space query holds the loop for its answer a moment.
enum class AnswerWait {
    // A few milliseconds, so a local drive's figures show in the frame that asked for them.
    Briefly,
    // Not at all: the answer is taken at the loop's next wake (a periodic refresh, whose
    // figures may show a tick later), so it costs the loop no wake of its own.
    NextWake,
    // The bar's first query, made while it is created: NextWake where the backend maps the
    // bar before the answer could come and takes it before the first paint (X11, Wayland);
    // Briefly where the window is shown only after its creation anyway (Windows), so that
    // an unreadable drive still ends the creation there.
    AtStart,
};

// The free and total bytes of a drive; -1 for both when it cannot be read.
struct DriveSpace {
    std::int64_t freeBytes = -1;
    std::int64_t totalBytes = -1;
    friend bool operator==(const DriveSpace&, const DriveSpace&) = default;
};

// Drives are numbered 1 = A:, 2 = B:, 3 = C: ...; 0 is the drive of the current directory.
class Drives {
public:
    virtual ~Drives() = default;
    virtual std::vector<Drive> drives() = 0;
    // The process's current directory, as it stands now; which drive holds it is asked
    // apart, since on Linux that takes the mount table, which a drive list made at start
    // need not read until it is first shown.
    virtual std::string currentDirectory() = 0;
    // The drive (lower case) that holds a directory currentDirectory gave.
    virtual char driveOfDirectory(const std::string& directory) = 0;
    // Asks for a drive's space without blocking the loop: the answer when the system gives
    // it within a few milliseconds (AnswerWait::Briefly), else nullopt and the answer comes
    // later through AppEvents::driveSpaceAnswered. While a query of the drive is
    // outstanding no second one is asked; its answer serves both.
    virtual std::optional<DriveSpace> requestDriveSpace(int drive, AnswerWait wait) = 0;
};

}  // namespace vatro::platform
