// Writes the program's icon as a PNG file for the desktop's icon theme; run at build time.
//
//     icon_png OUTPUT.png SIZE
//
// The PNG writer knows only opaque RGB, so the icon's transparent pixels get a colour the
// picture does not use, and a tRNS chunk names that colour transparent.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "icon_sizes.h"
#include "platform/headless/png_writer.h"
#include "resources/resources.h"

namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        c ^= data[i];
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xffffffffu;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The tRNS chunk of an RGB image: one 16-bit sample per channel.
std::vector<std::uint8_t> TransparencyChunk(std::uint32_t rgb) {
    std::vector<std::uint8_t> chunk;
    PutBigEndian(chunk, 6);
    chunk.insert(chunk.end(), {'t', 'R', 'N', 'S'});
    for (int shift : {16, 8, 0}) chunk.insert(chunk.end(), {0, static_cast<std::uint8_t>(rgb >> shift)});
    PutBigEndian(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));
    return chunk;
}

}  // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[2]) : 0;
    if (size < 1 || size > 1024) {
        std::fputs("usage: icon_png OUTPUT.png SIZE\n", stderr);
        return 2;
    }
    const vatro::platform::Image& drawn = vatro::resources::Icon();
    std::vector<std::uint32_t> original;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) original.push_back(drawn.at(x, y));
    const std::vector<std::uint32_t> pixels = vatro::icon::Scaled(original, drawn.width, drawn.height, size);
    std::vector<std::uint32_t> rgb;
    bool transparent = false;
    std::vector<bool> used(1u << 12);  // colours by their top four bits per channel
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t argb = pixels[static_cast<std::size_t>(y * size + x)];
            if ((argb >> 24) == 0) transparent = true;
            else used[((argb >> 12) & 0xf00) | ((argb >> 8) & 0xf0) | ((argb >> 4) & 0xf)] = true;
            rgb.push_back(argb & 0xffffffu);
        }
    }
    std::uint32_t key = 0;
    for (std::uint32_t bucket = 0; bucket < used.size(); ++bucket) {
        if (!used[bucket]) {
            key = ((bucket & 0xf00) << 12) | ((bucket & 0xf0) << 8) | ((bucket & 0xf) << 4);
            break;
        }
    }
    for (std::size_t i = 0; i < pixels.size(); ++i)
        if ((pixels[i] >> 24) == 0) rgb[i] = key;

    std::vector<std::uint8_t> png = vatro::platform::headless::EncodePng(size, size, rgb);
    if (png.empty()) {
        std::fputs("icon_png: the icon cannot be encoded\n", stderr);
        return 1;
    }
    if (transparent) {
        // After the signature (8 bytes) and IHDR (25 bytes), before the image data.
        std::vector<std::uint8_t> chunk = TransparencyChunk(key);
        png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    }
    std::FILE* file = std::fopen(argv[1], "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    if (file && std::fclose(file) != 0) written = false;
    if (!written) {
        std::fprintf(stderr, "icon_png: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
