// A window of the headless backend: a place on the virtual screen and its pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

namespace vatro::platform::headless {

class HeadlessPlatform;

class HeadlessWindow : public platform::Window {
public:
    HeadlessWindow(HeadlessPlatform& owner, const platform::WindowOptions& options, platform::WindowEvents& events);
    ~HeadlessWindow() override;

    void setPosition(platform::Point outerTopLeft) override { position_ = outerTopLeft; }
    platform::Point position() const override { return position_; }
    void setClientSize(platform::Size size) override;
    platform::Size clientSize() const override { return size_; }
    platform::FrameExtents frame() const override;
    void setTitle(const std::string& title) override { title_ = title; }
    void setTopmost(bool topmost) override { topmost_ = topmost; }
    void setModality(platform::Modality modality) override { modality_ = modality; }
    void bringToFront() override;
    void show() override;
    void hide() override;
    bool visible() const override { return visible_; }
    void invalidate(const platform::Rect& client) override;
    void beginMove(platform::Point client) override;
    // Popups are never disabled, as on Windows.
    void setInputEnabled(bool enabled) override { inputEnabled_ = enabled || options_.kind == platform::WindowKind::Popup; }

    const platform::WindowOptions& options() const { return options_; }
    const std::string& title() const { return title_; }
    bool topmost() const { return topmost_; }
    platform::Modality modality() const { return modality_; }
    // A disabled window takes neither pointer nor keys from the user.
    bool inputEnabled() const { return inputEnabled_; }
    // The window manager minimised it: shown, but neither drawn nor reachable by the pointer.
    bool minimized() const { return minimized_; }
    void minimize();
    platform::WindowEvents& events() { return events_; }
    const std::vector<std::uint32_t>& pixels() const { return pixels_; }
    std::uint64_t stackOrder() const { return stackOrder_; }
    // The density of the monitor the window stands on, when it differs from the display's.
    void setDpi(int dpi) { dpi_ = dpi; }
    int dpi() const;
    // Paints what was invalidated since the last time.
    void paintDamage();
    // How many times the window has asked its form to paint, for tests of repainting.
    int paintCount() const { return paintCount_; }

private:
    HeadlessPlatform& owner_;
    platform::WindowOptions options_;
    platform::WindowEvents& events_;
    platform::Point position_;
    platform::Size size_;
    std::string title_;
    bool visible_ = false;
    bool topmost_ = false;
    bool minimized_ = false;
    bool inputEnabled_ = true;
    platform::Modality modality_ = platform::Modality::Modeless;
    std::uint64_t stackOrder_ = 0;
    int dpi_ = 0;   // 0: the display's
    std::vector<std::uint32_t> pixels_;
    platform::Rect damage_;
    int paintCount_ = 0;
};

}  // namespace vatro::platform::headless
