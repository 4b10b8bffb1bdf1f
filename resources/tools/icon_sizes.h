// The program's icon, drawn at 32 x 32 pixels, at the sizes desktops and Windows ask for:
// whole multiples grow by repeating pixels, so the pixel art stays sharp; other sizes
// average what each new pixel covers. Transparency stays all or nothing, as the icon's
// formats here keep it: a new pixel is opaque when opaque ones cover half of it or more.
// Used by the build's own tools only.
#pragma once

#include <cstdint>
#include <vector>

namespace vatro::icon {

// The sizes of the desktop's icon theme and of the Windows icon.
inline constexpr int kThemeSizes[] = {16, 32, 48, 64, 128, 256};
inline constexpr int kWindowsSizes[] = {16, 32, 48, 256};

// pixels: 0xAARRGGBB, row after row, width x height; the result is size x size.
inline std::vector<std::uint32_t> Scaled(const std::vector<std::uint32_t>& pixels, int width, int height, int size) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    if (size % width == 0 && size % height == 0) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                out[static_cast<std::size_t>(y * size + x)] =
                    pixels[static_cast<std::size_t>((y * height / size) * width + x * width / size)];
        return out;
    }
    // In units of 1/size of a source pixel, so every edge falls on a whole number.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const long x0 = static_cast<long>(x) * width, x1 = x0 + width;
            const long y0 = static_cast<long>(y) * height, y1 = y0 + height;
            double covered = 0, r = 0, g = 0, b = 0;
            for (long sy = y0 / size; sy * size < y1; ++sy) {
                for (long sx = x0 / size; sx * size < x1; ++sx) {
                    const long left = sx * size > x0 ? sx * size : x0, right = (sx + 1) * size < x1 ? (sx + 1) * size : x1;
                    const long top = sy * size > y0 ? sy * size : y0, bottom = (sy + 1) * size < y1 ? (sy + 1) * size : y1;
                    const std::uint32_t p = pixels[static_cast<std::size_t>(sy * width + sx)];
                    if ((p >> 24) == 0) continue;
                    const double area = static_cast<double>((right - left) * (bottom - top));
                    covered += area;
                    r += area * ((p >> 16) & 0xff);
                    g += area * ((p >> 8) & 0xff);
                    b += area * (p & 0xff);
                }
            }
            const double whole = static_cast<double>(width) * height;
            if (covered * 2 < whole) continue;  // transparent
            auto channel = [&](double sum) { return static_cast<std::uint32_t>(sum / covered + 0.5); };
            out[static_cast<std::size_t>(y * size + x)] =
                0xff000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
        }
    }
    return out;
}

}  // namespace vatro::icon
