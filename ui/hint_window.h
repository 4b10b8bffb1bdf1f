// The hint of a control, shown in a small popup after the pointer has rested on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/window.h"
#include "ui/font.h"
#include "ui/scale.h"

namespace vatro::ui {

class Application;
class Control;
class Form;

class HintWindow : public platform::WindowEvents {
public:
    explicit HintWindow(Application& app);
    ~HintWindow() override;

    void hover(Form& form, Control& control, std::int64_t now);
    void hideHint();
    // When the pending hint is due (-1: none), so the loop wakes only for it.
    std::int64_t deadline() const { return pending_ ? showAt_ : -1; }
    void tick(std::int64_t now);
    bool shown() const { return shown_; }
    const std::string& text() const { return text_; }

    void paint(platform::Canvas& canvas, const platform::Rect& damaged) override;
    void mouseDown(platform::Point, platform::MouseButton, std::int64_t) override { hideHint(); }
    void mouseUp(platform::Point, platform::MouseButton) override {}
    void mouseMove(platform::Point) override {}
    void mouseLeave() override {}
    void key(platform::Key) override {}
    void closeRequested() override { hideHint(); }
    void moved(platform::Point) override {}

private:
    Application& app_;
    std::unique_ptr<platform::Window> window_;
    bool pending_ = false;
    bool shown_ = false;
    std::int64_t showAt_ = 0;
    std::string text_;
    platform::Point at_;
    Font font_;
    Scale scale_;
};

}  // namespace vatro::ui
