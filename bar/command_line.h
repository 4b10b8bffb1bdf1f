// The program's command line: no argument starts the bar; --help and --version answer and
// end. The texts are the same on every system.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vatro {

enum class CommandLineAction { RunBar, ShowHelp, ShowVersion, Refuse };

struct CommandLine {
    CommandLineAction action = CommandLineAction::RunBar;
    // What to print: the help or the version for standard output, the one-line usage with
    // the offending argument for standard error.
    std::string text;
    // 0, or 2 for an argument the program does not know.
    int exitStatus = 0;
};

// `program` is the name it was started by, as the texts name it; `arguments` excludes it.
// Long options may be shortened as long as they stay unambiguous ("--vers"), as is usual.
CommandLine ParseCommandLine(std::string_view program, std::span<const std::string_view> arguments);

// The program's name from argv[0]: its last path part, without ".exe".
std::string ProgramName(std::string_view argv0);

// The one line a second start prints: the bar of that settings file already runs.
std::string AlreadyRunningText(std::string_view program, std::string_view settingsPath);

}  // namespace vatro
