// Plain value types shared by the framework and every backend.
#pragma once

#include <algorithm>
#include <cstdint>

namespace vatro::platform {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(Size, Size) = default;
};

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool empty() const { return width <= 0 || height <= 0; }
    bool contains(Point p) const { return p.x >= x && p.y >= y && p.x < right() && p.y < bottom(); }
    Rect translated(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
    Rect intersected(const Rect& o) const {
        int l = std::max(x, o.x), t = std::max(y, o.y);
        int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(0, r - l), std::max(0, b - t)};
    }
    Rect united(const Rect& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        int l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// a * b / c to the nearest integer, halves away from zero; c > 0. The one rounding rule of
// every scaling by the display's density, in the framework and in the backends alike.
constexpr int MulDiv(int a, int b, int c) {
    const std::int64_t product = static_cast<std::int64_t>(a) * b, half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : -((-product + half) / c));
}

// 0xRRGGBB.
using Rgb = std::uint32_t;

constexpr Rgb RgbOf(int r, int g, int b) {
    return (static_cast<Rgb>(r & 0xff) << 16) | (static_cast<Rgb>(g & 0xff) << 8) | static_cast<Rgb>(b & 0xff);
}
constexpr int RedOf(Rgb c) { return static_cast<int>((c >> 16) & 0xff); }
constexpr int GreenOf(Rgb c) { return static_cast<int>((c >> 8) & 0xff); }
constexpr int BlueOf(Rgb c) { return static_cast<int>(c & 0xff); }
constexpr Rgb Inverted(Rgb c) { return (~c) & 0xffffffu; }

}  // namespace vatro::platform
