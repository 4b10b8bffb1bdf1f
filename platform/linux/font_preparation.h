// The fonts' start: the font libraries loaded by soname and fontconfig's set-up (its
// configuration files and every font folder's cache, the slowest step of the start by far),
// begun only once the first window's map has gone out to the display, on a thread of its own.
// Nothing of it then competes with the main thread's start for the processor or the memory
// map, and the bar stands silver until its first paint, which waits for the fonts without
// holding up the loop: the thread's end wakes the loop through a descriptor, and signals and
// the display's events are served meanwhile. A main thread that needs a font before any map
// (a message measured for its box) does the same work itself, at once. The thread never
// outlives the platform, whatever ends the start.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace vatro::platform::linux_desktop {

class FontPreparation {
public:
    // `load` opens the font libraries and starts fontconfig, throwing std::runtime_error with
    // the line the program ends on ("vatro: cannot load libfontconfig.so.1: ...") when a
    // library cannot be loaded.
    explicit FontPreparation(std::function<void()> load);
    ~FontPreparation();
    FontPreparation(const FontPreparation&) = delete;
    FontPreparation& operator=(const FontPreparation&) = delete;

    // Runs `load`, then `more` (faces to open ahead), on the thread; nothing once begun or
    // done. Where no thread can be had, at once.
    void start(std::function<void()> more = {});
    // True once the thread has finished (wait() returns at once then).
    bool ready() const { return done_.load(std::memory_order_acquire); }
    // Readable once the thread has finished, until wait(); -1 while there is nothing to wait
    // for.
    int readyFd() const { return readyFd_; }
    // Returns once the fonts are ready, doing the work here when nothing has begun it; from
    // then on the fonts belong to the calling thread. A font library that could not be loaded
    // ends the program here with its line on standard error and status 1: without text the
    // bar cannot be drawn, and nothing of the run is written.
    void wait();

private:
    // The work, wherever it runs; marks it done, failed or not.
    void prepare(const std::function<void()>& more);
    void join();

    std::function<void()> load_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    int readyFd_ = -1;
    bool begun_ = false;
    // Written by the thread before `done_`, read after its join.
    std::string failure_;
};

}  // namespace vatro::platform::linux_desktop
