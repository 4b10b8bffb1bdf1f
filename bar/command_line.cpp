/*
 * Turns the arguments into an action, a text and an exit status, and leaves printing and ending to
 * the caller. A single argument is first widened to the long option it names, then compared with
 * the known ones; whatever matches none falls through to a refusal. The functions share no state,
 * and the program name goes into the texts as given, so a path has to pass through ProgramName
 * first.
 */
#include "bar/command_line.h"

#ifndef VATRO_VERSION
#error "VATRO_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace vatro {
namespace {

// An option added here also needs its own branch in ParseCommandLine, or it is refused like an
// unknown one.
constexpr std::string_view kLongOptions[] = {"--help", "--version"};

std::string Usage(std::string_view program) { return "Usage: " + std::string(program) + " [--help] [--version]"; }

// The long option the argument names, exactly or by an unambiguous beginning; empty when
// none.
std::string_view LongOption(std::string_view argument) {
    if (argument.size() < 3 || !argument.starts_with("--")) return {};
    std::string_view found;
    for (std::string_view option : kLongOptions) {
        // An exact match wins at once, even over a longer option that begins the same way.
        if (option == argument) return option;
        if (option.starts_with(argument)) {
            // A second match makes the beginning ambiguous, so it names nothing; "--v" fits one
            // entry and gives "--version".
            if (!found.empty()) return {};
            found = option;
        }
    }
    return found;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view program, std::span<const std::string_view> arguments) {
    if (arguments.empty()) return {};
    // Only one answer is given, so one argument is all that is understood.
    std::string_view option = arguments.size() == 1 ? LongOption(arguments[0]) : std::string_view{};
    // LongOption turns down anything without two dashes, so the short form is mapped here.
    if (arguments.size() == 1 && arguments[0] == "-h") option = "--help";
    if (option == "--help") {
        std::string name(program);
        return {CommandLineAction::ShowHelp,
                Usage(program) +
                    "\n"
                    "A small bar with the time, the date and the free space of a drive.\n"
                    "\n"
                    "Without an argument " + name + " starts the bar; a second start with the same\n"
                    "settings file leaves the running bar alone and ends.\n"
                    "The settings file Vatro.vt lives beside the program when that folder can\n"
                    "be written or already holds it, else in the user's own settings folder.\n"
                    "\n"
                    "  -h, --help     show this help and end\n"
                    "      --version  show the version and end\n",
                0};
    }
    if (option == "--version") return {CommandLineAction::ShowVersion, std::string(program) + " " VATRO_VERSION "\n", 0};
    std::string wrong;
    // Several arguments are quoted together, so "--help x" is refused as '--help x'.
    for (std::size_t i = 0; i < arguments.size(); ++i) wrong += (i ? " " : "") + std::string(arguments[i]);
    return {CommandLineAction::Refuse,
            std::string(program) + ": unknown argument '" + wrong + "'; " + Usage(program) + "\n", 2};
}

std::string ProgramName(std::string_view argv0) {
    const std::size_t slash = argv0.find_last_of("/\\");
    if (slash != std::string_view::npos) argv0.remove_prefix(slash + 1);
    // A name that is nothing but ".exe" is kept, since cutting it would leave no name.
    if (argv0.size() > 4) {
        std::string tail(argv0.substr(argv0.size() - 4));
        for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (tail == ".exe") argv0.remove_suffix(4);
    }
    return argv0.empty() ? "vatro" : std::string(argv0);
}

std::string AlreadyRunningText(std::string_view program, std::string_view settingsPath) {
    return std::string(program) + ": already running with the settings file " + std::string(settingsPath) + "\n";
}

}  // namespace vatro
