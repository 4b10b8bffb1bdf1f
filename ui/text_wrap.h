// Breaking a text into lines at blanks so that each fits a width, as a wrapped label does.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vatro::ui {

// Breaks at blanks; the blanks at a break are dropped, runs of blanks inside a line are
// kept. A word wider than the line stands on a line of its own and is cut off when painted.
std::vector<std::string> WrapText(std::string_view text, int width, const std::function<int(std::string_view)>& measure);

}  // namespace vatro::ui
