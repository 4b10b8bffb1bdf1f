/*
 * Puts a table of keysyms and held modifiers through KeyOfKeysym and compares each result with the
 * framework key expected, or with none. Keypad keys must give the same key as their main twins.
 * Shift changes Tab and F10 but leaves Down as it is, while Alt turns Up and Down into DropDown
 * and takes the meaning from F4, Left and Tab.
 */
#include "platform/linux/key_map.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdint>
#include <optional>

namespace vatro::platform::linux_desktop {
namespace {

// The rows fill these members by position, so their order matters.
struct KeyCase {
    const char* what;
    std::uint32_t keysym;
    KeyModifiers held;
    // nullopt means the press is none of the framework's keys: F4 alone gives DropDown, Alt+F4
    // gives nullopt.
    std::optional<Key> expected;
};

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kAlt{.alt = true};
// Designators must follow the declaration order in KeyModifiers, which is why the row holding both
// modifiers names control before alt.
constexpr KeyModifiers kControl{.control = true};

// Keysyms from xkbcommon's own header, which also holds the map's numbers to the real ones.
const KeyCase kCases[] = {
    {"Up", XKB_KEY_Up, kNone, Key::Up},
    {"keypad Up", XKB_KEY_KP_Up, kNone, Key::Up},
    {"Down", XKB_KEY_Down, kNone, Key::Down},
    {"keypad Down", XKB_KEY_KP_Down, kNone, Key::Down},
    {"Shift+Down", XKB_KEY_Down, kShift, Key::Down},
    {"Left", XKB_KEY_Left, kNone, Key::Left},
    {"keypad Left", XKB_KEY_KP_Left, kNone, Key::Left},
    {"Right", XKB_KEY_Right, kNone, Key::Right},
    {"keypad Right", XKB_KEY_KP_Right, kNone, Key::Right},
    {"Return", XKB_KEY_Return, kNone, Key::Enter},
    {"keypad Enter", XKB_KEY_KP_Enter, kNone, Key::Enter},
    {"Escape", XKB_KEY_Escape, kNone, Key::Escape},
    {"space", XKB_KEY_space, kNone, Key::Space},
    {"keypad space", XKB_KEY_KP_Space, kNone, Key::Space},
    {"Tab", XKB_KEY_Tab, kNone, Key::Tab},
    {"Shift+Tab", XKB_KEY_Tab, kShift, Key::ShiftTab},
    {"ISO_Left_Tab (Shift+Tab on most layouts)", XKB_KEY_ISO_Left_Tab, kShift, Key::ShiftTab},
    {"Menu", XKB_KEY_Menu, kNone, Key::ContextMenu},
    {"Shift+F10", XKB_KEY_F10, kShift, Key::ContextMenu},
    {"F10 alone", XKB_KEY_F10, kNone, std::nullopt},
    {"F4", XKB_KEY_F4, kNone, Key::DropDown},
    {"Alt+Down", XKB_KEY_Down, kAlt, Key::DropDown},
    {"Alt+keypad Up", XKB_KEY_KP_Up, kAlt, Key::DropDown},
    {"Alt+F4, the window manager's close", XKB_KEY_F4, kAlt, std::nullopt},
    {"Alt+Left", XKB_KEY_Left, kAlt, std::nullopt},
    {"Alt+Tab", XKB_KEY_Tab, kAlt, std::nullopt},
    {"Control+Tab", XKB_KEY_Tab, kControl, std::nullopt},
    {"Control+Alt+Down", XKB_KEY_Down, {.control = true, .alt = true}, std::nullopt},
    {"Control+Menu", XKB_KEY_Menu, kControl, std::nullopt},
    {"a letter", XKB_KEY_a, kNone, std::nullopt},
    {"F1", XKB_KEY_F1, kNone, std::nullopt},
};

// EXPECT_EQ lets the loop go on after a mismatch, so one run reports every wrong row, each by its
// label.
TEST(KeyMap, KeysymsAndModifiersToTheFrameworksKeys) {
    for (const KeyCase& c : kCases) EXPECT_EQ(KeyOfKeysym(c.keysym, c.held), c.expected) << c.what;
}

}  // namespace
}  // namespace vatro::platform::linux_desktop
