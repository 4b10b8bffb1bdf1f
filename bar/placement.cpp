#include "bar/placement.h"

#include "bar/viiva.h"
#include "ui/application.h"

namespace vatro {

std::optional<platform::Point> PlacementFor(int code, std::optional<platform::Point> saved,
                                            platform::Size screen, platform::Size bar) {
    const int right = screen.width - bar.width;
    const int bottom = screen.height - bar.height;
    switch (code) {
        case placement::kUpperRight: return platform::Point{right, 0};
        case placement::kLowerRight: return platform::Point{right, bottom};
        case placement::kLowerLeft: return platform::Point{0, bottom};
        case placement::kUpperLeft: return platform::Point{0, 0};
        case placement::kSavedPosition: return saved;
        default: return std::nullopt;
    }
}

void TLomake::ApplyPlacement(int code, std::optional<platform::Point> saved) {
    ui::Application& app = application();
    std::optional<platform::Point> place =
        PlacementFor(code, saved, {app.screenWidth(), app.screenHeight()}, {formWidth(), formHeight()});
    if (!place) return;
    // Left first, then top, as a window manager watching the moves would see them.
    setFormLeft(place->x);
    setFormTop(place->y);
}

}  // namespace vatro
