// The kinds of node of the accessible tree: a form or control, a popup menu and its items, a
// drive selector's open list and its rows. Only accessibility.cpp makes them.
#pragma once

#include "ui/accessibility.h"

namespace vatro::ui {

using platform::Accessible;
using platform::AccessibleAction;
using platform::AccessibleRole;
using platform::AccessibleStates;
using platform::AccessibleValue;

// The control of the menu's form that carries it, opening it on a right click.
Control* MenuCarrier(Control& within, const PopupMenu& menu);

// One class serves forms and every kind of control. It asks the control for its kind, type and
// properties on each call and stores none of the answers, so no change has to be copied into the
// node.
class ControlNode : public Accessibility::Node {
public:
    ControlNode(Accessibility& tree, std::uint32_t id, Control& control);

    const Form* owner() const override;
    AccessibleRole role() const override;
    std::string name() const override;
    std::string description() const override;
    AccessibleStates states() const override;
    Accessible* parent() const override;
    std::vector<Accessible*> children() const override;
    platform::Rect screenBounds() const override;
    std::optional<std::string> text() const override;
    // Empty for everything but a spin box and a gauge.
    std::optional<AccessibleValue> value() const override;
    bool setValue(double value) override;
    std::vector<AccessibleAction> actions() const override;
    // True says that the action was accepted and queued; it runs later, after a second check.
    bool doAction(AccessibleAction action) override;
    bool grabFocus() override;
    bool selectable() const override;
    // The index is a position in children(), so hidden controls are not counted.
    bool selectChild(int index) override;

private:
    // Held by reference, so the node must not be used once the control is gone.
    // Accessibility::forget() drops the nodes of a form that goes away.
    Control& control_;

    // Takes input now: enabled through every parent, showing, not behind a modal dialog.
    bool usable() const;
};

// Holds the menu itself, open or not: while it is closed the states are all off and the bounds
// empty.
class MenuNode : public Accessibility::Node {
public:
    MenuNode(Accessibility& tree, std::uint32_t id, PopupMenu& menu) : Node(tree, id), menu_(menu) {}

    // The menu is looked up among the menus of all forms; null if no form has it.
    const Form* owner() const override;
    AccessibleRole role() const override { return AccessibleRole::Menu; }
    std::string name() const override { return {}; }
    AccessibleStates states() const override;
    Accessible* parent() const override;
    std::vector<Accessible*> children() const override;
    platform::Rect screenBounds() const override;

private:
    PopupMenu& menu_;
};

// Known by its menu and position rather than by the item's address, so each call reads what stands
// at that position now.
class MenuItemNode : public Accessibility::Node {
public:
    MenuItemNode(Accessibility& tree, std::uint32_t id, PopupMenu& menu, int index)
        : Node(tree, id), menu_(menu), index_(index) {}

    const Form* owner() const override;
    AccessibleRole role() const override;
    std::string name() const override;
    AccessibleStates states() const override;
    Accessible* parent() const override;
    std::vector<Accessible*> children() const override { return {}; }
    platform::Rect screenBounds() const override;
    std::vector<AccessibleAction> actions() const override { return {AccessibleAction::Choose}; }
    bool doAction(AccessibleAction action) override;

private:
    PopupMenu& menu_;
    // Position in the menu's items(), hidden ones included. It is used as an index without a range
    // test, so it must stay below items().size().
    int index_;
};

// Stands for the list but holds the selector, because openList() is null while nothing is dropped
// down. Each call asks for the list anew.
class ListNode : public Accessibility::Node {
public:
    ListNode(Accessibility& tree, std::uint32_t id, DriveSelector& selector) : Node(tree, id), selector_(selector) {}

    const Form* owner() const override;
    AccessibleRole role() const override { return AccessibleRole::List; }
    std::string name() const override { return {}; }
    AccessibleStates states() const override;
    Accessible* parent() const override;
    std::vector<Accessible*> children() const override;
    platform::Rect screenBounds() const override;
    bool selectable() const override { return true; }
    // The index is the row number; false when the list is closed or has no such row.
    bool selectChild(int index) override;

private:
    DriveSelector& selector_;
};

// May outlast the list it was made for, so the answers about the row first test that a list is
// open and long enough.
class ListItemNode : public Accessibility::Node {
public:
    ListItemNode(Accessibility& tree, std::uint32_t id, DriveSelector& selector, int row)
        : Node(tree, id), selector_(selector), row_(row) {}

    const Form* owner() const override;
    AccessibleRole role() const override { return AccessibleRole::ListItem; }
    std::string name() const override;
    AccessibleStates states() const override;
    Accessible* parent() const override;
    std::vector<Accessible*> children() const override { return {}; }
    platform::Rect screenBounds() const override;
    std::vector<AccessibleAction> actions() const override { return {AccessibleAction::Choose}; }
    bool doAction(AccessibleAction action) override;

private:
    DriveSelector& selector_;
    int row_;
};

}  // namespace vatro::ui
