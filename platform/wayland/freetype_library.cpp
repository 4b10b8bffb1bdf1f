// FreeType's functions that the backend's text calls, taken from the library with the fonts.
#include <ft2build.h>
// FreeType's header marks its functions for export, which would clash with these, the
// program's own and hidden.
#include <freetype/config/public-macros.h>
#undef FT_PUBLIC_FUNCTION_ATTRIBUTE
#define FT_PUBLIC_FUNCTION_ATTRIBUTE
#include FT_FREETYPE_H

#include "platform/wayland/wayland_libraries.h"

#define VATRO_FREETYPE_FUNCTIONS(F)                                                    \
    F(FT_Error, FT_Init_FreeType, FT_Library*)                                         \
    F(FT_Error, FT_Done_FreeType, FT_Library)                                          \
    F(FT_Error, FT_New_Face, FT_Library, const char*, FT_Long, FT_Face*)               \
    F(FT_Error, FT_Done_Face, FT_Face)                                                 \
    F(FT_Error, FT_Set_Char_Size, FT_Face, FT_F26Dot6, FT_F26Dot6, FT_UInt, FT_UInt)   \
    F(FT_UInt, FT_Get_Char_Index, FT_Face, FT_ULong)                                   \
    F(FT_Error, FT_Load_Glyph, FT_Face, FT_UInt, FT_Int32)                             \
    F(FT_Error, FT_Render_Glyph, FT_GlyphSlot, FT_Render_Mode)

VATRO_FORWARDED_LIBRARY(vatro::platform::wayland::FreetypeLibrary, "libfreetype.so.6", VATRO_FREETYPE_FUNCTIONS)
