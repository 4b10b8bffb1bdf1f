// The strftime-to-pattern conversion for regional settings; pure, so it is unit tested.
#include "platform/linux/locale_patterns.h"

namespace vatro::platform::linux_desktop {
namespace {

enum class Kind { Time, Date };

struct Conversion {
    Kind kind;
    std::string_view amPm;  // what %r expands to
};

// Appends the pattern for format to out, calling itself for conversions that stand for a whole
// format. For a time, "%r" with amPm "%I:%M:%S %p" gives "hh:mm:ss tt".
void Convert(std::string_view format, const Conversion& c, std::string& out, int depth) {
    const std::string_view fieldLetters = c.kind == Kind::Time ? "Hhmst" : "dMy";
    for (size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (ch != '%') {
            // A literal that is also a field letter would be read as a field, so it is dropped:
            // "%Hh%M" becomes "HHmm".
            if (fieldLetters.find(ch) == std::string_view::npos) out += ch;
            continue;
        }
        // glibc's flags, width and the E and O modifiers: only "no padding" matters here.
        bool unpadded = false;
        size_t j = i + 1;
        while (j < format.size() && std::string_view("-_0^#").find(format[j]) != std::string_view::npos) {
            // Padding with blanks counts as no padding too, since the patterns only know one digit
            // or two: "%-d" and "%_d" both give "d".
            if (format[j] == '-' || format[j] == '_') unpadded = true;
            ++j;
        }
        while (j < format.size() && format[j] >= '0' && format[j] <= '9') ++j;
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O')) ++j;
        // A format that ends inside a conversion stops here and keeps what was converted before
        // it.
        if (j >= format.size()) break;
        // Moves to the conversion's letter, so the loop's own step goes on right after it.
        i = j;
        char spec = format[j];
        auto expand = [&](std::string_view inner) {
            // The locale's %r text may itself hold %r, which would recurse without end. Depths 0
            // to 3 are converted and anything nested deeper adds nothing.
            if (depth < 3) Convert(inner, c, out, depth + 1);
        };
        if (spec == '%') {
            out += '%';
        } else if (spec == 'n' || spec == 't') {
            out += ' ';
        } else if (c.kind == Kind::Time) {
            // The kind decides what a letter means: %M is the minute here, while a date format has
            // no case for it and drops it.
            switch (spec) {
                case 'H': out += unpadded ? "H" : "HH"; break;
                case 'k': out += "H"; break;
                case 'I': out += unpadded ? "h" : "hh"; break;
                case 'l': out += "h"; break;
                case 'M': out += "mm"; break;
                case 'S': out += "ss"; break;
                case 'p': case 'P': out += "tt"; break;
                case 'T': case 'X': expand("%H:%M:%S"); break;
                case 'R': expand("%H:%M"); break;
                // A locale without a 12-hour format can leave this text empty, so the usual order
                // is used instead.
                case 'r': expand(c.amPm.empty() ? "%I:%M:%S %p" : c.amPm); break;
                default: break;
            }
        } else {
            switch (spec) {
                case 'd': out += unpadded ? "d" : "dd"; break;
                case 'e': out += "d"; break;
                case 'm': out += unpadded ? "M" : "MM"; break;
                case 'b': case 'B': case 'h': out += "MM"; break;
                case 'y': out += "yy"; break;
                case 'Y': out += "yyyy"; break;
                case 'D': case 'x': expand("%m/%d/%y"); break;
                case 'F': expand("%Y-%m-%d"); break;
                default: break;
            }
        }
    }
}

}  // namespace

std::string TimePattern(std::string_view tFmt, std::string_view tFmtAmPm) {
    std::string out;
    Convert(tFmt, {Kind::Time, tFmtAmPm}, out, 0);
    // A time without an hour is of no use, so an empty format also ends up as "HH:mm:ss".
    return out.find_first_of("Hh") == std::string::npos ? "HH:mm:ss" : out;
}

std::string DatePattern(std::string_view dFmt) {
    std::string out;
    Convert(dFmt, {Kind::Date, {}}, out, 0);
    // The default replaces the result only when day and year are both missing: "%m" alone falls
    // back, "%m/%Y" stays "MM/yyyy".
    return out.find('d') == std::string::npos && out.find('y') == std::string::npos ? "MM/dd/yy" : out;
}

}  // namespace vatro::platform::linux_desktop
