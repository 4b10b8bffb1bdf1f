#include "ui/color.h"

#include <array>
#include <cstdio>
#include <utility>

namespace vatro::ui {
namespace {

constexpr std::array<std::pair<std::string_view, Color>, 17> kNamed{{
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clBtnFace", clBtnFace},
}};

}  // namespace

platform::Rgb ToRgb(Color color) {
    if ((color.value & Color::kSystem) == 0) return color.value & 0xffffffu;
    switch (color.value & ~Color::kSystem) {
        case 5: return 0xFFFFFF;   // window background
        case 8: return 0x000000;   // window text
        case 13: return 0x000080;  // selection
        case 14: return 0xFFFFFF;  // selected text
        case 16: return 0x808080;  // button shadow
        case 17: return 0x808080;  // disabled text
        case 18: return 0x000000;  // button text
        case 20: return 0xFFFFFF;  // button highlight
        case 21: return 0x000000;  // dark shadow
        case 22: return 0xC0C0C0;  // the light inner edge of sunken frames
        case 24: return 0xFFFFE1;  // hint background
        default: return 0xC0C0C0;  // button face and anything else grey
    }
}

std::string ColorName(Color color) {
    for (const auto& [name, value] : kNamed)
        if (value == color) return std::string(name);
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(ToRgb(color)));
    return text;
}

std::optional<Color> ColorFromName(std::string_view name) {
    for (const auto& [n, value] : kNamed)
        if (n == name) return value;
    return std::nullopt;
}

}  // namespace vatro::ui
