/*
 * Keeps one drive letter selected and shows a drive in a closed box, with a popup list offering
 * the others. The selected letter and the shown index are separate values, since a letter can be
 * set that no listed drive has. handleNeeded reads the drives once, as soon as there is a form;
 * choosing, stepping and opening call it first because they work on its result. They all change
 * the selection through setDrive, which alone reports a change.
 */
#include "ui/drive_selector.h"

#include <algorithm>
#include <cctype>

#include "ui/application.h"
#include "ui/form.h"
#include "ui/drop_down_list.h"
#include "ui/text_wrap.h"

namespace vatro::ui {

using platform::Rect;

namespace {
char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
constexpr int kButtonWidth = 16;
}  // namespace

DriveSelector::DriveSelector(std::string name, Rect bounds, std::string currentDirectory)
    : Control(std::move(name)), initialDirectory_(std::move(currentDirectory)) {
    setBounds(bounds);
    setColor(clWindow);
}

// Defined here, where DropDownList is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete the list.
DriveSelector::~DriveSelector() = default;

// Expects a lower-case letter, as only the listed side is folded: 'C' would find nothing.
int DriveSelector::indexOf(char letter) const {
    for (std::size_t i = 0; i < drives_.size(); ++i)
        if (Lower(drives_[i].letter) == letter) return static_cast<int>(i);
    return -1;
}

void DriveSelector::handleNeeded() {
    if (filled_) return;
    Form* f = form();
    // No form means no application to ask; filled_ stays false, so a later call tries again.
    if (!f) return;
    // Set before setDrive below, whose onChange handler may come back here through choose.
    filled_ = true;
    platform::Drives& drives = f->application().services().drives;
    drives_ = drives.drives();
    const char initial = Lower(drives.driveOfDirectory(initialDirectory_));
    if (!drive_) {
        setDrive(initial);
        return;
    }
    // A drive told before the list was read: the box shows it when it is listed, else the
    // initial drive, as it would have had the list been read first.
    shown_ = indexOf(initial);
    if (const int index = indexOf(drive_); index >= 0) shown_ = index;
}

void DriveSelector::setDrive(char letter) {
    letter = Lower(letter);
    if (letter == drive_) return;
    drive_ = letter;
    int index = indexOf(letter);
    // An unlisted letter becomes the selection but leaves the box as it was: with a and c listed
    // and c shown, 'Q' makes drive_ 'q' while shown_ stays 1.
    if (index >= 0) shown_ = index;
    invalidate();
    if (onChange) onChange();
}

bool DriveSelector::choose(char letter) {
    handleNeeded();
    // Tested before setDrive, which would accept an unlisted letter.
    if (indexOf(Lower(letter)) < 0) return false;
    setDrive(letter);
    return true;
}

void DriveSelector::mouseDown(platform::Point, platform::MouseButton button, bool) {
    if (button != platform::MouseButton::Left || !enabled()) return;
    dropDown();
}

void DriveSelector::closeList() {
    if (list_) list_->closePopup();
}

void DriveSelector::chooseRow(int row) {
    if (list_ && list_->isOpen()) list_->choose(row);
}

void DriveSelector::dropDown() {
    Form* f = form();
    if (!f) return;
    handleNeeded();
    if (!list_) list_ = std::make_unique<DropDownList>(f->application());
    // The scale goes in before open, which works out the list's size from it.
    list_->setScale(f->scale());
    std::vector<std::string> rows;
    // Same order as drives_, so the row number the list hands back is an index into it.
    for (const auto& d : drives_) rows.push_back(d.label);
    Rect box = boundsInForm();
    platform::Point origin = f->clientToScreen(toForm({0, 0}));
    list_->open(
        {origin.x, origin.y, width(), box.height}, std::move(rows), shown_, font(),
        [this](int row) {
            if (row >= 0 && row < static_cast<int>(drives_.size())) setDrive(drives_[static_cast<std::size_t>(row)].letter);
        },
        // The user's Tab moves on, as it would from the closed box.
        [this](platform::Key key) {
            if (Form* owner = form())
                owner->selectNext(key == platform::Key::ShiftTab ? TabDirection::Backward : TabDirection::Forward);
        });
}

bool DriveSelector::keyDown(platform::Key key) {
    using platform::Key;
    if (key == Key::DropDown) {
        dropDown();
        return true;
    }
    int step = key == Key::Up || key == Key::Left ? -1 : key == Key::Down || key == Key::Right ? 1 : 0;
    if (!step) return false;
    handleNeeded();
    // Stops at both ends: of three drives with index 2 shown, Down gives clamp(3, 0, 2) = 2 and
    // nothing changes. With nothing shown, any arrow takes the first drive; an empty list also
    // gives 0, which the next test rejects.
    int next = shown_ < 0 ? 0 : std::clamp(shown_ + step, 0, static_cast<int>(drives_.size()) - 1);
    if (next >= 0 && next < static_cast<int>(drives_.size()) && next != shown_)
        setDrive(drives_[static_cast<std::size_t>(next)].letter);
    return true;
}

const DropDownList* DriveSelector::openList() const { return list_ && list_->isOpen() ? list_.get() : nullptr; }

void DriveSelector::paint(Painter& p) {
    Rect r = clientRect();
    p.fill(r, enabled() ? color() : clBtnFace);
    p.sunkenFrame(r);
    const Scale& s = p.scale();
    // At scale 1 and width 145 the button starts at 145 - 16 - 2 = 127, and the item below runs
    // from 3 to 3 + 123 = 126, a pixel short of it.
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
        Painter inside = p.clipped(item);
        Color text = !enabled() ? clGrayText : focus ? clHighlightText : font().color;
        auto measure = [&](std::string_view t) { return p.textWidth(t, font()); };
        // The text starts at s(4) and ends a pixel inside the item: with its right edge at 126 and
        // scale 1, 121 pixels remain.
        std::string label = EllipsizeText(drives_[static_cast<std::size_t>(shown_)].label, item.right() - s(4) - 1, measure);
        inside.text({s(4), (r.height - p.lineHeight(font())) / 2}, label, font(), text);
    }
    if (focus) p.focusRect(item, clHighlight);
}

void DriveSelector::describe(PropertyList& out) const {
    Control::describe(out);
    // Zero means no drive yet and is written as empty text, not as a string holding a NUL
    // character.
    out.emplace_back("selected", drive_ ? std::string(1, drive_) : std::string());
    std::string shown = shown_ >= 0 && shown_ < static_cast<int>(drives_.size())
                            ? drives_[static_cast<std::size_t>(shown_)].label
                            : std::string();
    out.emplace_back("shown", shown);
    out.emplace_back("filled", FlagText(filled_));
    // The open list: where it stands on the screen, its rows and the highlighted one.
    const DropDownList* list = openList();
    out.emplace_back("dropped_down", FlagText(list != nullptr));
    platform::Point at = list ? list->window()->position() : platform::Point{};
    out.emplace_back("list_left", list ? std::to_string(at.x) : std::string());
    out.emplace_back("list_top", list ? std::to_string(at.y) : std::string());
    out.emplace_back("list_width", list ? std::to_string(list->size().width) : std::string());
    out.emplace_back("list_height", list ? std::to_string(list->size().height) : std::string());
    out.emplace_back("list_rows", list ? std::to_string(list->rowCount()) : std::string());
    out.emplace_back("list_highlight", list ? list->shownText(list->highlighted()) : std::string());
}

}  // namespace vatro::ui
