// Window layouts as data: each form lists its controls in a table (name, kind, parent,
// place and size, text, picture, style, hint) and builds them with BuildLayout.
#pragma once

#include <span>
#include <string_view>

#include "platform/geometry.h"
#include "platform/image.h"

namespace vatro::ui {

class Control;
class Form;

enum class Kind { Panel, Label, Picture, SpeedButton, Button, Gauge, CheckBox, RadioButton, SpinEdit, DriveSelector };

// Style flags of a row; combine with |.
enum Style : unsigned {
    kPlain = 0,
    kBold = 1u << 0,
    kTransparent = 1u << 1,
    kAutoSize = 1u << 2,      // labels: sized to the text (otherwise fixed, cutting the text off)
    kWordWrap = 1u << 3,
    kHidden = 1u << 4,
    kDisabled = 1u << 5,
    kChecked = 1u << 6,
    kStretch = 1u << 7,       // pictures: scaled to the control
    kCentered = 1u << 8,      // labels: text centred
    kShowHint = 1u << 9,
    kLowered = 1u << 10,      // panels: lowered outer bevel instead of raised
    kInnerRaised = 1u << 11,  // panels: a raised inner bevel as well
    kDefault = 1u << 12,      // buttons: the form's default button
    kOpaque = 1u << 13,       // pictures: paint the background
    kCancel = 1u << 14,       // buttons, flat ones too: Escape presses it
};

struct LayoutRow {
    std::string_view name;
    Kind kind;
    std::string_view parent;   // empty: the form itself
    platform::Rect bounds;
    std::string_view text = {};
    const platform::Image& (*picture)() = nullptr;
    unsigned style = kPlain;
    std::string_view hint = {};
    int minValue = 0;   // spin edits: range and value
    int maxValue = 0;
    int value = 0;
};

// Creates the rows' controls in order; a row's parent must come before it.
void BuildLayout(Form& form, std::span<const LayoutRow> rows);

// A control of the form by name and kind; throws std::logic_error when absent (a fault in
// the table, never a user's doing).
template <class T>
T& ControlOf(Form& form, std::string_view name);
Control& FindControl(Form& form, std::string_view name);

}  // namespace vatro::ui

#include "ui/form.h"

template <class T>
T& vatro::ui::ControlOf(Form& form, std::string_view name) {
    return dynamic_cast<T&>(FindControl(form, name));
}
