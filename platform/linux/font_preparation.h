// Fontconfig's start (its configuration files and every font folder's cache: the slowest step
// of the program's start by far) on a thread of its own, from the platform's creation on,
// while the main thread reads the settings, builds the forms and maps the bar. Begun only
// as the bar's map goes out, it would leave the bar silver for all of its length (20 ms and
// more in a sanitized build); beside the main thread it slows the map by a few milliseconds
// on a loaded machine, and the bar is painted about when it was before, mapped earlier.
// The first use of a font waits for the thread, so the fonts are never touched from two
// threads at once; and the thread never outlives the platform, whatever ends the start.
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

    // Initialises fontconfig, then runs `more` (faces to open ahead), on the thread; nothing
    // once the fonts have been used (waited for) already. What fails there is left for the
    // main thread to meet again, and report, at its first use.
    void start(std::function<void()> more = {});
    // Returns once the thread has ended, at once when there is none; from then on the fonts
    // belong to the calling thread.
    void wait() {
        settled_ = true;
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
    bool settled_ = false;
};

}  // namespace vatro::platform::linux_desktop
