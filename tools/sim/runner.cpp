#include "tools/sim/runner.h"

#include <cctype>
#include <iostream>
#include <sstream>

#include "bar/program.h"
#include "platform/headless/headless_window.h"
#include "platform/headless/png_writer.h"
#include "settings/ini_text.h"
#include "settings/settings_file.h"
#include "ui/application.h"
#include "ui/drive_selector.h"
#include "ui/form.h"
#include "ui/hint_window.h"
#include "ui/popup_menu.h"
#include "ui/timer.h"

namespace vatro::sim {

namespace {

// Thrown to leave the program where it stands: at the end of the script, or at a line
// that cannot be carried out. Not a std::exception, so no error report catches it.
struct ScriptStop {};

std::vector<std::string> SplitDots(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '.') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::optional<long long> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    try {
        long long v = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::int64_t> ParseBytes(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::int64_t scale = 1;
    std::string digits = text;
    switch (std::toupper(static_cast<unsigned char>(text.back()))) {
        case 'K': scale = 1LL << 10; break;
        case 'M': scale = 1LL << 20; break;
        case 'G': scale = 1LL << 30; break;
        case 'T': scale = 1LL << 40; break;
        default: break;
    }
    if (scale != 1) digits.pop_back();
    auto n = ParseInt(digits);
    if (!n || *n < 0) return std::nullopt;
    return *n * scale;
}

std::optional<std::int64_t> ParseDuration(const std::string& text) {
    std::size_t split = 0;
    while (split < text.size() && std::isdigit(static_cast<unsigned char>(text[split]))) ++split;
    auto n = ParseInt(text.substr(0, split));
    std::string unit = text.substr(split);
    if (!n) return std::nullopt;
    if (unit == "ms") return *n;
    if (unit == "s") return *n * 1000;
    if (unit == "m") return *n * 60000;
    if (unit == "h") return *n * 3600000;
    return std::nullopt;
}

std::optional<char> DriveLetter(const std::string& text) {
    if (text.size() == 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':')
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0])))
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return std::nullopt;
}

std::string Quote(const std::string& text) {
    bool plain = !text.empty() && text.find_first_of(" \t\"\\") == std::string::npos;
    if (plain) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string JoinWords(const std::vector<std::string>& words, std::size_t from = 0) {
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i) {
        if (i > from) text += ' ';
        text += Quote(words[i]);
    }
    return text;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<platform::Key> KeyNamed(const std::string& name) {
    if (name == "Up") return platform::Key::Up;
    if (name == "Down") return platform::Key::Down;
    if (name == "Enter") return platform::Key::Enter;
    if (name == "Escape") return platform::Key::Escape;
    if (name == "Space") return platform::Key::Space;
    if (name == "Tab") return platform::Key::Tab;
    return std::nullopt;
}

void DumpControl(const ui::Control& control, int depth) {
    ui::PropertyList props;
    control.describe(props);
    std::cout << std::string(static_cast<std::size_t>(depth * 2), ' ') << control.name();
    for (auto& [key, value] : props) std::cout << ' ' << key << '=' << Quote(value);
    std::cout << '\n';
    for (auto& child : control.children()) DumpControl(*child, depth + 1);
}

}  // namespace

ScenarioRunner::ScenarioRunner(std::string fileName, std::vector<ScriptLine> lines)
    : fileName_(std::move(fileName)), lines_(std::move(lines)) {}

ScenarioRunner::~ScenarioRunner() {
    setSettingsWriteObserver({});
    platform_.onIdle = nullptr;
    app_.reset();
}

std::string ScenarioRunner::settingsPath() const {
    return SettingsFileName(const_cast<headless::HeadlessPlatform&>(platform_).executableDirectory());
}

Outcome ScenarioRunner::run() {
    try {
        // Before the program starts, and after it has ended, lines run one after another.
        while (next_ < lines_.size()) {
            const ScriptLine& line = lines_[next_++];
            if (execute(line) && !running_) malformed(line, "the program is not running");
        }
    } catch (const ScriptStop&) {
    }
    return outcome_;
}

void ScenarioRunner::executeUntilYield() {
    while (next_ < lines_.size()) {
        const ScriptLine& line = lines_[next_++];
        if (execute(line)) return;
    }
    // The script has ended: the program is stopped where it is, as if killed.
    throw ScriptStop{};
}

[[noreturn]] void ScenarioRunner::malformed(const ScriptLine& line, const std::string& why) {
    ++outcome_.failed;
    std::cout << fileName_ << ':' << line.number << ": " << why << " (scenario stopped here)\n";
    throw ScriptStop{};
}

void ScenarioRunner::expectEqual(const ScriptLine& line, const std::string& what, const std::string& expected,
                                 const std::string& found) {
    if (expected == found) {
        ++outcome_.passed;
        return;
    }
    ++outcome_.failed;
    std::cout << fileName_ << ':' << line.number << ": " << what << ": expected " << Quote(expected) << ", found "
              << Quote(found) << '\n';
}

bool ScenarioRunner::execute(const ScriptLine& line) {
    if (!line.error.empty()) malformed(line, line.error);
    if (line.words.empty()) return false;
    const std::string& command = line.words[0];
    if (command == "expect") {
        if (!started_) malformed(line, "expect before start");
        check(line);
        return false;
    }
    if (command == "forget-events") {
        platform_.events().clear();
        return false;
    }
    if (command == "dump") {
        dump();
        return false;
    }
    if (command == "screenshot") {
        if (line.words.size() != 3) malformed(line, "screenshot FORM FILE");
        platform_.paintAll();
        if (line.words[1] == "screen") {
            platform::Size s = platform_.screenSize();
            if (!headless::WritePng(line.words[2], s.width, s.height, platform_.screenPixels()))
                malformed(line, "cannot write " + line.words[2]);
            return false;
        }
        ui::Form* form = findForm(line.words[1]);
        if (!form) malformed(line, "unknown form " + line.words[1]);
        auto* window = form->window() ? platform_.windowFor(*form) : nullptr;
        if (!window || !form->formVisible()) malformed(line, line.words[1] + " is not on screen");
        platform::Size s = window->clientSize();
        if (!headless::WritePng(line.words[2], s.width, s.height, window->pixels()))
            malformed(line, "cannot write " + line.words[2]);
        return false;
    }
    if (machineCommand(line)) return false;
    if (command == "start") {
        if (started_) malformed(line, "start given twice");
        started_ = true;
        running_ = true;
        app_ = std::make_unique<ui::Application>(platform_);
        app_->onErrorReport = [this](const std::string& text) { platform_.record({"error", text}); };
        setSettingsWriteObserver([this](std::string_view section, std::string_view key, std::string_view value) {
            platform_.record({"write", std::string(section), std::string(key), std::string(value)});
        });
        platform_.onIdle = [this] { executeUntilYield(); };
        RunProgram(*app_);
        running_ = false;
        platform_.onIdle = nullptr;
        platform_.record({"exit"});
        return false;
    }
    if (!started_) malformed(line, "input before start: " + command);
    if (!running_) malformed(line, "the program is not running: " + command);
    if (inputCommand(line)) return true;
    malformed(line, "unknown command " + command);
}

bool ScenarioRunner::machineCommand(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& command = w[0];
    if (command == "screen") {
        auto width = w.size() == 3 ? ParseInt(w[1]) : std::nullopt;
        auto height = w.size() == 3 ? ParseInt(w[2]) : std::nullopt;
        if (!width || !height || *width <= 0 || *height <= 0) malformed(line, "screen W H");
        platform_.setScreen({static_cast<int>(*width), static_cast<int>(*height)});
        return true;
    }
    if (command == "time") {
        platform::LocalTime t;
        int ms = 0;
        if (w.size() != 3 || std::sscanf(w[1].c_str(), "%d-%d-%d", &t.year, &t.month, &t.day) != 3 ||
            std::sscanf(w[2].c_str(), "%d:%d:%d.%d", &t.hour, &t.minute, &t.second, &ms) < 3 || t.month < 1 ||
            t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour < 0 || t.hour > 23 ||
            t.minute < 0 || t.minute > 59 || t.second < 0 || t.second > 59 || ms < 0 || ms > 999 ||
            (w[2].find('.') != std::string::npos && w[2].size() - w[2].find('.') - 1 != 3))
            malformed(line, "time YYYY-MM-DD HH:MM:SS.mmm");
        t.millisecond = ms;
        platform_.setLocalTime(t);
        return true;
    }
    if (command == "locale") {
        platform::Regional r = platform_.regional();
        for (std::size_t i = 1; i < w.size(); ++i) {
            auto eq = w[i].find('=');
            if (eq == std::string::npos) malformed(line, "locale KEY=VALUE");
            std::string key = w[i].substr(0, eq), value = w[i].substr(eq + 1);
            if (key == "time") r.longTime = value;
            else if (key == "date") r.shortDate = value;
            else if (key == "decimal") r.decimalSeparator = value;
            else if (key == "am") r.am = value;
            else if (key == "pm") r.pm = value;
            else malformed(line, "unknown locale key " + key);
        }
        platform_.setRegional(r);
        return true;
    }
    if (command == "drive") {
        auto letter = w.size() >= 3 ? DriveLetter(w[1]) : std::nullopt;
        if (!letter) malformed(line, "drive L: free=N total=N | unreadable | absent");
        if (w.size() == 3 && w[2] == "absent") {
            platform_.setDrive(*letter, std::nullopt);
        } else if (w.size() == 3 && w[2] == "unreadable") {
            platform_.setDrive(*letter, headless::VirtualDrive{headless::VirtualDrive::State::Unreadable, 0, 0});
        } else {
            std::optional<std::int64_t> free, total;
            for (std::size_t i = 2; i < w.size(); ++i) {
                if (w[i].rfind("free=", 0) == 0) free = ParseBytes(w[i].substr(5));
                else if (w[i].rfind("total=", 0) == 0) total = ParseBytes(w[i].substr(6));
                else malformed(line, "drive L: free=N total=N");
            }
            if (!free || !total) malformed(line, "drive L: free=N total=N");
            platform_.setDrive(*letter, headless::VirtualDrive{headless::VirtualDrive::State::Readable, *free, *total});
        }
        return true;
    }
    if (command == "drive-delay") {
        // How long the drive takes to answer a space query, or that it never does.
        auto letter = w.size() == 3 ? DriveLetter(w[1]) : std::nullopt;
        if (!letter) malformed(line, "drive-delay L: DURATION | never");
        std::optional<std::int64_t> delay = w[2] == "never" ? std::nullopt : ParseDuration(w[2]);
        if (w[2] != "never" && !delay) malformed(line, "drive-delay L: DURATION | never");
        platform_.setDriveDelay(*letter, delay);
        return true;
    }
    if (command == "cwd") {
        auto letter = w.size() == 2 ? DriveLetter(w[1]) : std::nullopt;
        if (!letter) malformed(line, "cwd L:");
        platform_.setCurrentDrive(*letter);
        return true;
    }
    if (command == "exe") {
        if (started_) malformed(line, "exe after start");
        if (w.size() != 2 || w[1].empty() || w[1][0] != '/' || w[1].back() == '/') malformed(line, "exe PATH");
        // A settings file given before goes with the executable: it is the one beside it.
        auto content = platform_.file(settingsPath());
        platform_.setFile(settingsPath(), std::nullopt);
        platform_.setExecutablePath(w[1]);
        if (content) platform_.setFile(settingsPath(), *content);
        return true;
    }
    if (command == "file") {
        if (line.hasBlock) {
            const char* ending = w.size() == 2 ? "\r\n" : "\n";
            std::string text;
            for (const auto& l : line.block) text += l + ending;
            platform_.setFile(settingsPath(), text);
            return true;
        }
        if (w.size() != 2) malformed(line, "file ... end | file absent | file refuse-writes | file allow-writes");
        if (w[1] == "absent") platform_.setFile(settingsPath(), std::nullopt);
        else if (w[1] == "refuse-writes") platform_.setRefuseWrites(true);
        else if (w[1] == "allow-writes") platform_.setRefuseWrites(false);
        else malformed(line, "unknown file command " + w[1]);
        return true;
    }
    return false;
}

ui::Form* ScenarioRunner::findForm(const std::string& name) const { return app_ ? app_->findForm(name) : nullptr; }

ui::Form& ScenarioRunner::formOnScreen(const ScriptLine& line, const std::string& name) {
    ui::Form* form = findForm(name);
    if (!form) malformed(line, "unknown form " + name);
    if (!form->formVisible() || !form->window()) malformed(line, name + " is not on screen");
    return *form;
}

void ScenarioRunner::postPress(ui::Form& form, int x, int y, bool right, int presses) {
    platform::WindowEvents* events = &form;
    platform::MouseButton button = right ? platform::MouseButton::Right : platform::MouseButton::Left;
    std::int64_t time = pressTime();
    for (int i = 0; i < presses; ++i) {
        platform_.post([events, x, y, button, time] { events->mouseDown({x, y}, button, time); });
        platform_.post([events, x, y, button] { events->mouseUp({x, y}, button); });
    }
}

bool ScenarioRunner::inputCommand(const ScriptLine& line) {
    const auto& w = line.words;
    const std::string& command = w[0];
    if (command == "wait") {
        auto ms = w.size() == 2 ? ParseDuration(w[1]) : std::nullopt;
        if (!ms || *ms < 0) malformed(line, "wait DURATION (250ms, 1s, 2m, 1h)");
        platform_.advanceBy(*ms);
        return true;
    }
    if (command == "click" || command == "dblclick" || command == "rclick") {
        int x = 0, y = 0;
        std::string formName;
        if (w.size() == 2) {
            auto parts = SplitDots(w[1]);
            if (parts.size() != 2) malformed(line, command + " FORM.CONTROL | " + command + " FORM X Y");
            formName = parts[0];
            ui::Form& form = formOnScreen(line, formName);
            ui::Control* control = form.find(parts[1]);
            if (!control || control == &form) malformed(line, "unknown control " + w[1]);
            platform::Point centre = control->toForm({control->width() / 2, control->height() / 2});
            x = centre.x;
            y = centre.y;
        } else if (w.size() == 4) {
            formName = w[1];
            auto px = ParseInt(w[2]), py = ParseInt(w[3]);
            if (!px || !py) malformed(line, command + " FORM X Y");
            x = static_cast<int>(*px);
            y = static_cast<int>(*py);
        } else {
            malformed(line, command + " FORM.CONTROL | " + command + " FORM X Y");
        }
        ui::Form& form = formOnScreen(line, formName);
        postPress(form, x, y, command == "rclick", command == "dblclick" ? 2 : 1);
        return true;
    }
    if (command == "menu") {
        if (w.size() != 2) malformed(line, "menu ITEM");
        ui::PopupMenu* menu = app_->openMenu();
        if (!menu || !menu->window()) malformed(line, "menu with no menu open");
        ui::MenuItem* item = menu->item(w[1]);
        if (!item) {
            for (auto& i : menu->items())
                if (i.caption == w[1]) item = &i;
        }
        if (!item || !item->visible) malformed(line, "no item " + w[1] + " in the open menu");
        platform::Rect r = menu->itemRect(*item);
        platform::Point p{r.x + r.width / 2, r.y + r.height / 2};
        std::int64_t time = pressTime();
        platform_.post([menu, p, time] { menu->mouseDown(p, platform::MouseButton::Left, time); });
        platform_.post([menu, p] { menu->mouseUp(p, platform::MouseButton::Left); });
        return true;
    }
    if (command == "menu-away") {
        ui::PopupMenu* menu = app_->openMenu();
        if (!menu) malformed(line, "menu-away with no menu open");
        platform_.post([menu] { menu->closeRequested(); });
        return true;
    }
    if (command == "drag") {
        auto x = w.size() == 6 ? ParseInt(w[2]) : std::nullopt, y = w.size() == 6 ? ParseInt(w[3]) : std::nullopt;
        auto dx = w.size() == 6 ? ParseInt(w[4]) : std::nullopt, dy = w.size() == 6 ? ParseInt(w[5]) : std::nullopt;
        if (!x || !y || !dx || !dy) malformed(line, "drag FORM X Y DX DY");
        ui::Form& form = formOnScreen(line, w[1]);
        platform::WindowEvents* events = &form;
        int px = static_cast<int>(*x), py = static_cast<int>(*y), ddx = static_cast<int>(*dx), ddy = static_cast<int>(*dy);
        std::int64_t time = pressTime();
        platform_.post([this, events, px, py, time] {
            platform_.setMovingWindow(nullptr);
            events->mouseDown({px, py}, platform::MouseButton::Left, time);
        });
        platform_.post([this, events, px, py, ddx, ddy] {
            headless::HeadlessWindow* moving = platform_.movingWindow();
            if (moving && &moving->events() == events) {
                // The window system's move loop: the window follows the pointer, and the
                // release ends the loop without reaching the program.
                platform::Point p = moving->position();
                moving->setPosition({p.x + ddx, p.y + ddy});
                platform_.setMovingWindow(nullptr);
                events->moved({p.x + ddx, p.y + ddy});
                return;
            }
            events->mouseMove({px + ddx, py + ddy});
            events->mouseUp({px + ddx, py + ddy}, platform::MouseButton::Left);
        });
        return true;
    }
    if (command == "move") {
        auto left = w.size() == 4 ? ParseInt(w[2]) : std::nullopt, top = w.size() == 4 ? ParseInt(w[3]) : std::nullopt;
        if (!left || !top) malformed(line, "move FORM LEFT TOP");
        ui::Form& form = formOnScreen(line, w[1]);
        if (form.borderStyle() == ui::BorderStyle::bsNone) malformed(line, w[1] + " has no title bar");
        headless::HeadlessWindow* window = platform_.windowFor(form);
        platform::Point p{static_cast<int>(*left), static_cast<int>(*top)};
        platform_.post([window, p] {
            window->setPosition(p);
            window->events().moved(p);
        });
        return true;
    }
    if (command == "close") {
        if (w.size() != 2) malformed(line, "close FORM");
        ui::Form& form = formOnScreen(line, w[1]);
        headless::HeadlessWindow* window = platform_.windowFor(form);
        if (!window->options().closeBox) malformed(line, w[1] + " has no close box");
        platform_.post([window] { window->events().closeRequested(); });
        return true;
    }
    if (command == "key") {
        auto parts = w.size() == 3 ? SplitDots(w[1]) : std::vector<std::string>{};
        auto key = w.size() == 3 ? KeyNamed(w[2]) : std::nullopt;
        if (parts.size() != 2 || !key) malformed(line, "key FORM.CONTROL Up|Down|Enter|Escape|Space");
        ui::Form& form = formOnScreen(line, parts[0]);
        ui::Control* control = form.find(parts[1]);
        if (!control || control == &form) malformed(line, "unknown control " + w[1]);
        // A control the user cannot give the focus to (disabled, hidden, a label) takes no
        // key: the key then does nothing, rather than reaching whatever had the focus.
        ui::Form* f = &form;
        platform::Key k = *key;
        platform_.post([f, control, k] {
            if (!control->focusable() || !control->showing() || !control->enabled()) return;
            f->setFocus(control);
            f->key(k);
        });
        return true;
    }
    if (command == "select") {
        auto parts = w.size() == 3 ? SplitDots(w[1]) : std::vector<std::string>{};
        auto letter = w.size() == 3 ? DriveLetter(w[2]) : std::nullopt;
        if (parts.size() != 2 || !letter) malformed(line, "select FORM.CONTROL L");
        ui::Form& form = formOnScreen(line, parts[0]);
        auto* selector = dynamic_cast<ui::DriveSelector*>(form.find(parts[1]));
        if (!selector) malformed(line, w[1] + " is not a drive selector");
        if (!selector->showing() || !selector->enabled()) malformed(line, w[1] + " cannot be used now");
        selector->handleNeeded();
        bool listed = false;
        for (const auto& d : selector->drives()) listed = listed || std::tolower(static_cast<unsigned char>(d.letter)) == *letter;
        if (!listed) malformed(line, std::string("no drive ") + *letter + ": in " + w[1]);
        ui::Application* app = app_.get();
        char l = *letter;
        platform_.post([app, selector, l] { app->guard([&] { selector->choose(l); }); });
        return true;
    }
    if (command == "activate" || command == "restore" || command == "settings-change" || command == "end-session") {
        if (w.size() != 1) malformed(line, command + " takes no arguments");
        platform_.post([this, command] {
            platform::AppEvents* events = platform_.appEvents();
            if (!events) return;
            if (command == "activate" || command == "restore") {
                // The system brings the application's own window back when the program
                // becomes active or is restored; the program must hide it again.
                platform_.showApplicationWindow();
                if (command == "activate") events->activated();
                else events->restored();
            } else if (command == "settings-change") {
                events->regionalSettingsChanged();
            } else {
                events->sessionEnding();
            }
        });
        return true;
    }
    if (command == "hover") {
        // Additions to the language: rest the pointer on a control or a point, so hints
        // show, and let it leave the window.
        platform::Point at;
        std::string formName;
        if (w.size() == 2 && SplitDots(w[1]).size() == 2) {
            auto parts = SplitDots(w[1]);
            formName = parts[0];
            ui::Control* control = formOnScreen(line, formName).find(parts[1]);
            if (!control) malformed(line, "unknown control " + w[1]);
            at = control->toForm({control->width() / 2, control->height() / 2});
        } else if (w.size() == 4 && ParseInt(w[2]) && ParseInt(w[3])) {
            formName = w[1];
            at = {static_cast<int>(*ParseInt(w[2])), static_cast<int>(*ParseInt(w[3]))};
        } else {
            malformed(line, "hover FORM.CONTROL | hover FORM X Y");
        }
        ui::Form* f = &formOnScreen(line, formName);
        platform_.post([f, at] { f->mouseMove(at); });
        return true;
    }
    if (command == "leave") {
        if (w.size() != 2) malformed(line, "leave FORM");
        ui::Form* f = &formOnScreen(line, w[1]);
        platform_.post([f] { f->mouseLeave(); });
        return true;
    }
    return false;
}

void ScenarioRunner::check(const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() < 2) malformed(line, "expect what?");
    const std::string& what = w[1];
    if (what == "no-event") {
        std::string found = platform_.events().empty() ? "" : JoinWords(platform_.events().front());
        expectEqual(line, "next event", "", found);
        return;
    }
    if (what == "event") {
        if (w.size() < 3) malformed(line, "expect event KIND ARGS");
        std::vector<std::string> expected(w.begin() + 2, w.end());
        if (platform_.events().empty()) {
            expectEqual(line, "next event", JoinWords(expected), "(no event)");
            return;
        }
        std::vector<std::string> found = platform_.events().front();
        platform_.events().pop_front();
        expectEqual(line, "next event", JoinWords(expected), JoinWords(found));
        return;
    }
    if (what == "file") {
        auto text = platform_.file(settingsPath());
        if (w.size() == 3 && w[2] == "absent") {
            expectEqual(line, "settings file", "absent", text ? "present" : "absent");
            return;
        }
        if (w.size() != 5) malformed(line, "expect file SECTION KEY VALUE|absent");
        std::optional<std::string> value = text ? ini::findValue(*text, w[2], w[3]) : std::nullopt;
        if (w[4] == "absent")
            expectEqual(line, "file [" + w[2] + "] " + w[3], "absent", value ? *value : "absent");
        else
            expectEqual(line, "file [" + w[2] + "] " + w[3], w[4], value ? *value : "(absent)");
        return;
    }
    if (what == "file-text") {
        auto text = platform_.file(settingsPath());
        std::vector<std::string> found = text ? SplitLines(*text) : std::vector<std::string>{};
        std::string expectedText, foundText;
        for (const auto& l : line.block) expectedText += l + "\n";
        for (const auto& l : found) foundText += l + "\n";
        if (!text) foundText = "(no file)";
        expectEqual(line, "settings file text", expectedText, foundText);
        return;
    }
    if (w.size() != 3) malformed(line, "expect NAME VALUE (quote values with blanks)");
    const std::string& expected = w[2];
    auto parts = SplitDots(what);
    if (parts[0] == "app") {
        if (parts.size() != 2) malformed(line, "expect app.PROP VALUE");
        std::string found;
        if (parts[1] == "title") found = app_->title();
        else if (parts[1] == "window_visible") found = platform_.applicationWindowVisible() ? "1" : "0";
        else if (parts[1] == "running") found = running_ ? "1" : "0";
        else if (parts[1] == "hint") {
            const ui::HintWindow* hint = app_->hintWindow();
            found = hint && hint->shown() ? hint->text() : "";
        } else malformed(line, "unknown property " + what);
        expectEqual(line, what, expected, found);
        return;
    }
    ui::Form* form = findForm(parts[0]);
    if (!form && parts[0] == "MessageBox" && parts.size() == 2 && (parts[1] == "visible" || parts[1] == "modal")) {
        // An error report exists only while it is open.
        expectEqual(line, what, expected, "0");
        return;
    }
    if (!form) {
        // A menu item: pMenu.ITEM.PROP.
        for (ui::PopupMenu* menu : app_->allMenus()) {
            if (menu->name() != parts[0]) continue;
            if (parts.size() != 3) malformed(line, "expect MENU.ITEM.PROP VALUE");
            ui::MenuItem* item = menu->item(parts[1]);
            if (!item) malformed(line, "no item " + parts[1] + " in " + parts[0]);
            ui::PropertyList props;
            item->describe(props);
            if (parts[2] == "open") props.emplace_back("open", menu->isOpen() ? "1" : "0");
            for (auto& [key, value] : props)
                if (key == parts[2]) return expectEqual(line, what, expected, value);
            malformed(line, "unknown property " + what);
        }
        malformed(line, "unknown form " + parts[0]);
    }
    if (parts.size() == 2) {
        if (!form->hasProperty(parts[1])) malformed(line, "unknown property " + what);
        expectEqual(line, what, expected, form->property(parts[1]));
        return;
    }
    if (parts.size() != 3) malformed(line, "expect FORM.CONTROL.PROP VALUE");
    ui::Control* control = form->find(parts[1]);
    if (!control || control == form) malformed(line, "unknown control " + parts[0] + "." + parts[1]);
    if (!control->hasProperty(parts[2])) malformed(line, "unknown property " + what);
    expectEqual(line, what, expected, control->property(parts[2]));
}

void ScenarioRunner::dump() {
    if (!app_) {
        std::cout << "(the program has not started)\n";
        return;
    }
    std::cout << "app title=" << Quote(app_->title()) << " window_visible=" << (platform_.applicationWindowVisible() ? 1 : 0)
              << " running=" << (running_ ? 1 : 0) << '\n';
    for (ui::Form* form : app_->allForms()) {
        DumpControl(*form, 0);
        for (auto& menu : form->menus()) {
            std::cout << "  menu " << menu->name() << " open=" << (menu->isOpen() ? 1 : 0) << '\n';
            for (auto& item : menu->items()) {
                ui::PropertyList props;
                item.describe(props);
                std::cout << "    " << item.name;
                for (auto& [key, value] : props) std::cout << ' ' << key << '=' << Quote(value);
                std::cout << '\n';
            }
        }
        for (auto& timer : form->timers())
            std::cout << "  timer " << timer->name() << " interval=" << timer->interval()
                      << " enabled=" << (timer->enabled() ? 1 : 0) << '\n';
    }
    for (const auto& event : platform_.events()) std::cout << "event " << JoinWords(event) << '\n';
}

}  // namespace vatro::sim
