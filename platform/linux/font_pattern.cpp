/*
 * Builds a fontconfig request from a font's face, pixel size and weight, with fallback families
 * behind the face.
 */
#include "platform/linux/font_pattern.h"

namespace vatro::platform::linux_desktop {

FcPattern* FontPattern(const FontSpec& spec) {
    FcPattern* pattern = FcPatternCreate();
    // Each add appends to the family list, so the order of these calls sets the preference.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(spec.face.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("Liberation Sans"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, spec.pixelSize());
    FcPatternAddInteger(pattern, FC_WEIGHT, spec.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    return pattern;
}

}  // namespace vatro::platform::linux_desktop
