// The commands of the scenario language, as tables of {name, phase, handler}. Each group
// keeps its table beside its handlers; adding a command is one row and one function.
#pragma once

#include <span>
#include <string_view>

#include "tools/sim/script.h"

namespace vatro::sim {

class ScenarioRunner;

enum class Phase {
    Machine,   // sets up the simulated machine; any time, before or after start
    Check,     // reads what the program did; never hands it anything
    Input,     // only while the program runs: hands it an input or lets time pass
};

using Handler = void (*)(ScenarioRunner& runner, const ScriptLine& line);

struct Command {
    std::string_view name;
    Phase phase;
    Handler handler;
};

std::span<const Command> MachineCommands();
std::span<const Command> InputCommands();
std::span<const Command> CheckCommands();
std::span<const Command> AccessibleCommands();

}  // namespace vatro::sim
