// What a screen reader may ask of the program's windows, and what it hears when they change.
//
// The framework (ui/accessibility.h) answers this for every form, control, menu and list, and
// a backend exports it in its system's own terms: AT-SPI over D-Bus on Linux, Active
// Accessibility on Windows. The vocabulary is the common ground of both, so an export is a
// table from these values to its own and never needs to know a control's class.
//
// The tree:
//   application          name: the application's title; children: the forms on screen
//     form               frame (the borderless bar), dialog, or alert (warnings, error reports)
//       control ...      in tab order, parents before their children; hidden ones are left out
//         menu           the popup menu of a control, its child while open
//           menu item ...
//         list           a drive selector's drop-down list, its child while open
//           list item ...
//
// Nodes are made only when an export first asks for them; each keeps its id for as long as
// what it stands for exists (a form's for ever, an error report's until it closes). An
// export names nodes by id and finds them again through AccessibleRoot::find, which answers
// null for a node that has gone.
//
// Actions are carried out on the program's next turn of its event loop, never inside the
// export's call: pressing a button may open a modal dialog, and the reader's request must be
// answered before that dialog's loop starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace vatro::platform {

enum class AccessibleRole {
    Application,
    Frame,
    Dialog,
    Alert,
    Panel,
    Label,
    PushButton,
    CheckBox,
    RadioButton,
    SpinButton,
    ComboBox,
    List,
    ListItem,
    ProgressBar,
    Picture,
    Menu,
    MenuItem,
    RadioMenuItem,
};

enum class AccessibleState : std::uint32_t {
    Enabled = 1u << 0,     // takes input now (itself, its parents and its window)
    Visible = 1u << 1,     // its own flag
    Showing = 1u << 2,     // visible through every parent, on a window on screen
    Focusable = 1u << 3,
    Focused = 1u << 4,
    Checkable = 1u << 5,
    Checked = 1u << 6,
    Modal = 1u << 7,       // a window shown modally
    Default = 1u << 8,     // the button Enter presses
    Active = 1u << 9,      // the window that takes input now
    Expandable = 1u << 10, // opens a list
    Expanded = 1u << 11,
    Selectable = 1u << 12,
    Selected = 1u << 13,   // the highlighted item of an open list or menu
    ReadOnly = 1u << 14,   // a value or text the reader cannot change
};

// A set of states; `has(AccessibleState::Checked)`.
class AccessibleStates {
public:
    constexpr AccessibleStates() = default;
    constexpr AccessibleStates& set(AccessibleState state, bool on = true) {
        bits_ = on ? bits_ | static_cast<std::uint32_t>(state) : bits_ & ~static_cast<std::uint32_t>(state);
        return *this;
    }
    constexpr bool has(AccessibleState state) const { return (bits_ & static_cast<std::uint32_t>(state)) != 0; }
    constexpr std::uint32_t bits() const { return bits_; }
    friend constexpr bool operator==(AccessibleStates, AccessibleStates) = default;

private:
    std::uint32_t bits_ = 0;
};

enum class AccessibleAction {
    Press,    // push buttons, flat buttons, the space field (it opens the options)
    Toggle,   // check boxes and radio buttons
    Open,     // a drive selector's list
    Close,
    Choose,   // a menu item, a list item
};

struct AccessibleValue {
    double minimum = 0;
    double maximum = 0;
    double current = 0;
    double step = 1;   // 0: read only (the gauge)
};

class Accessible {
public:
    virtual ~Accessible() = default;

    // Stable while the node exists, never reused; the application is 0.
    virtual std::uint32_t id() const = 0;
    virtual AccessibleRole role() const = 0;
    virtual std::string name() const = 0;
    // The hint, where it says more than the name; else empty.
    virtual std::string description() const { return {}; }
    virtual AccessibleStates states() const = 0;
    virtual Accessible* parent() const = 0;
    virtual std::vector<Accessible*> children() const = 0;
    // Screen pixels, as the window system places the window (Wayland tells nothing of
    // where a surface stands: its windows count from 0, 0).
    virtual Rect screenBounds() const = 0;

    // Labels: the text they show (for the space field that differs from its name).
    virtual std::optional<std::string> text() const { return std::nullopt; }
    // Spin boxes and the gauge.
    virtual std::optional<AccessibleValue> value() const { return std::nullopt; }
    // Clamped into the range as the arrows would; false when the node takes no value now.
    virtual bool setValue(double value) {
        (void)value;
        return false;
    }
    virtual std::vector<AccessibleAction> actions() const { return {}; }
    // Queued for the program's next turn (see above); false when the node cannot do it now
    // (disabled, not showing, behind a modal dialog, or an action it does not have).
    virtual bool doAction(AccessibleAction action) {
        (void)action;
        return false;
    }
    // Gives the keyboard focus to the control, as Tab would; false where it cannot have it.
    virtual bool grabFocus() { return false; }
    // Lists and radio groups: whether a child is the selected one, and selecting one
    // (choosing a list item, checking a radio button).
    virtual bool selectable() const { return false; }
    virtual bool selectChild(int index) {
        (void)index;
        return false;
    }
};

class AccessibleRoot : public Accessible {
public:
    // The node of that id, or null when it has gone (or was never made).
    virtual Accessible* find(std::uint32_t id) = 0;
    // What the program calls itself to the system's accessibility registry.
    virtual std::string toolkitName() const = 0;
    virtual std::string version() const = 0;
};

enum class AccessibleChange {
    Focus,           // the node took the keyboard focus
    Name,            // its name changed (a label's text too)
    State,           // `state` turned on or off
    Value,
    Children,        // the node came into its parent's children (on) or went (a popup opened
                     // or closed, a control or window shown or hidden)
    WindowActivated, // a window came on screen or to the front
    WindowDeactivated,
    MenuOpened,
    MenuClosed,
};

// What an export offers the framework. Nothing is announced while listening() is false,
// so an export without a reader costs the program nothing per change.
class AccessibilityExport {
public:
    virtual ~AccessibilityExport() = default;
    virtual bool listening() const = 0;
    virtual void changed(Accessible& node, AccessibleChange change, AccessibleState state, bool on) = 0;
};

// Lower-case names with hyphens ("push-button", "radio-menu-item"), as the scenarios and
// the exports' action names spell them.
std::string_view AccessibleRoleName(AccessibleRole role);
std::string_view AccessibleActionName(AccessibleAction action);
// The states' names in the order of their bits ("enabled", "visible" ... "read-only").
std::string_view AccessibleStateName(AccessibleState state);
inline constexpr int kAccessibleStateCount = 15;

}  // namespace vatro::platform
