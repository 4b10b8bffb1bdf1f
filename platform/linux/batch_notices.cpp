/*
 * Flags noted during a batch become at most one call each in tell, while focused_ outlives it, so
 * a leave and an enter before settleFocus activate nothing.
 */
#include "platform/linux/batch_notices.h"

namespace vatro::platform::linux_desktop {

void BatchNotices::focusEntered() {
    if (focused_) return;
    focused_ = true;
    activate_ = true;
}

void BatchNotices::settleFocus(bool stillOurs) {
    focusLeft_ = false;
    focused_ = stillOurs;
}

void BatchNotices::tell(AppEvents* events, const std::function<void()>& beforeScreenChange) {
    if (activate_) {
        // Cleared before the call, so an activation noted inside it is kept for the next tell.
        activate_ = false;
        if (events) events->activated();
    }
    if (restore_) {
        restore_ = false;
        if (events) events->restored();
    }
    if (screenChange_) {
        screenChange_ = false;
        // Runs even when events is null.
        if (beforeScreenChange) beforeScreenChange();
        if (events) events->screenChanged();
    }
}

}  // namespace vatro::platform::linux_desktop
