/*
 * Translates the program's accessible roles and states into the numbers and names AT-SPI uses,
 * keeping nothing between calls. Roles go through a switch. States go through one table, which
 * feeds both the bit set answered to GetState and the detail strings of state-changed events, so
 * the two agree on what a state stands for. Collapsed is the exception: it has no row and is
 * worked out while the bit set is built.
 */
#include "platform/linux/atspi_mapping.h"

namespace vatro::platform::linux_desktop {
namespace {

// AtspiStateType
constexpr int kActive = 1, kChecked = 4, kCollapsed = 5, kEnabled = 8, kExpandable = 9, kExpanded = 10,
              kFocusable = 11, kFocused = 12, kModal = 16, kSelectable = 22, kSelected = 23, kSensitive = 24,
              kShowing = 25, kVisible = 30, kIsDefault = 39, kCheckable = 41, kReadOnly = 43;

struct StateRow {
    AccessibleState ours;
    int atspi;
    const char* name;
};

// One of our states may have several rows: Enabled sets both bits 8 and 24 and yields the names
// "enabled" and "sensitive", in this order. A state without a row is left out of both answers.
constexpr StateRow kStates[] = {
    {AccessibleState::Enabled, kEnabled, "enabled"},       {AccessibleState::Enabled, kSensitive, "sensitive"},
    {AccessibleState::Visible, kVisible, "visible"},       {AccessibleState::Showing, kShowing, "showing"},
    {AccessibleState::Focusable, kFocusable, "focusable"}, {AccessibleState::Focused, kFocused, "focused"},
    {AccessibleState::Checkable, kCheckable, "checkable"}, {AccessibleState::Checked, kChecked, "checked"},
    {AccessibleState::Modal, kModal, "modal"},             {AccessibleState::Default, kIsDefault, "is-default"},
    {AccessibleState::Active, kActive, "active"},          {AccessibleState::Expandable, kExpandable, "expandable"},
    {AccessibleState::Expanded, kExpanded, "expanded"},    {AccessibleState::Selectable, kSelectable, "selectable"},
    {AccessibleState::Selected, kSelected, "selected"},    {AccessibleState::ReadOnly, kReadOnly, "read-only"},
};

// The state number must lie in 0..63. Visible, 30, sets bit 30 of the first word; is-default, 39,
// sets bit 7 of the second.
void Set(std::array<std::uint32_t, 2>& bits, int state) { bits[static_cast<std::size_t>(state / 32)] |= 1u << (state % 32); }

}  // namespace

std::uint32_t AtspiRole(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Application: return 75;
        case AccessibleRole::Frame: return 23;
        case AccessibleRole::Dialog: return 16;
        case AccessibleRole::Alert: return 2;
        case AccessibleRole::Panel: return 39;
        case AccessibleRole::Label: return 29;
        case AccessibleRole::PushButton: return 43;
        case AccessibleRole::CheckBox: return 7;
        case AccessibleRole::RadioButton: return 44;
        case AccessibleRole::SpinButton: return 52;
        case AccessibleRole::ComboBox: return 11;
        case AccessibleRole::List: return 31;
        case AccessibleRole::ListItem: return 32;
        case AccessibleRole::ProgressBar: return 42;
        case AccessibleRole::Picture: return 27;
        case AccessibleRole::Menu: return 33;
        case AccessibleRole::MenuItem: return 35;
        case AccessibleRole::RadioMenuItem: return 45;
    }
    // Reached by a role without a case. With no default label, compilers can warn when a new role
    // is left out.
    return 67;   // unknown
}

std::array<std::uint32_t, 2> AtspiStateSet(AccessibleStates states) {
    std::array<std::uint32_t, 2> bits{};
    for (const StateRow& row : kStates)
        if (states.has(row.ours)) Set(bits, row.atspi);
    // A node that cannot expand is not collapsed either, so both states are consulted.
    if (states.has(AccessibleState::Expandable) && !states.has(AccessibleState::Expanded)) Set(bits, kCollapsed);
    return bits;
}

std::vector<const char*> AtspiStateNames(AccessibleState state) {
    std::vector<const char*> names;
    for (const StateRow& row : kStates)
        if (row.ours == state) names.push_back(row.name);
    return names;
}

}  // namespace vatro::platform::linux_desktop
