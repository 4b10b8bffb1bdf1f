/*
 * Presents the application to the platform's accessibility export as a tree with the application
 * as its root and the showing forms as its children. Nodes are made when first asked for and then
 * kept, so the same control, menu or row keeps its node and id until its form is forgotten. The
 * announce methods decide which changes are worth reporting and pass them through tell to the
 * export that start obtained.
 */
#include "ui/accessibility.h"

#include <algorithm>

#include "ui/accessible_nodes.h"
#include "ui/application.h"
#include "ui/drive_selector.h"
#include "ui/form.h"
#include "ui/popup_menu.h"

namespace vatro::ui {

using platform::AccessibleChange;
using platform::AccessibleState;

Accessibility::Accessibility(Application& app) : app_(app) {}
Accessibility::~Accessibility() = default;

void Accessibility::start() {
    // Once an export is held, a further call keeps it.
    if (!export_) export_ = app_.platform().exportAccessibility(*this);
}

std::string Accessibility::name() const { return app_.title(); }

AccessibleStates Accessibility::states() const {
    return AccessibleStates().set(AccessibleState::Enabled).set(AccessibleState::Visible).set(AccessibleState::Showing);
}

std::vector<Accessible*> Accessibility::children() const {
    std::vector<Accessible*> shown;
    // Asking for a node may create it, which this const method could not do otherwise.
    auto& self = const_cast<Accessibility&>(*this);
    for (Form* form : app_.allForms())
        if (form->showing()) shown.push_back(&self.node(*form));
    return shown;
}

Accessible* Accessibility::find(std::uint32_t id) {
    // Id 0 stands for the application itself, which has no entry in the map; an unknown or
    // forgotten id gives null.
    if (id == 0) return this;
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// The key is the object's address, a number for the kind of node and an index. The kind keeps
// nodes of one object apart: a selector's list is {&selector, 3, 0} and its row 0 is {&selector,
// 4, 0}.
template <class N, class... Args>
Accessible& Accessibility::made(Key key, Args&... args) {
    auto it = nodes_.find(key);
    if (it != nodes_.end()) return *it->second;
    std::uint32_t id = nextId_++;
    auto node = std::make_unique<N>(*this, id, args...);
    Node& ref = *node;
    nodes_.emplace(key, std::move(node));
    // nodes_ owns the node and byId_ only points to it, so an entry must leave both maps together.
    byId_.emplace(id, &ref);
    return ref;
}

Accessible& Accessibility::node(Control& control) { return made<ControlNode>({&control, 0, 0}, control); }
Accessible& Accessibility::node(PopupMenu& menu) { return made<MenuNode>({&menu, 1, 0}, menu); }
Accessible& Accessibility::node(PopupMenu& menu, int item) { return made<MenuItemNode>({&menu, 2, item}, menu, item); }
Accessible& Accessibility::listNode(DriveSelector& selector) { return made<ListNode>({&selector, 3, 0}, selector); }
Accessible& Accessibility::listNode(DriveSelector& selector, int row) {
    return made<ListItemNode>({&selector, 4, row}, selector, row);
}

void Accessibility::forget(Form& form) {
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        if (it->second->owner() == &form) {
            // The id is read from the node, so this must come before the erase that destroys it.
            byId_.erase(it->second->id());
            it = nodes_.erase(it);
        } else {
            ++it;
        }
    }
}

void Accessibility::later(std::function<void()> action) { app_.post(std::move(action)); }

void Accessibility::tell(Accessible& node, AccessibleChange change, AccessibleState state, bool on) {
    // Uses export_ without a check, which is why each announce method asks listening() first.
    export_->changed(node, change, state, on);
}

void Accessibility::announce(Control& control, AccessibleChange change, AccessibleState state, bool on) {
    if (!listening()) return;
    Form* form = control.form();
    // A hidden dialog's controls change while nobody can see them; the reader learns of
    // them when the dialog shows.
    if (!form || !form->showing()) return;
    // Handled before the visibility test below, which would drop the news of a control that has
    // just been hidden.
    if (change == AccessibleChange::Children) {
        // A control shown or hidden comes into or goes out of its parent's children.
        if (control.parent()) tell(node(control), change, state, on);
        return;
    }
    if (!control.visible()) return;
    tell(node(control), change, state, on);
}

void Accessibility::announceForm(Form& form, AccessibleChange change) {
    if (!listening()) return;
    // The form's showing state is read here rather than passed in, so it must already be up to
    // date when this is called.
    tell(node(form), AccessibleChange::State, AccessibleState::Showing, form.showing());
    tell(node(form), AccessibleChange::Children, AccessibleState::Showing, form.showing());
    tell(node(form), change, AccessibleState::Active, change == AccessibleChange::WindowActivated);
}

void Accessibility::announcePopup(PopupMenu* menu, DriveSelector* selector, AccessibleChange change) {
    if (!listening()) return;
    // The menu wins if both are given; with neither, nothing is told.
    Accessible* opened = menu ? &node(*menu) : selector ? &listNode(*selector) : nullptr;
    if (!opened) return;
    tell(*opened, AccessibleChange::Children, AccessibleState::Showing, change == AccessibleChange::MenuOpened);
    tell(*opened, AccessibleChange::State, AccessibleState::Showing, change == AccessibleChange::MenuOpened);
    // A selector's list gets only the two messages above; the opened or closed change itself is
    // sent for menus alone.
    if (menu) tell(*opened, change, AccessibleState::Showing, change == AccessibleChange::MenuOpened);
}

void Accessibility::announceMenuItem(PopupMenu& menu, int index) {
    // A negative index means no item to report, and a closed menu has no focus to announce.
    if (!listening() || index < 0 || !menu.isOpen()) return;
    tell(node(menu, index), AccessibleChange::Focus, AccessibleState::Focused, true);
}

// Null for a control that is on no form, so callers must check the result.
Accessibility* AccessibilityOf(Control& control) {
    Form* form = control.form();
    return form ? &form->application().accessibility() : nullptr;
}

}  // namespace vatro::ui
