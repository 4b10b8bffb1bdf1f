// Whether every text a form shows is whole: the ink of each control's texts, as its own
// painting draws them in the headless backend's font, must lie within the control's visible
// box and under no control painted after it, unless the form's table lays the two over each
// other.
#pragma once

#include <string>
#include <vector>

namespace vatro::ui {
class Form;
}

namespace vatro::sim {

// One line per text that is cut: the text, its control, and what cuts it.
std::vector<std::string> CutTexts(ui::Form& form);

}  // namespace vatro::sim
