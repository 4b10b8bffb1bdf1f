#include "ui/application.h"

#include <algorithm>

#include "ui/drive_selector.h"
#include "ui/drop_down_list.h"
#include "ui/form.h"
#include "ui/hint_window.h"
#include "ui/message_box.h"
#include "ui/popup.h"
#include "ui/popup_menu.h"
#include "ui/timer.h"

namespace vatro::ui {

namespace {

// The drive selector whose list the popup is, if it is one.
Control* OpenerOf(Control& within, const Popup* popup) {
    if (auto* selector = dynamic_cast<DriveSelector*>(&within); selector && selector->dropDownList() == popup)
        return selector;
    for (const auto& child : within.children())
        if (Control* hit = OpenerOf(*child, popup)) return hit;
    return nullptr;
}

}  // namespace

Application::Application(platform::Platform& platform) : platform_(platform), scale_(platform.dpi()) {
    platform_.setAppEvents(this);
}

Application::~Application() {
    platform_.setAppEvents(nullptr);
    hint_.reset();
    // Forms go in reverse order of creation; their timers unregister on the way.
    while (!forms_.empty()) forms_.pop_back();
}

Painter Application::painter(platform::Canvas& canvas, const platform::Rect& clip, const Scale& scale) {
    return Painter(canvas, platform_, {0, 0}, clip, scale, &smoothImages_);
}

void Application::setTitle(std::string title) {
    title_ = std::move(title);
    platform_.setApplicationTitle(title_);
}

void Application::formCreated(Form& form) {
    if (form.onCreate) guard(form.onCreate);
}

std::vector<Form*> Application::allForms() const {
    std::vector<Form*> all;
    for (auto& f : forms_) all.push_back(f.get());
    all.insert(all.end(), transientForms_.begin(), transientForms_.end());
    return all;
}

Form* Application::findForm(std::string_view name) const {
    // The newest form of a name wins, so a nested error report is the one addressed.
    auto all = allForms();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->name() == name) return *it;
    return nullptr;
}

void Application::run() {
    if (forms_.empty()) return;
    accessibility_.start();
    mainForm().showForm();
    while (!terminated_) processEvents();
    runExitPath();
}

void Application::runExitPath() {
    if (exitPathRun_) return;
    exitPathRun_ = true;
    closePopups();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->hideForm();
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) {
        Form& form = **it;
        if (form.onDestroy) guard(form.onDestroy);
        form.releaseWindow();
    }
}

void Application::processEvents() {
    platform_.waitForEvents(nextDeadline());
    fireDueTimers();
    // Each may open a modal dialog whose loop posts and runs others meanwhile.
    while (!posted_.empty() && !terminated_) {
        Handler action = std::move(posted_.front());
        posted_.erase(posted_.begin());
        guard(action);
    }
}

std::int64_t Application::nextDeadline() const {
    std::int64_t deadline = -1;
    // Once the program is ending its timers stop; only a last error report still waits.
    if (terminated_) return deadline;
    for (const Timer* t : timers_)
        if (t->enabled() && (deadline < 0 || t->due() < deadline)) deadline = t->due();
    if (hint_ && hint_->deadline() >= 0 && (deadline < 0 || hint_->deadline() < deadline)) deadline = hint_->deadline();
    return deadline;
}

void Application::fireDueTimers() {
    if (hint_) hint_->tick(now());
    for (;;) {
        if (terminated_) return;
        std::int64_t current = now();
        Timer* next = nullptr;
        for (Timer* t : timers_)
            if (t->enabled() && t->due() <= current && (!next || t->due() < next->due())) next = t;
        if (!next) return;
        if (!next->fire(current) || !next->onTimer) continue;
        try {
            next->onTimer();
        } catch (const std::exception& error) {
            // Timers go on behind an open error report; a timer that fails again meanwhile
            // is not reported again, so reports do not pile up one per tick.
            if (openReports_ == 0) showErrorReport(error.what());
        }
    }
}

void Application::showErrorReport(const std::string& message) {
    std::string text = message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    if (unattended_) {
        // A window now would wait for ever for an answer nobody can give.
        platform_.reportUnattended(text);
        exitStatus_ = 1;
        return;
    }
    if (OnErrorReport) OnErrorReport(text);
    ++openReports_;
    struct Closed {
        int& count;
        ~Closed() { --count; }
    } closed{openReports_};
    ShowMessageBox(*this, text, title_);
}

void Application::beginModal(Form& form) {
    // A menu or list left open would stand above the modal window and take the keys and
    // the first click meant for it.
    closePopups();
    modalStack_.push_back(&form);
    refreshInputEnabled();
}

void Application::endModal(Form& form) {
    auto it = std::find(modalStack_.begin(), modalStack_.end(), &form);
    if (it != modalStack_.end()) modalStack_.erase(it);
    refreshInputEnabled();
}

void Application::refreshInputEnabled() {
    for (Form* f : allForms()) f->setInputEnabled(modalStack_.empty() || modalStack_.back() == f);
}

bool Application::inputAllowed(const Form& form) const {
    return modalStack_.empty() || modalStack_.back() == &form;
}

void Application::bringModalToFront() {
    if (modalStack_.empty()) return;
    Form* modal = modalStack_.back();
    if (modal->showing() && modal->window()) modal->window()->bringToFront();
}

void Application::addTransientForm(Form& form) { transientForms_.push_back(&form); }

void Application::removeTransientForm(Form& form) {
    auto it = std::find(transientForms_.begin(), transientForms_.end(), &form);
    if (it != transientForms_.end()) transientForms_.erase(it);
    accessibility_.forget(form);
}

void Application::addTimer(Timer& timer) { timers_.push_back(&timer); }

void Application::removeTimer(Timer& timer) {
    auto it = std::find(timers_.begin(), timers_.end(), &timer);
    if (it != timers_.end()) timers_.erase(it);
}

void Application::setOpenPopup(Popup* popup) {
    if (popup == openPopup_) return;
    Popup* before = openPopup_;
    openPopup_ = popup;
    if (before && popup) before->closePopup();
    if (!accessibility_.listening()) return;
    auto announce = [this](Popup* p, platform::AccessibleChange change) {
        auto* menu = dynamic_cast<PopupMenu*>(p);
        DriveSelector* selector = nullptr;
        if (!menu)
            for (Form* form : allForms())
                if (Control* c = OpenerOf(*form, p)) selector = static_cast<DriveSelector*>(c);
        accessibility_.announcePopup(menu, selector, change);
    };
    if (before) announce(before, platform::AccessibleChange::MenuClosed);
    if (popup) announce(popup, platform::AccessibleChange::MenuOpened);
}

PopupMenu* Application::openMenu() const { return dynamic_cast<PopupMenu*>(openPopup_); }

std::vector<PopupMenu*> Application::allMenus() const {
    std::vector<PopupMenu*> menus;
    for (Form* f : allForms())
        for (auto& m : f->menus()) menus.push_back(m.get());
    return menus;
}

void Application::hoverChanged(Form& form, Control* control, platform::Point client) {
    if (!control || !control->showHint() || control->hint().empty() || !inputAllowed(form)) {
        hideHint();
        return;
    }
    if (!hint_) hint_ = std::make_unique<HintWindow>(*this);
    hint_->hover(form, *control, form.clientToScreen(client), now());
}

void Application::pointerMoved(Form& form, platform::Point client) {
    if (hint_) hint_->pointerMoved(form.clientToScreen(client));
}

void Application::hintChanged(const Control& control) {
    if (hint_) hint_->hintChanged(control);
}

void Application::hideHint() {
    if (hint_) hint_->hideHint();
}

void Application::closePopups() {
    hideHint();
    if (openPopup_) openPopup_->closePopup();
}

void Application::activated() {
    if (OnActivate) guard(OnActivate);
}

void Application::restored() {
    if (OnRestore) guard(OnRestore);
}

const platform::Regional& Application::regional() const {
    if (!regional_) regional_ = platform_.services().clock.regional();
    return *regional_;
}

void Application::regionalSettingsChanged() { regional_ = platform_.services().clock.regional(); }

void Application::sessionEnding() {
    unattended_ = true;
    terminate();
}

void Application::sessionEndsNow() {
    sessionEnding();
    runExitPath();
}

void Application::screenChanged() {
    // A display whose density changes as it runs (a Wayland output given another scale):
    // every form is laid out anew for it, those never shown yet too, and so is every form
    // made from now on. Forms keep their places; the bar's corner follows below.
    const Scale now(platform_.dpi());
    if (now != scale_) {
        scale_ = now;
        for (Form* form : allForms()) form->changeScale(now.dpi());
    }
    if (OnDisplayChange && !terminated_) guard(OnDisplayChange);
}

void Application::driveSpaceAnswered(int drive, const platform::DriveSpace& space) {
    // Once the program is ending nothing is refreshed any more.
    if (!OnDriveSpace || terminated_) return;
    try {
        OnDriveSpace(drive, space);
    } catch (const std::exception& error) {
        // Reported as the timer that asked would be: not while another report is open.
        if (openReports_ == 0) showErrorReport(error.what());
    }
}

}  // namespace vatro::ui
