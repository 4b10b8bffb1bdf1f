#include "platform/linux/font_preparation.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vatro::platform::linux_desktop {

FontPreparation::FontPreparation(std::function<void()> load) : load_(std::move(load)) {}

FontPreparation::~FontPreparation() { join(); }

void FontPreparation::prepare(const std::function<void()>& more) {
    try {
        load_();
        // What fails from here on is met again, and reported, at the first use of a font.
        try {
            if (more) more();
        } catch (...) {
        }
    } catch (const std::runtime_error& error) {
        failure_ = error.what();
    }
    done_.store(true, std::memory_order_release);
}

void FontPreparation::start(std::function<void()> more) {
    if (std::exchange(begun_, true)) return;
    // Without the descriptor the thread's end would wake nothing, and the bar would stand
    // unpainted until some other event came: the work is done now instead, as without a thread.
    readyFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (readyFd_ >= 0) {
        try {
            thread_ = std::thread([this, more = std::move(more)] {
                prepare(more);
                const std::uint64_t one = 1;
                // A full counter is still readable, which is all the loop asks of it.
                [[maybe_unused]] ssize_t written = write(readyFd_, &one, sizeof one);
            });
            return;
        } catch (const std::system_error&) {
        }
    }
    // No thread to be had: the work is done now, and the loop finds it ready.
    prepare(more);
}

void FontPreparation::join() {
    if (thread_.joinable()) thread_.join();
    if (readyFd_ >= 0) close(readyFd_);
    readyFd_ = -1;
}

void FontPreparation::wait() {
    if (!std::exchange(begun_, true)) prepare({});
    join();
    if (failure_.empty()) return;
    std::fputs((failure_ + "\n").c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace vatro::platform::linux_desktop
