// A horizontal gauge: the filled part in the fore colour from the left, the rest in the back
// colour, and the progress with "%" centred in colours inverted against what lies beneath.
#pragma once

#include "ui/control.h"

namespace vatro::ui {

class Gauge : public Control {
public:
    Gauge(std::string name, platform::Rect bounds);

    int progress() const { return progress_; }
    // Clamped into 0..100.
    void setProgress(long long progress);
    Color foreColor() const { return fore_; }
    Color backColor() const { return back_; }
    void setForeColor(Color color);
    void setBackColor(Color color);

    std::string_view kind() const override { return "gauge"; }
    void paint(Painter& painter) override;
    void describe(PropertyList& out) const;

private:
    int progress_ = 0;
    Color fore_ = clBlack;
    Color back_ = clWhite;
};

}  // namespace vatro::ui
