// The settings file's INI syntax, on text in memory. Reading the file and replacing it
// are the caller's business; nothing here touches storage.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vatro::ini {

// The value of key in section, with surrounding blanks and tabs removed and one pair of
// matching enclosing quotes dropped; nullopt when the section or the key is absent.
// Names match without regard to ASCII letter case. When a section appears more than
// once only its first appearance counts, and within it the first line of a repeated key.
std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// Every value of the text by section and key, found in one pass over it; find answers as
// FindValue would, so many reads of one large text cost one scan.
class Index {
public:
    explicit Index(std::string_view text);
    std::optional<std::string> find(std::string_view section, std::string_view key) const;

private:
    // Lower-case names; the first appearance of a section and of a key in it only.
    std::map<std::string, std::map<std::string, std::string>> values_;
};

// The text with key set to value. An existing key keeps its line, its stored spelling
// and its line ending; a new key follows the last non-blank line of its section, and a
// new section is added at the end. Every other byte of the text is kept as it was.
std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

}  // namespace vatro::ini
