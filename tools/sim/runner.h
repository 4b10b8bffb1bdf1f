// Runs one scenario against the real program on the headless backend. Lines before
// `start` set up the machine; afterwards the script is the input, executed whenever the
// program's loop waits with nothing to do. The commands themselves live in tables
// (command.h); this class holds the run and what every command shares.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "tools/sim/script.h"

namespace vatro::ui {
class Application;
class Control;
class Form;
}  // namespace vatro::ui

namespace vatro::sim {

struct Outcome {
    int passed = 0;
    int failed = 0;
};

// Where a pointer command acts: a form on screen and a point in its client area.
struct PointTarget {
    ui::Form* form = nullptr;
    platform::Point point;
};

// A control named FORM.CONTROL on a form that is on screen.
struct ControlTarget {
    ui::Form* form = nullptr;
    ui::Control* control = nullptr;
};

// Thrown from within the program's handling of an event when the system ends the process
// there: the program stops where it stands, and the lines after it run as after its end.
struct ProcessEnded {};

class ScenarioRunner {
public:
    ScenarioRunner(std::string fileName, std::vector<ScriptLine> lines);
    ~ScenarioRunner();

    Outcome run();

    // What the command handlers share.
    platform::headless::HeadlessPlatform& platform() { return platform_; }
    ui::Application& app() { return *app_; }
    bool started() const { return started_; }
    bool running() const { return running_; }
    // A machine command whose change the running program hears of at once: the line yields
    // to the program like an input, so the lines after it see what the program made of it.
    void yieldAfterLine() { yieldAfterLine_ = true; }
    // What the program returned once it has ended.
    int exitStatus() const { return exitStatus_; }
    // Runs the program; returns when it has ended or the script stops it.
    void startProgram();

    // The word as a whole number from min to max: a word that is no number fails the line
    // with usage, a number out of range with the range.
    int number(const ScriptLine& line, const std::string& word, long long min, long long max, const std::string& usage);
    // Lets the clock run; the waits of a scenario together are bounded.
    void advanceClock(const ScriptLine& line, std::int64_t ms);
    // Counts time that passes some other way against the same bound.
    void countSimulatedTime(const ScriptLine& line, std::int64_t ms);

    // The line cannot be carried out: it fails and the scenario stops.
    [[noreturn]] void malformed(const ScriptLine& line, const std::string& why);
    void expectEqual(const ScriptLine& line, const std::string& what, const std::string& expected,
                     const std::string& found);

    std::string settingsPath();
    ui::Form* findForm(const std::string& name) const;
    ui::Form& formOnScreen(const ScriptLine& line, const std::string& name);
    // The words after the command: FORM.CONTROL (its centre) or FORM X Y.
    PointTarget pointTarget(const ScriptLine& line);
    // One word FORM.CONTROL; `usage` is the message when it is not of that shape.
    ControlTarget controlTarget(const ScriptLine& line, const std::string& word, const std::string& usage);
    // Where the left button is held down (`press`), until `release`.
    std::optional<PointTarget> heldButton;
    // Each press a second after the one before, so separate clicks never pair into a double click.
    std::int64_t pressTime() { return platform_.monotonicMs() + 1000LL * ++clickSerial_; }

private:
    std::string fileName_;
    std::vector<ScriptLine> lines_;
    std::size_t next_ = 0;
    Outcome outcome_;
    platform::headless::HeadlessPlatform platform_;
    std::unique_ptr<ui::Application> app_;
    bool started_ = false;
    bool running_ = false;
    bool yieldAfterLine_ = false;
    int clickSerial_ = 0;
    int exitStatus_ = 0;
    std::int64_t simulatedMs_ = 0;

    // Executes lines until one hands the program an input or lets time pass.
    void executeUntilYield();
    // Returns true when the line yields to the program.
    bool execute(const ScriptLine& line);
};

}  // namespace vatro::sim
