// The program's pictures, compiled into the binary from resources/pictures/ and from the
// About box painter, so no backend needs an image library or a file at run time.
#pragma once

#include <cstddef>

#include "platform/image.h"

namespace vatro::resources {

struct MemoryRange {
    const void* data = nullptr;
    std::size_t size = 0;
};

// Two-state button pictures hold the normal image on the left half and the disabled
// image on the right half.
const platform::Image& AlarmClock();         // 20 x 20, the bar's clock decoration
const platform::Image& Drive();              // 35 x 35, the bar's disk drive
const platform::Image& WalkingFigure();      // 36 x 18, two states: shutdown
const platform::Image& CircularArrows();     // 36 x 18, two states: restart
const platform::Image& CheckMark();          // 36 x 18, two states: the bar's "OK" in move mode
const platform::Image& NoGlyph();            // 32 x 16, two states: "En"
const platform::Image& YesGlyph();           // 36 x 18, two states: "Kyllä"
const platform::Image& ContinueGlyph();      // 32 x 16, two states: "Jatka"
const platform::Image& SettingsGlyph();      // 32 x 16, two states: "Asetukset"
const platform::Image& OkGlyph();            // 36 x 18, two states: the About box's "Ok"
const platform::Image& CornerTopLeft();      // 22 x 11, two states: arrows of the corner buttons
const platform::Image& CornerTopRight();
const platform::Image& CornerBottomLeft();
const platform::Image& CornerBottomRight();
const platform::Image& AboutPicture1();      // 345 x 362, at most 256 distinct colours
const platform::Image& AboutPicture2();      // 294 x 139, true colour
const platform::Image& Icon();               // 32 x 32, the window icon

// Where both About pictures lie: only the About box reads them, and while it is closed
// their pages may go (Platform::releasePages).
MemoryRange AboutPicturesMemory();

}  // namespace vatro::resources
