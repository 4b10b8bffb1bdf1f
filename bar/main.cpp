#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bar/command_line.h"
#include "bar/program.h"
#include "platform/platform.h"
#include "settings/settings_at_start.h"
#include "ui/application.h"

namespace {

// Plain stdio, since the iostreams would cost every run their start-up for a few lines.
// False when the text did not reach the stream (a closed pipe, a full disk).
bool Print(std::FILE* stream, const std::string& text) {
    const bool written = std::fputs(text.c_str(), stream) >= 0;
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = vatro::ProgramName(argc > 0 ? argv[0] : "");
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const vatro::CommandLine command = vatro::ParseCommandLine(program, arguments);
    if (command.action != vatro::CommandLineAction::RunBar) {
        vatro::platform::ConnectStandardStreams();
        if (command.action == vatro::CommandLineAction::Refuse) {
            Print(stderr, command.text);
            return command.exitStatus;
        }
        // An answer that never arrived is no success: a script reading it must not go on.
        if (!Print(stdout, command.text)) {
            Print(stderr, program + ": cannot write to standard output: " + std::strerror(errno) + "\n");
            return 1;
        }
        return command.exitStatus;
    }

    std::unique_ptr<vatro::platform::Platform> platform;
    try {
        platform = vatro::platform::CreateNativePlatform();
    } catch (const std::runtime_error& error) {
        // No display to open: there is no window to report it in.
        vatro::platform::ConnectStandardStreams();
        Print(stderr, std::string(error.what()) + "\n");
        return 1;
    }
    // Two bars on one settings file would stand on top of each other and overwrite each
    // other's writes; the second leaves the first alone. Held until the program ends.
    vatro::platform::Files& files = platform->services().files;
    auto start = std::make_unique<vatro::SettingsAtStart>(files);
    const auto lock = files.lockSettingsFile(start->path());
    if (!lock) {
        vatro::platform::ConnectStandardStreams();
        Print(stderr, vatro::AlreadyRunningText(program, start->path()));
        return 0;
    }
    vatro::ui::Application app(*platform);
    return vatro::RunProgram(app, std::move(start));
}
