// What a popup menu and its items, and a drive selector's open list and its rows, answer a
// screen reader. They are in the tree only while open, as children of the control that
// opened them.
#include "ui/accessible_nodes.h"
#include "ui/application.h"
#include "ui/drive_selector.h"
#include "ui/drop_down_list.h"
#include "ui/form.h"
#include "ui/popup_menu.h"

namespace vatro::ui {

using platform::AccessibleState;

namespace {

// Compares addresses, not names or contents, over every form the application lists, transient ones
// included. Null means that no form holds the menu.
const Form* OwnerOf(Application& app, const PopupMenu& menu) {
    for (Form* form : app.allForms())
        for (const auto& m : form->menus())
            if (m.get() == &menu) return form;
    return nullptr;
}

// Joins the window's position with its client size. No window gives an empty rectangle, so callers
// need not test for one.
platform::Rect WindowRect(const platform::Window* window) {
    if (!window) return {};
    platform::Point at = window->position();
    platform::Size size = window->clientSize();
    return {at.x, at.y, size.width, size.height};
}

// One flag drives all three states, so a closed popup has none of them. Menu items and rows start
// from this and then add or replace their own.
AccessibleStates OpenStates(bool open) {
    return AccessibleStates()
        .set(AccessibleState::Enabled, open)
        .set(AccessibleState::Visible, open)
        .set(AccessibleState::Showing, open);
}

}  // namespace

// Searches depth first and tests a control before its children: the form itself comes first, and
// among several carriers the first in child order wins. Null if nothing below `within` carries the
// menu.
Control* MenuCarrier(Control& within, const PopupMenu& menu) {
    if (within.popupMenu() == &menu) return &within;
    for (const auto& child : within.children())
        if (Control* hit = MenuCarrier(*child, menu)) return hit;
    return nullptr;
}

const Form* MenuNode::owner() const { return OwnerOf(tree_.application(), menu_); }

AccessibleStates MenuNode::states() const { return OpenStates(menu_.isOpen()); }

Accessible* MenuNode::parent() const {
    auto* form = const_cast<Form*>(owner());
    Control* carrier = form ? MenuCarrier(*form, menu_) : nullptr;
    // A menu that no control carries hangs below the application's node, so a reader climbing the
    // tree still reaches the top.
    return carrier ? &tree_.node(*carrier) : static_cast<Accessible*>(&tree_);
}

std::vector<Accessible*> MenuNode::children() const {
    std::vector<Accessible*> list;
    std::vector<MenuItem>& items = menu_.items();
    // Hidden items are skipped, but the node keeps the position in items(), not in this list: with
    // the second of three items hidden, the nodes stand for 0 and 2.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].visible) list.push_back(&tree_.node(menu_, static_cast<int>(i)));
    return list;
}

platform::Rect MenuNode::screenBounds() const { return menu_.isOpen() ? WindowRect(menu_.window()) : platform::Rect{}; }

const Form* MenuItemNode::owner() const { return OwnerOf(tree_.application(), menu_); }

AccessibleRole MenuItemNode::role() const {
    return menu_.items()[static_cast<std::size_t>(index_)].kind == MenuItemKind::Radio ? AccessibleRole::RadioMenuItem
                                                                                      : AccessibleRole::MenuItem;
}

std::string MenuItemNode::name() const { return menu_.items()[static_cast<std::size_t>(index_)].caption; }

AccessibleStates MenuItemNode::states() const {
    const MenuItem& item = menu_.items()[static_cast<std::size_t>(index_)];
    AccessibleStates s = OpenStates(menu_.isOpen() && item.visible);
    // Replaces the Enabled set by OpenStates(), so this line must come after it. A greyed item in
    // an open menu is thus Visible and Showing, but not Enabled.
    s.set(AccessibleState::Enabled, menu_.isOpen() && item.enabled);
    s.set(AccessibleState::Selectable);
    // The highlight is recognised by address, which works because `item` is a reference into the
    // menu's own items and not a copy.
    s.set(AccessibleState::Selected, menu_.highlighted() == &item);
    s.set(AccessibleState::Focused, menu_.highlighted() == &item);
    if (item.kind == MenuItemKind::Radio) {
        s.set(AccessibleState::Checkable);
        s.set(AccessibleState::Checked, item.checked);
    }
    return s;
}

Accessible* MenuItemNode::parent() const { return &tree_.node(menu_); }

platform::Rect MenuItemNode::screenBounds() const {
    if (!menu_.isOpen()) return {};
    platform::Rect menu = WindowRect(menu_.window());
    // itemRect() counts from the menu window's corner, so the window's position is added: an item
    // at 2, 20 in a window at 300, 400 is told at 302, 420.
    return menu_.itemRect(menu_.items()[static_cast<std::size_t>(index_)]).translated(menu.x, menu.y);
}

bool MenuItemNode::doAction(AccessibleAction action) {
    const MenuItem& item = menu_.items()[static_cast<std::size_t>(index_)];
    if (action != AccessibleAction::Choose || !menu_.isOpen() || !item.enabled || !item.visible) return false;
    // Takes the menu and the index along, not the `item` reference, and fetches the item again
    // when it runs.
    tree_.later([menu = &menu_, index = index_] {
        // Chosen only from the menu still open: a menu closed meanwhile chooses nothing.
        if (menu->isOpen()) menu->choose(menu->items()[static_cast<std::size_t>(index)]);
    });
    return true;
}

const Form* ListNode::owner() const { return selector_.form(); }

AccessibleStates ListNode::states() const { return OpenStates(selector_.openList() != nullptr); }

Accessible* ListNode::parent() const { return &tree_.node(selector_); }

std::vector<Accessible*> ListNode::children() const {
    std::vector<Accessible*> rows;
    // A closed list has no rows to tell. While it is open, every row gets a node, and its place
    // here equals its row number.
    if (const DropDownList* list = selector_.openList())
        for (int row = 0; row < list->rowCount(); ++row) rows.push_back(&tree_.listNode(selector_, row));
    return rows;
}

platform::Rect ListNode::screenBounds() const {
    const DropDownList* list = selector_.openList();
    return list ? WindowRect(list->window()) : platform::Rect{};
}

bool ListNode::selectChild(int index) {
    const DropDownList* list = selector_.openList();
    // Tested before listNode() is called, so no node is made for a row that does not exist.
    if (!list || index < 0 || index >= list->rowCount()) return false;
    return tree_.listNode(selector_, index).doAction(AccessibleAction::Choose);
}

const Form* ListItemNode::owner() const { return selector_.form(); }

std::string ListItemNode::name() const {
    const DropDownList* list = selector_.openList();
    return list && row_ < list->rowCount() ? list->shownText(row_) : std::string();
}

AccessibleStates ListItemNode::states() const {
    const DropDownList* list = selector_.openList();
    // The row may lie beyond the present list: a node for row 5 of a list that now has 4 rows
    // counts as closed. Testing `open` first also keeps highlighted() below from being called on a
    // null list.
    bool open = list && row_ < list->rowCount();
    AccessibleStates s = OpenStates(open);
    s.set(AccessibleState::Selectable);
    s.set(AccessibleState::Selected, open && list->highlighted() == row_);
    return s;
}

Accessible* ListItemNode::parent() const { return &tree_.listNode(selector_); }

platform::Rect ListItemNode::screenBounds() const {
    const DropDownList* list = selector_.openList();
    if (!list || row_ >= list->rowCount()) return {};
    platform::Rect at = WindowRect(list->window());
    // Like a menu item's bounds, the row's rectangle is relative to the list window and is moved
    // by that window's position.
    return list->rowRect(row_).translated(at.x, at.y);
}

bool ListItemNode::doAction(AccessibleAction action) {
    const DropDownList* list = selector_.openList();
    if (action != AccessibleAction::Choose || !list || row_ >= list->rowCount()) return false;
    // Takes the selector along and not the list, which may be closed by the time this runs. The
    // row is checked again too, as the list open then may be a shorter one.
    tree_.later([selector = &selector_, row = row_] {
        if (const DropDownList* open = selector->openList(); open && row < open->rowCount()) selector->chooseRow(row);
    });
    return true;
}

}  // namespace vatro::ui
