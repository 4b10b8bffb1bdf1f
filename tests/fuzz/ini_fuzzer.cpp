// libFuzzer target of the settings file's INI text: reading never fails, and a write keeps
// its promises. An input is three lines, the section, the key and the value to write, then
// the file's text. After the write the key reads back as written, every other key reads as
// before, every byte outside the rewritten line stands as it was and in order, and writing
// the same value again changes nothing. The one-pass index of a text answers every lookup
// as the search does.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/ini_text.h"

namespace {

using vatro::ini::FindValue;
using vatro::ini::WithValue;

void require(bool condition, const char* property) {
    if (condition) return;
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// Names as the program writes them: letters, digits and a few marks, never blank.
bool plainName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Values as the program writes them: the decimal text of a 32-bit integer.
bool integerText(std::string_view value) {
    if (value.empty() || value.size() > 11) return false;
    std::size_t digits = value.front() == '-' ? 1 : 0;
    if (digits == value.size()) return false;
    for (std::size_t i = digits; i < value.size(); ++i)
        if (value[i] < '0' || value[i] > '9') return false;
    long long number = std::strtoll(std::string(value).c_str(), nullptr, 10);
    return number >= INT32_MIN && number <= INT32_MAX && std::to_string(number) == value;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Every section and key name that a line of the text seems to hold, and the program's own
// keys: candidates to compare before and after, whether they really are keys or not.
std::set<std::pair<std::string, std::string>> probes(std::string_view text) {
    std::set<std::pair<std::string, std::string>> found;
    for (const char* key : {"Left", "Top", "Tst", "P"}) found.insert({"Lomake", key});
    for (const char* key : {"Left", "Top", "HD", "Free", "C1", "C2", "C3", "Col", "Be", "OnT", "Lt", "Vr"})
        found.insert({"Options", key});
    std::string section;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        std::string_view line = trimmed(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (!line.empty() && line.front() == '[' && line.find(']') != line.npos) {
            section = std::string(trimmed(line.substr(1, line.find(']') - 1)));
        } else if (std::size_t eq = line.find('='); eq != line.npos) {
            found.insert({section, std::string(trimmed(line.substr(0, eq)))});
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        std::size_t end = input.find('\n');
        if (end == std::string_view::npos) return 0;
        field = input.substr(0, end);
        input.remove_prefix(end + 1);
    }
    const std::string_view text = input;
    const std::string_view section = fields[0], key = fields[1], value = fields[2];

    // Reading anything at all is safe, and the index agrees with the search.
    const vatro::ini::Index index(text);
    for (const auto& [s, k] : probes(text)) require(index.find(s, k) == FindValue(text, s, k), "the index finds what the search finds");
    if (!plainName(section) || !plainName(key) || !integerText(value)) return 0;

    const std::string written = WithValue(text, section, key, value);
    require(FindValue(written, section, key) == std::string(value), "the key reads back as written");

    for (const auto& [s, k] : probes(text)) {
        if (lower(s) == lower(section) && lower(k) == lower(key)) continue;
        require(FindValue(written, s, k) == FindValue(text, s, k), "every other key reads as before");
    }

    // The change is one stretch: what it removed lies within one line, ending excluded.
    std::size_t prefix = 0;
    while (prefix < text.size() && prefix < written.size() && text[prefix] == written[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < text.size() - prefix && suffix < written.size() - prefix &&
           text[text.size() - 1 - suffix] == written[written.size() - 1 - suffix])
        ++suffix;
    std::string_view removed = text.substr(prefix, text.size() - prefix - suffix);
    require(removed.find_first_of("\r\n") == std::string_view::npos,
            "every byte outside the rewritten line is kept in order");

    require(WithValue(written, section, key, value) == written, "writing the same value twice changes nothing");
    return 0;
}
