/*
 * Turns roles, actions and states into names by their position in a table, so each table must keep
 * the order of its enum and a new value needs its name at the same place.
 */
#include "platform/accessible.h"

#include <array>

namespace vatro::platform {

std::string_view AccessibleRoleName(AccessibleRole role) {
    static constexpr std::array<std::string_view, 18> kNames{
        "application", "frame",   "dialog",   "alert",     "panel",     "label",
        "push-button", "check-box", "radio-button", "spin-button", "combo-box", "list",
        "list-item",   "progress-bar", "picture", "menu",     "menu-item", "radio-menu-item",
    };
    return kNames[static_cast<std::size_t>(role)];
}

std::string_view AccessibleActionName(AccessibleAction action) {
    static constexpr std::array<std::string_view, 5> kNames{"press", "toggle", "open", "close", "choose"};
    return kNames[static_cast<std::size_t>(action)];
}

std::string_view AccessibleStateName(AccessibleState state) {
    static constexpr std::array<std::string_view, kAccessibleStateCount> kNames{
        "enabled", "visible",    "showing",  "focusable",  "focused",  "checkable", "checked",  "modal",
        "default", "active",     "expandable", "expanded", "selectable", "selected", "read-only",
    };
    auto bits = static_cast<std::uint32_t>(state);
    std::size_t index = 0;
    // The index is the position of the highest set bit: Checked is 1 << 6, or 64, and six shifts
    // bring it down to 1, which picks "checked".
    while (bits > 1) {
        bits >>= 1;
        ++index;
    }
    // A bit beyond the last name gives an empty view.
    return index < kNames.size() ? kNames[index] : std::string_view();
}

}  // namespace vatro::platform
