#include "platform/linux/font_preparation.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace vatro::platform::linux_desktop {

void FontPreparation::start(std::function<void()> more) {
    if (settled_ || thread_.joinable()) return;
    try {
        thread_ = std::thread([more = std::move(more)] {
            if (!FcInit()) return;
            try {
                if (more) more();
            } catch (...) {
            }
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first font the program needs initialises fontconfig
        // itself, as it would without this.
    }
}

}  // namespace vatro::platform::linux_desktop
