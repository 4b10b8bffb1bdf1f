// The canvas: a top-down 32-bit DIB section per window, so the shared drawing code lands
// pixel for pixel; only text goes through GDI.
#include "platform/win32/utf.h"
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {

Win32Canvas::Win32Canvas(Win32Platform& platform, Size size) : platform_(platform), size_(size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(1, size.width);
    info.bmiHeader.biHeight = -std::max(1, size.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<std::uint32_t*>(bits);
    oldBitmap_ = SelectObject(dc_, bitmap_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    clip_ = {0, 0, size.width, size.height};
}

Win32Canvas::~Win32Canvas() {
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

void Win32Canvas::pixels() {
    if (gdiUsed_) GdiFlush();
    gdiUsed_ = false;
}

void Win32Canvas::setClip(const Rect& clip) { clip_ = clip.intersected({0, 0, size_.width, size_.height}); }

void Win32Canvas::fill(const Rect& area, Rgb color) {
    Rect r = area.intersected(clip_);
    if (r.empty() || !bits_) return;
    pixels();
    for (int y = r.y; y < r.bottom(); ++y) {
        std::uint32_t* row = bits_ + static_cast<std::ptrdiff_t>(y) * size_.width;
        std::fill(row + r.x, row + r.right(), color);
    }
}

void Win32Canvas::line(Point from, Point to, Rgb color) {
    Rect r{std::min(from.x, to.x), std::min(from.y, to.y), std::abs(to.x - from.x) + 1, std::abs(to.y - from.y) + 1};
    fill(r, color);
}

void Win32Canvas::text(Point at, std::string_view utf8, const FontSpec& font, Rgb color) {
    if (clip_.empty() || utf8.empty()) return;
    std::wstring text = Widen(utf8);
    SelectObject(dc_, platform_.font(font));
    SetTextColor(dc_, RGB(RedOf(color), GreenOf(color), BlueOf(color)));
    RECT clip{clip_.x, clip_.y, clip_.right(), clip_.bottom()};
    ExtTextOutW(dc_, at.x, at.y, ETO_CLIPPED, &clip, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    gdiUsed_ = true;
}

void Win32Canvas::image(const Rect& dest, const Image& picture) {
    if (picture.empty() || dest.empty() || !bits_) return;
    Rect r = dest.intersected(clip_);
    if (r.empty()) return;
    pixels();
    for (int y = r.y; y < r.bottom(); ++y) {
        int sy = (y - dest.y) * picture.height / dest.height;
        std::uint32_t* row = bits_ + static_cast<std::ptrdiff_t>(y) * size_.width;
        for (int x = r.x; x < r.right(); ++x) {
            std::uint32_t p = picture.at((x - dest.x) * picture.width / dest.width, sy);
            if (p >> 24) row[x] = p & 0xffffffu;
        }
    }
}

}  // namespace vatro::platform::win32
