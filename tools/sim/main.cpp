// vatro-sim: runs scenario files against the program on the headless backend.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/sim/runner.h"
#include "tools/sim/script.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: vatro-sim FILE...\n";
        return 2;
    }
    int passed = 0, failed = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::cout << argv[i] << ": cannot read the file\n";
            ++failed;
            continue;
        }
        std::stringstream text;
        text << in.rdbuf();
        vatro::sim::ScenarioRunner runner(argv[i], vatro::sim::ParseScript(text.str()));
        vatro::sim::Outcome outcome = runner.run();
        passed += outcome.passed;
        failed += outcome.failed;
    }
    std::cout << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}
