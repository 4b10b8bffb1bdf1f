// A picture as the build embeds it: straight pixels, no image library involved.
#pragma once

#include <cstdint>

namespace vatro::platform {

// Pixels are 0xAARRGGBB, row after row; alpha 0 is transparent, anything else opaque. A
// picture of few colours keeps one byte a pixel instead, an index into its palette, and is
// read through at() as it stands in the binary: it is never expanded into a copy.
struct Image {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
    const std::uint8_t* indices = nullptr;   // with a palette, in place of the pixels
    const std::uint32_t* palette = nullptr;

    std::uint32_t at(int x, int y) const {
        int i = y * width + x;
        return indices ? palette[indices[i]] : pixels[i];
    }
    bool empty() const { return width <= 0 || height <= 0 || (pixels == nullptr && indices == nullptr); }
    // What tells one picture from another for a cache: where its data lie.
    const void* data() const { return indices ? static_cast<const void*>(indices) : pixels; }
};

}  // namespace vatro::platform
