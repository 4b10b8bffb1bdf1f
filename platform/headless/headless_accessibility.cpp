/*
 * Turns accessibility changes into word lists and queues them in events_. ChangeWords supplies the
 * leading words, and changed() appends the node's role and name, so their position depends on the
 * kind of change.
 */
#include "platform/headless/headless_accessibility.h"

namespace vatro::platform::headless {

using platform::AccessibleChange;

std::vector<std::string> ChangeWords(AccessibleChange change, platform::AccessibleState state, bool on) {
    switch (change) {
        case AccessibleChange::Focus: return {"focus"};
        case AccessibleChange::Name: return {"name"};
        // Only here does the state matter: a checked state switched on gives "state", "checked",
        // "1". For Children, `on` tells added from removed instead.
        case AccessibleChange::State:
            return {"state", std::string(platform::AccessibleStateName(state)), on ? "1" : "0"};
        case AccessibleChange::Value: return {"value"};
        case AccessibleChange::Children: return {"children", on ? "added" : "removed"};
        case AccessibleChange::WindowActivated: return {"window-activated"};
        case AccessibleChange::WindowDeactivated: return {"window-deactivated"};
        case AccessibleChange::MenuOpened: return {"menu-opened"};
        case AccessibleChange::MenuClosed: return {"menu-closed"};
    }
    return {};
}

void HeadlessAccessibility::changed(platform::Accessible& node, AccessibleChange change, platform::AccessibleState state,
                                    bool on) {
    std::vector<std::string> words = ChangeWords(change, state, on);
    words.emplace_back(platform::AccessibleRoleName(node.role()));
    words.push_back(node.name());
    // The number comes last and only when the node has a value; the cast drops any fraction, so
    // 42.7 is recorded as 42.
    if (change == AccessibleChange::Value)
        if (auto value = node.value()) words.push_back(std::to_string(static_cast<long long>(value->current)));
    events_.push_back(std::move(words));
}

}  // namespace vatro::platform::headless
