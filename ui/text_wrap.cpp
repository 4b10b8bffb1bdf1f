/*
 * Fits text to a width using a caller-supplied measure, so it needs no font or painter of its own.
 * Both functions grow a candidate from the left, keep the last one that fitted and stop at the
 * first that is too wide, which assumes that longer text never measures narrower.
 */
#include "ui/text_wrap.h"

namespace vatro::ui {

std::vector<std::string> WrapText(std::string_view text, int width, const std::function<int(std::string_view)>& measure) {
    std::vector<std::string> lines;
    const std::size_t n = text.size();
    std::size_t start = 0;
    while (start < n) {
        std::size_t best = std::string_view::npos;
        std::size_t pos = start;
        for (;;) {
            std::size_t wordEnd = text.find(' ', pos);
            if (wordEnd == std::string_view::npos) wordEnd = n;
            // Measures the whole line so far, not the sum of its words. At one unit per byte and
            // width 5, "ab cd efg" accepts "ab" and "ab cd", rejects 9 units, and yields "ab cd"
            // and "efg".
            if (measure(text.substr(start, wordEnd - start)) > width) break;
            best = wordEnd;
            if (wordEnd == n) break;
            pos = wordEnd + 1;
        }
        // Nothing fitted, or just the empty piece before a leading blank. Searching from start + 1
        // takes at least one byte, so the loop always advances.
        if (best == std::string_view::npos || best == start) {
            best = text.find(' ', start + 1);
            if (best == std::string_view::npos) best = n;
        }
        lines.emplace_back(text.substr(start, best - start));
        start = best;
        while (start < n && text[start] == ' ') ++start;
    }
    // Empty text still gives one empty line.
    if (lines.empty()) lines.emplace_back();
    return lines;
}

std::string EllipsizeText(std::string_view text, int width, const std::function<int(std::string_view)>& measure) {
    if (measure(text) <= width) return std::string(text);
    constexpr std::string_view kEllipsis = "...";
    std::string best(kEllipsis);
    std::string candidate;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        candidate.assign(text.substr(0, next));
        candidate += kEllipsis;
        // At one unit per byte and width 5, "abcdef" tries "a...", "ab..." and then "abc..." at 6,
        // so "ab..." is returned.
        if (measure(candidate) > width) break;
        best = candidate;
        i = next;
    }
    return best;
}

}  // namespace vatro::ui
