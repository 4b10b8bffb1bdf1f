#include "tools/sim/text_fit.h"

#include <optional>

#include "platform/headless/bitmap_font.h"
#include "tools/sim/words.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/painter.h"

namespace vatro::sim {

namespace {

using platform::Rect;

// A canvas that draws nothing and keeps where each text's ink went, in the form's client
// pixels, as the headless backend's font sets them.
class TextRecorder : public platform::Canvas {
public:
    struct Drawn {
        std::string text;
        Rect extent;
    };

    TextRecorder() = default;

    void setClip(const Rect& clip) override { clip_ = clip; }
    Rect clip() const override { return clip_; }
    void fill(const Rect&, platform::Rgb) override {}
    void line(platform::Point, platform::Point, platform::Rgb) override {}
    void image(const Rect&, const platform::Image&) override {}
    // The text's ink, the pixels its glyphs set: the blank rows of the line box and the
    // blanks at a line's end show nothing, wherever they reach.
    void text(platform::Point at, std::string_view utf8, const platform::FontSpec& font, platform::Rgb) override {
        Rect ink;
        platform::headless::BitmapFont::render(
            utf8, font.bold, [&](int x, int y) { ink = ink.united({at.x + x, at.y + y, 1, 1}); }, font.height,
            font.dpi);
        if (!ink.empty()) drawn.push_back({std::string(utf8), ink});
    }

    std::vector<Drawn> drawn;

private:
    Rect clip_;
};

// Every visible control in the order the form paints them, later over earlier.
void PaintOrder(ui::Control& control, std::vector<ui::Control*>& out) {
    for (ui::Control* child : control.paintOrder()) {
        if (!child->visible()) continue;
        out.push_back(child);
        PaintOrder(*child, out);
    }
}

// Paints the last control of the chain, each of its parents handing the painter down.
void PaintAlone(const ui::Painter& painter, const std::vector<ui::Control*>& chain, std::size_t at) {
    ui::Painter inner = painter.child(chain[at]->bounds());
    if (at + 1 == chain.size())
        chain[at]->paint(inner);
    else
        PaintAlone(inner, chain, at + 1);
}

// Where the form's table put the control, in the form's 96-DPI pixels; an auto-sized label
// is as large as its text at 96 DPI. None for controls placed by code.
std::optional<Rect> DesignedBox(const ui::Control& control, const ui::Form& form) {
    if (!control.designedBounds()) return std::nullopt;
    Rect box = *control.designedBounds();
    if (box.width == 0 || box.height == 0) {
        const platform::FontSpec& font = control.font().spec;
        box.width = platform::headless::BitmapFont::textWidth(control.caption(), font.bold, font.height);
        box.height = platform::headless::BitmapFont::lineHeight(font.height);
    }
    for (const ui::Control* c = control.parent(); c && c != &form; c = c->parent()) {
        if (!c->designedBounds()) return std::nullopt;
        box = box.translated(c->designedBounds()->x, c->designedBounds()->y);
    }
    return box;
}

// Controls that overlap in the form's own table (the gauge over the space text, a label
// standing one pixel under the number box) overlap at every density by design.
bool OverlapByDesign(const ui::Control& a, const ui::Control& b, const ui::Form& form) {
    auto boxA = DesignedBox(a, form), boxB = DesignedBox(b, form);
    return boxA && boxB && !boxA->intersected(*boxB).empty();
}

bool Within(const Rect& inner, const Rect& outer) { return inner.intersected(outer) == inner; }

std::string Where(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

}  // namespace

std::vector<std::string> CutTexts(ui::Form& form) {
    std::vector<ui::Control*> order;
    PaintOrder(form, order);
    std::vector<std::string> cut;
    for (std::size_t i = 0; i < order.size(); ++i) {
        ui::Control& control = *order[i];
        TextRecorder recorder;
        // The control alone, with the painter its parents hand down to it.
        std::vector<ui::Control*> chain;
        for (ui::Control* c = &control; c && c != &form; c = c->parent()) chain.insert(chain.begin(), c);
        PaintAlone(form.application().painter(recorder, form.clientRect(), form.scale()), chain, 0);
        const Rect box = control.boundsInForm();
        for (const TextRecorder::Drawn& text : recorder.drawn) {
            const std::string what = Quote(text.text) + " of " + control.name() + " at " + Where(text.extent);
            // A line box and the control's box round their edges apart, so a descender may
            // lose its last row to rounding; a line that loses more was cut by the layout.
            const Rect loose{box.x, box.y, box.width, box.height + 1};
            if (!Within(text.extent, loose)) cut.push_back(what + " leaves its box " + Where(box));
            for (std::size_t j = i + 1; j < order.size(); ++j) {
                const Rect over = order[j]->boundsInForm();
                if (!over.intersected(text.extent).empty() && !OverlapByDesign(control, *order[j], form))
                    cut.push_back(what + " lies under " + order[j]->name() + " at " + Where(over));
            }
        }
    }
    return cut;
}

}  // namespace vatro::sim
