/*
 * Lays out, paints and operates a popup menu. Mouse and key events both end in highlight() or
 * choose(), and painting and hit testing share itemRect(), so what is drawn and what reacts agree.
 * Highlighting works with indexes into the full item list, hidden items included, while rows on
 * screen count visible items. Sizes are measured afresh from the items and the current scale
 * whenever they are needed.
 */
#include "ui/popup_menu.h"

#include <algorithm>

#include "platform/platform.h"
#include "ui/application.h"
#include "ui/painter.h"

namespace vatro::ui {

using platform::Point;
using platform::Rect;

namespace {
// At 96 DPI; they grow with the density, the frame's lines stay one pixel wide.
constexpr int kFrame = 3;
constexpr int kItemHeight = 18;
constexpr int kCheckColumn = 18;
constexpr int kRightMargin = 24;
}  // namespace

void MenuItem::describe(PropertyList& out) const {
    out.emplace_back("kind", kind == MenuItemKind::Radio ? "radio-item" : "item");
    out.emplace_back("caption", caption);
    out.emplace_back("checked", FlagText(checked));
    out.emplace_back("enabled", FlagText(enabled));
    out.emplace_back("visible", FlagText(visible));
}

PopupMenu::PopupMenu(Application& app, std::string name) : Popup(app), name_(std::move(name)) { setScale(app_.scale()); }

// Ignored while the menu is open, because the window already has the size worked out from the old
// scale and font.
void PopupMenu::setScale(const Scale& scale) {
    if (isOpen()) return;
    font_.spec = scale.font(Font().spec);
    scale_ = scale;
}

PopupMenu::~PopupMenu() = default;

// New items start unchecked, enabled and visible. The returned reference holds until the next
// addItem(), which may move the items to new storage.
MenuItem& PopupMenu::addItem(std::string name, std::string caption, MenuItemKind kind, Handler onClick) {
    items_.push_back(MenuItem{std::move(name), std::move(caption), kind, false, true, true, std::move(onClick)});
    return items_.back();
}

MenuItem* PopupMenu::item(std::string_view name) {
    for (auto& i : items_)
        if (i.name == name) return &i;
    return nullptr;
}

// Hidden items add neither width nor height. At 96 DPI, three visible items with a widest caption
// of 80 pixels give 3 * 2 + 18 + 80 + 24 = 128 wide and 3 * 2 + 3 * 18 = 60 high.
platform::Size PopupMenu::menuSize() const {
    int widest = 0, count = 0;
    for (const auto& i : items_) {
        if (!i.visible) continue;
        widest = std::max(widest, app_.platform().textWidth(i.caption, font_.spec));
        ++count;
    }
    const Scale& s = scale_;
    return {s(kFrame) * 2 + s(kCheckColumn) + widest + s(kRightMargin), s(kFrame) * 2 + count * s(kItemHeight)};
}

// The item is recognised by its address, so it must be an element of this menu and not a copy; a
// copy or a hidden item gets an empty rectangle. With the second of three items hidden, the third
// takes row 1 and starts at 3 + 18 = 21 at 96 DPI.
Rect PopupMenu::itemRect(const MenuItem& item) const {
    int row = 0;
    platform::Size size = menuSize();
    for (const auto& i : items_) {
        if (!i.visible) continue;
        const Scale& s = scale_;
        if (&i == &item) return {s(kFrame), s(kFrame) + row * s(kItemHeight), size.width - 2 * s(kFrame), s(kItemHeight)};
        ++row;
    }
    return {};
}

// Gives the index in the item list, not the visible row, or -1 over the frame and outside the
// items.
int PopupMenu::itemAt(Point client) const {
    for (std::size_t n = 0; n < items_.size(); ++n)
        if (items_[n].visible && itemRect(items_[n]).contains(client)) return static_cast<int>(n);
    return -1;
}

void PopupMenu::popup(Point screen) {
    closePopup();
    if (app_.openPopup()) app_.openPopup()->closePopup();
    platform::Size size = menuSize();
    platform::Size display = app_.platform().screenSize();
    // Like any menu, it opens to the left or upwards where the screen ends.
    if (screen.x + size.width > display.width) screen.x = std::max(0, screen.x - size.width);
    // The menu's bottom edge then lies at the requested point: on a display 600 high, a 60-pixel
    // menu asked for at 580 opens at 520. The top is held at 0 for a menu taller than the space
    // above.
    if (screen.y + size.height > display.height) screen.y = std::max(0, screen.y - size.height);
    // Set directly, since highlight() would announce a change before the menu is shown.
    highlighted_ = -1;
    openAt(screen, size);
}

void PopupMenu::highlightFirst() {
    for (std::size_t n = 0; n < items_.size(); ++n)
        if (items_[n].visible && items_[n].enabled) return highlight(static_cast<int>(n));
}

// A disabled item leaves the menu open. Otherwise the menu closes before the handler runs, so a
// handler that opens another popup does not have it closed again here.
void PopupMenu::choose(MenuItem& item) {
    if (!item.enabled || !item.visible) return;
    closePopup();
    if (item.onClick) app_.guard(item.onClick);
}

platform::Accessible* PopupMenu::accessible() { return &app_.accessibility().node(*this); }

// Mouse moves within one item end at the first test, without a repaint or a repeated announcement.
// The index may be -1 for no item, or that of a disabled item, which paint() leaves unlit and
// choose() refuses.
void PopupMenu::highlight(int index) {
    if (index == highlighted_) return;
    highlighted_ = index;
    if (window()) window()->invalidate({0, 0, menuSize().width, menuSize().height});
    app_.accessibility().announceMenuItem(*this, index);
}

void PopupMenu::paint(platform::Canvas& canvas, const Rect& damaged) {
    platform::Size size = menuSize();
    Painter p = app_.painter(canvas, damaged.intersected({0, 0, size.width, size.height}), scale_);
    if (p.nothingToPaint()) return;
    p.fill({0, 0, size.width, size.height}, clBtnFace);
    p.line({0, 0}, {size.width - 2, 0}, clBtnFace);
    p.line({0, 0}, {0, size.height - 2}, clBtnFace);
    p.line({1, 1}, {size.width - 3, 1}, clBtnHighlight);
    p.line({1, 1}, {1, size.height - 3}, clBtnHighlight);
    p.line({0, size.height - 1}, {size.width - 1, size.height - 1}, cl3DDkShadow);
    p.line({size.width - 1, 0}, {size.width - 1, size.height - 1}, cl3DDkShadow);
    p.line({1, size.height - 2}, {size.width - 2, size.height - 2}, clBtnShadow);
    p.line({size.width - 2, 1}, {size.width - 2, size.height - 2}, clBtnShadow);
    int lineHeight = p.lineHeight(font_);
    for (std::size_t n = 0; n < items_.size(); ++n) {
        const MenuItem& i = items_[n];
        if (!i.visible) continue;
        Rect r = itemRect(i);
        bool lit = static_cast<int>(n) == highlighted_ && i.enabled;
        if (lit) p.fill(r, clHighlight);
        Color text = !i.enabled ? clGrayText : lit ? clHighlightText : clBtnText;
        const Scale& s = p.scale();
        if (i.checked) {
            int cx = r.x + s(kCheckColumn) / 2, cy = r.y + r.height / 2;
            if (i.kind == MenuItemKind::Radio) {
                // The child painter puts the origin at the mark's corner, so the designed
                // coordinates below scale from there. A 5 by 3 and a 3 by 5 rectangle overlap into
                // a 5 by 5 dot without its corners.
                Painter dot = p.child({cx - s(2), cy - s(2), s(5), s(5)});
                dot.fillScaled({0, 1, 5, 3}, text);
                dot.fillScaled({1, 0, 3, 5}, text);
            } else {
                Painter mark = p.child({cx - s(3), cy - s(2), s(7), s(6)});
                // Columns three pixels tall step down from x 0 to 2, then the next loop climbs
                // from x 3 to 6, giving a tick 7 wide and 6 high.
                for (int k = 0; k < 3; ++k) mark.fillScaled({k, 1 + k, 1, 3}, text);
                for (int k = 0; k < 4; ++k) mark.fillScaled({3 + k, 3 - k, 1, 3}, text);
            }
        }
        p.text({r.x + s(kCheckColumn), r.y + (r.height - lineHeight) / 2}, i.caption, font_, text);
    }
}

void PopupMenu::mouseDown(Point client, platform::MouseButton, std::int64_t) { highlight(itemAt(client)); }

// The item under the pointer at release counts, wherever the button went down, so one can press,
// drag and let go on the choice.
void PopupMenu::mouseUp(Point client, platform::MouseButton) {
    int index = itemAt(client);
    if (index >= 0) choose(items_[static_cast<std::size_t>(index)]);
}

void PopupMenu::mouseMove(Point client) { highlight(itemAt(client)); }

void PopupMenu::mouseLeave() { highlight(-1); }

// Up and Down move the highlight through the items that can be chosen, wrapping round as
// menus do; Enter chooses the highlighted one.
void PopupMenu::key(platform::Key key) {
    using platform::Key;
    if (key == Key::Escape) closePopup();
    if (key == Key::Enter && highlighted_ >= 0) choose(items_[static_cast<std::size_t>(highlighted_)]);
    if (key != Key::Up && key != Key::Down) return;
    int n = static_cast<int>(items_.size()), step = key == Key::Down ? 1 : -1;
    // With nothing lit, the search starts just outside the list, so that Down tries index 0 first
    // and Up tries the last one.
    int start = highlighted_ >= 0 ? highlighted_ : (step > 0 ? -1 : n);
    for (int k = 1; k <= n; ++k) {
        // Adding n after the first remainder keeps the index from going negative: with 4 items, Up
        // from 0 gives -1, then 3. Hidden and disabled items are passed over, and an empty menu
        // never gets here, so n is not zero.
        int i = ((start + step * k) % n + n) % n;
        const MenuItem& item = items_[static_cast<std::size_t>(i)];
        if (item.visible && item.enabled) return highlight(i);
    }
}

}  // namespace vatro::ui
