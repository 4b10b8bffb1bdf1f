/*
 * Reads a control's properties by trying its dynamic type against a fixed list of classes and
 * calling describe() through the first that fits, or through the base class if none does; a lookup
 * by name builds that whole list and searches it.
 */
#include "tools/sim/describe.h"

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/drive_selector.h"
#include "ui/form.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture.h"
#include "ui/speed_button.h"
#include "ui/spin_edit.h"

namespace vatro::sim {

namespace {

// The most derived class that has a describe() of its own answers.
template <class First, class... Rest>
bool DescribeAs(const ui::Control& control, ui::PropertyList& out) {
    // The first match ends the search, so a class must stand in the list before any class it
    // derives from.
    if (auto* as = dynamic_cast<const First*>(&control)) {
        as->describe(out);
        return true;
    }
    if constexpr (sizeof...(Rest) > 0) return DescribeAs<Rest...>(control, out);
    return false;
}

}  // namespace

ui::PropertyList Describe(const ui::Control& control) {
    ui::PropertyList out;
    if (!DescribeAs<ui::Form, ui::Label, ui::Picture, ui::Panel, ui::Gauge, ui::SpinEdit, ui::DriveSelector,
                    ui::CheckBox, ui::Button, ui::SpeedButton>(control, out))
        control.describe(out);
    return out;
}

std::optional<std::string> Property(const ui::Control& control, std::string_view name) {
    for (auto& [key, value] : Describe(control))
        if (key == name) return value;
    return std::nullopt;
}

}  // namespace vatro::sim
