// Fontconfig's start (its configuration files and every font folder's cache: the slowest step
// of the program's start by far) on a thread of its own, from the platform's creation on,
// while the main thread reads the settings, builds the forms and maps the bar. The first use
// of a font waits for it here, so the fonts are never touched from two threads at once; and
// the thread never outlives the platform, whatever ends the start.
#pragma once

#include <functional>
#include <thread>

namespace vatro::platform::linux_desktop {

class FontPreparation {
public:
    FontPreparation() = default;
    ~FontPreparation() { wait(); }
    FontPreparation(const FontPreparation&) = delete;
    FontPreparation& operator=(const FontPreparation&) = delete;

    // Initialises fontconfig, then runs `more` (faces to open ahead), on the thread. What
    // fails there is left for the main thread to meet again, and report, at its first use.
    // Only once the process's locale is set: fontconfig reads it as it parses.
    void start(std::function<void()> more = {});
    // Returns once the thread has ended; at once when it never started or was waited for.
    void wait() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

}  // namespace vatro::platform::linux_desktop
