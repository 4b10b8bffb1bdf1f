// What the scenario runner reads of a control: its properties by name, each class's own
// describe() picked here, so the shipped program never links any of it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/control.h"

namespace vatro::sim {

ui::PropertyList Describe(const ui::Control& control);
std::optional<std::string> Property(const ui::Control& control, std::string_view name);

}  // namespace vatro::sim
