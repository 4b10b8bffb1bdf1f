#include "settings/ini_text.h"

namespace vatro::ini {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kNewFileLineEnd = "\r\n";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// One line of the text: [begin, end) is its content, [end, next) its line ending,
// which is empty only for a last line that has none.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

enum class LineKind { Blank, Header, Key, Other };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name for a header, key name for a key line
    std::string_view value;  // key lines only
};

class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {
        // Editors that save UTF-8 often put a byte-order mark first; it is not part of
        // the first line's content, and it stays in the file untouched.
        if (text_.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
            pos_ = kUtf8Bom.size();
        }
    }

    bool next(Line& line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        line.begin = pos_;
        std::size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos) {
            line.end = line.next = text_.size();
        } else {
            line.end = end;
            bool crlf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
            line.next = end + (crlf ? 2 : 1);
        }
        pos_ = line.next;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

ParsedLine ParseLine(std::string_view content) {
    ParsedLine parsed;
    std::string_view rest = Trimmed(content);
    if (rest.empty()) {
        parsed.kind = LineKind::Blank;
    } else if (rest.front() == '[') {
        // A bracket that is never closed makes no header; the line is then ignored.
        std::size_t close = rest.find(']');
        if (close != std::string_view::npos) {
            parsed.kind = LineKind::Header;
            parsed.name = Trimmed(rest.substr(1, close - 1));
        }
    } else if (rest.front() != ';' && rest.front() != '#') {
        std::size_t equals = rest.find('=');
        if (equals != std::string_view::npos) {
            parsed.kind = LineKind::Key;
            parsed.name = Trimmed(rest.substr(0, equals));
            parsed.value = Trimmed(rest.substr(equals + 1));
        }
    }
    return parsed;
}

// What a lookup or a write needs to know about one section of the text.
struct SectionSearch {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine;
    std::string_view keyName;   // as stored
    std::string_view keyValue;
    Line lastNonBlank;          // of the section; the header when nothing else follows
};

// Scans only as far as needed: the end of the first matching section, or the matching
// key when stopAtKey is set.
SectionSearch Search(std::string_view text, std::string_view section, std::string_view key,
                     bool stopAtKey) {
    SectionSearch found;
    LineReader reader(text);
    Line line;
    while (reader.next(line)) {
        ParsedLine parsed = ParseLine(text.substr(line.begin, line.end - line.begin));
        if (parsed.kind == LineKind::Header) {
            if (found.sectionFound) {
                break;
            }
            if (SameName(parsed.name, section)) {
                found.sectionFound = true;
                found.lastNonBlank = line;
            }
            continue;
        }
        if (!found.sectionFound) {
            continue;
        }
        if (parsed.kind != LineKind::Blank) {
            found.lastNonBlank = line;
        }
        if (parsed.kind == LineKind::Key && !found.keyFound && SameName(parsed.name, key)) {
            found.keyFound = true;
            found.keyLine = line;
            found.keyName = parsed.name;
            found.keyValue = parsed.value;
            if (stopAtKey) {
                break;
            }
        }
    }
    return found;
}

// New lines follow the file's own convention, taken from its first line ending.
std::string_view LineEndOf(std::string_view text) {
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        return kNewFileLineEnd;
    }
    if (text[end] == '\n') {
        return "\n";
    }
    return (end + 1 < text.size() && text[end + 1] == '\n') ? std::string_view("\r\n")
                                                             : std::string_view("\r");
}

bool EndsWithLineEnd(std::string_view text) {
    return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

std::string Lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = LowerAscii(c);
    return out;
}

std::string Unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

Index::Index(std::string_view text) {
    LineReader reader(text);
    Line line;
    std::map<std::string, std::string>* current = nullptr;
    while (reader.next(line)) {
        ParsedLine parsed = ParseLine(text.substr(line.begin, line.end - line.begin));
        if (parsed.kind == LineKind::Header) {
            // A section's later appearances are not looked at.
            auto [it, fresh] = values_.try_emplace(Lowered(parsed.name));
            current = fresh ? &it->second : nullptr;
        } else if (parsed.kind == LineKind::Key && current) {
            current->try_emplace(Lowered(parsed.name), Unquoted(parsed.value));
        }
    }
}

std::optional<std::string> Index::find(std::string_view section, std::string_view key) const {
    auto s = values_.find(Lowered(section));
    if (s == values_.end()) return std::nullopt;
    auto k = s->second.find(Lowered(key));
    if (k == s->second.end()) return std::nullopt;
    return k->second;
}

std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
    SectionSearch found = Search(text, section, key, true);
    if (!found.keyFound) {
        return std::nullopt;
    }
    return Unquoted(found.keyValue);
}

std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
    SectionSearch found = Search(text, section, key, false);
    std::string result;
    result.reserve(text.size() + section.size() + key.size() + value.size() + 8);

    if (found.keyFound) {
        result.append(text.substr(0, found.keyLine.begin));
        result.append(found.keyName).append("=").append(value);
        result.append(text.substr(found.keyLine.end));
        return result;
    }

    std::string_view lineEnd = LineEndOf(text);
    if (found.sectionFound) {
        const Line& after = found.lastNonBlank;
        std::size_t at = after.next;
        result.append(text.substr(0, at));
        if (after.next == after.end) {
            result.append(lineEnd);
        }
        // A lone CR right before an LF would join with it into one line ending and swallow
        // the empty line that LF ends.
        std::string_view ownEnd = lineEnd;
        if (lineEnd == "\r" && at < text.size() && text[at] == '\n') {
            ownEnd = "\r\n";
        }
        result.append(key).append("=").append(value).append(ownEnd);
        result.append(text.substr(at));
        return result;
    }

    result.append(text);
    std::string_view body = text.substr(0, kUtf8Bom.size()) == kUtf8Bom
                                ? text.substr(kUtf8Bom.size())
                                : text;
    if (!body.empty() && !EndsWithLineEnd(body)) {
        result.append(lineEnd);
    }
    result.append("[").append(section).append("]").append(lineEnd);
    result.append(key).append("=").append(value).append(lineEnd);
    return result;
}

}  // namespace vatro::ini
