// A popup window of the framework: a menu or a drop-down list. At most one is open at a
// time; opening another closes it, a press outside closes it, and while it is open it takes
// the keys, whichever window the backend gives them to.
#pragma once

#include "platform/window.h"

namespace vatro::ui {

class Popup : public platform::WindowEvents {
public:
    virtual void closePopup() = 0;
};

}  // namespace vatro::ui
