// A picture as the build embeds it: straight pixels, no image library involved.
#pragma once

#include <cstdint>

namespace vatro::platform {

// Pixels are 0xAARRGGBB, row after row; alpha 0 is transparent, anything else opaque.
struct Image {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;

    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
    bool empty() const { return width <= 0 || height <= 0 || pixels == nullptr; }
};

}  // namespace vatro::platform
