// The headless backend's accessibility export: a reader the scenario switches on. While it
// listens, every change the program announces is kept as words (the change, the node's
// role and name), oldest first, for
// the scenario to check; the tree itself is read straight from the root.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/accessible.h"

namespace vatro::platform::headless {

class HeadlessAccessibility : public platform::AccessibilityExport {
public:
    platform::AccessibleRoot* root() const { return root_; }
    void setRoot(platform::AccessibleRoot& root) { root_ = &root; }
    void setListening(bool listening) { listening_ = listening; }
    std::deque<std::vector<std::string>>& events() { return events_; }

    bool listening() const override { return listening_; }
    void changed(platform::Accessible& node, platform::AccessibleChange change, platform::AccessibleState state,
                 bool on) override;

private:
    platform::AccessibleRoot* root_ = nullptr;
    bool listening_ = false;
    std::deque<std::vector<std::string>> events_;
};

// What a change is called in the scenarios: "focus", "name", "state checked 1" ...
std::vector<std::string> ChangeWords(platform::AccessibleChange change, platform::AccessibleState state, bool on);

}  // namespace vatro::platform::headless
