#include <cstdio>
#include <memory>
#include <stdexcept>

#include "bar/program.h"
#include "platform/platform.h"
#include "ui/application.h"

int main() {
    std::unique_ptr<vatro::platform::Platform> platform;
    try {
        platform = vatro::platform::CreateNativePlatform();
    } catch (const std::runtime_error& error) {
        // No display to open: there is no window to report it in. Plain stdio, since the
        // iostreams would cost every run their start-up for this one line.
        std::fputs(error.what(), stderr);
        std::fputc('\n', stderr);
        return 1;
    }
    vatro::ui::Application app(*platform);
    return vatro::RunProgram(app);
}
