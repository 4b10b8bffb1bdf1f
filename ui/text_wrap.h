// Fitting texts into a width: breaking them into lines at blanks, as a wrapped label does,
// or cutting one line short with an ellipsis, as a list does.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vatro::ui {

// Breaks at blanks; the blanks at a break are dropped, runs of blanks inside a line are
// kept. A word wider than the line stands on a line of its own and is cut off when painted.
std::vector<std::string> WrapText(std::string_view text, int width, const std::function<int(std::string_view)>& measure);

// The text itself when it fits; else its longest beginning, cut between characters (never
// inside one of UTF-8's), that fits with "..." after it; "..." alone when nothing does.
std::string EllipsizeText(std::string_view text, int width, const std::function<int(std::string_view)>& measure);

}  // namespace vatro::ui
