#include "ui/drive_selector.h"

#include <cctype>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/popup_menu.h"

namespace vatro::ui {

using platform::Rect;

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
constexpr int kButtonWidth = 16;
}  // namespace

DriveSelector::DriveSelector(std::string name, Rect bounds, char currentDrive)
    : Control(std::move(name)), initialDrive_(Lower(currentDrive)) {
    setBounds(bounds);
    setColor(clWindow);
}

DriveSelector::~DriveSelector() = default;

int DriveSelector::indexOf(char letter) const {
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (Lower(drives_[i].letter) == letter) return static_cast<int>(i);
    return -1;
}

void DriveSelector::handleNeeded() {
    if (filled_) return;
    Form* f = form();
    if (!f) return;
    filled_ = true;
    drives_ = f->application().platform().drives();
    setDrive(initialDrive_);
}

void DriveSelector::setDrive(char letter) {
    handleNeeded();
    letter = Lower(letter);
    if (letter == drive_) return;
    drive_ = letter;
    int index = indexOf(letter);
    if (index >= 0) shown_ = index;
    invalidate();
    if (onChange) onChange();
}

bool DriveSelector::choose(char letter) {
    handleNeeded();
    if (indexOf(Lower(letter)) < 0) return false;
    setDrive(letter);
    return true;
}

void DriveSelector::mouseDown(platform::Point, platform::MouseButton button, bool) {
    if (button != platform::MouseButton::Left || !enabled()) return;
    Form* f = form();
    if (!f) return;
    handleNeeded();
    list_ = std::make_unique<PopupMenu>(f->application(), name() + ".list");
    for (const auto& d : drives_) {
        char letter = d.letter;
        list_->addItem(std::string(1, Lower(letter)), d.label, MenuItemKind::Plain, [this, letter] { setDrive(letter); });
    }
    list_->popup(f->clientToScreen(toForm({0, height()})));
}

void DriveSelector::paint(Painter& p) {
    Rect r = clientRect();
    p.fill(r, enabled() ? color() : clBtnFace);
    p.sunkenFrame(r);
    const Scale& s = p.scale();
    Rect button{r.width - s(kButtonWidth) - 2, 2, s(kButtonWidth), r.height - 4};
    p.fill(button, clBtnFace);
    p.buttonFrame(button, false);
    int cx = button.x + button.width / 2, cy = button.y + button.height / 2;
    // Seven pixels wide and four tall at 96 DPI.
    Painter arrow = p.child({cx - s(3), cy - s(1), s(7), s(4)});
    for (int k = 0; k < 4; ++k) arrow.fillScaled({k, k, 7 - 2 * k, 1}, enabled() ? clBtnText : clGrayText);
    // With the focus, the shown drive stands in the selection colours within a focus
    // rectangle, as a focused drop-down list shows its entry.
    bool focus = hasFocus();
    Rect item{3, 3, button.x - 4, r.height - 6};
    if (focus) p.fill(item, clHighlight);
    if (shown_ >= 0 && shown_ < static_cast<int>(drives_.size())) {
        Painter inside = p.clipped({2, 2, button.x - 2, r.height - 4});
        Color text = !enabled() ? clGrayText : focus ? clHighlightText : font().color;
        inside.text({s(4), (r.height - p.lineHeight(font())) / 2}, drives_[static_cast<std::size_t>(shown_)].label, font(),
                    text);
    }
    if (focus) p.focusRect(item, clHighlight);
}

void DriveSelector::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("selected", drive_ ? std::string(1, drive_) : std::string());
    std::string shown = shown_ >= 0 && shown_ < static_cast<int>(drives_.size())
                            ? drives_[static_cast<std::size_t>(shown_)].label
                            : std::string();
    out.emplace_back("shown", shown);
    out.emplace_back("filled", FlagText(filled_));
}

}  // namespace vatro::ui
