// The canvas: a top-down 32-bit DIB section per window, so the shared drawing code lands
// pixel for pixel; only text goes through GDI.
#include "platform/win32/utf.h"
#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {

Win32Canvas::Section Win32Canvas::CreateSection(Size size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = std::max(1, size.width);
    // The negative height puts row 0 first in memory. A zero width or height is raised to 1
    // because CreateDIBSection refuses an empty bitmap.
    info.bmiHeader.biHeight = -std::max(1, size.height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    Section section;
    section.dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    section.bitmap = CreateDIBSection(section.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    section.bits = static_cast<std::uint32_t*>(bits);
    return section;
}

Win32Canvas::Win32Canvas(Win32Platform& platform, Size size) : Win32Canvas(platform, size, CreateSection(size)) {}

// The section is made before this constructor runs because the PixelCanvas base needs its bits
// first. The row stride must repeat the width given to the bitmap, so a 0-wide canvas still has a
// stride of 1.
Win32Canvas::Win32Canvas(Win32Platform& platform, Size size, Section section)
    : PixelCanvas(section.bits, std::max(1, size.width), size),
      platform_(platform),
      size_(size),
      dc_(section.dc),
      bitmap_(section.bitmap) {
    oldBitmap_ = SelectObject(dc_, bitmap_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

Win32Canvas::~Win32Canvas() {
    // A bitmap still selected into a DC can't be deleted, so the old one goes back first.
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

// GDI may batch its calls, so text must be flushed before the pixels are touched directly. The
// flag spares the flush when no text was drawn since the last one.
void Win32Canvas::beforePixels() {
    if (gdiUsed_) GdiFlush();
    gdiUsed_ = false;
}

void Win32Canvas::text(Point at, std::string_view utf8, const FontSpec& font, Rgb color) {
    if (clip().empty() || utf8.empty()) return;
    std::wstring text = Widen(utf8);
    SelectObject(dc_, platform_.font(font));
    SetTextColor(dc_, RGB(RedOf(color), GreenOf(color), BlueOf(color)));
    const Rect& area = clip();
    RECT clipRect{area.x, area.y, area.right(), area.bottom()};
    std::vector<INT> steps = platform_.characterSteps(text, font);
    // One step is read for each UTF-16 unit of the text; with no steps GDI uses the font's own
    // widths.
    ExtTextOutW(dc_, at.x, at.y, ETO_CLIPPED, &clipRect, text.c_str(), static_cast<UINT>(text.size()),
                steps.empty() ? nullptr : steps.data());
    gdiUsed_ = true;
}

}  // namespace vatro::platform::win32
