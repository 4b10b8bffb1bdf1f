// A control's font: the face the backend looks up, plus the colour the framework paints with.
#pragma once

#include "platform/canvas.h"
#include "ui/color.h"

namespace vatro::ui {

struct Font {
    platform::FontSpec spec;   // "MS Sans Serif", height 11, regular
    Color color = clBlack;

    Font bold() const {
        Font f = *this;
        f.spec.bold = true;
        return f;
    }
    Font colored(Color c) const {
        Font f = *this;
        f.color = c;
        return f;
    }
    friend bool operator==(const Font&, const Font&) = default;
};

}  // namespace vatro::ui
