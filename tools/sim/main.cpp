// vatro-sim: runs scenario files against the program on the headless backend.
#include <iostream>
#include <string>
#include <vector>

#include "tools/sim/runner.h"
#include "tools/sim/scenario_file.h"
#include "tools/sim/script.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: vatro-sim FILE...\n";
        return 2;
    }
    // Every file is read before any runs: what is no scenario is a mistake in the command,
    // status 2 as for a wrong usage, and nothing is run half.
    std::vector<vatro::sim::ScenarioFile> files;
    bool refused = false;
    for (int i = 1; i < argc; ++i) {
        files.push_back(vatro::sim::ReadScenarioFile(argv[i]));
        const vatro::sim::ScenarioFile& file = files.back();
        if (file.error.empty()) continue;
        refused = true;
        std::cout << argv[i];
        if (file.line > 0) std::cout << ':' << file.line;
        std::cout << ": " << file.error << '\n';
    }
    if (refused) return 2;
    int passed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        vatro::sim::ScenarioRunner runner(argv[i], vatro::sim::ParseScript(files[i - 1].text));
        files[i - 1].text.clear();
        vatro::sim::Outcome outcome = runner.run();
        passed += outcome.passed;
        failed += outcome.failed;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
