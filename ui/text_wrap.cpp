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
            if (measure(text.substr(start, wordEnd - start)) > width) break;
            best = wordEnd;
            if (wordEnd == n) break;
            pos = wordEnd + 1;
        }
        if (best == std::string_view::npos || best == start) {
            best = text.find(' ', start + 1);
            if (best == std::string_view::npos) best = n;
        }
        lines.emplace_back(text.substr(start, best - start));
        start = best;
        while (start < n && text[start] == ' ') ++start;
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

}  // namespace vatro::ui
