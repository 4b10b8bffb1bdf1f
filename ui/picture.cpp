#include "ui/picture.h"

namespace vatro::ui {

Picture::Picture(std::string name, platform::Rect bounds, const platform::Image* image, PictureFit fit,
                 Background background)
    : Control(std::move(name)), image_(image), fit_(fit), background_(background) {
    setBounds(bounds);
}

void Picture::setImage(const platform::Image* image) {
    if (image == image_) return;
    image_ = image;
    invalidate();
}

void Picture::paint(Painter& p) {
    if (background_ == Background::Opaque) p.fill(clientRect(), color());
    if (!image_ || image_->empty()) return;
    Painter inside = p.clipped(clientRect());
    if (fit_ == PictureFit::Stretch)
        inside.image(clientRect(), *image_);
    else
        inside.image({0, 0, image_->width, image_->height}, *image_);
}

void Picture::describe(PropertyList& out) const {
    Control::describe(out);
    out.emplace_back("picture", image_ ? std::to_string(image_->width) + "x" + std::to_string(image_->height) : "");
    out.emplace_back("stretch", FlagText(fit_ == PictureFit::Stretch));
    out.emplace_back("transparent", FlagText(background_ == Background::Transparent));
}

}  // namespace vatro::ui
