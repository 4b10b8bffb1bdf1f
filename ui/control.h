// The base of every control: a place in its parent, a few common properties, input and
// painting hooks. Setters return early when nothing changes, then ask for a repaint.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/accessible.h"
#include "platform/geometry.h"
#include "platform/window.h"
#include "ui/color.h"
#include "ui/font.h"
#include "ui/painter.h"

namespace vatro::ui {

class Form;
class PopupMenu;

// Name and value pairs describing a control, for the scenario runner's dump and checks.
using PropertyList = std::vector<std::pair<std::string, std::string>>;

using Handler = std::function<void()>;

class Control {
public:
    explicit Control(std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // Children are owned by their parent and painted in the order added, later over earlier.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *child;
        adopt(std::move(child));
        return ref;
    }

    const std::string& name() const { return name_; }
    Control* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Control>>& children() const { return children_; }
    virtual Form* form();
    Control* find(std::string_view name);   // this or a descendant

    int left() const { return bounds_.x; }
    int top() const { return bounds_.y; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }
    const platform::Rect& bounds() const { return bounds_; }
    platform::Rect clientRect() const { return {0, 0, bounds_.width, bounds_.height}; }
    virtual void setBounds(const platform::Rect& bounds);
    void setPosition(int left, int top) { setBounds({left, top, bounds_.width, bounds_.height}); }
    void setSize(int width, int height) { setBounds({bounds_.x, bounds_.y, width, height}); }
    // Where the form's table placed the control, in 96-DPI pixels; the form's density
    // turns it into bounds().
    const std::optional<platform::Rect>& designedBounds() const { return designed_; }
    void setDesignedBounds(const platform::Rect& designed) { designed_ = designed; }

    bool visible() const { return visible_; }
    void setVisible(bool visible);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Visible itself and through every parent, on a form that is on screen.
    virtual bool showing() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    const std::string& caption() const { return caption_; }
    void setCaption(std::string caption);
    const std::string& hint() const { return hint_; }
    void setHint(std::string hint);
    bool showHint() const { return showHint_; }
    // A screen reader's name for a control whose caption and hint say nothing (a picture button).
    const std::string& accessibleName() const { return accessibleName_; }
    void setAccessibleName(std::string name) { accessibleName_ = std::move(name); }
    void setShowHint(bool show) { showHint_ = show; }

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    void setFontColor(Color color);
    Color color() const { return color_; }
    void setColor(Color color);

    PopupMenu* popupMenu() const { return popupMenu_; }
    void setPopupMenu(PopupMenu* menu) { popupMenu_ = menu; }

    Handler onClick;
    Handler onDblClick;

    // Simulates the user's click from code, as the framework would deliver it.
    virtual void click();

    // Framework hooks, in local coordinates.
    virtual void paint(Painter& painter);
    // Whether paint() covers every pixel of the control, so nothing beneath it shows.
    virtual bool opaque() const { return false; }
    virtual void mouseDown(platform::Point local, platform::MouseButton button, bool doubleClick);
    virtual void mouseUp(platform::Point local, platform::MouseButton button);
    virtual void mouseMove(platform::Point local, bool buttonDown);
    virtual void mouseLeave() {}
    // A key while this control has the focus; false leaves the key to the form (Tab, the
    // default and cancel buttons, arrows moving among siblings).
    virtual bool keyDown(platform::Key key) { (void)key; return false; }
    // Buttons take the second press of a double click as a press of its own.
    virtual bool takesDoubleClicks() const { return true; }
    // Windowed controls (panels, boxes, buttons, check boxes) have a window of their own
    // in the classic framework; graphic ones are drawn on their parent's. So a parent shows
    // its graphic children beneath its windowed ones, whatever their order.
    virtual bool windowed() const { return false; }
    // The children in the order they are painted: graphic ones, then windowed ones, each
    // in the order added. Hit testing goes the other way.
    std::vector<Control*> paintOrder() const;
    // Windowed controls can take the keyboard focus; graphic ones (labels, pictures, flat
    // buttons, the gauge) and panels never do.
    virtual bool focusable() const { return tabStop_; }
    // A graphic control that the keyboard reaches all the same (the bar's flat buttons and
    // its space field), so that its window can be used without a mouse.
    void makeTabStop() { tabStop_ = true; }
    // Focusable, showing, and enabled itself and through every parent.
    bool canFocus() const;
    // Tab stops at this control; a radio group is one stop (see RadioButton).
    virtual bool tabStop() const { return focusable(); }
    // Whether the form's focus is on this control now (and the form on screen).
    bool hasFocus() const;
    // The arrow keys moved the focus here from a sibling.
    virtual void arrivedByArrow() {}
    // Some controls fill in data the first time their window would be created.
    virtual void handleNeeded() {}

    // The topmost visible, enabled control under the point (local coordinates): a child,
    // or this control itself.
    Control* controlAt(platform::Point local);
    platform::Rect boundsInForm() const;
    platform::Point toForm(platform::Point local) const;
    void invalidate();

    virtual std::string_view kind() const = 0;
    // The control's state as name and value pairs, for the scenario runner. Deliberately
    // not virtual: only vatro-sim's Describe() (tools/sim/describe.cpp) picks each class's
    // own, so none of this is linked into the shipped program. A control class with a
    // describe() of its own gets a line there.
    void describe(PropertyList& out) const;

protected:
    virtual void captionChanged() {}
    virtual void fontChanged() {}
    // Tells a listening screen reader of a change of this control; nothing without one.
    void announce(platform::AccessibleChange change, platform::AccessibleState state = platform::AccessibleState::Enabled,
                  bool on = false);

private:
    std::string name_;
    Control* parent_ = nullptr;
    std::vector<std::unique_ptr<Control>> children_;
    platform::Rect bounds_;
    std::optional<platform::Rect> designed_;
    bool visible_ = true;
    bool enabled_ = true;
    bool showHint_ = false;
    bool tabStop_ = false;
    std::string caption_;
    std::string hint_;
    std::string accessibleName_;
    Font font_;
    Color color_ = clBtnFace;
    PopupMenu* popupMenu_ = nullptr;

    void adopt(std::unique_ptr<Control> child);
    void focusMayBeLost();
};

std::string FlagText(bool flag);
// A font's pixel size as descriptions show it: 11, 16.5, 13.75.
std::string PixelSizeText(double pixels);

}  // namespace vatro::ui
