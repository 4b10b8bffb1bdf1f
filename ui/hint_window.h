// The hint of a control, shown in a small popup after the pointer has rested on it for half
// a second, below the pointer and clear of the control. It goes after 2.5 seconds, or when
// the pointer leaves the control or presses; it then shows again only once the pointer has
// left and come back. While it shows it follows the control's hint as that changes.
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
    static constexpr std::int64_t kShowDelayMs = 500;
    static constexpr std::int64_t kShownMs = 2500;

    explicit HintWindow(Application& app);
    ~HintWindow() override;

    // The pointer arrived on the control at this point of the screen.
    void hover(Form& form, Control& control, platform::Point pointer, std::int64_t now);
    // The pointer moved on the control it is resting on.
    void pointerMoved(platform::Point pointer);
    void hideHint();
    // The control's hint text changed.
    void hintChanged(const Control& control);
    // When the pending hint is due or the shown one goes (-1: neither), so the loop wakes
    // only for it.
    std::int64_t deadline() const;
    void tick(std::int64_t now);
    bool shown() const { return shown_; }
    const std::string& text() const { return text_; }
    platform::Point position() const;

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
    const Control* control_ = nullptr;   // whose hint is pending or shown
    bool pending_ = false;
    bool shown_ = false;
    std::int64_t showAt_ = 0;
    std::int64_t hideAt_ = 0;
    std::string text_;
    platform::Point pointer_;
    platform::Rect controlOnScreen_;
    Font font_;
    Scale scale_;

    void show(std::int64_t now);
    platform::Size windowSize() const;
};

}  // namespace vatro::ui
