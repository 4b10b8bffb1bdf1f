// Screenshots of headless windows as PNG files, written without any image library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vatro::platform::headless {

// The PNG file for `rgbPixels` (0xRRGGBB, row after row): 8-bit RGB, no filtering and
// stored deflate blocks, so the encoder stays a few dozen lines and needs no zlib.
// Returns an empty vector when the size and the pixel count disagree.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint32_t>& rgbPixels);

// Writes EncodePng's result to `path`; false when the image is malformed or the file
// cannot be written completely.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint32_t>& rgbPixels);

}  // namespace vatro::platform::headless
