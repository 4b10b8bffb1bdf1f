/*
 * Fills the panel and nests up to two one-pixel bevels in it; both bevels are also reported by
 * name as properties.
 */
#include "ui/panel.h"

namespace vatro::ui {

namespace {
std::string_view BevelName(Bevel b) {
    switch (b) {
        case Bevel::None: return "none";
        case Bevel::Raised: return "raised";
        case Bevel::Lowered: return "lowered";
    }
    return "none";
}
}  // namespace

Panel::Panel(std::string name, platform::Rect bounds, Bevel outer, Bevel inner)
    : Control(std::move(name)), outer_(outer), inner_(inner) {
    setBounds(bounds);
}

void Panel::paint(Painter& p) {
    platform::Rect r = clientRect();
    p.fill(r, color());
    p.bevel(r, outer_);
    // The outer bevel uses up one pixel on each side, so a 100 by 40 panel draws its inner bevel
    // in {1, 1, 98, 38}. With no outer bevel the inner one stays at the very edge.
    if (outer_ != Bevel::None) r = {r.x + 1, r.y + 1, r.width - 2, r.height - 2};
    p.bevel(r, inner_);
}

void Panel::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("bevel_outer", std::string(BevelName(outer_)));
    out.emplace_back("bevel_inner", std::string(BevelName(inner_)));
}

}  // namespace vatro::ui
