// Where the bar stands for a placement code: one of the four screen corners, or the
// position the user chose, which the bar saves at exit and before a restart or shutdown.
#pragma once

#include <optional>
#include <vector>

#include "platform/geometry.h"
#include "settings/settings_record.h"

namespace vatro {

// The outer top-left corner for `code`, or nothing when the bar stays where it is: a code
// outside 1..5, or code 5 without a saved position (the reload after the options dialog
// passes none, so a bar the user placed himself is left alone). The corners are those of
// the work area, the part of the screen the desktop's panels and taskbars leave free, so
// the bar never stands under a panel. Nothing is clamped: a saved position off the current
// screen is used as it is, and a bar wider than the area gets a left edge before its own.
std::optional<platform::Point> PlacementFor(int code, std::optional<platform::Point> saved,
                                            const platform::Rect& workArea, platform::Size bar);

// Move mode's pull back inside the screen: the top and bottom rules, then the left and
// right ones, so on a screen smaller than the bar the bottom and right rules win.
platform::Point ClampedToScreen(platform::Point at, platform::Size screen, platform::Size bar);

// A saved position where no pixel of the bar lies on any monitor (one unplugged since,
// or a resolution lowered) would leave the bar out of reach: it is pulled inside the
// primary monitor as move mode does. A bar still partly visible is left where it is.
platform::Point Reachable(platform::Point at, platform::Size bar, const std::vector<platform::Rect>& monitors,
                          platform::Size screen);

}  // namespace vatro
