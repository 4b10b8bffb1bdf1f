// The settings file under a writer killed at random moments, on the real Linux file store:
// a child repeats the options dialog's save and the exit write, and is killed 200 times.
// After every kill the file must be whole: each key the writer touches holds an old or a
// new value entirely, and every other byte stands as it was, in order. The next write, as
// the next run of the program would make, leaves no temporary file beside it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/linux/services.h"
#include "settings/ini_text.h"
#include "settings/settings_file.h"

namespace vatro {
namespace {

namespace fs = std::filesystem;

// The Linux backends' own settings storage.
using LinuxStore = platform::linux_desktop::DesktopServices;

struct Key {
    const char* section;
    const char* name;
};

// The options dialog's save ("Tallenna"), then the exit write, in the program's order.
constexpr Key kSave[] = {{"Options", "Left"}, {"Options", "Top"}, {"Options", "HD"},  {"Options", "Free"},
                         {"Options", "C1"},   {"Options", "C2"},  {"Options", "C3"},  {"Lomake", "P"},
                         {"Options", "Col"},  {"Options", "Be"},  {"Options", "OnT"}, {"Options", "Lt"},
                         {"Options", "Vr"}};
constexpr Key kExit[] = {{"Lomake", "Left"}, {"Lomake", "Top"}, {"Lomake", "Tst"}};

// A hand-edited file: comments, blank lines, odd spacing, CRLF, a foreign section and keys
// the program never writes, and some of its keys present, others still to be added.
const std::string kInitial =
    "; kept byte for byte\r\n"
    "[Lomake]\r\n"
    "  Left = 5 \r\n"
    "Extra=mine\r\n"
    "\r\n"
    "[Other]\r\n"
    "HD=foreign\r\n"
    "# another comment\r\n"
    "[Options]\r\n"
    "HD=3\r\n"
    "Note=also mine\r\n";

// Two generations of values, so a key is either wholly one or wholly the other.
std::string valueOf(int generation, int index) { return std::to_string((generation % 2 + 1) * 1000 + index); }

[[noreturn]] void writeForEver(const std::string& path) {
    LinuxStore services;
    for (int generation = 0;; ++generation) {
        {
            SettingsFile file(services, path);
            int index = 0;
            for (const Key& key : kSave) file.WriteIntSetting(key.section, key.name, std::stoi(valueOf(generation, index++)));
        }
        {
            SettingsFile file(services, path);
            int index = 100;
            for (const Key& key : kExit) file.WriteIntSetting(key.section, key.name, std::stoi(valueOf(generation, index++)));
        }
    }
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The text without the lines of the keys the writer touches, line endings kept.
std::string foreignLines(const std::string& text) {
    std::set<std::pair<std::string, std::string>> written;
    for (const Key& key : kSave) written.insert({lower(key.section), lower(key.name)});
    for (const Key& key : kExit) written.insert({lower(key.section), lower(key.name)});
    std::string out, section;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        std::string bare = line.substr(0, line.find_last_not_of("\r\n") + 1);
        size_t first = bare.find_first_not_of(" \t");
        if (first != std::string::npos && bare[first] == '[') {
            section = lower(bare.substr(first + 1, bare.find(']') - first - 1));
        } else if (size_t eq = bare.find('='); eq != std::string::npos) {
            std::string name = bare.substr(0, eq);
            name = name.substr(0, name.find_last_not_of(" \t") + 1);
            name = name.substr(std::min(name.size(), name.find_first_not_of(" \t")));
            if (written.count({section, lower(name)})) continue;
        }
        out += line;
    }
    return out;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void expectWhole(const std::string& text, int kill) {
    SCOPED_TRACE("after kill " + std::to_string(kill));
    EXPECT_EQ(foreignLines(text), foreignLines(kInitial)) << text;
    auto allowed = [&](const Key& key, int index, std::optional<std::string> initial) {
        auto value = ini::FindValue(text, key.section, key.name);
        if (!value) {
            EXPECT_FALSE(initial.has_value()) << key.section << " " << key.name << " vanished\n" << text;
            return;
        }
        bool known = *value == valueOf(0, index) || *value == valueOf(1, index) || value == initial;
        EXPECT_TRUE(known) << key.section << " " << key.name << " = " << *value << "\n" << text;
    };
    int index = 0;
    for (const Key& key : kSave) allowed(key, index++, ini::FindValue(kInitial, key.section, key.name));
    index = 100;
    for (const Key& key : kExit) allowed(key, index++, ini::FindValue(kInitial, key.section, key.name));
}

TEST(SettingsKills, TheFileIsWholeAfterEveryKillAndNoTemporaryStays) {
    const fs::path dir = fs::temp_directory_path() / ("vatro_kills_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = dir / "Vatro.vt";
    std::ofstream(path, std::ios::binary) << kInitial;

    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> moment(0, 40000);   // microseconds into the writing
    for (int kill = 0; kill < 200; ++kill) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) writeForEver(path);
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";
        expectWhole(readText(path), kill);
        if (HasFailure()) break;
    }

    // The next write removes what a kill between naming and renaming may have left. It
    // changes the file: a write of the value the file holds replaces nothing.
    LinuxStore services;
    const bool holdsFirst = ini::FindValue(readText(path), "Lomake", "Tst") == valueOf(0, 102);
    SettingsFile(services, path).WriteIntSetting("Lomake", "Tst", std::stoi(valueOf(holdsFirst ? 1 : 0, 102)));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Vatro.vt"});
    expectWhole(readText(path), 200);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace vatro
