// A picture control (an image on a form): drawn at its own size from the top-left corner and
// clipped, or stretched to the control, optionally leaving its transparent pixels unpainted.
#pragma once

#include "platform/image.h"
#include "ui/control.h"
#include "ui/label.h"

namespace vatro::ui {

enum class PictureFit { TopLeft, Stretch };

// Where a picture comes from: called the first time the picture is needed, so a large
// picture of a dialog that is never opened costs nothing.
using PictureSource = const platform::Image& (*)();

class Picture : public Control {
public:
    Picture(std::string name, platform::Rect bounds, PictureSource source, PictureFit fit = PictureFit::TopLeft,
            Background background = Background::Transparent);

    const platform::Image* image() const;

    std::string_view kind() const override { return "picture"; }
    void paint(Painter& painter) override;
    bool opaque() const override { return background_ == Background::Opaque; }
    void describe(PropertyList& out) const;

private:
    mutable const platform::Image* image_;
    PictureSource source_ = nullptr;
    PictureFit fit_;
    Background background_;
};

}  // namespace vatro::ui
