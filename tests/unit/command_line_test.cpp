/*
 * Checks how the arguments choose between starting the bar, printing help or the version, and
 * refusing. Each case parses a list of arguments and looks at the action, the text to print and,
 * for help and refusals, the exit status. The program name is passed in separately and appears in
 * the texts, so its derivation from the start path is checked as well.
 */
#include "bar/command_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace vatro {
namespace {

CommandLine Parse(std::vector<std::string_view> arguments) { return ParseCommandLine("vatro", arguments); }

TEST(CommandLine, NoArgumentStartsTheBar) {
    EXPECT_EQ(Parse({}).action, CommandLineAction::RunBar);
}

TEST(CommandLine, LongOptionsAnswerWhenSpelledOutOrShortenedUnambiguously) {
    // A single letter after the two dashes is enough because the two option names differ in their
    // first letter.
    for (std::string_view help : {"--help", "--he", "--h", "-h"}) {
        CommandLine line = Parse({help});
        EXPECT_EQ(line.action, CommandLineAction::ShowHelp) << help;
        EXPECT_TRUE(line.text.starts_with("Usage: vatro [--help] [--version]\n")) << help;
        EXPECT_EQ(line.exitStatus, 0);
    }
    for (std::string_view version : {"--version", "--v"}) {
        CommandLine line = Parse({version});
        EXPECT_EQ(line.action, CommandLineAction::ShowVersion) << version;
        EXPECT_EQ(line.text, "vatro " VATRO_TEST_VERSION "\n");
    }
}

TEST(CommandLine, AnythingElseIsRefusedWithOneLineOfUsage) {
    // "--" begins both options and so picks neither, and "-v" is refused although "-h" works. An
    // empty argument is not the same as no argument, which would start the bar.
    const std::vector<std::vector<std::string_view>> refused = {
        {"--bogus"}, {"--"}, {"-"}, {"-v"}, {"--helpme"}, {"--version=1"}, {"bar"}, {"--help", "--help"}, {""}};
    for (const auto& arguments : refused) {
        CommandLine line = Parse(arguments);
        EXPECT_EQ(line.action, CommandLineAction::Refuse) << line.text;
        EXPECT_EQ(line.exitStatus, 2);
        EXPECT_TRUE(line.text.ends_with("; Usage: vatro [--help] [--version]\n")) << line.text;
        // The first line break is also the last character, so the message is exactly one line.
        EXPECT_EQ(line.text.find('\n'), line.text.size() - 1) << line.text;
    }
    // A valid first option does not save the call: all the arguments are quoted together, joined
    // by a space.
    EXPECT_EQ(Parse({"--help", "x"}).text, "vatro: unknown argument '--help x'; Usage: vatro [--help] [--version]\n");
}

TEST(CommandLine, TheProgramIsNamedAsItWasStartedWithoutFolderOrExeSuffix) {
    // Both kinds of slash end a folder, the suffix is matched in either case, and the rest keeps
    // its own case. An empty path falls back to "vatro".
    EXPECT_EQ(ProgramName("/usr/bin/vatro"), "vatro");
    EXPECT_EQ(ProgramName("C:\\Users\\u\\AppData\\Local\\Programs\\Vatro\\Vatro.EXE"), "Vatro");
    EXPECT_EQ(ProgramName("vatro.exe"), "vatro");
    EXPECT_EQ(ProgramName(""), "vatro");
    EXPECT_EQ(ParseCommandLine("Vatro", std::vector<std::string_view>{"--version"}).text, "Vatro " VATRO_TEST_VERSION "\n");
}

}  // namespace
}  // namespace vatro
