// Text: fontconfig chooses the face as the X11 backend's Xft does (the face asked for, then
// one with its metrics, then any sans face), FreeType draws it with the matched pattern's
// hinting, and metrics are rounded as Xft rounds them, so both backends lay text out alike.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <stdexcept>

#include "platform/linux/font_pattern.h"
#include "platform/wayland/wayland_internal.h"

namespace vatro::platform::wayland {

// A rendered glyph as the cache keeps it: advance in whole pixels, left and top as offsets from
// the pen and up from the baseline, and alpha as width * height coverage bytes, row by row without
// padding.
struct Fonts::Glyph {
    int advance = 0;
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

// An opened face at one size, with the glyphs rendered from it so far. It owns the FT_Face, so it
// must be destroyed while the FreeType library is still running.
struct Fonts::Face {
    FT_Face face = nullptr;
    FT_Int32 loadFlags = FT_LOAD_DEFAULT;
    bool mono = false;
    int ascent = 0;
    int descent = 0;
    // A map's elements stay in place as others are added; draw() relies on this when it keeps
    // pointers to glyphs while loading more.
    std::map<std::uint32_t, Glyph> glyphs;
    ~Face() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

// One code point from UTF-8; malformed bytes count as one replacement character each.
std::uint32_t NextCodepoint(std::string_view text, std::size_t& i) {
    // The caller must pass i below text.size(); each call advances it by at least one byte, so
    // loops over a string end.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c & 0xe0) == 0xc0 ? 1 : (c & 0xf0) == 0xe0 ? 2 : (c & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return 0xfffd;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2 82 AC
    // gives 2, then 0x82, then 0x20AC.
    std::uint32_t code = extra == 0 ? c : (c & (0x3fu >> extra));
    for (int k = 1; k <= extra; ++k) {
        // Only the lead byte is skipped here, so the byte that broke the sequence is read again as
        // a possible start of its own.
        if ((byte(i + static_cast<std::size_t>(k)) & 0xc0) != 0x80) {
            ++i;
            return 0xfffd;
        }
        code = (code << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return code;
}

int PatternInt(FcPattern* pattern, const char* name, int fallback) {
    int value = fallback;
    // Fontconfig writes the value only when the pattern has it with this type, so otherwise the
    // fallback stands.
    FcPatternGetInteger(pattern, name, 0, &value);
    return value;
}

bool PatternBool(FcPattern* pattern, const char* name, bool fallback) {
    FcBool value = fallback;
    FcPatternGetBool(pattern, name, 0, &value);
    return value != FcFalse;
}

}  // namespace

Fonts::Fonts() = default;

Fonts::~Fonts() {
    // The faces go first: FT_Done_FreeType also frees the faces still open in the library, and
    // ~Face would then free them a second time.
    faces_.clear();
    if (library_) FT_Done_FreeType(library_);
}

Fonts::Face& Fonts::face(const FontSpec& spec) {
    // The DPI is part of the key, so a font's 96-DPI face, used for advances, and its face at the
    // screen's density are cached separately.
    auto key = std::make_tuple(spec.face, spec.height, spec.bold, spec.dpi);
    if (auto it = faces_.find(key); it != faces_.end()) return *it->second;
    // FreeType is loaded with the fonts, after the bar's first commit: started at the first face.
    if (!library_ && FT_Init_FreeType(&library_) != 0) throw std::runtime_error("vatro: FreeType cannot start");
    FcPattern* pattern = linux_desktop::FontPattern(spec);
    // Fontconfig needs both substitutions, in this order, before matching: the user's
    // configuration first, then defaults for what is still unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);

    auto made = std::make_unique<Face>();
    double pixels = spec.pixelSize();
    if (match) {
        FcChar8* file = nullptr;
        int index = PatternInt(match, FC_INDEX, 0);
        FcPatternGetDouble(match, FC_PIXEL_SIZE, 0, &pixels);
        // The file name belongs to the match, which therefore has to outlive the opening of the
        // face.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            FT_New_Face(library_, reinterpret_cast<const char*>(file), index, &made->face);
        // The load flags Xft derives from the same pattern.
        bool antialias = PatternBool(match, FC_ANTIALIAS, true);
        bool hinting = PatternBool(match, FC_HINTING, true);
        int style = PatternInt(match, FC_HINT_STYLE, FC_HINT_FULL);
        if (!antialias) {
            made->mono = true;
            made->loadFlags |= FT_LOAD_TARGET_MONO;
        } else if (!hinting || style == FC_HINT_NONE) {
            made->loadFlags |= FT_LOAD_NO_HINTING;
        } else if (style == FC_HINT_SLIGHT) {
            made->loadFlags |= FT_LOAD_TARGET_LIGHT;
        }
        if (PatternBool(match, FC_AUTOHINT, false)) made->loadFlags |= FT_LOAD_FORCE_AUTOHINT;
        if (antialias && !PatternBool(match, FC_EMBEDDED_BITMAP, false)) made->loadFlags |= FT_LOAD_NO_BITMAP;
        FcPatternDestroy(match);
    }
    // Reached when nothing matched, the match named no file, or FreeType could not open it.
    // Nothing has been cached yet, so a later call tries again.
    if (!made->face) throw std::runtime_error("vatro: no font can be opened");
    // FreeType takes sizes in 1/64 units, so 13.5 pixels become 864. With both resolutions zero it
    // assumes 72 DPI, where a point is a pixel.
    auto size = static_cast<FT_F26Dot6>(pixels * 64 + 0.5);
    FT_Set_Char_Size(made->face, size, size, 0, 0);
    made->ascent = static_cast<int>(made->face->size->metrics.ascender >> 6);
    // The descender is negative below the baseline, and shifting before negating rounds its depth
    // up: -200 gives -4, so a descent of 4.
    made->descent = static_cast<int>(-(made->face->size->metrics.descender >> 6));
    Face& face = *made;
    // The move hands over only the pointer, so the reference taken above stays valid, as do those
    // callers hold while more faces are added.
    faces_[key] = std::move(made);
    return face;
}

const Fonts::Glyph& Fonts::glyph(Face& face, std::uint32_t codepoint) {
    if (auto it = face.glyphs.find(codepoint); it != face.glyphs.end()) return it->second;
    // The entry is added before loading, so a glyph that fails to load stays cached as an empty
    // one with no advance and is not tried again.
    Glyph& g = face.glyphs[codepoint];
    // A character the face lacks gives index 0, the face's own missing-glyph shape.
    FT_UInt index = FT_Get_Char_Index(face.face, codepoint);
    if (FT_Load_Glyph(face.face, index, face.loadFlags) != 0) return g;
    FT_GlyphSlot slot = face.face->glyph;
    // Rounded to the nearest pixel from 1/64 units: 480, or 7.5 pixels, becomes 8.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, face.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bitmap = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.alpha.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
    for (int y = 0; y < g.height; ++y) {
        // Rows are pitch bytes apart, which can differ from the width through padding or packed
        // bits.
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        for (int x = 0; x < g.width; ++x) {
            // Monochrome rows hold eight pixels a byte, leftmost in the highest bit: x = 10 is bit
            // 5 of byte 1. They are widened to 0 or 255 so that draw() handles one format.
            std::uint8_t a = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                                                                     : row[x];
            g.alpha[static_cast<std::size_t>(y * g.width + x)] = a;
        }
    }
    return g;
}

// Away from 96 DPI each glyph starts where the 96-DPI advances, scaled, put it, as on X11:
// hinted advances do not grow in step with the size, the layout's boxes do.
int Fonts::textWidth(std::string_view utf8, const FontSpec& spec) {
    Face& f = face(spec.designed());
    int width = 0;
    for (std::size_t i = 0; i < utf8.size();) width += glyph(f, NextCodepoint(utf8, i)).advance;
    // The sum is scaled once, not glyph by glyph, so rounding does not pile up: 40 pixels at 144
    // DPI give 60.
    return MulDiv(width, spec.dpi, 96);
}

int Fonts::lineHeight(const FontSpec& spec) {
    // Unlike the width, the height comes from the face at the spec's own DPI, the one draw() takes
    // its baseline from.
    Face& f = face(spec);
    return f.ascent + f.descent;
}

void Fonts::draw(std::uint32_t* pixels, int stride, const Rect& clip, Point at, std::string_view utf8,
                 const FontSpec& spec, Rgb color) {
    Face& f = face(spec);
    // The point given is the top left of the line, not the baseline.
    int baseline = at.y + f.ascent;
    // The glyphs are added into one coverage mask, saturating where neighbours overlap, and
    // the colour is blended through it once, as XRender draws a string of glyphs.
    struct Placed {
        const Glyph* glyph;
        Rect box;
    };
    std::vector<Placed> placed;
    Rect bounds;
    Face& designed = face(spec.designed());
    int pen = 0;   // in 96-DPI pixels
    for (std::size_t i = 0; i < utf8.size();) {
        const std::uint32_t codepoint = NextCodepoint(utf8, i);
        const Glyph& g = glyph(f, codepoint);
        // The running sum is scaled for each glyph, so its rounding does not carry into the next
        // and the pen ends where textWidth() says.
        const int penX = at.x + MulDiv(pen, spec.dpi, 96);
        Rect box{penX + g.left, baseline - g.top, g.width, g.height};
        placed.push_back({&g, box});
        bounds = bounds.united(box);
        pen += glyph(designed, codepoint).advance;
    }
    // Only the visible part gets a mask. The clip must lie within the pixel buffer, as nothing
    // else bounds the writes below.
    Rect area = bounds.intersected(clip);
    if (area.empty()) return;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    for (const Placed& p : placed) {
        Rect r = p.box.intersected(area);
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x) {
                unsigned a = p.glyph->alpha[static_cast<std::size_t>((y - p.box.y) * p.glyph->width + (x - p.box.x))];
                std::uint8_t& m = mask[static_cast<std::size_t>((y - area.y) * area.width + (x - area.x))];
                // Added as unsigned and capped: 200 + 100 gives 255, where a byte would wrap to
                // 44.
                m = static_cast<std::uint8_t>(std::min(255u, m + a));
            }
    }
    for (int y = area.y; y < area.bottom(); ++y) {
        for (int x = area.x; x < area.right(); ++x) {
            unsigned a = mask[static_cast<std::size_t>((y - area.y) * area.width + (x - area.x))];
            if (a == 0) continue;
            std::uint32_t& p =
                pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + static_cast<std::size_t>(x)];
            auto mix = [&](int shift, int fg) {
                unsigned bg = (p >> shift) & 0xffu;
                // Adding 127 rounds to the nearest value: white at coverage 128 over black gives
                // 128, and full coverage gives exactly the text colour.
                return ((static_cast<unsigned>(fg) * a + bg * (255 - a) + 127) / 255) << shift;
            };
            p = 0xff000000u | mix(16, RedOf(color)) | mix(8, GreenOf(color)) | mix(0, BlueOf(color));
        }
    }
}

}  // namespace vatro::platform::wayland
