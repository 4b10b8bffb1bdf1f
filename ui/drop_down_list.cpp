/*
 * Lays out and paints a popup column of text rows and turns pointer and key events into one chosen
 * row. open stores the rows, font, width and callbacks before it measures and places the window,
 * since row rectangles, hit tests and painted texts derive from them. Pointer moves and arrows
 * only shift the highlight; a left release, Enter or F4 goes through choose, which closes the list
 * and then calls back.
 */
#include "ui/drop_down_list.h"

#include <algorithm>

#include "platform/platform.h"
#include "ui/application.h"
#include "ui/painter.h"
#include "ui/text_wrap.h"

namespace vatro::ui {

using platform::Point;
using platform::Rect;

namespace {
constexpr int kBorder = 1;
constexpr int kTextIndent = 2;
constexpr int kMinRowHeight = 13;
}  // namespace

DropDownList::DropDownList(Application& app) : Popup(app) {}

DropDownList::~DropDownList() = default;

int DropDownList::rowHeight() const { return std::max(scale_(kMinRowHeight), app_.platform().lineHeight(font_.spec)); }

platform::Size DropDownList::size() const {
    // An empty list still gets the height of one row. Three rows of 13 pixels give 2 + 39 = 41.
    return {width_, 2 * kBorder + std::max(1, rowCount()) * rowHeight()};
}

Rect DropDownList::rowRect(int row) const {
    return {kBorder, kBorder + row * rowHeight(), width_ - 2 * kBorder, rowHeight()};
}

int DropDownList::rowAt(Point client) const {
    for (int row = 0; row < rowCount(); ++row)
        if (rowRect(row).contains(client)) return row;
    // Also the answer for the border; highlight and choose both ignore it.
    return -1;
}

std::string DropDownList::shownText(int row) const {
    if (row < 0 || row >= rowCount()) return {};
    auto measure = [this](std::string_view text) { return app_.platform().textWidth(text, font_.spec); };
    // Indented on both sides: a box 145 wide leaves 143 inside the border and, at scale 1, 139 for
    // the text.
    return EllipsizeText(rows_[static_cast<std::size_t>(row)], rowRect(row).width - 2 * scale_(kTextIndent), measure);
}

void DropDownList::open(const Rect& box, std::vector<std::string> rows, int current, const Font& font,
                        std::function<void(int)> onChoose, std::function<void(platform::Key)> onTab) {
    rows_ = std::move(rows);
    onChoose_ = std::move(onChoose);
    onTab_ = std::move(onTab);
    font_ = font;
    width_ = box.width;
    highlighted_ = current >= 0 && current < rowCount() ? current : -1;
    platform::Size listSize = size();
    platform::Size screen = app_.platform().screenSize();
    // With the box at y 500 and 21 high, a list 100 high and a screen of 600, 521 + 100 passes the
    // end, so the list moves up to 400. Where neither side has room it stays below.
    Point at{box.x, box.bottom()};
    // Like any drop-down, it opens upwards where the screen ends below the box.
    if (at.y + listSize.height > screen.height && box.y - listSize.height >= 0) at.y = box.y - listSize.height;
    openAt(at, listSize);
}

void DropDownList::highlight(int row) {
    if (row < 0 || row >= rowCount() || row == highlighted_) return;
    highlighted_ = row;
    if (window()) window()->invalidate({0, 0, size().width, size().height});
}

void DropDownList::choose(int row) {
    if (row < 0 || row >= rowCount()) return;
    closePopup();
    // Copied because the handler may open the list again, which replaces onChoose_ during the
    // call.
    auto handler = onChoose_;
    if (handler) app_.guard([&] { handler(row); });
}

void DropDownList::paint(platform::Canvas& canvas, const Rect& damaged) {
    platform::Size s = size();
    Rect all{0, 0, s.width, s.height};
    Painter p = app_.painter(canvas, damaged.intersected(all), scale_);
    if (p.nothingToPaint()) return;
    p.fill(all, clWindow);
    p.outline(all, clBlack);
    int lineHeight = p.lineHeight(font_);
    for (int row = 0; row < rowCount(); ++row) {
        Rect r = rowRect(row);
        bool lit = row == highlighted_;
        if (lit) p.fill(r, clHighlight);
        Painter inside = p.clipped(r);
        inside.text({r.x + scale_(kTextIndent), r.y + (r.height - lineHeight) / 2}, shownText(row), font_,
                    lit ? clHighlightText : clWindowText);
        if (lit) p.focusRect(r, clHighlight);
    }
}

void DropDownList::mouseDown(Point client, platform::MouseButton, std::int64_t) { highlight(rowAt(client)); }

void DropDownList::mouseUp(Point client, platform::MouseButton button) {
    // The choice waits for the release, so a press can still be dragged to another row.
    if (button == platform::MouseButton::Left) choose(rowAt(client));
}

void DropDownList::mouseMove(Point client) { highlight(rowAt(client)); }

void DropDownList::key(platform::Key key) {
    using platform::Key;
    switch (key) {
        case Key::Up:
        // With no highlight, Up also lands on the first row, through max(0, -2).
        case Key::Left: highlight(std::max(0, highlighted_ - 1)); break;
        case Key::Down:
        case Key::Right: highlight(highlighted_ < 0 ? 0 : std::min(rowCount() - 1, highlighted_ + 1)); break;
        // F4 or Alt+Up closes the list as Enter does, with the highlighted drive.
        case Key::Enter:
        // With no highlight, choose(-1) returns at once and the list stays open.
        case Key::DropDown: choose(highlighted_); break;
        case Key::Escape: closePopup(); break;
        case Key::Tab:
        case Key::ShiftTab: {
            closePopup();
            auto handler = onTab_;
            if (handler) app_.guard([&] { handler(key); });
            break;
        }
        case Key::Space:
        case Key::ContextMenu: break;
    }
}

}  // namespace vatro::ui
