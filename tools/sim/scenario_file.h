// Reading a scenario file from disk: only a regular file is a scenario, and one of a
// sensible size, so a folder, a FIFO, a device or a runaway file is refused before it can
// block the runner or fill its memory.
#pragma once

#include <cstddef>
#include <string>

namespace vatro::sim {

constexpr std::size_t kMaxScenarioBytes = 16u << 20;
constexpr std::size_t kMaxScenarioLineBytes = 1u << 20;

struct ScenarioFile {
    std::string text;
    // Why the file is no scenario, as vatro-sim prints it after the file's name (and the
    // line, where one is to blame); empty when the text was read.
    std::string error;
    int line = 0;
};

ScenarioFile ReadScenarioFile(const std::string& path);

}  // namespace vatro::sim
