/*
 * Turns a scenario's text into the list of commands it holds, in file order. ParseScript cuts the
 * text with SplitLines, passes over blank and comment lines, gives the others to SplitWords and
 * gathers the block below a command that takes one. A faulty line does not end the parse: it stays
 * in the list with its error text set.
 */
#include "tools/sim/script.h"

#include <sstream>

namespace vatro::sim {

// On failure the result is empty and `error` holds the reason; otherwise `error` is left alone. A
// line of blanks gives no words, while "" gives one empty word.
std::optional<std::vector<std::string>> SplitWords(const std::string& line, std::string& error) {
    std::vector<std::string> words;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= n) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                // A backslash before another character stands for itself, so "C:\dir" gives
                // C:\dir; in "C:\" the last quote becomes text and the word stays unclosed.
                if (c == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "unclosed quote";
                return std::nullopt;
            }
            if (i < n && line[i] != ' ' && line[i] != '\t') {
                error = "a quoted word must stand alone";
                return std::nullopt;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            // Steps over the LF of a CRLF, which would otherwise count as a second, empty line and
            // shift the later line numbers.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

std::vector<ScriptLine> ParseScript(const std::string& text) {
    const std::vector<std::string> raw = SplitLines(text);
    std::vector<ScriptLine> lines;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string& line = raw[i];
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        ScriptLine parsed;
        // Counts skipped lines too, so it matches the place in the file.
        parsed.number = static_cast<int>(i + 1);
        auto words = SplitWords(line, parsed.error);
        if (words) parsed.words = std::move(*words);
        bool opensBlock = (parsed.words.size() == 1 && parsed.words[0] == "file") ||
                          (parsed.words.size() == 2 && parsed.words[0] == "file" && parsed.words[1] == "crlf") ||
                          (parsed.words.size() == 2 && parsed.words[0] == "expect" && parsed.words[1] == "file-text") ||
                          (parsed.words.size() == 2 && parsed.words[0] == "expect-accessible");
        if (opensBlock) {
            parsed.hasBlock = true;
            std::size_t j = i + 1;
            for (; j < raw.size(); ++j) {
                // The match is exact: an indented `end`, a blank line or a # line is block text.
                if (raw[j] == "end") break;
                parsed.block.push_back(raw[j]);
            }
            if (j >= raw.size()) parsed.error = "block without its end";
            // Goes on at `end`, which the loop's ++i then passes.
            i = j;
        }
        lines.push_back(std::move(parsed));
    }
    return lines;
}

}  // namespace vatro::sim
