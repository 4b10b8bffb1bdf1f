// Input to the running program: time passing, the mouse, keys, the popup menu, the title
// bar and close box, and what the system announces. Each handler posts the events a real
// backend would deliver; the program handles them once the runner yields.
#include <cctype>
#include <memory>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_window.h"
#include "tools/sim/command.h"
#include "tools/sim/runner.h"
#include "tools/sim/words.h"
#include "ui/application.h"
#include "ui/drive_selector.h"
#include "ui/drop_down_list.h"
#include "ui/form.h"
#include "ui/popup_menu.h"

namespace vatro::sim {

namespace {

using platform::headless::InputKind;

void PostPress(ScenarioRunner& r, PointTarget at, platform::MouseButton button, int presses) {
    platform::WindowEvents* events = at.form;
    platform::Point p = at.point;
    std::int64_t time = r.pressTime();
    platform::headless::HeadlessPlatform* platform = &r.platform();
    for (int i = 0; i < presses; ++i) {
        // While a popup holds the pointer, the press closes it and the release is lost; so is the
// release of a press that a disabled window did not take.
        auto grabbed = std::make_shared<bool>(false);
        r.platform().post([platform, grabbed, events, p, button, time] {
            if (platform::headless::HeadlessWindow* grab = platform->pointerGrab(); grab && &grab->events() != events) {
                *grabbed = true;
                grab->events().closeRequested();
                return;
            }
            if (!platform->takesInput(*events, InputKind::Press)) {
                *grabbed = true;
                return;
            }
            events->mouseDown(p, button, time);
        });
        r.platform().post([grabbed, events, p, button] {
            if (!*grabbed) events->mouseUp(p, button);
        });
    }
}

// The left button pressed and held (`press`), or let go where the pointer is (`release`).
void Press(ScenarioRunner& r, const ScriptLine& line) {
    if (r.heldButton) r.malformed(line, "press while the button is held already (release it first)");
    PointTarget at = r.pointTarget(line);
    r.heldButton = at;
    platform::WindowEvents* events = at.form;
    platform::Point p = at.point;
    std::int64_t time = r.pressTime();
    platform::headless::HeadlessPlatform* platform = &r.platform();
    r.platform().post([platform, events, p, time] {
        if (platform::headless::HeadlessWindow* grab = platform->pointerGrab(); grab && &grab->events() != events) {
            grab->events().closeRequested();
            return;
        }
        if (platform->takesInput(*events, InputKind::Press)) events->mouseDown(p, platform::MouseButton::Left, time);
    });
}

void Release(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() != 1) r.malformed(line, "release (takes no arguments)");
    if (!r.heldButton) r.malformed(line, "release with no button held");
    PointTarget at = *r.heldButton;
    r.heldButton.reset();
    if (!r.findForm(at.form->name())) r.malformed(line, "release on a form that is gone");
    platform::WindowEvents* events = at.form;
    platform::headless::HeadlessPlatform* platform = &r.platform();
    r.platform().post([platform, events, p = at.point] {
        if (platform->takesInput(*events, InputKind::Other)) events->mouseUp(p, platform::MouseButton::Left);
    });
}

void Wait(ScenarioRunner& r, const ScriptLine& line) {
    auto ms = line.words.size() == 2 ? ParseDuration(line.words[1]) : std::nullopt;
    if (!ms) r.malformed(line, "wait DURATION (250ms, 1s, 2m, 1h; at most 48h)");
    r.advanceClock(line, *ms);
}

void Click(ScenarioRunner& r, const ScriptLine& line) {
    PostPress(r, r.pointTarget(line), platform::MouseButton::Left, 1);
}

void DoubleClick(ScenarioRunner& r, const ScriptLine& line) {
    PostPress(r, r.pointTarget(line), platform::MouseButton::Left, 2);
}

void RightClick(ScenarioRunner& r, const ScriptLine& line) {
    PostPress(r, r.pointTarget(line), platform::MouseButton::Right, 1);
}

void Menu(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() != 2) r.malformed(line, "menu ITEM");
    ui::PopupMenu* menu = r.app().openMenu();
    if (!menu || !menu->window()) r.malformed(line, "menu with no menu open");
    ui::MenuItem* item = menu->item(w[1]);
    if (!item) {
        for (auto& i : menu->items())
            if (i.caption == w[1]) item = &i;
    }
    if (!item || !item->visible) r.malformed(line, "no item " + w[1] + " in the open menu");
    platform::Rect rect = menu->itemRect(*item);
    platform::Point p{rect.x + rect.width / 2, rect.y + rect.height / 2};
    std::int64_t time = r.pressTime();
    r.platform().post([menu, p, time] { menu->mouseDown(p, platform::MouseButton::Left, time); });
    r.platform().post([menu, p] { menu->mouseUp(p, platform::MouseButton::Left); });
}

void MenuAway(ScenarioRunner& r, const ScriptLine& line) {
    ui::PopupMenu* menu = r.app().openMenu();
    if (!menu) r.malformed(line, "menu-away with no menu open");
    r.platform().post([menu] { menu->closeRequested(); });
}

// The open drop-down list and the centre of its row N (counted from 1).
std::pair<ui::DropDownList*, platform::Point> ListRow(ScenarioRunner& r, const ScriptLine& line, const char* usage) {
    if (line.words.size() != 2) r.malformed(line, usage);
    std::optional<long long> row = r.number(line, line.words[1], 1, kMaxCoordinate, usage);
    auto* list = dynamic_cast<ui::DropDownList*>(r.app().openPopup());
    if (!list || !list->window()) r.malformed(line, std::string(usage) + " with no list open");
    if (*row < 1 || *row > list->rowCount()) r.malformed(line, "no row " + line.words[1] + " in the open list");
    platform::Rect rect = list->rowRect(static_cast<int>(*row) - 1);
    return {list, {rect.x + rect.width / 2, rect.y + rect.height / 2}};
}

void ListHover(ScenarioRunner& r, const ScriptLine& line) {
    // Named, not bound: clang 14 cannot capture structured bindings.
    auto row = ListRow(r, line, "list-hover ROW");
    ui::DropDownList* list = row.first;
    platform::Point p = row.second;
    r.platform().post([list, p] { list->mouseMove(p); });
}

void ListClick(ScenarioRunner& r, const ScriptLine& line) {
    auto row = ListRow(r, line, "list-click ROW");
    ui::DropDownList* list = row.first;
    platform::Point p = row.second;
    std::int64_t time = r.pressTime();
    r.platform().post([list, p, time] { list->mouseDown(p, platform::MouseButton::Left, time); });
    r.platform().post([list, p] { list->mouseUp(p, platform::MouseButton::Left); });
}

// The second half of a drag: when the press began a window move, the window system's
// move loop takes over and the release never reaches the program.
void FinishDrag(platform::headless::HeadlessPlatform& platform, platform::WindowEvents* events, platform::Point from,
                platform::Point by) {
    platform::headless::HeadlessWindow* moving = platform.movingWindow();
    if (moving && &moving->events() == events) {
        platform::Point p = moving->position();
        moving->setPosition({p.x + by.x, p.y + by.y});
        platform.setMovingWindow(nullptr);
        events->moved({p.x + by.x, p.y + by.y});
        return;
    }
    if (!platform.takesInput(*events, InputKind::Other)) return;
    events->mouseMove({from.x + by.x, from.y + by.y});
    events->mouseUp({from.x + by.x, from.y + by.y}, platform::MouseButton::Left);
}

void Drag(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    const char* usage = "drag FORM X Y DX DY";
    if (w.size() != 6) r.malformed(line, usage);
    int n[4];
    for (std::size_t i = 0; i < 4; ++i) n[i] = r.number(line, w[i + 2], -kMaxCoordinate, kMaxCoordinate, usage);
    ui::Form& form = r.formOnScreen(line, w[1]);
    // Drags add up; the form's place stays within what a move could put it at.
    for (long long to : {static_cast<long long>(form.formLeft()) + n[2], static_cast<long long>(form.formTop()) + n[3]})
        if (to < -kMaxCoordinate || to > kMaxCoordinate)
            r.malformed(line, "the drag would take " + w[1] + " beyond -1000000 to 1000000: " + usage);
    platform::WindowEvents* events = &form;
    platform::Point from{n[0], n[1]};
    platform::Point by{n[2], n[3]};
    std::int64_t time = r.pressTime();
    platform::headless::HeadlessPlatform* platform = &r.platform();
    platform->post([platform, events, from, time] {
        platform->setMovingWindow(nullptr);
        if (platform->takesInput(*events, InputKind::Press)) events->mouseDown(from, platform::MouseButton::Left, time);
    });
    platform->post([platform, events, from, by] { FinishDrag(*platform, events, from, by); });
}

void Move(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    const char* usage = "move FORM LEFT TOP";
    if (w.size() != 4) r.malformed(line, usage);
    int left = r.number(line, w[2], -kMaxCoordinate, kMaxCoordinate, usage);
    int top = r.number(line, w[3], -kMaxCoordinate, kMaxCoordinate, usage);
    ui::Form& form = r.formOnScreen(line, w[1]);
    if (form.borderStyle() == ui::BorderStyle::bsNone) r.malformed(line, w[1] + " has no title bar");
    platform::headless::HeadlessWindow* window = r.platform().windowFor(form);
    platform::Point p{left, top};
    r.platform().post([window, p] {
        window->setPosition(p);
        window->events().moved(p);
    });
}

// As a window system with a density per monitor does when a window crosses to a monitor of
// another density: it suggests the window's rectangle grown by the ratio, at LEFT, TOP.
void DpiChange(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    auto dpi = w.size() == 5 ? ParseInt(w[2]) : std::nullopt;
    auto left = w.size() == 5 ? ParseInt(w[3]) : std::nullopt, top = w.size() == 5 ? ParseInt(w[4]) : std::nullopt;
    if (!dpi || *dpi <= 0 || *dpi > 100000 || !left || !top) r.malformed(line, "dpi-change FORM DPI LEFT TOP");
    ui::Form& form = r.formOnScreen(line, w[1]);
    platform::headless::HeadlessWindow* window = r.platform().windowFor(form);
    const int to = static_cast<int>(*dpi), from = window->dpi();
    platform::Rect suggested{static_cast<int>(*left), static_cast<int>(*top),
                             platform::MulDiv(form.formWidth(), to, from), platform::MulDiv(form.formHeight(), to, from)};
    r.platform().post([window, to, suggested] {
        window->setDpi(to);
        window->setPosition({suggested.x, suggested.y});
        window->events().dpiChanged(to, suggested);
    });
}

void Close(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() != 2) r.malformed(line, "close FORM");
    platform::headless::HeadlessWindow* window = r.platform().windowFor(r.formOnScreen(line, line.words[1]));
    if (!window->options().closeBox) r.malformed(line, line.words[1] + " has no close box");
    r.platform().post([window] { window->events().closeRequested(); });
}

// The window manager's close request (Alt+F4, or a close button it draws on a window that
// names none): any form may get it, the bar too.
void WmClose(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() != 2) r.malformed(line, "wm-close FORM");
    platform::headless::HeadlessWindow* window = r.platform().windowFor(r.formOnScreen(line, line.words[1]));
    r.platform().post([window] { window->events().closeRequested(); });
}

// The window manager minimises the window (or hides it, as some do with a modal dialog).
void Minimize(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() != 2) r.malformed(line, "minimize FORM");
    ui::Form& form = r.formOnScreen(line, line.words[1]);
    if (form.borderStyle() == ui::BorderStyle::bsNone) r.malformed(line, line.words[1] + " has no title bar");
    platform::headless::HeadlessWindow* window = r.platform().windowFor(form);
    r.platform().post([window] { window->minimize(); });
}

void Key(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    const char* usage =
        "key FORM[.CONTROL] Up|Down|Left|Right|Enter|Escape|Space|Tab|Shift+Tab|Menu|Shift+F10|F4|Alt+Down|Alt+Up";
    auto key = w.size() == 3 ? KeyNamed(w[2]) : std::nullopt;
    if (!key) r.malformed(line, usage);
    if (SplitDots(w[1]).size() == 1) {
        // A key on the form: it reaches whatever has the focus, as typing does.
        ui::Form* form = &r.formOnScreen(line, w[1]);
        platform::headless::HeadlessPlatform* platform = &r.platform();
        r.platform().post([platform, form, k = *key] {
            if (platform->takesInput(*form, InputKind::Key)) form->key(k);
        });
        return;
    }
    ControlTarget t = r.controlTarget(line, w[1], usage);
    // A control the user cannot give the focus to (disabled, hidden, a label) takes no
    // key: the key then does nothing, rather than reaching whatever had the focus.
    platform::headless::HeadlessPlatform* platform = &r.platform();
    r.platform().post([platform, t, k = *key] {
        if (!t.control->canFocus() || !platform->takesInput(*t.form, InputKind::Key)) return;
        t.form->setFocus(t.control);
        t.form->key(k);
    });
}

void Select(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    const char* usage = "select FORM.CONTROL L";
    auto letter = w.size() == 3 ? DriveLetter(w[2]) : std::nullopt;
    if (!letter) r.malformed(line, usage);
    auto* selector = dynamic_cast<ui::DriveSelector*>(r.controlTarget(line, w[1], usage).control);
    if (!selector) r.malformed(line, w[1] + " is not a drive selector");
    if (!selector->showing() || !selector->enabled()) r.malformed(line, w[1] + " cannot be used now");
    selector->handleNeeded();
    bool listed = false;
    for (const auto& d : selector->drives())
        listed = listed || std::tolower(static_cast<unsigned char>(d.letter)) == *letter;
    if (!listed) r.malformed(line, std::string("no drive ") + *letter + ": in " + w[1]);
    ui::Application* app = &r.app();
    r.platform().post([app, selector, l = *letter] { app->guard([&] { selector->choose(l); }); });
}

// What the system announces to the application as a whole.
template <void (*Announce)(platform::headless::HeadlessPlatform&, platform::AppEvents&)>
void SystemEvent(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() != 1) r.malformed(line, line.words[0] + " takes no arguments");
    platform::headless::HeadlessPlatform* platform = &r.platform();
    platform->post([platform] {
        if (platform::AppEvents* events = platform->appEvents()) Announce(*platform, *events);
    });
}

// The system brings the application's own window back when the program becomes active or
// is restored; the program must hide it again.
void Activated(platform::headless::HeadlessPlatform& platform, platform::AppEvents& events) {
    platform.showApplicationWindow();
    events.activated();
}

void Restored(platform::headless::HeadlessPlatform& platform, platform::AppEvents& events) {
    platform.showApplicationWindow();
    events.restored();
}

void RegionalSettingsChanged(platform::headless::HeadlessPlatform&, platform::AppEvents& events) {
    events.regionalSettingsChanged();
}

void SessionEnding(platform::headless::HeadlessPlatform&, platform::AppEvents& events) { events.sessionEnding(); }

// A system that ends the process once the program has answered (Windows' WM_ENDSESSION): the
// exit must have run to its end within the answer, for nothing runs after it.
void SessionEndsNow(platform::headless::HeadlessPlatform&, platform::AppEvents& events) {
    events.sessionEndsNow();
    throw ProcessEnded{};
}

// The window system runs a loop of its own for a while (a drag by the title bar, a system
// menu), from which only the program's timers are run.
void SystemLoop(ScenarioRunner& r, const ScriptLine& line) {
    auto ms = line.words.size() == 2 ? ParseDuration(line.words[1]) : std::nullopt;
    if (!ms) r.malformed(line, "system-loop DURATION (250ms, 1s, 2m, 1h; at most 48h)");
    r.countSimulatedTime(line, *ms);
    platform::headless::HeadlessPlatform* platform = &r.platform();
    platform->post([platform, ms = *ms] { platform->runForeignLoop(ms); });
}

// Additions to the language: rest the pointer on a control or a point, so hints show,
// and let it leave the window.
void Hover(ScenarioRunner& r, const ScriptLine& line) {
    PointTarget at = r.pointTarget(line);
    // With the button held the pointer drags on the form that took the press.
    if (r.heldButton && r.heldButton->form == at.form) r.heldButton->point = at.point;
    platform::headless::HeadlessPlatform* platform = &r.platform();
    r.platform().post([platform, at] {
        if (platform->takesInput(*at.form, InputKind::Other)) at.form->mouseMove(at.point);
    });
}

void Leave(ScenarioRunner& r, const ScriptLine& line) {
    if (line.words.size() != 2) r.malformed(line, "leave FORM");
    ui::Form* form = &r.formOnScreen(line, line.words[1]);
    r.platform().post([form] { form->mouseLeave(); });
}

constexpr Command kCommands[] = {
    {"wait", Phase::Input, Wait},
    {"click", Phase::Input, Click},
    {"dblclick", Phase::Input, DoubleClick},
    {"rclick", Phase::Input, RightClick},
    {"menu", Phase::Input, Menu},
    {"menu-away", Phase::Input, MenuAway},
    {"list-hover", Phase::Input, ListHover},
    {"list-click", Phase::Input, ListClick},
    {"drag", Phase::Input, Drag},
    {"move", Phase::Input, Move},
    {"close", Phase::Input, Close},
    {"wm-close", Phase::Input, WmClose},
    {"dpi-change", Phase::Input, DpiChange},
    {"minimize", Phase::Input, Minimize},
    {"key", Phase::Input, Key},
    {"select", Phase::Input, Select},
    {"activate", Phase::Input, SystemEvent<Activated>},
    {"restore", Phase::Input, SystemEvent<Restored>},
    {"settings-change", Phase::Input, SystemEvent<RegionalSettingsChanged>},
    {"end-session", Phase::Input, SystemEvent<SessionEnding>},
    {"end-session-now", Phase::Input, SystemEvent<SessionEndsNow>},
    {"system-loop", Phase::Input, SystemLoop},
    {"hover", Phase::Input, Hover},
    {"press", Phase::Input, Press},
    {"release", Phase::Input, Release},
    {"leave", Phase::Input, Leave},
};

}  // namespace

std::span<const Command> InputCommands() { return kCommands; }

}  // namespace vatro::sim
