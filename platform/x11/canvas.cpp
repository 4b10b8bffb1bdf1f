// The canvas on a window's off-screen pixmap: fills and lines with the core protocol, text
// with Xft (fonts chosen by fontconfig), pictures through XRender; and the text metrics.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "platform/linux/font_pattern.h"
#include "platform/x11/x11_internal.h"

namespace vatro::platform::x11 {
namespace {

XftColor ToXftColor(const X11Platform& platform, Rgb color) {
    XftColor c{};
    c.pixel = platform.pixel(color);
    c.color.red = static_cast<unsigned short>(RedOf(color) * 257);
    c.color.green = static_cast<unsigned short>(GreenOf(color) * 257);
    c.color.blue = static_cast<unsigned short>(BlueOf(color) * 257);
    c.color.alpha = 0xffff;
    return c;
}

// Alpha 0 is transparent and anything else opaque, as the pictures are given.
std::uint32_t Premultiplied(std::uint32_t argb) { return (argb >> 24) == 0 ? 0 : (argb | 0xff000000u); }

}  // namespace

X11Canvas::X11Canvas(X11Platform& platform, Size size, ::Window owner)
    : platform_(platform), size_(size), owner_(owner), clip_{0, 0, size.width, size.height} {
    // Xft's drawables read its defaults through fontconfig, pictures and text alike.
    platform_.waitForFonts();
    Display* dpy = platform_.display();
    pixmap_ = XCreatePixmap(dpy, platform_.root(), static_cast<unsigned>(std::max(1, size.width)),
                            static_cast<unsigned>(std::max(1, size.height)), static_cast<unsigned>(platform_.depth()));
    gc_ = XCreateGC(dpy, pixmap_, 0, nullptr);
    draw_ = XftDrawCreate(dpy, pixmap_, platform_.visual(), platform_.colormap());
    setClip(clip_);
}

X11Canvas::~X11Canvas() {
    // A lost connection is never used again, not even to free.
    if (!platform_.alive()) return;
    Display* dpy = platform_.display();
    XftDrawDestroy(draw_);
    XFreeGC(dpy, gc_);
    XFreePixmap(dpy, pixmap_);
}

void X11Canvas::setClip(const Rect& clip) {
    // Every drawing call sets its clip; only a changed one goes to the server.
    Rect narrowed = clip.intersected({0, 0, size_.width, size_.height});
    if (narrowed == clip_ && clipSent_) return;
    clipSent_ = true;
    clip_ = narrowed;
    XRectangle r{static_cast<short>(clip_.x), static_cast<short>(clip_.y), static_cast<unsigned short>(clip_.width),
                 static_cast<unsigned short>(clip_.height)};
    XSetClipRectangles(platform_.display(), gc_, 0, 0, &r, 1, YXBanded);
    // Xft's picture serves the pictures as well, so this one clip covers text and images.
    XftDrawSetClipRectangles(draw_, 0, 0, &r, 1);
}

void X11Canvas::fill(const Rect& area, Rgb color) {
    Rect r = area.intersected(clip_);
    if (r.empty()) return;
    XSetForeground(platform_.display(), gc_, platform_.pixel(color));
    XFillRectangle(platform_.display(), pixmap_, gc_, r.x, r.y, static_cast<unsigned>(r.width),
                   static_cast<unsigned>(r.height));
}

void X11Canvas::line(Point from, Point to, Rgb color) {
    // As rectangles, so that both ends are drawn whatever the server's line rules.
    if (from.x == to.x || from.y == to.y) {
        int left = std::min(from.x, to.x), top = std::min(from.y, to.y);
        fill({left, top, std::abs(to.x - from.x) + 1, std::abs(to.y - from.y) + 1}, color);
        return;
    }
    XSetForeground(platform_.display(), gc_, platform_.pixel(color));
    XDrawLine(platform_.display(), pixmap_, gc_, from.x, from.y, to.x, to.y);
    XDrawPoint(platform_.display(), pixmap_, gc_, to.x, to.y);
}

void X11Canvas::text(Point at, std::string_view utf8, const FontSpec& font, Rgb color) {
    if (utf8.empty() || clip_.empty()) return;
    XftFont* f = platform_.font(font);
    if (!f) return;
    XftColor c = ToXftColor(platform_, color);
    if (font.dpi == 96) {
        XftDrawStringUtf8(draw_, &c, f, at.x, at.y + f->ascent, reinterpret_cast<const FcChar8*>(utf8.data()),
                          static_cast<int>(utf8.size()));
        return;
    }
    int width = 0;
    std::vector<XftCharSpec> chars;
    for (const X11Platform::PlacedChar& placed : platform_.placeText(utf8, font, width))
        chars.push_back({placed.character, static_cast<short>(at.x + placed.x), static_cast<short>(at.y + f->ascent)});
    XftDrawCharSpec(draw_, &c, f, chars.data(), static_cast<int>(chars.size()));
}

void X11Canvas::image(const Rect& dest, const Image& picture) {
    if (picture.empty() || dest.empty() || dest.intersected(clip_).empty()) return;
    Picture source = platform_.imagePicture(picture, {dest.width, dest.height}, owner_);
    if (!source) return;
    XRenderComposite(platform_.display(), PictOpOver, source, None, XftDrawPicture(draw_), 0, 0, 0, 0, dest.x,
                     dest.y, static_cast<unsigned>(dest.width), static_cast<unsigned>(dest.height));
}

Picture X11Platform::imagePicture(const Image& picture, Size dest, ::Window user) {
    // Each picture is uploaded once per size, found again by its content: a picture drawn
    // from a buffer that lives for one paint only (a large one resampled for a density)
    // meets its upload again at the next paint, wherever the buffer then stands.
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) hash = (hash ^ Premultiplied(picture.at(x, y))) * 1099511628211ull;
    ImageKey key{hash, picture.width, picture.height, dest.width, dest.height};
    if (auto it = images_.find(key); it != images_.end()) {
        std::vector<::Window>& users = it->second.users;
        if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
        return it->second.picture;
    }

    std::vector<std::uint32_t> scaled(static_cast<size_t>(dest.width) * static_cast<size_t>(dest.height));
    for (int y = 0; y < dest.height; ++y) {
        int sy = y * picture.height / dest.height;
        for (int x = 0; x < dest.width; ++x)
            scaled[static_cast<size_t>(y * dest.width + x)] = Premultiplied(picture.at(x * picture.width / dest.width, sy));
    }
    Pixmap pixmap = XCreatePixmap(display_, root_, static_cast<unsigned>(dest.width), static_cast<unsigned>(dest.height), 32);
    GC gc = XCreateGC(display_, pixmap, 0, nullptr);
    XImage* upload = XCreateImage(display_, visual_, 32, ZPixmap, 0, reinterpret_cast<char*>(scaled.data()),
                                  static_cast<unsigned>(dest.width), static_cast<unsigned>(dest.height), 32,
                                  dest.width * 4);
    // Our pixels are in the host's byte order; Xlib swaps them if the server's differs.
    upload->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(display_, pixmap, gc, upload, 0, 0, 0, 0, static_cast<unsigned>(dest.width),
              static_cast<unsigned>(dest.height));
    upload->data = nullptr;
    XDestroyImage(upload);
    XFreeGC(display_, gc);
    // A connection lost meanwhile (the server gone as the bar first paints) tells no format.
    XRenderPictFormat* format = XRenderFindStandardFormat(display_, PictStandardARGB32);
    if (!format) {
        XFreePixmap(display_, pixmap);
        return None;
    }
    Picture result = XRenderCreatePicture(display_, pixmap, format, 0, nullptr);
    images_[key] = {pixmap, result, {user}};
    return result;
}

void X11Platform::releaseImagesOf(::Window user) {
    for (auto it = images_.begin(); it != images_.end();) {
        std::vector<::Window>& users = it->second.users;
        users.erase(std::remove(users.begin(), users.end(), user), users.end());
        if (!users.empty()) {
            ++it;
            continue;
        }
        if (alive()) {
            XRenderFreePicture(display_, it->second.picture);
            XFreePixmap(display_, it->second.pixmap);
        }
        it = images_.erase(it);
    }
}

// A font's hinted advances do not grow in step with its size: "Vapaatilan raja" is 71
// pixels at 11, 111 at 16.5 (not 106.5) and 145 at 22. So away from 96 DPI each character
// starts where the 96-DPI advances, scaled, put it: the text grows exactly as the layout's
// boxes do, drawn in the font of its exact pixel size.
std::vector<X11Platform::PlacedChar> X11Platform::placeText(std::string_view utf8, const FontSpec& spec, int& width) {
    XftFont* designed = font(spec.designed());
    std::vector<PlacedChar> placed;
    width = 0;
    if (!designed) return placed;
    int pen = 0;   // in 96-DPI pixels
    const auto* at = reinterpret_cast<const FcChar8*>(utf8.data());
    int left = static_cast<int>(utf8.size());
    while (left > 0) {
        FcChar32 character = 0;
        const int length = FcUtf8ToUcs4(at, &character, left);
        if (length <= 0) break;   // malformed UTF-8 ends the text, as Xft's own drawing does
        placed.push_back({character, MulDiv(pen, spec.dpi, 96)});
        XGlyphInfo extents{};
        XftTextExtents32(display_, designed, &character, 1, &extents);
        pen += extents.xOff;
        at += length;
        left -= length;
    }
    width = MulDiv(pen, spec.dpi, 96);
    return placed;
}

XftFont* X11Platform::font(const FontSpec& spec) {
    auto key = std::make_tuple(spec.face, spec.height, spec.bold, spec.dpi);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    waitForFonts();
    FcPattern* pattern = linux_desktop::FontPattern(spec);
    FcResult result = FcResultNoMatch;
    FcPattern* match = XftFontMatch(display_, screen_, pattern, &result);
    FcPatternDestroy(pattern);
    XftFont* font = match ? XftFontOpenPattern(display_, match) : nullptr;
    if (!font && match) FcPatternDestroy(match);
    if (!font) font = XftFontOpenName(display_, screen_, "sans-11");
    // The fonts are opened once the bar is on screen, so the server may go away meanwhile:
    // a lost connection draws and measures no text, and the program ends the normal way.
    if (!font && !alive()) return nullptr;
    if (!font) throw std::runtime_error("vatro: no font can be opened");
    fonts_[key] = font;
    return font;
}

int X11Platform::textWidth(std::string_view utf8, const FontSpec& font) {
    if (utf8.empty()) return 0;
    if (!alive()) return static_cast<int>(utf8.size() * font.pixelSize() / 2);
    if (font.dpi != 96) {
        int width = 0;
        placeText(utf8, font, width);
        return width;
    }
    XGlyphInfo extents{};
    XftFont* f = this->font(font);
    if (!f) return static_cast<int>(utf8.size() * font.pixelSize() / 2);
    XftTextExtentsUtf8(display_, f, reinterpret_cast<const FcChar8*>(utf8.data()), static_cast<int>(utf8.size()),
                       &extents);
    return extents.xOff;
}

int X11Platform::lineHeight(const FontSpec& font) {
    if (!alive()) return static_cast<int>(font.pixelSize() * 5 / 4);
    XftFont* f = this->font(font);
    if (!f) return static_cast<int>(font.pixelSize() * 5 / 4);
    return f->ascent + f->descent;
}

}  // namespace vatro::platform::x11
