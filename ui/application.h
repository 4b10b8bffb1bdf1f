// The application object: title, forms in creation order (the first is the main window),
// the message loop with its timers, modal showing, and the standard error report.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ui/accessibility.h"
#include "ui/control.h"
#include "ui/scale.h"
#include "ui/smooth_images.h"

namespace vatro::ui {

class Form;
class HintWindow;
class Popup;
class PopupMenu;
class Timer;

class Application : public platform::AppEvents {
public:
    explicit Application(platform::Platform& platform);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    platform::Platform& platform() const { return platform_; }
    // The system's clock, drives, power, files and sound.
    platform::Services services() const { return platform_.services(); }
    // The density every window is laid out for: the display's as the platform reported it
    // at start, or after a change of the screen.
    const Scale& scale() const { return scale_; }
    // A painter on one of the program's windows, at the given density.
    Painter painter(platform::Canvas& canvas, const platform::Rect& clip, const Scale& scale);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);

    // Creates a form; the reference is set before the form's create handler runs, so the
    // handler can already reach the form through it.
    template <class F>
    F& createForm(F*& reference) {
        auto form = std::make_unique<F>(*this);
        reference = form.get();
        forms_.push_back(std::move(form));
        formCreated(*reference);
        return *reference;
    }
    Form& mainForm() const { return *forms_.front(); }
    const std::vector<std::unique_ptr<Form>>& forms() const { return forms_; }
    // Every form that exists now, error reports included.
    std::vector<Form*> allForms() const;
    Form* findForm(std::string_view name) const;

    // Shows the main form, dispatches until it closes, then destroys the forms in reverse
    // order of creation, the main form last.
    void run();
    void terminate() { terminated_ = true; }
    bool terminated() const { return terminated_; }
    // The system ends the program: no window waits for an answer any more.
    bool endingUnattended() const { return unattended_; }
    // 0, or 1 once an error could only be reported unattended.
    int exitStatus() const { return exitStatus_; }
    // One round of the loop: wait for the next event or timer, then handle what is due.
    void processEvents();
    // Runs `action` once the events of this round are handled (a screen reader's press,
    // answered before it runs).
    void post(Handler action) { posted_.push_back(std::move(action)); }

    // The windows as screen readers see them.
    Accessibility& accessibility() { return accessibility_; }

    Handler OnActivate;
    Handler OnRestore;
    // The screen's size or its monitors changed while the program runs.
    Handler OnDisplayChange;
    // A space query's late answer; it finishes a refresh that a timer or a handler began.
    std::function<void(int drive, const platform::DriveSpace& space)> OnDriveSpace;

    // Asked of the platform at the first use, which on the real backends comes after the
    // bar's map; again whenever the system announces a change.
    const platform::Regional& regional() const;
    int screenWidth() const { return platform_.screenSize().width; }
    int screenHeight() const { return platform_.screenSize().height; }
    std::vector<platform::Rect> monitors() const { return platform_.monitors(); }
    // The part of the primary screen the desktop's panels and taskbars leave free.
    platform::Rect workArea() const { return platform_.workArea(); }

    // Runs an event handler; an exception that escapes it ends the handler and is shown by
    // the standard error report, and the program goes on.
    template <class F>
    void guard(F&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            showErrorReport(error.what());
        }
    }
    // The standard error report: a modal message box titled with the application's title.
    void showErrorReport(const std::string& message);
    std::function<void(const std::string& text)> OnErrorReport;

    // Modal showing: while a form is modal, input reaches only the topmost modal form.
    void beginModal(Form& form);
    void endModal(Form& form);
    bool inputAllowed(const Form& form) const;
    // A press on a form that a modal form blocks brings that form back to the front, even
    // from where the window manager minimised or hid it, so the program is never stuck
    // behind a dialog the user cannot see.
    void bringModalToFront();
    void addTransientForm(Form& form);
    void removeTransientForm(Form& form);

    // Timers.
    void addTimer(Timer& timer);
    void removeTimer(Timer& timer);
    std::int64_t now() const { return platform_.monotonicMs(); }

    // Popup menus and hints.
    Popup* openPopup() const { return openPopup_; }
    // Closes the one open before, if another.
    void setOpenPopup(Popup* popup);
    PopupMenu* openMenu() const;
    std::vector<PopupMenu*> allMenus() const;
    // The pointer came to rest on another control of the form (none: it left the form), at
    // this client point; then moved on the same control.
    void hoverChanged(Form& form, Control* control, platform::Point client = {});
    void pointerMoved(Form& form, platform::Point client);
    // A control's hint text changed; a hint showing it follows.
    void hintChanged(const Control& control);
    void hideHint();
    // Closes the open menu or list and hides the hint: a window that opens modally, or a
    // form laid out for another density, leaves none of them standing over it.
    void closePopups();
    const HintWindow* hintWindow() const { return hint_.get(); }

    // platform::AppEvents
    void activated() override;
    void restored() override;
    void regionalSettingsChanged() override;
    void sessionEnding() override;
    void sessionEndsNow() override;
    void driveSpaceAnswered(int drive, const platform::DriveSpace& space) override;
    void screenChanged() override;
    void runDueTimers() override { fireDueTimers(); }

private:
    platform::Platform& platform_;
    Scale scale_;
    SmoothImages smoothImages_;
    std::string title_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<Form*> transientForms_;
    std::vector<Form*> modalStack_;
    std::vector<Timer*> timers_;
    int openReports_ = 0;
    mutable std::optional<platform::Regional> regional_;
    Popup* openPopup_ = nullptr;
    std::vector<Handler> posted_;
    Accessibility accessibility_{*this};
    std::unique_ptr<HintWindow> hint_;
    bool terminated_ = false;
    bool unattended_ = false;
    bool exitPathRun_ = false;
    int exitStatus_ = 0;

    void formCreated(Form& form);
    // Hides every form, then runs the destroy handlers in reverse order of creation; once.
    void runExitPath();
    std::int64_t nextDeadline() const;
    void fireDueTimers();
    void refreshInputEnabled();
};

}  // namespace vatro::ui
