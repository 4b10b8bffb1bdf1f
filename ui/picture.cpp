/*
 * Draws a picture fetched on demand, over a filled background when the control is opaque, and
 * reports its size and drawing options as properties.
 */
#include "ui/picture.h"

namespace vatro::ui {

Picture::Picture(std::string name, platform::Rect bounds, PictureSource source, PictureFit fit, Background background)
    : Control(std::move(name)), image_(nullptr), source_(source), fit_(fit), background_(background) {
    setBounds(bounds);
}

// Keeps the address of what the source returns, so that image must outlive the control. Without a
// source the result stays null, which callers have to check.
const platform::Image* Picture::image() const {
    if (!image_ && source_) image_ = &source_();
    return image_;
}

void Picture::paint(Painter& p) {
    if (background_ == Background::Opaque) p.fill(clientRect(), color());
    const platform::Image* picture = image();
    if (!picture || picture->empty()) return;
    // At its own size the picture may be larger than the control; the clip cuts off what sticks
    // out.
    Painter inside = p.clipped(clientRect());
    if (fit_ == PictureFit::Stretch)
        inside.image(clientRect(), *picture);
    else
        inside.image({0, 0, p.scale()(picture->width), p.scale()(picture->height)}, *picture);
}

void Picture::describe(PropertyList& out) const {
    Control::describe(out);
    // Describing the control fetches the picture too, if nothing has painted it yet.
    const platform::Image* picture = image();
    out.emplace_back("picture", picture ? std::to_string(picture->width) + "x" + std::to_string(picture->height) : "");
    out.emplace_back("stretch", FlagText(fit_ == PictureFit::Stretch));
    out.emplace_back("transparent", FlagText(background_ == Background::Transparent));
}

}  // namespace vatro::ui
