// What a batch of display events tells the program as a whole: it was activated, one of its
// windows came back from the taskbar, the screen changed. Each arrives as several events (a
// screen's change as a burst of notices, the keyboard going from one of our windows to
// another as a leave and an enter), so it is noted while the batch is read and told once,
// after it.
#pragma once

#include <functional>

#include "platform/platform.h"

namespace vatro::platform::linux_desktop {

class BatchNotices {
public:
    // The keyboard came to one of the program's windows: the program is activated, unless it
    // already was.
    void focusEntered();
    // The keyboard left one of them; whether it went to another is settled after the batch.
    void focusLeft() { focusLeft_ = true; }
    bool focusLeftPending() const { return focusLeft_; }
    // After the batch: whether the keyboard is still with one of the program's windows.
    void settleFocus(bool stillOurs);

    void restored() { restore_ = true; }
    void screenChanged() { screenChange_ = true; }

    // Tells the program what the batch gathered, each once and in this order: activated,
    // restored, the screen changed; beforeScreenChange runs just before the last (the
    // backend takes on what the change means for its windows).
    void tell(AppEvents* events, const std::function<void()>& beforeScreenChange = {});

private:
    bool focused_ = false;
    bool focusLeft_ = false;
    bool activate_ = false;
    bool restore_ = false;
    bool screenChange_ = false;
};

}  // namespace vatro::platform::linux_desktop
