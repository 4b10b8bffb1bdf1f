// The plain frame a dialog draws for itself where the compositor offers no decorations of
// its own: a raised border and a caption bar with the title and, where the window has one,
// a close box. No Wayland types: it paints on any canvas, so it is tested on its own.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/window.h"

namespace vatro::platform::wayland {

// The frame's widths for a kind of window at an integer scale; none for the bar and popups.
FrameExtents OwnFrame(WindowKind kind, int scale);

enum class FramePart { Client, Caption, CloseBox, Border };

// Which part of a framed surface (client plus frame, in device pixels) a point is on.
FramePart FramePartAt(const FrameExtents& frame, Size client, Point surface, bool closeBox, int scale);

// Paints the frame around a client area of `client`, on a canvas covering the whole surface.
void PaintOwnFrame(Canvas& canvas, const FrameExtents& frame, Size client, const std::string& title, bool closeBox,
                   int scale);

}  // namespace vatro::platform::wayland
