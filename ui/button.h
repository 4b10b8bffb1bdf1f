// A push button with a three-dimensional frame, a caption and an optional picture; the
// form's default button answers Enter and wears a dark outline.
#pragma once

#include "ui/button_base.h"
#include "ui/glyph.h"

namespace vatro::ui {

class Button : public ButtonBase {
public:
    Button(std::string name, platform::Rect bounds, std::string caption, const platform::Image* picture = nullptr);

    bool focusable() const override { return true; }
    bool windowed() const override { return true; }
    std::string_view kind() const override { return "button"; }
    void paint(Painter& painter) override;
    void describe(PropertyList& out) const;

protected:
    // A focused push button answers Enter itself, whatever the default button is.
    bool pressedByEnter() const override { return true; }

private:
    Glyph glyph_;
    bool isDefault() const;
    bool looksDefault() const;
};

}  // namespace vatro::ui
