// The list a drop-down box shows while it is open: a white popup exactly as wide as the
// box, one row per entry, the highlighted row in the selection colours. The highlight
// starts on the box's own entry and follows the pointer and the arrow keys; a click, Enter
// or F4 (Alt+Up, Alt+Down) chooses, Escape or a press outside closes without choosing, and Tab or Shift+Tab
// closes without choosing and goes on to the box's form.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "ui/font.h"
#include "ui/popup.h"
#include "ui/scale.h"

namespace vatro::ui {

class Application;

class DropDownList : public Popup {
public:
    explicit DropDownList(Application& app);
    ~DropDownList() override;

    // Opens below `box` (screen coordinates), or above it where the screen ends.
    // `onTab` hears the Tab or Shift+Tab that closed the list.
    void open(const platform::Rect& box, std::vector<std::string> rows, int current, const Font& font,
              std::function<void(int row)> onChoose, std::function<void(platform::Key)> onTab);
    // The density of the form the list opens from (before open).
    void setScale(const Scale& scale) { scale_ = scale; }
    int highlighted() const { return highlighted_; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    // A row's rectangle in the list's client coordinates.
    platform::Rect rowRect(int row) const;
    platform::Size size() const;
    // The text a row shows: its entry, cut with an ellipsis when it is too wide.
    std::string shownText(int row) const;

    // platform::WindowEvents
    void paint(platform::Canvas& canvas, const platform::Rect& damaged) override;
    void mouseDown(platform::Point client, platform::MouseButton button, std::int64_t timeMs) override;
    void mouseUp(platform::Point client, platform::MouseButton button) override;
    void mouseMove(platform::Point client) override;
    void mouseLeave() override {}
    void key(platform::Key key) override;
    void closeRequested() override { closePopup(); }
    void moved(platform::Point) override {}
    // Closes the list and tells the box the row chosen.
    void choose(int row);

private:
    std::vector<std::string> rows_;
    std::function<void(int)> onChoose_;
    std::function<void(platform::Key)> onTab_;
    Font font_;
    Scale scale_;
    int width_ = 0;
    int highlighted_ = -1;

    int rowAt(platform::Point client) const;
    int rowHeight() const;
    void highlight(int row);
};

}  // namespace vatro::ui
