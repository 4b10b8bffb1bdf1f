// A panel: a bevelled group that holds other controls.
#pragma once

#include "ui/control.h"

namespace vatro::ui {

class Panel : public Control {
public:
    explicit Panel(std::string name, platform::Rect bounds = {}, Bevel outer = Bevel::Raised, Bevel inner = Bevel::None);

    bool windowed() const override { return true; }
    std::string_view kind() const override { return "panel"; }
    void paint(Painter& painter) override;
    bool opaque() const override { return true; }
    void describe(PropertyList& out) const;

private:
    Bevel outer_;
    Bevel inner_;
};

}  // namespace vatro::ui
