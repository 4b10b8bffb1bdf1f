#include "tools/sim/scenario_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace vatro::sim {
namespace {

// What the path names when it is no regular file; empty for a regular file.
std::string NotAFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return status.type() == fs::file_type::not_found ? "no such file" : "cannot read the file";
    switch (status.type()) {
        case fs::file_type::regular: return {};
        case fs::file_type::directory: return "a folder is no scenario";
        case fs::file_type::fifo: return "a FIFO is no scenario";
        case fs::file_type::character:
        case fs::file_type::block: return "a device is no scenario";
        case fs::file_type::socket: return "a socket is no scenario";
        default: return "not a regular file, so no scenario";
    }
}

}  // namespace

ScenarioFile ReadScenarioFile(const std::string& path) {
    ScenarioFile file;
    // Checked before opening: opening a FIFO waits for a writer, and a device may never end.
    file.error = NotAFile(path);
    if (!file.error.empty()) return file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = "cannot read the file";
        return file;
    }
    // Read in pieces, so a file that grows while it is read is stopped at the limit too.
    // Lines end as the runner splits them: at CRLF, LF or a lone CR.
    int line = 1;
    std::size_t lineBytes = 0;
    bool afterCr = false;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\r' || (c == '\n' && !afterCr)) {
                ++line;
                lineBytes = 0;
            } else if (c != '\n' && ++lineBytes > kMaxScenarioLineBytes) {
                file.error = "the line is longer than 1 MB, more than a scenario line may hold";
                file.line = line;
                return file;
            }
            afterCr = c == '\r';
            if (file.text.size() + i + 1 > kMaxScenarioBytes) {
                file.error = "the scenario is larger than 16 MB, more than a scenario may hold";
                file.line = line;
                return file;
            }
        }
        file.text.append(buffer, got);
    }
    if (in.bad()) file.error = "cannot read the file";
    return file;
}

}  // namespace vatro::sim
