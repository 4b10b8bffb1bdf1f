// The program as a screen reader sees it: its accessible tree, the changes a listening
// reader hears, and a reader's requests (actions, focus, values).
//
// A node is addressed as `app`, FORM, FORM.CONTROL, MENU.ITEM, or
// FORM.CONTROL.list and FORM.CONTROL.list.N (row N from 1) of a drive selector's open list.
// (A menu's items are in the tree only while it is open; the scenario reaches them at any
// time, to show what a reader holding one finds once the menu has closed.)
#include "platform/headless/headless_accessibility.h"
#include "platform/headless/headless_window.h"
#include "tools/sim/command.h"
#include "tools/sim/runner.h"
#include "tools/sim/words.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/drive_selector.h"
#include "ui/drop_down_list.h"
#include "ui/form.h"
#include "ui/popup_menu.h"

namespace vatro::sim {

namespace {

using platform::Accessible;
using platform::AccessibleState;

// Resolves the node a scenario names: first as `app`, then as a menu's item, then as a form, its
// control and that control's open list. Later steps dereference what earlier ones tested, so they
// rely on malformed() not returning.
Accessible& Node(ScenarioRunner& r, const ScriptLine& line, const std::string& word) {
    ui::Accessibility& tree = r.app().accessibility();
    if (word == "app") return tree;
    auto parts = SplitDots(word);
    for (ui::PopupMenu* menu : r.app().allMenus()) {
        // Only a word of two parts can be a menu item. Once the menu's name matches, an unknown
        // item is an error at once and the word is not tried as a form.
        if (parts.size() != 2 || parts[0] != menu->name()) continue;
        auto& items = menu->items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].name == parts[1]) return tree.node(*menu, static_cast<int>(i));
        r.malformed(line, "no item " + parts[1] + " in " + menu->name());
    }
    if (parts.empty()) r.malformed(line, "a node: app, FORM, FORM.CONTROL or MENU.ITEM");
    ui::Form& form = r.formOnScreen(line, parts[0]);
    // A reader starts from the window, as Windows' readers ask each window for its object.
    if (parts.size() == 1) return *r.platform().windowFor(form)->events().accessible();
    ui::Control* control = form.find(parts[1]);
    // The second test covers find() answering with the form itself: a form's own name does not
    // count as one of its controls.
    if (!control || control == &form) r.malformed(line, "unknown control " + parts[0] + "." + parts[1]);
    if (parts.size() == 2) return tree.node(*control);
    auto* selector = dynamic_cast<ui::DriveSelector*>(control);
    // The word has at least three parts by now, so parts[2] exists. The order of the tests
    // matters: openList() is asked only of a control that is a drive selector.
    if (parts[2] != "list" || !selector || !selector->openList() || parts.size() > 4)
        r.malformed(line, word + ": only an open drive list has nodes below its control");
    if (parts.size() == 3) return tree.listNode(*selector);
    // Rows count from 1 in the scenario and from 0 in the tree. With five rows open, `list.5`
    // gives row 4, and 6 lies outside the range handed to number().
    int row = r.number(line, parts[3], 1, selector->openList()->rowCount(), "FORM.CONTROL.list.ROW");
    return tree.listNode(*selector, row - 1);
}

// One node as a line of the tree: role, name, then what it says beyond them.
std::string NodeLine(const Accessible& node) {
    std::vector<std::string> words{std::string(platform::AccessibleRoleName(node.role())), node.name()};
    if (std::string d = node.description(); !d.empty()) words.push_back("description=" + d);
    if (auto text = node.text(); text && *text != node.name()) words.push_back("text=" + *text);
    // A value of 30 in a range of 0 to 100 reads `value=30/0..100`; the casts drop any fraction.
    if (auto v = node.value())
        words.push_back("value=" + std::to_string(static_cast<long long>(v->current)) + "/" +
                        std::to_string(static_cast<long long>(v->minimum)) + ".." +
                        std::to_string(static_cast<long long>(v->maximum)));
    // Joined by commas without blanks, so several actions stay one word, such as
    // `actions=press,open`.
    std::string actions;
    for (auto action : node.actions()) actions += (actions.empty() ? "" : ",") + std::string(AccessibleActionName(action));
    if (!actions.empty()) words.push_back("actions=" + actions);
    platform::AccessibleStates s = node.states();
    // These two states are reported by their absence: an enabled node that shows adds nothing
    // here, while one lacking both adds `disabled hidden`.
    if (!s.has(AccessibleState::Enabled)) words.emplace_back("disabled");
    if (!s.has(AccessibleState::Showing)) words.emplace_back("hidden");
    // The states every node of its role has go unsaid.
    for (AccessibleState state : {AccessibleState::Focusable, AccessibleState::Focused, AccessibleState::Checked,
                                  AccessibleState::Default, AccessibleState::Modal, AccessibleState::Active,
                                  AccessibleState::Expanded, AccessibleState::Selected})
        if (s.has(state)) words.emplace_back(AccessibleStateName(state));
    return JoinWords(words, 0);
}

// Puts the node's own line before those of its children, which follow in the order children()
// gives. Each level indents by two blanks, so a grandchild of the starting node begins after four.
void Walk(const Accessible& node, int depth, std::vector<std::string>& out) {
    out.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + NodeLine(node));
    for (const Accessible* child : node.children()) Walk(*child, depth + 1, out);
}

void AccessibleListen(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() != 1) r.malformed(line, "accessible-listen");
    r.platform().accessibility().setListening(true);
}

// Compares the whole subtree as one text, so a missing, extra or reordered line fails the check.
// The starting node has depth 0 whichever node it is, so even a control's line is found without an
// indent.
void ExpectAccessible(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() != 2) r.malformed(line, "expect-accessible NODE ... end");
    std::vector<std::string> lines;
    Walk(Node(r, line, line.words[1]), 0, lines);
    std::string expected, found;
    for (const auto& l : line.block) expected += l + "\n";
    for (const auto& l : lines) found += l + "\n";
    r.expectEqual(line, "accessible tree of " + line.words[1], expected, found);
}

// The four numbers are compared as text, so the scenario must write them plainly: `010` does not
// match a bound of 10.
void ExpectAccessibleBounds(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() != 6) r.malformed(line, "expect-accessible-bounds NODE X Y W H");
    platform::Rect b = Node(r, line, w[1]).screenBounds();
    r.expectEqual(line, "screen bounds of " + w[1], JoinWords(w, 2),
                  std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.width) + " " +
                      std::to_string(b.height));
}

// Reads from the front of the queue, so successive checks walk through the changes in order. A
// change is taken off even when it differs from the expected one, whereas `none` only looks and
// leaves a waiting change in place.
void ExpectAccessibleEvent(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() < 2) r.malformed(line, "expect-accessible-event CHANGE ROLE NAME | none");
    auto& events = r.platform().accessibility().events();
    if (line.words.size() == 2 && line.words[1] == "none")
        return r.expectEqual(line, "next accessible event", "none", events.empty() ? "none" : JoinWords(events.front(), 0));
    std::string expected = JoinWords(line.words, 1);
    if (events.empty()) return r.expectEqual(line, "next accessible event", expected, "(no event)");
    // Copied before pop_front(), which destroys the element that front() refers to.
    std::vector<std::string> found = events.front();
    events.pop_front();
    r.expectEqual(line, "next accessible event", expected, JoinWords(found, 0));
}

void ForgetAccessibleEvents(ScenarioRunner& r, const ScriptLine&) { r.platform().accessibility().events().clear(); }

// A reader's request arrives while the program waits, is answered at once, and what it
// asked for happens on the program's next turn. `refused` at the end expects a refusal.
void Request(ScenarioRunner& r, const ScriptLine& line, std::size_t words, const std::string& usage,
             bool (*ask)(ScenarioRunner&, const ScriptLine&, Accessible&)) {
    // `words` counts the command and the node too. For accessible-do it is 3, so three words
    // expect success, and a fourth is accepted only if it is `refused`.
    const auto& w = line.words;
    bool refusal = w.size() == words + 1 && w.back() == "refused";
    if (w.size() != words && !refusal) r.malformed(line, usage);
    // The node is looked up and asked here, not in a posted event, so the answer is known before
    // the handler returns. The empty event posted last gives the program something to process
    // after the request.
    bool done = ask(r, line, Node(r, line, w[1]));
    r.expectEqual(line, w[0] + " " + w[1], refusal ? "refused" : "done", done ? "done" : "refused");
    r.platform().post([] {});
}

void AccessibleDo(ScenarioRunner& r, const ScriptLine& line) {
    Request(r, line, 3, "accessible-do NODE press|toggle|open|close|choose [refused]",
            [](ScenarioRunner& runner, const ScriptLine& l, Accessible& node) {
                // The words compared are the names NodeLine prints after `actions=`, so an action
                // can be copied from the tree into a scenario.
                for (auto action : {platform::AccessibleAction::Press, platform::AccessibleAction::Toggle,
                                    platform::AccessibleAction::Open, platform::AccessibleAction::Close,
                                    platform::AccessibleAction::Choose})
                    if (l.words[2] == AccessibleActionName(action)) return node.doAction(action);
                runner.malformed(l, "unknown action " + l.words[2]);
            });
}

void AccessibleFocus(ScenarioRunner& r, const ScriptLine& line) {
    Request(r, line, 2, "accessible-focus NODE [refused]",
            [](ScenarioRunner&, const ScriptLine&, Accessible& node) { return node.grabFocus(); });
}

void AccessibleSet(ScenarioRunner& r, const ScriptLine& line) {
    Request(r, line, 3, "accessible-set NODE VALUE [refused]", [](ScenarioRunner& runner, const ScriptLine& l, Accessible& node) {
        return node.setValue(runner.number(l, l.words[2], -kMaxCoordinate, kMaxCoordinate, "accessible-set NODE VALUE"));
    });
}

void AccessibleSelect(ScenarioRunner& r, const ScriptLine& line) {
    // CHILD counts from 1 while selectChild() is handed an index from 0: CHILD 3 asks for index 2.
    Request(r, line, 3, "accessible-select NODE CHILD [refused]", [](ScenarioRunner& runner, const ScriptLine& l, Accessible& node) {
        return node.selectChild(runner.number(l, l.words[2], 1, kMaxCoordinate, "accessible-select NODE CHILD") - 1);
    });
}

constexpr Command kCommands[] = {
    {"accessible-listen", Phase::Machine, AccessibleListen},
    {"expect-accessible", Phase::Check, ExpectAccessible},
    {"expect-accessible-bounds", Phase::Check, ExpectAccessibleBounds},
    {"expect-accessible-event", Phase::Check, ExpectAccessibleEvent},
    {"forget-accessible-events", Phase::Check, ForgetAccessibleEvents},
    {"accessible-do", Phase::Input, AccessibleDo},
    {"accessible-focus", Phase::Input, AccessibleFocus},
    {"accessible-set", Phase::Input, AccessibleSet},
    {"accessible-select", Phase::Input, AccessibleSelect},
};

}  // namespace

std::span<const Command> AccessibleCommands() { return kCommands; }

}  // namespace vatro::sim
