// Drawing in a control's own coordinates, clipped to the control and its parents.
#pragma once

#include <string_view>

#include "platform/canvas.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/scale.h"

namespace vatro::ui {

class SmoothImages;

enum class Bevel { None, Raised, Lowered };

class Painter {
public:
    // `scale` is the density the controls are laid out for; pictures drawn larger than they
    // are at a density that is not a whole multiple of 96 are resampled through `smooth`.
    Painter(platform::Canvas& canvas, platform::TextMetrics& metrics, platform::Point origin,
            const platform::Rect& clip, Scale scale = Scale(), SmoothImages* smooth = nullptr);

    // A painter for a child occupying `bounds` (in this painter's coordinates).
    Painter child(const platform::Rect& bounds) const;
    // The same origin with the clip narrowed to `area` (local coordinates).
    Painter clipped(const platform::Rect& area) const;
    bool nothingToPaint() const { return clip_.empty(); }
    // Whether everything this painter may still touch lies inside `area` (local coordinates).
    bool clipWithin(const platform::Rect& area) const {
        return clip_.intersected(area.translated(origin_.x, origin_.y)) == clip_;
    }

    void fill(const platform::Rect& area, Color color);
    // A rectangle given in 96-DPI pixels from this painter's origin: drawn marks (check
    // marks, arrows, the radio circle) grow with the density as pictures do.
    void fillScaled(const platform::Rect& designed, Color color) { fill(scale_.rect(designed), color); }
    void line(platform::Point from, platform::Point to, Color color);
    void text(platform::Point at, std::string_view text, const Font& font);
    void text(platform::Point at, std::string_view text, const Font& font, Color color);
    // The picture scaled to `dest`: by repeating pixels, or smoothly (see above).
    void image(const platform::Rect& dest, const platform::Image& picture);
    // A one-pixel rectangle along the inside of `area`, all in one colour.
    void outline(const platform::Rect& area, Color color);
    // One-pixel bevel: light on top and left for raised, dark there for lowered.
    void bevel(const platform::Rect& area, Bevel kind);
    // The two-pixel frame of a push button, pressed or not.
    void buttonFrame(const platform::Rect& area, bool pressed);
    // The two-pixel sunken frame of an edit box, a drop-down list or a check box: shadow
    // over dark shadow at the top and left, highlight over the light edge at the bottom
    // and right.
    void sunkenFrame(const platform::Rect& area);
    // The dotted focus rectangle: every other pixel of the outline, in a checker fixed to
    // the window, inverts the colour beneath (the control paints `beneath` there first).
    void focusRect(const platform::Rect& area, Color beneath);

    int textWidth(std::string_view text, const Font& font) const;
    int lineHeight(const Font& font) const;
    const Scale& scale() const { return scale_; }

private:
    platform::Canvas& canvas_;
    platform::TextMetrics& metrics_;
    platform::Point origin_;
    platform::Rect clip_;   // window coordinates
    Scale scale_;
    SmoothImages* smooth_;

    void applyClip() const;
};

}  // namespace vatro::ui
