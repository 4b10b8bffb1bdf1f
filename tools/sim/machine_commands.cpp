// The simulated machine: screen, clock, regional settings, drives, the executable and
// its settings file, which windows the keyboard reaches, and `start`. All of these but `dpi` and `exe` may also be used while
// the program runs.
#include "tools/sim/command.h"
#include "tools/sim/runner.h"
#include "tools/sim/words.h"

namespace vatro::sim {

namespace {

// A running program hears of a changed screen as it would from the system.
void ScreenChanged(ScenarioRunner& r) {
    if (!r.running()) return;
    r.platform().announceScreenChange();
    r.yieldAfterLine();
}

void Screen(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    const char* usage = "screen W H";
    if (w.size() != 3) r.malformed(line, usage);
    int width = r.number(line, w[1], 1, kMaxScreenSide, usage);
    int height = r.number(line, w[2], 1, kMaxScreenSide, usage);
    r.platform().setScreen({width, height});
    ScreenChanged(r);
}

void Monitor(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() == 2 && w[1] == "none") {
        r.platform().removeExtraMonitors();
        return ScreenChanged(r);
    }
    const char* usage = "monitor LEFT TOP W H | monitor none";
    if (w.size() != 5) r.malformed(line, usage);
    int left = r.number(line, w[1], -kMaxCoordinate, kMaxCoordinate, usage);
    int top = r.number(line, w[2], -kMaxCoordinate, kMaxCoordinate, usage);
    int width = r.number(line, w[3], 1, kMaxScreenSide, usage);
    int height = r.number(line, w[4], 1, kMaxScreenSide, usage);
    r.platform().addMonitor({left, top, width, height});
    ScreenChanged(r);
}

// The part of the primary screen the desktop leaves to windows (a taskbar or panel takes the
// rest); `work-area screen` gives the whole screen again, the default.
void WorkArea(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() == 2 && w[1] == "screen") {
        r.platform().setWorkArea(std::nullopt);
        return ScreenChanged(r);
    }
    const char* usage = "work-area LEFT TOP W H | work-area screen";
    if (w.size() != 5) r.malformed(line, usage);
    int left = r.number(line, w[1], -kMaxCoordinate, kMaxCoordinate, usage);
    int top = r.number(line, w[2], -kMaxCoordinate, kMaxCoordinate, usage);
    int width = r.number(line, w[3], 1, kMaxScreenSide, usage);
    int height = r.number(line, w[4], 1, kMaxScreenSide, usage);
    r.platform().setWorkArea(platform::Rect{left, top, width, height});
    ScreenChanged(r);
}

// Which windows take keys: every one (X11, Windows), or only one that asks for them now, as
// a Wayland layer shell gives the bar the keyboard only while its menu or move mode is on.
void Keyboard(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() != 2 || (w[1] != "always" && w[1] != "on-request")) r.malformed(line, "keyboard always | on-request");
    r.platform().setKeyboardPolicy(w[1] == "always" ? platform::headless::KeyboardPolicy::Always
                                                    : platform::headless::KeyboardPolicy::OnRequest);
}

// The program reads the display's density once, when it starts.
void Dpi(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (r.started()) r.malformed(line, "dpi after start");
    const char* usage = "dpi N (96 is the layouts' own density)";
    if (w.size() != 2) r.malformed(line, usage);
    r.platform().setDpi(r.number(line, w[1], 1, 100000, usage));
}

void Time(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    auto time = w.size() == 3 ? ParseLocalTime(w[1], w[2]) : std::nullopt;
    if (!time) r.malformed(line, "time YYYY-MM-DD HH:MM:SS.mmm");
    r.platform().setLocalTime(*time);
}

void Locale(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    platform::Regional regional = r.platform().regional();
    for (std::size_t i = 1; i < w.size(); ++i) {
        auto eq = w[i].find('=');
        if (eq == std::string::npos) r.malformed(line, "locale KEY=VALUE");
        std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
        if (key == "time") regional.longTime = value;
        else if (key == "date") regional.shortDate = value;
        else if (key == "decimal") regional.decimalSeparator = value;
        else if (key == "am") regional.am = value;
        else if (key == "pm") regional.pm = value;
        else r.malformed(line, "unknown locale key " + key);
    }
    r.platform().setRegional(regional);
}

void Drive(ScenarioRunner& r, const ScriptLine& line) {
    using platform::headless::VirtualDrive;
    const auto& w = line.words;
    const char* usage = "drive L: free=N total=N | unreadable | absent";
    auto letter = w.size() >= 3 ? DriveLetter(w[1]) : std::nullopt;
    if (!letter) r.malformed(line, usage);
    if (w.size() == 3 && w[2] == "absent") return r.platform().setDrive(*letter, std::nullopt);
    if (w.size() == 3 && w[2] == "unreadable")
        return r.platform().setDrive(*letter, VirtualDrive{VirtualDrive::State::Unreadable, 0, 0});
    std::optional<std::int64_t> free, total;
    for (std::size_t i = 2; i < w.size(); ++i) {
        if (w[i].rfind("free=", 0) == 0) free = ParseBytes(w[i].substr(5));
        else if (w[i].rfind("total=", 0) == 0) total = ParseBytes(w[i].substr(6));
        else r.malformed(line, "drive L: free=N total=N");
    }
    if (!free || !total) r.malformed(line, "drive L: free=N total=N (each 0 to 1048576T)");
    r.platform().setDrive(*letter, VirtualDrive{VirtualDrive::State::Readable, *free, *total});
}

// What drive lists show for the drive.
void DriveLabel(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    auto letter = w.size() == 3 ? DriveLetter(w[1]) : std::nullopt;
    if (!letter) r.malformed(line, "drive-label L: TEXT");
    r.platform().setDriveLabel(*letter, w[2]);
}

// How long the drive takes to answer a space query, or that it never does.
void DriveDelay(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    const char* usage = "drive-delay L: DURATION | never (a duration of at most 48h)";
    auto letter = w.size() == 3 ? DriveLetter(w[1]) : std::nullopt;
    if (!letter) r.malformed(line, usage);
    std::optional<std::int64_t> delay = w[2] == "never" ? std::nullopt : ParseDuration(w[2]);
    if (w[2] != "never" && !delay) r.malformed(line, usage);
    r.platform().setDriveDelay(*letter, delay);
}

void Cwd(ScenarioRunner& r, const ScriptLine& line) {
    auto letter = line.words.size() == 2 ? DriveLetter(line.words[1]) : std::nullopt;
    if (!letter) r.malformed(line, "cwd L:");
    r.platform().setCurrentDrive(*letter);
}

void Exe(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (r.started()) r.malformed(line, "exe after start");
    if (w.size() != 2 || w[1].empty() || w[1][0] != '/' || w[1].back() == '/') r.malformed(line, "exe PATH");
    // A settings file given before goes with the executable: it is the one beside it.
    auto content = r.platform().file(r.settingsPath());
    r.platform().setFile(r.settingsPath(), std::nullopt);
    r.platform().setExecutablePath(w[1]);
    if (content) r.platform().setFile(r.settingsPath(), *content);
}

// Whether new files can be made in the executable's folder: a program installed in a
// system folder, run by a user, cannot keep its settings beside itself.
void ExeFolder(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() != 2 || (w[1] != "read-only" && w[1] != "writable")) r.malformed(line, "exe-folder read-only | writable");
    r.platform().setDirectoryWritable(r.platform().executableDirectory(), w[1] == "writable");
}

void File(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (line.hasBlock) {
        const char* ending = w.size() == 2 ? "\r\n" : "\n";
        std::string text;
        for (const auto& l : line.block) text += l + ending;
        return r.platform().setFile(r.settingsPath(), text);
    }
    if (w.size() != 2) r.malformed(line, "file ... end | file absent | file refuse-writes | file allow-writes");
    if (w[1] == "absent") r.platform().setFile(r.settingsPath(), std::nullopt);
    else if (w[1] == "refuse-writes") r.platform().setRefuseWrites(true);
    else if (w[1] == "allow-writes") r.platform().setRefuseWrites(false);
    else r.malformed(line, "unknown file command " + w[1]);
}

void Start(ScenarioRunner& r, const ScriptLine& line) {
    if (r.started()) r.malformed(line, "start given twice");
    r.startProgram();
}

constexpr Command kCommands[] = {
    {"screen", Phase::Machine, Screen},
    {"monitor", Phase::Machine, Monitor},
    {"work-area", Phase::Machine, WorkArea},
    {"dpi", Phase::Machine, Dpi},
    {"keyboard", Phase::Machine, Keyboard},
    {"time", Phase::Machine, Time},
    {"locale", Phase::Machine, Locale},
    {"drive", Phase::Machine, Drive},
    {"drive-delay", Phase::Machine, DriveDelay},
    {"drive-label", Phase::Machine, DriveLabel},
    {"cwd", Phase::Machine, Cwd},
    {"exe", Phase::Machine, Exe},
    {"exe-folder", Phase::Machine, ExeFolder},
    {"file", Phase::Machine, File},
    {"start", Phase::Machine, Start},
};

}  // namespace

std::span<const Command> MachineCommands() { return kCommands; }

}  // namespace vatro::sim
