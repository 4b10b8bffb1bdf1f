// Colours as the forms name them. System colours keep their identity (clBtnFace is not
// clSilver, although both paint the same grey in the classic look).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace vatro::ui {

struct Color {
    std::uint32_t value = 0;   // 0xRRGGBB, or kSystem | index for a system colour
    static constexpr std::uint32_t kSystem = 0x80000000u;
    friend bool operator==(Color, Color) = default;
};

constexpr Color clBlack{0x000000}, clMaroon{0x800000}, clGreen{0x008000}, clOlive{0x808000},
    clNavy{0x000080}, clPurple{0x800080}, clTeal{0x008080}, clGray{0x808080},
    clSilver{0xC0C0C0}, clRed{0xFF0000}, clLime{0x00FF00}, clYellow{0xFFFF00},
    clBlue{0x0000FF}, clFuchsia{0xFF00FF}, clAqua{0x00FFFF}, clWhite{0xFFFFFF};

// The few system colours the classic look needs.
constexpr Color clBtnFace{Color::kSystem | 15}, clBtnShadow{Color::kSystem | 16},
    clBtnHighlight{Color::kSystem | 20}, clBtnText{Color::kSystem | 18},
    clWindow{Color::kSystem | 5}, clWindowText{Color::kSystem | 8},
    clHighlight{Color::kSystem | 13}, clHighlightText{Color::kSystem | 14},
    cl3DDkShadow{Color::kSystem | 21}, cl3DLight{Color::kSystem | 22}, clInfoBk{Color::kSystem | 24},
    clGrayText{Color::kSystem | 17};

platform::Rgb ToRgb(Color color);
// The name when the colour is one of the named ones, else "#RRGGBB".
std::string ColorName(Color color);
std::optional<Color> ColorFromName(std::string_view name);

}  // namespace vatro::ui
