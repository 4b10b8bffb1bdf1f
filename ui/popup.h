// A popup window of the framework: a menu or a drop-down list. At most one is open at a
// time; opening another closes it, a press outside closes it, and while it is open it takes
// the keys, whichever window the backend gives them to. Hints show in popup windows too,
// made and placed the same way, without being one of these.
#pragma once

#include <memory>

#include "platform/window.h"

namespace vatro::platform {
class Platform;
}

namespace vatro::ui {

class Application;

enum class PointerGrab { None, Take };

// Makes the popup window at its first use (or gives it the new size) and places it at
// `at`, in screen coordinates; the caller shows it.
void PlacePopupWindow(platform::Platform& platform, std::unique_ptr<platform::Window>& window,
                      platform::WindowEvents& events, platform::Point at, platform::Size size, PointerGrab grab);

class Popup : public platform::WindowEvents {
public:
    explicit Popup(Application& app) : app_(app) {}
    ~Popup() override;
    Popup(const Popup&) = delete;
    Popup& operator=(const Popup&) = delete;

    bool isOpen() const { return open_; }
    platform::Window* window() const { return window_.get(); }
    // Hides the window; the application has no open popup any more.
    void closePopup();

protected:
    // Shows the popup at `at` with `size`, taking the pointer: the hint goes, and this is
    // the application's one open popup.
    void openAt(platform::Point at, platform::Size size);

    Application& app_;

private:
    std::unique_ptr<platform::Window> window_;
    bool open_ = false;
};

}  // namespace vatro::ui
