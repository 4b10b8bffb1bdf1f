/*
 * Carries out a parsed scenario line by line against the headless platform, counting passed and
 * failed checks, while the program under test runs inside the same call stack. The start command
 * calls startProgram from within execute, and from then on the platform's idle callback takes
 * further lines from the cursor next_. A line that gives the program something to react to ends
 * that callback, so program and script take turns. When the script runs out or a line is
 * malformed, ScriptStop unwinds through the program to run, which still returns the counts so far.
 */
#include "tools/sim/runner.h"

#include <iostream>

#include "bar/program.h"
#include "platform/headless/headless_window.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"
#include "tools/sim/command.h"
#include "tools/sim/words.h"
#include "ui/application.h"
#include "ui/form.h"

namespace vatro::sim {

namespace {

// Thrown to leave the program where it stands: at the end of the script, or at a line
// that cannot be carried out. Not a std::exception, so no error report catches it.
struct ScriptStop {};

const Command* FindCommand(const std::string& name) {
    for (auto table : {MachineCommands(), InputCommands(), CheckCommands(), AccessibleCommands()})
        for (const Command& command : table)
            if (command.name == name) return &command;
    return nullptr;
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::string fileName, std::vector<ScriptLine> lines)
    : fileName_(std::move(fileName)), lines_(std::move(lines)) {}

ScenarioRunner::~ScenarioRunner() {
    // The observer is set through a free function and captures this runner, so it must be cleared
    // before the runner goes. After a ScriptStop the idle callback is still set too, because the
    // last lines of startProgram were skipped.
    SetSettingsWriteObserver({});
    platform_.OnIdle = nullptr;
    app_.reset();
}

Outcome ScenarioRunner::run() {
    try {
        // Before the program starts, and after it has ended, lines run one after another.
        while (next_ < lines_.size()) {
            // The cursor moves on before the line is carried out: start runs the whole program
            // inside execute, and the idle callback must find the line after it, not start again.
            const ScriptLine& line = lines_[next_++];
            if (execute(line) && !running_) malformed(line, "the program is not running");
        }
    } catch (const ScriptStop&) {
    }
    return outcome_;
}

// Example: `time` only sets the clock, so the next line follows at once, while `screen` on a
// running program asks for a yield and returns here to let it react.
void ScenarioRunner::executeUntilYield() {
    while (next_ < lines_.size()) {
        const ScriptLine& line = lines_[next_++];
        if (execute(line)) return;
    }
    // The script has ended: the program is stopped where it is, as if killed.
    throw ScriptStop{};
}

// The result tells whether the program must get a turn before the next line.
bool ScenarioRunner::execute(const ScriptLine& line) {
    if (!line.error.empty()) malformed(line, line.error);
    if (line.words.empty()) return false;
    const std::string& name = line.words[0];
    const Command* command = FindCommand(name);
    if (command && command->phase != Phase::Input) {
        yieldAfterLine_ = false;
        command->handler(*this, line);
        // Read after the handler: when start returns, the program has ended, so nothing is left to
        // yield to.
        bool yield = yieldAfterLine_ && running_;
        yieldAfterLine_ = false;
        return yield;
    }
    if (!started_) malformed(line, "input before start: " + name);
    if (!running_) malformed(line, "the program is not running: " + name);
    if (!command) malformed(line, "unknown command " + name);
    command->handler(*this, line);
    return true;
}

void ScenarioRunner::startProgram() {
    started_ = true;
    running_ = true;
    app_ = std::make_unique<ui::Application>(platform_);
    app_->OnErrorReport = [this](const std::string& text) { platform_.record({"error", text}); };
    SetSettingsWriteObserver([this](std::string_view section, std::string_view key, std::string_view value) {
        platform_.record({"write", std::string(section), std::string(key), std::string(value)});
    });
    platform_.OnIdle = [this] { executeUntilYield(); };
    try {
        // ScriptStop is not caught here, so "exit" is recorded only when the program ends by
        // itself.
        exitStatus_ = RunProgram(*app_);
    } catch (const ProcessEnded&) {
        exitStatus_ = app_->exitStatus();
    }
    running_ = false;
    platform_.OnIdle = nullptr;
    platform_.record({"exit"});
}

// The range is checked before narrowing, so min and max must fit an int. `dpi 100001` is refused
// against 1 to 100000.
int ScenarioRunner::number(const ScriptLine& line, const std::string& word, long long min, long long max,
                           const std::string& usage) {
    auto value = ParseInt(word);
    if (!value) malformed(line, usage);
    if (*value < min || *value > max)
        malformed(line, word + " is out of range, " + std::to_string(min) + " to " + std::to_string(max) + ": " + usage);
    return static_cast<int>(*value);
}

void ScenarioRunner::advanceClock(const ScriptLine& line, std::int64_t ms) {
    // Counted first, so a refused wait leaves the clock unmoved.
    countSimulatedTime(line, ms);
    platform_.advanceBy(ms);
}

void ScenarioRunner::countSimulatedTime(const ScriptLine& line, std::int64_t ms) {
    // Subtracting from the limit avoids overflow in a sum. After 47h, a wait of exactly 1h still
    // fits.
    if (ms > kMaxSimulatedMs - simulatedMs_)
        malformed(line, "the scenario's waits would pass 48h together, the most a scenario may simulate");
    simulatedMs_ += ms;
}

// Callers rely on this never returning: they use the checked value right after it.
[[noreturn]] void ScenarioRunner::malformed(const ScriptLine& line, const std::string& why) {
    ++outcome_.failed;
    std::cout << fileName_ << ':' << line.number << ": " << why << " (scenario stopped here)\n";
    throw ScriptStop{};
}

// Unlike malformed, a mismatch lets the scenario go on.
void ScenarioRunner::expectEqual(const ScriptLine& line, const std::string& what, const std::string& expected,
                                 const std::string& found) {
    if (expected == found) {
        ++outcome_.passed;
        return;
    }
    ++outcome_.failed;
    std::cout << fileName_ << ':' << line.number << ": " << what << ": expected " << Quote(expected) << ", found "
              << Quote(found) << '\n';
}

// Worked out anew on each call, since `exe` moves the settings file by asking before and after it
// changes the path.
std::string ScenarioRunner::settingsPath() { return SettingsFilePath(platform_); }

ui::Form* ScenarioRunner::findForm(const std::string& name) const { return app_ ? app_->findForm(name) : nullptr; }

ui::Form& ScenarioRunner::formOnScreen(const ScriptLine& line, const std::string& name) {
    ui::Form* form = findForm(name);
    if (!form) malformed(line, "unknown form " + name);
    if (!form->showing() || !form->window()) malformed(line, name + " is not on screen");
    if (platform_.windowFor(*form)->minimized()) malformed(line, name + " is minimised");
    return *form;
}

PointTarget ScenarioRunner::pointTarget(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string usage = w[0] + " FORM.CONTROL | " + w[0] + " FORM X Y";
    if (w.size() == 2) {
        ControlTarget t = controlTarget(line, w[1], usage);
        // The control's middle in form coordinates; a 75 by 25 control is hit at its own (37, 12).
        return {t.form, t.control->toForm({t.control->width() / 2, t.control->height() / 2})};
    }
    if (w.size() != 4) malformed(line, usage);
    const std::string xy = w[0] + " FORM X Y";
    int x = number(line, w[2], -kMaxCoordinate, kMaxCoordinate, xy);
    int y = number(line, w[3], -kMaxCoordinate, kMaxCoordinate, xy);
    return {&formOnScreen(line, w[1]), {x, y}};
}

ControlTarget ScenarioRunner::controlTarget(const ScriptLine& line, const std::string& word, const std::string& usage) {
    auto parts = SplitDots(word);
    if (parts.size() != 2) malformed(line, usage);
    ui::Form& form = formOnScreen(line, parts[0]);
    ui::Control* control = form.find(parts[1]);
    // The form itself does not count as one of its controls.
    if (!control || control == &form) malformed(line, "unknown control " + word);
    return {&form, control};
}

}  // namespace vatro::sim
