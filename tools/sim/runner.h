// Runs one scenario against the real program on the headless backend. Lines before
// `start` set up the machine; afterwards the script is the input, executed whenever the
// program's loop waits with nothing to do.
#pragma once

#include <cstdint>
#include <memory>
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

class ScenarioRunner {
public:
    ScenarioRunner(std::string fileName, std::vector<ScriptLine> lines);
    ~ScenarioRunner();

    Outcome run();

private:
    std::string fileName_;
    std::vector<ScriptLine> lines_;
    std::size_t next_ = 0;
    Outcome outcome_;
    headless::HeadlessPlatform platform_;
    std::unique_ptr<ui::Application> app_;
    bool started_ = false;
    bool running_ = false;
    int clickSerial_ = 0;

    // Executes lines until one hands the program an input or lets time pass.
    void executeUntilYield();
    // Returns true when the line yields to the program.
    bool execute(const ScriptLine& line);
    bool machineCommand(const ScriptLine& line);
    bool inputCommand(const ScriptLine& line);
    void check(const ScriptLine& line);
    void dump();

    [[noreturn]] void malformed(const ScriptLine& line, const std::string& why);
    void expectEqual(const ScriptLine& line, const std::string& what, const std::string& expected,
                     const std::string& found);

    std::string settingsPath() const;
    ui::Form& formOnScreen(const ScriptLine& line, const std::string& name);
    ui::Form* findForm(const std::string& name) const;
    void postPress(ui::Form& form, int x, int y, bool right, int presses);
    std::int64_t pressTime() { return platform_.monotonicMs() + 1000LL * ++clickSerial_; }
};

}  // namespace vatro::sim
