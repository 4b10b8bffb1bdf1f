// What each form and control answers a screen reader: its role, name, states, value and
// actions, from the control's own properties.
#include <algorithm>
#include <cmath>

#include "platform/rounding.h"
#include "ui/accessible_nodes.h"
#include "ui/application.h"
#include "ui/check_box.h"
#include "ui/drive_selector.h"
#include "ui/form.h"
#include "ui/gauge.h"
#include "ui/popup.h"
#include "ui/popup_menu.h"
#include "ui/radio_button.h"
#include "ui/spin_edit.h"

namespace vatro::ui {

using platform::AccessibleState;

namespace {

// True for an empty string too, since find_first_not_of gives npos both for no characters and for
// spaces alone. Only the space counts as blank; a tab would make the text a caption.
bool Blank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The label that stands before the control among its siblings: what names a box that has no
// caption of its own, as a reader of the dialog would pair them.
const Control* LabelBefore(const Control& control) {
    // Walks the siblings in the order children() gives and keeps the latest visible label until it
    // meets the control itself. Nothing resets the label in between: for label, spin box, button,
    // drive selector, the selector is still named by that same label.
    const Control* parent = control.parent();
    if (!parent) return nullptr;
    const Control* label = nullptr;
    for (const auto& sibling : parent->children()) {
        if (sibling.get() == &control) return label;
        if (sibling->kind() == "label" && sibling->visible()) label = sibling.get();
    }
    // Reached only when the control is not among its own parent's children; a label met on the way
    // is then not used.
    return nullptr;
}

}  // namespace

ControlNode::ControlNode(Accessibility& tree, std::uint32_t id, Control& control) : Node(tree, id), control_(control) {}

const Form* ControlNode::owner() const { return control_.form(); }

// Forms are told apart by their type first, the other controls by their kind() string. name(),
// text(), actions() and part of states() branch on the role given here, so a changed mapping
// changes those answers as well.
AccessibleRole ControlNode::role() const {
    std::string_view kind = control_.kind();
    if (auto* form = dynamic_cast<const Form*>(&control_)) {
        // Tested before the border style, so an alert without a border is still an Alert and not a
        // Frame.
        if (form->formRole() == FormRole::Alert) return AccessibleRole::Alert;
        return form->borderStyle() == BorderStyle::bsNone ? AccessibleRole::Frame : AccessibleRole::Dialog;
    }
    if (kind == "panel") return AccessibleRole::Panel;
    if (kind == "label") return AccessibleRole::Label;
    if (kind == "button" || kind == "speed-button") return AccessibleRole::PushButton;
    if (kind == "check-box") return AccessibleRole::CheckBox;
    if (kind == "radio-button") return AccessibleRole::RadioButton;
    if (kind == "spin-edit") return AccessibleRole::SpinButton;
    if (kind == "drive-selector") return AccessibleRole::ComboBox;
    if (kind == "gauge") return AccessibleRole::ProgressBar;
    // The catch-all: a kind not listed above is told as a Picture, takes its name from caption or
    // hint, and offers Press when it has a double-click handler.
    return AccessibleRole::Picture;
}

std::string ControlNode::name() const {
    const std::string& caption = control_.caption();
    const std::string& hint = control_.hint();
    // The accessible name steps in only where caption and hint are both empty. Standing before the
    // switch, it then also outranks the label that would name a spin box or a combo box.
    if (!control_.accessibleName().empty() && caption.empty() && hint.empty()) return control_.accessibleName();
    switch (role()) {
        case AccessibleRole::Frame:
        case AccessibleRole::Dialog:
        case AccessibleRole::Alert:
            // The bar's own caption is blanks, never drawn: it is the application's window.
            return Blank(caption) ? tree_.application().title() : caption;
        case AccessibleRole::SpinButton:
        case AccessibleRole::ComboBox: {
            const Control* label = LabelBefore(control_);
            return label ? label->caption() : std::string();
        }
        case AccessibleRole::PushButton:
        case AccessibleRole::Picture:
        case AccessibleRole::ProgressBar:
            // Picture buttons say what they do only in their hint.
            return caption.empty() ? hint : caption;
        case AccessibleRole::Label:
            // The space field's hint is the sentence that says what its figure means.
            return control_.showHint() && !hint.empty() ? hint : caption;
        default: return caption;
    }
}

std::string ControlNode::description() const {
    const std::string& hint = control_.hint();
    // The hint is held back when name() has already given it, so it is not read twice. A button
    // without caption and with the hint "Refresh" has that as its name and no description; with
    // the caption "OK" the hint becomes the description.
    return hint.empty() || hint == name() ? std::string() : hint;
}

bool ControlNode::usable() const {
    Form* form = const_cast<Control&>(control_).form();
    if (!form || !control_.showing() || !tree_.application().inputAllowed(*form)) return false;
    // Starts at the control itself and climbs, so one disabled panel makes everything inside it
    // unusable, whatever the inner controls' own flags say.
    for (const Control* c = &control_; c; c = c->parent())
        if (!c->enabled()) return false;
    return true;
}

AccessibleStates ControlNode::states() const {
    AccessibleStates s;
    // Enabled is the wider answer of usable(), not the control's own flag: a button on a form
    // behind a modal dialog is told as not enabled.
    s.set(AccessibleState::Enabled, usable());
    s.set(AccessibleState::Visible, control_.visible());
    s.set(AccessibleState::Showing, control_.showing());
    if (auto* form = dynamic_cast<const Form*>(&control_)) {
        // Replaces the Visible set above: for a form, showing() decides. The early return leaves
        // out the focus, default and read-only states, which are asked only of controls on a form.
        s.set(AccessibleState::Visible, form->showing());
        s.set(AccessibleState::Modal, form->modal());
        s.set(AccessibleState::Active, form->showing() && tree_.application().inputAllowed(*form));
        return s;
    }
    s.set(AccessibleState::Focusable, control_.focusable());
    s.set(AccessibleState::Focused, control_.hasFocus());
    if (auto* box = dynamic_cast<const CheckBox*>(&control_)) {
        s.set(AccessibleState::Checkable);
        s.set(AccessibleState::Checked, box->checked());
    }
    if (auto* selector = dynamic_cast<const DriveSelector*>(&control_)) {
        s.set(AccessibleState::Expandable);
        s.set(AccessibleState::Expanded, selector->openList() != nullptr);
    }
    const Form* form = owner();
    if (form && form->defaultButton() == &control_) s.set(AccessibleState::Default);
    AccessibleRole r = role();
    if (r == AccessibleRole::Label || r == AccessibleRole::ProgressBar) s.set(AccessibleState::ReadOnly);
    return s;
}

Accessible* ControlNode::parent() const {
    Control* parent = control_.parent();
    // A control without a parent hangs directly below the application's node, so the answer is
    // never null.
    return parent ? &tree_.node(*parent) : static_cast<Accessible*>(&tree_);
}

// Gathers the visible child controls first, then the open menu this control carries, then its open
// drive list. selectChild() takes its index from this list; with the popups at the end, opening
// one does not shift the index of a control.
std::vector<Accessible*> ControlNode::children() const {
    std::vector<Accessible*> list;
    // The order added is the tab order: parents before their children.
    for (const auto& child : control_.children())
        if (child->visible()) list.push_back(&tree_.node(*child));
    Application& app = tree_.application();
    if (PopupMenu* menu = app.openMenu()) {
        const Form* form = owner();
        // MenuCarrier() returns the first carrier it finds, so a menu shared by two controls
        // appears below one of them only. MenuNode::parent() makes the same search, which keeps
        // the way up and the way down in agreement.
        if (form && MenuCarrier(const_cast<Form&>(*form), *menu) == &control_) list.push_back(&tree_.node(*menu));
    }
    if (auto* selector = dynamic_cast<DriveSelector*>(&control_); selector && selector->openList())
        list.push_back(&tree_.listNode(*selector));
    return list;
}

platform::Rect ControlNode::screenBounds() const {
    auto* form = dynamic_cast<const Form*>(&control_);
    if (form) return {form->formLeft(), form->formTop(), form->formWidth(), form->formHeight()};
    form = owner();
    if (!form) return {};
    // Two steps: the control's top left corner goes into the form's coordinates, and from there to
    // the screen. The width and height are taken as they are.
    platform::Point at = form->clientToScreen(control_.toForm({0, 0}));
    return {at.x, at.y, control_.width(), control_.height()};
}

// The text is the caption even where name() prefers the hint: a label with the caption "12 GB" and
// the shown hint "Free space" is named "Free space" and has the text "12 GB".
std::optional<std::string> ControlNode::text() const {
    if (role() != AccessibleRole::Label) return std::nullopt;
    return control_.caption();
}

std::optional<AccessibleValue> ControlNode::value() const {
    if (auto* spin = dynamic_cast<const SpinEdit*>(&control_))
        return AccessibleValue{double(spin->minValue()), double(spin->maxValue()), double(spin->value()), 1};
    // A gauge is always told on a range of 0 to 100. It can only be read: setValue() accepts
    // nothing but a spin box.
    if (auto* gauge = dynamic_cast<const Gauge*>(&control_)) return AccessibleValue{0, 100, double(gauge->progress()), 0};
    return std::nullopt;
}

bool ControlNode::setValue(double value) {
    auto* spin = dynamic_cast<SpinEdit*>(&control_);
    // NaN and infinities are no numbers a spin box could show.
    if (!spin || !usable() || !std::isfinite(value)) return false;
    // The clamp comes before the rounding so that the number fits a 32-bit integer: 1e300 becomes
    // 1000000000 before the box is given it.
    spin->setValue(platform::RoundToNearest(std::clamp(value, -1e9, 1e9)));
    return true;
}

// doAction() checks each request against this list, so an action not offered here is refused
// there.
std::vector<AccessibleAction> ControlNode::actions() const {
    switch (role()) {
        case AccessibleRole::PushButton: return {AccessibleAction::Press};
        case AccessibleRole::CheckBox:
        case AccessibleRole::RadioButton: return {AccessibleAction::Toggle};
        case AccessibleRole::ComboBox: return {AccessibleAction::Open, AccessibleAction::Close};
        case AccessibleRole::Label:
        case AccessibleRole::Picture:
            // The space field and the drive picture open the options on a double click.
            if (control_.onDblClick) return {AccessibleAction::Press};
            return {};
        default: return {};
    }
}

bool ControlNode::doAction(AccessibleAction action) {
    std::vector<AccessibleAction> offered = actions();
    // Both refusals are given at once. True, further down, means only that the action is queued,
    // not that it has run or will find the control still usable.
    if (std::find(offered.begin(), offered.end(), action) == offered.end() || !usable()) return false;
    // Found again by id when the action runs: an error report's button is gone once the
    // report closed, and a timer may have hidden or disabled the control meanwhile.
    tree_.later([tree = &tree_, id = id(), action] {
        auto* node = static_cast<ControlNode*>(tree->find(id));
        if (!node || !node->usable()) return;
        Application& app = tree->application();
        Control* control = &node->control_;
        // A popup still open is closed before the control acts. Close is left out because closing
        // the list is that action's own work, done through closeList() below.
        if (action != AccessibleAction::Close)
            if (Popup* popup = app.openPopup()) popup->closePopup();
        auto* selector = dynamic_cast<DriveSelector*>(control);
        // Press and Toggle share the last branch: a button, check box or radio button gets
        // click(). Only labels and pictures run their double-click handler instead.
        app.guard([&] {
            if (action == AccessibleAction::Open && selector) selector->dropDown();
            else if (action == AccessibleAction::Close && selector) selector->closeList();
            else if (control->kind() == "label" || control->kind() == "picture") control->onDblClick();
            else control->click();
        });
    });
    return true;
}

// Unlike doAction(), this moves the focus at once, without later(), so true means that setFocus()
// has been called.
bool ControlNode::grabFocus() {
    Form* form = const_cast<Control&>(control_).form();
    if (!form || !control_.canFocus() || !usable()) return false;
    form->setFocus(&control_);
    return true;
}

// One radio button among the direct children is enough; those in a nested panel do not count.
// Hidden ones do count here, though children() leaves them out of the list selectChild() indexes.
bool ControlNode::selectable() const {
    for (const auto& child : control_.children())
        if (child->kind() == "radio-button") return true;
    return false;
}

// The index counts all of children(), not the radio buttons alone. In a panel with a label and two
// radio buttons, 1 is the first button, while 0 is refused because a label cannot be selected. The
// choice itself is queued by the child's doAction().
bool ControlNode::selectChild(int index) {
    std::vector<Accessible*> list = children();
    if (index < 0 || index >= static_cast<int>(list.size()) || !selectable()) return false;
    Accessible* child = list[static_cast<std::size_t>(index)];
    if (child->role() != AccessibleRole::RadioButton) return false;
    return child->doAction(AccessibleAction::Toggle);
}

}  // namespace vatro::ui
