// Pictures grown by a density that is not a whole multiple of 96 are resampled smoothly
// (each device pixel averages the part of the picture it covers) instead of repeating
// every second pixel.
#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "platform/geometry.h"
#include "platform/image.h"

namespace vatro::ui {

// The picture resampled to width x height. Pictures know only transparent and opaque
// pixels; a device pixel is opaque when at least half of what it covers is, and then takes
// the average of the opaque part.
std::vector<std::uint32_t> SmoothScaled(const platform::Image& picture, int width, int height);

class SmoothImages {
public:
    // Glyphs and icons, repainted at every hover, are resampled once and kept; a dialog's
    // large picture is resampled for each paint that reaches it and dropped at once, so no
    // full-colour copy of it stays for the rest of the run.
    static bool keeps(const platform::Image& picture) { return picture.width * picture.height <= 64 * 64; }
    const platform::Image& scaled(const platform::Image& picture, platform::Size size);

private:
    struct Entry {
        std::uint64_t hash = 0;
        std::vector<std::uint32_t> pixels;
        platform::Image image;
    };
    using Key = std::tuple<const void*, int, int, int, int>;
    std::map<Key, Entry> entries_;
};

}  // namespace vatro::ui
