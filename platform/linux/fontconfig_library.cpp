// fontconfig's functions that the backends call, taken from the library with the fonts.
#include <fontconfig/fontconfig.h>

#include "platform/linux/font_libraries.h"

// FcInit first: a library that lacks everything is named by the call the start makes first.
#define VATRO_FONTCONFIG_FUNCTIONS(F)                                                  \
    F(FcBool, FcInit)                                                                  \
    F(FcPattern*, FcPatternCreate)                                                     \
    F(void, FcPatternDestroy, FcPattern*)                                              \
    F(FcBool, FcPatternAddString, FcPattern*, const char*, const FcChar8*)             \
    F(FcBool, FcPatternAddDouble, FcPattern*, const char*, double)                     \
    F(FcBool, FcPatternAddInteger, FcPattern*, const char*, int)                       \
    F(FcResult, FcPatternGetBool, const FcPattern*, const char*, int, FcBool*)         \
    F(FcResult, FcPatternGetDouble, const FcPattern*, const char*, int, double*)       \
    F(FcResult, FcPatternGetInteger, const FcPattern*, const char*, int, int*)         \
    F(FcResult, FcPatternGetString, const FcPattern*, const char*, int, FcChar8**)     \
    F(FcBool, FcConfigSubstitute, FcConfig*, FcPattern*, FcMatchKind)                  \
    F(void, FcDefaultSubstitute, FcPattern*)                                           \
    F(FcPattern*, FcFontMatch, FcConfig*, FcPattern*, FcResult*)                       \
    F(int, FcUtf8ToUcs4, const FcChar8*, FcChar32*, int)

// The list is expanded three times, into slot numbers, name strings and function definitions, so a
// function's name and address share one index: FcInit has 0, FcUtf8ToUcs4 has 13. Reordering the
// list is harmless for that reason. Each definition calls through its slot without testing it for
// null, so LoadForwardedLibrary must have filled the slots before any of these functions is
// called. The macro stays outside the namespace because it defines the functions under their
// global C names.
VATRO_FORWARDED_LIBRARY(vatro::platform::linux_desktop::FontconfigLibrary, "libfontconfig.so.1",
                        VATRO_FONTCONFIG_FUNCTIONS)

namespace vatro::platform::linux_desktop {

// FcInit here is the forwarding definition above, so this must run after the library is loaded and
// before it is unloaded.
void StartFontconfig() { FcInit(); }

}  // namespace vatro::platform::linux_desktop
