// Reading a scenario file: lines split into words, with the blocks of `file` and
// `expect file-text` (and `expect-accessible`) kept as the text between them and their `end`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vatro::sim {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;
    std::vector<std::string> block;   // lines of a `file` or `expect file-text` block
    bool hasBlock = false;
    std::string error;                // why the line could not be read; empty when fine
};

// Splits at blanks; a word in double quotes may hold blanks, \" and \\.
std::optional<std::vector<std::string>> SplitWords(const std::string& line, std::string& error);

// Lines ending at CRLF, LF or a lone CR; a last line without an ending counts too.
std::vector<std::string> SplitLines(const std::string& text);

std::vector<ScriptLine> ParseScript(const std::string& text);

}  // namespace vatro::sim
