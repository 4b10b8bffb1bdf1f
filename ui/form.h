// A top-level window of the program. Forms are created once and hidden, never destroyed,
// between showings; the platform window behind one is made when it is first shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"
#include "ui/control.h"
#include "ui/scale.h"

namespace vatro::ui {

class Application;
class PopupMenu;
struct MenuItem;
class Timer;
struct FormDescription;

enum class BorderStyle { bsNone, bsSingle, bsToolWindow };
enum class FormStyle { fsNormal, fsStayOnTop };
enum class FormPosition { poDesigned, poScreenCenter };   // centring happens at the first showing only
enum class HitTest { Client, Caption };
// What a screen reader calls the window: by its frame (the borderless bar a frame, the
// others dialogs), or an alert that asks or warns and is read out as it shows.
enum class FormRole { ByFrame, Alert };
// Whether the first showing gives the focus to the first tab stop, or leaves it to the
// first Tab (the bar, which shows no focus until the keyboard is used on it).
enum class InitialFocus { FirstTabStop, None };
enum class TabDirection { Forward, Backward };
// Whether a modal showing also ends when the program starts to end. An error report
// raised while the program ends must still be seen, so it waits for its own button.
enum class ModalEnd { WithProgram, WhenClosed };

struct BorderIcons {
    bool systemMenu = true;   // with it comes the close box
    bool minimize = false;
    bool maximize = false;
};

class Form : public Control, public platform::WindowEvents {
public:
    // A form built from its description (see layout.h); the controls exist when the
    // derived class's members are initialized, so they can bind to them by name.
    Form(Application& app, std::string name, const FormDescription& description);
    // A form that builds its own controls (the framework's message box).
    Form(Application& app, std::string name);
    ~Form() override;

    Application& application() const { return app_; }
    Form* form() override { return this; }
    std::string_view kind() const override { return "form"; }

    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style) { borderStyle_ = style; }
    BorderIcons borderIcons() const { return borderIcons_; }
    void setBorderIcons(BorderIcons icons) { borderIcons_ = icons; }
    void setFormStyle(FormStyle style);
    void setFormPosition(FormPosition position) { position_ = position; }
    FormRole formRole() const { return formRole_; }
    void setFormRole(FormRole role) { formRole_ = role; }
    void setInitialFocus(InitialFocus focus) { initialFocus_ = focus; }

    // Outer edges in screen pixels, as the window system sees them.
    int formLeft() const { return outer_.x; }
    int formTop() const { return outer_.y; }
    void setFormLeft(int left) { moveForm(left, outer_.y); }
    void setFormTop(int top) { moveForm(outer_.x, top); }
    // Moves the outer top-left corner; setFormPosition chooses how the first showing places it.
    void moveForm(int left, int top);
    int formWidth() const;
    int formHeight() const;
    // The client size in the layout's 96-DPI pixels, scaled to the display's density;
    // width() and height() (and formWidth(), formHeight()) are what the screen shows.
    int clientWidth() const;
    int clientHeight() const;
    void setClientSize(int width, int height);
    void setBounds(const platform::Rect& bounds) override;

    // The density this form is laid out for: the display's at start, another after the
    // window moved to a monitor of another density.
    const Scale& scale() const { return scale_; }
    // Lays the form out anew for `dpi`, from its designed rectangles and fonts.
    void changeScale(int dpi);

    // Auto-sized labels measure their texts once the form first shows, or once something asks
    // for its layout before that: building the hidden dialogs at start needs no font, so the
    // bar can be on screen before the fonts are ready.
    void measureTexts();
    bool textsMeasured() const { return textsMeasured_; }

    // On screen now.
    bool showing() const override { return onScreen_; }
    bool modal() const { return modal_; }

    void showForm();
    void hideForm();
    // Closes the form: ends a modal showing, ends the program for the main form, else hides.
    void close();
    // Returns when the form is closed (or, by default, when the program starts to end).
    void showModal(ModalEnd end = ModalEnd::WithProgram);

    Handler onCreate;
    Handler onShow;
    Handler onDestroy;
    // The close box, or the window manager's close request on a form without one; when
    // unset, a form without a close box presses its cancel button and any other closes.
    Handler onCloseBox;

    // Enter presses the default button unless the focused control is a push button, which
    // Enter presses itself; Escape presses the cancel button.
    Control* defaultButton() const { return defaultButton_; }
    void setDefaultButton(Control* button) { defaultButton_ = button; }
    void setCancelButton(Control* button) { cancelButton_ = button; }

    // The keyboard focus. It stays with its control while the form is hidden; the first
    // showing gives it to the first tab stop.
    Control* focused() const { return focused_; }
    void setFocus(Control* control);
    // Tab and Shift+Tab: the next or previous tab stop in tab order, wrapping around.
    void selectNext(TabDirection direction);
    // The focused control (or a parent of it) was hidden or disabled.
    void focusLeaves(Control& control);
    // Every focusable control in tab order: the order the controls were added, parents
    // before their children.
    std::vector<Control*> tabOrder();

    PopupMenu& addMenu(std::string name);
    const std::vector<std::unique_ptr<PopupMenu>>& menus() const { return menus_; }
    // A menu or timer of the form by name, for the members that bind to them; each throws
    // std::logic_error when absent (a fault in the program).
    PopupMenu& menu(std::string_view name);
    Timer& timer(std::string_view name);
    // An item of one of the form's menus by name, so another form can run it as if it had
    // been chosen; throws std::logic_error when absent (a fault in the program).
    MenuItem& menuItem(std::string_view name);
    // A control of the form by name and kind; throws std::logic_error when absent and
    // std::bad_cast when of another kind (faults in the program, never a user's doing).
    // Defined in layout.h, where the forms that bind their members to controls see it.
    template <class T>
    T& control(std::string_view name);
    Timer& addTimer(std::string name, int intervalMs = 1000);
    const std::vector<std::unique_ptr<Timer>>& timers() const { return timers_; }

    // The hit test of a left press on the form's own surface: Caption lets the user drag the
    // whole window by it, as by a title bar (the backend's move). The bar answers Caption.
    virtual HitTest hitTest(platform::Point client, HitTest byDefault) { (void)client; return byDefault; }

    platform::Window* window() const { return window_.get(); }
    platform::Point clientToScreen(platform::Point client) const;
    void invalidateArea(const platform::Rect& area);
    void setInputEnabled(bool enabled);
    void releaseWindow() { window_.reset(); }

    void describe(PropertyList& out) const;

    // platform::WindowEvents. The control's own handlers of the same names stay visible.
    using Control::mouseDown;
    using Control::mouseMove;
    void paint(Painter& painter) override;
    void paint(platform::Canvas& canvas, const platform::Rect& damaged) override;
    bool opaque() const override { return true; }
    void mouseDown(platform::Point client, platform::MouseButton button, std::int64_t timeMs) override;
    void mouseUp(platform::Point client, platform::MouseButton button) override;
    void mouseMove(platform::Point client) override;
    void mouseLeave() override;
    void key(platform::Key key) override;
    void closeRequested() override;
    void moved(platform::Point outerTopLeft) override;
    void dpiChanged(int dpi, const platform::Rect& suggestedOuter) override;
    bool wantsKeys() override;
    platform::Accessible* accessible() override;

private:
    Scale scale_;
    Application& app_;
    BorderStyle borderStyle_ = BorderStyle::bsSingle;
    BorderIcons borderIcons_;
    FormStyle formStyle_ = FormStyle::fsNormal;
    FormPosition position_ = FormPosition::poDesigned;
    FormRole formRole_ = FormRole::ByFrame;
    InitialFocus initialFocus_ = InitialFocus::FirstTabStop;
    platform::Rect outer_;        // position; the size follows the client size
    std::unique_ptr<platform::Window> window_;
    bool onScreen_ = false;
    bool shownBefore_ = false;
    bool textsMeasured_ = false;
    bool modal_ = false;
    bool inputEnabled_ = true;
    bool modalClosed_ = false;
    Control* defaultButton_ = nullptr;
    Control* cancelButton_ = nullptr;
    Control* focused_ = nullptr;
    std::vector<std::unique_ptr<PopupMenu>> menus_;
    std::vector<std::unique_ptr<Timer>> timers_;

    // Mouse state: the control that took the press receives the motion and the release.
    Control* pressed_ = nullptr;
    platform::MouseButton pressedButton_ = platform::MouseButton::Left;
    Control* hovered_ = nullptr;
    std::int64_t lastPressTime_ = -1000000;
    platform::Point lastPressAt_;
    Control* lastPressControl_ = nullptr;
    bool suppressClick_ = false;

    Control& controlNamed(std::string_view name);
    platform::WindowOptions windowOptions() const;
    platform::FrameExtents frame() const;
    void ensureWindow();
    bool formKey(platform::Key key);
    bool openMenuByKey();
    // Whatever was under the pointer or held by it hears that the pointer has gone.
    void forgetPointer();
    bool moveAmongSiblings(platform::Key key);
};

}  // namespace vatro::ui
