// The accessible tree offered to screen readers through Active Accessibility: WM_GETOBJECT
// on a window answers an IAccessible for its form, menu or list (UI Automation clients reach
// it through Windows' own bridge), and changes go out as WinEvents once a reader has asked
// for an object, or the system says a screen reader runs.
#pragma once

#include "platform/win32/win32_internal.h"

namespace vatro::platform::win32 {

class Win32Accessibility final : public AccessibilityExport {
public:
    explicit Win32Accessibility(Win32Platform& platform) : platform_(platform) {}

    void start(AccessibleRoot& root);
    // WM_GETOBJECT of a window showing `node`.
    LRESULT object(HWND hwnd, Accessible& node, WPARAM wParam, LPARAM objectId);

    // For the IAccessible objects (accessibility.cpp).
    AccessibleRoot* root() const { return root_; }
    // The window that shows the node: the one whose own node is it or an ancestor of it.
    HWND windowOf(const Accessible& node) const;

    // AccessibilityExport
    bool listening() const override { return listening_; }
    void changed(Accessible& node, AccessibleChange change, AccessibleState state, bool on) override;

private:
    Win32Platform& platform_;
    AccessibleRoot* root_ = nullptr;
    bool listening_ = false;
    bool comReady_ = false;
};

}  // namespace vatro::platform::win32
