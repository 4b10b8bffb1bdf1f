/*
 * Works out where the bar's top-left corner belongs and moves the form there. The free functions
 * only compute a point from their arguments; the two TLomake methods supply the form's size and
 * the application's screen, work area and monitors, then set left and top. ApplyPlacement serves a
 * placement code, while DisplayChanged hands corner codes on to it and otherwise checks the place
 * where the bar stands now.
 */
#include "bar/placement.h"

#include "bar/viiva.h"
#include "ui/application.h"

namespace vatro {

std::optional<platform::Point> PlacementFor(int code, std::optional<platform::Point> saved,
                                            const platform::Rect& workArea, platform::Size bar) {
    const int left = workArea.x, top = workArea.y;
    // The bar's own size is taken off because a form is placed by its top-left corner: a work area
    // from 0 to 1920 and a bar 300 wide give 1620.
    const int right = workArea.right() - bar.width;
    const int bottom = workArea.bottom() - bar.height;
    switch (code) {
        case placement::kUpperRight: return platform::Point{right, top};
        case placement::kLowerRight: return platform::Point{right, bottom};
        case placement::kLowerLeft: return platform::Point{left, bottom};
        case placement::kUpperLeft: return platform::Point{left, top};
        case placement::kSavedPosition: return saved;
        default: return std::nullopt;
    }
}

platform::Point ClampedToScreen(platform::Point at, platform::Size screen, platform::Size bar) {
    if (at.y < 0) at.y = 0;
    if (screen.height - bar.height < at.y) at.y = screen.height - bar.height;
    if (at.x < 0) at.x = 0;
    // On a screen 800 wide, a bar 1000 wide at 50 ends at -200, its right edge on the screen's.
    if (screen.width - bar.width < at.x) at.x = screen.width - bar.width;
    return at;
}

platform::Point Reachable(platform::Point at, platform::Size bar, const std::vector<platform::Rect>& monitors,
                          platform::Size screen) {
    const platform::Rect area{at.x, at.y, bar.width, bar.height};
    // One overlapping monitor is enough; with an empty list the loop finds none and the place is
    // clamped.
    for (const platform::Rect& monitor : monitors)
        if (!area.intersected(monitor).empty()) return at;
    return ClampedToScreen(at, screen, bar);
}

void TLomake::ApplyPlacement(int code, std::optional<platform::Point> saved) {
    ui::Application& app = application();
    const platform::Size screen{app.screenWidth(), app.screenHeight()};
    const platform::Size bar{formWidth(), formHeight()};
    std::optional<platform::Point> place = PlacementFor(code, saved, app.workArea(), bar);
    if (!place) return;
    // Corners come from the current work area, so the saved position alone is checked against the
    // monitors.
    if (code == placement::kSavedPosition) place = Reachable(*place, bar, app.monitors(), screen);
    // Left first, then top, as a window manager watching the moves would see them.
    setFormLeft(place->x);
    setFormTop(place->y);
}


void TLomake::DisplayChanged() {
    // A corner placement follows its corner to the new screen; a bar of its own place
    // stays, unless no monitor shows any of it any more.
    ui::Application& app = application();
    const platform::Size screen{app.screenWidth(), app.screenHeight()};
    const platform::Size bar{formWidth(), formHeight()};
    if (Settings.P >= placement::kUpperRight && Settings.P <= placement::kUpperLeft) {
        ApplyPlacement(Settings.P, std::nullopt);
        return;
    }
    platform::Point here{formLeft(), formTop()};
    platform::Point place = Reachable(here, bar, app.monitors(), screen);
    // An unchanged place sets nothing, so the form is not moved needlessly.
    if (place == here) return;
    setFormLeft(place.x);
    setFormTop(place.y);
}

}  // namespace vatro
