// The face both button kinds paint: a picture and a caption side by side, centred together.
#pragma once

#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "ui/font.h"
#include "ui/glyph.h"
#include "ui/painter.h"

namespace vatro::ui {

// Paints the picture and the caption centred together in `area`, moved by `shift` pixels
// right and down while pressed; a disabled caption is engraved.
void PaintGlyphAndCaption(Painter& p, const platform::Rect& area, const Glyph& glyph, std::string_view caption,
                          const Font& font, bool enabled, int shift);

// A picture's size as "WxH" for descriptions, empty when there is none.
std::string GlyphText(const Glyph& glyph);

}  // namespace vatro::ui
