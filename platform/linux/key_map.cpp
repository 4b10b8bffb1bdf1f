/*
 * Turns a keysym and the held modifiers into one of the framework's keys, or nullopt. The
 * modifiers are tested before the keysym: Control ends the lookup at once, then Alt lets only the
 * vertical arrows through, and Shift matters just for F10 and Tab. Nothing is kept between calls.
 */
#include "platform/linux/key_map.h"

namespace vatro::platform::linux_desktop {
namespace {

// The keysyms of the X protocol, which xkbcommon keeps; written here so that this folder
// needs neither library's headers (its tests hold them to xkbcommon's).
constexpr std::uint32_t kKeySpace = 0x0020;
constexpr std::uint32_t kKeyIsoLeftTab = 0xfe20;
constexpr std::uint32_t kKeyTab = 0xff09;
constexpr std::uint32_t kKeyReturn = 0xff0d;
constexpr std::uint32_t kKeyEscape = 0xff1b;
constexpr std::uint32_t kKeyLeft = 0xff51;
constexpr std::uint32_t kKeyUp = 0xff52;
constexpr std::uint32_t kKeyRight = 0xff53;
constexpr std::uint32_t kKeyDown = 0xff54;
constexpr std::uint32_t kKeyMenu = 0xff67;
// The keypad's keys have keysyms of their own, so each is mapped beside its twin in the main
// block.
constexpr std::uint32_t kKeyPadSpace = 0xff80;
constexpr std::uint32_t kKeyPadEnter = 0xff8d;
constexpr std::uint32_t kKeyPadLeft = 0xff96;
constexpr std::uint32_t kKeyPadUp = 0xff97;
constexpr std::uint32_t kKeyPadRight = 0xff98;
constexpr std::uint32_t kKeyPadDown = 0xff99;
constexpr std::uint32_t kKeyF4 = 0xffc1;
constexpr std::uint32_t kKeyF10 = 0xffc7;

}  // namespace

std::optional<Key> KeyOfKeysym(std::uint32_t keysym, KeyModifiers held) {
    if (held.control) return std::nullopt;
    // Every keysym held with Alt returns inside this branch. Alt+F4 therefore gives nullopt and
    // never reaches the F4 case below, which would give DropDown.
    if (held.alt) {
        const bool arrow = keysym == kKeyUp || keysym == kKeyPadUp || keysym == kKeyDown || keysym == kKeyPadDown;
        return arrow ? std::optional<Key>(Key::DropDown) : std::nullopt;
    }
    switch (keysym) {
        case kKeyMenu: return Key::ContextMenu;
        // Shift+F10 stands in for the menu key; F10 alone is left alone.
        case kKeyF10: return held.shift ? std::optional<Key>(Key::ContextMenu) : std::nullopt;
        case kKeyF4: return Key::DropDown;
        case kKeyUp: case kKeyPadUp: return Key::Up;
        case kKeyDown: case kKeyPadDown: return Key::Down;
        case kKeyLeft: case kKeyPadLeft: return Key::Left;
        case kKeyRight: case kKeyPadRight: return Key::Right;
        case kKeyReturn: case kKeyPadEnter: return Key::Enter;
        case kKeyEscape: return Key::Escape;
        case kKeySpace: case kKeyPadSpace: return Key::Space;
        case kKeyTab: return held.shift ? Key::ShiftTab : Key::Tab;
        // Keyboard layouts commonly give this keysym for Shift+Tab in place of Tab, so held.shift
        // is not asked.
        case kKeyIsoLeftTab: return Key::ShiftTab;
        default: return std::nullopt;
    }
}

}  // namespace vatro::platform::linux_desktop
