// Reading what the program did: `expect` with its kinds, the events, `dump` and
// `screenshot`. None of these hands the program anything.
#include <iostream>

#include "platform/headless/headless_window.h"
#include "platform/headless/png_writer.h"
#include "settings/ini_text.h"
#include "tools/sim/command.h"
#include "tools/sim/describe.h"
#include "tools/sim/runner.h"
#include "tools/sim/text_fit.h"
#include "tools/sim/words.h"
#include "ui/application.h"
#include "ui/color.h"
#include "ui/form.h"
#include "ui/hint_window.h"
#include "ui/popup_menu.h"
#include "ui/timer.h"

namespace vatro::sim {

namespace {

// Only looks at the front of the queue. An event that fails this check stays there, so a later
// `expect event` can still read it.
void ExpectNoEvent(ScenarioRunner& r, const ScriptLine& line) {
    auto& events = r.platform().events();
    r.expectEqual(line, "next event", "", events.empty() ? "" : JoinWords(events.front()));
}

// Takes the front event off the queue whether or not it matches, so the next check goes on with
// the one behind it. The words compared start at the third, the event's kind, because the first
// two are `expect event`.
void ExpectEvent(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() < 3) r.malformed(line, "expect event KIND ARGS");
    std::string expected = JoinWords(w, 2);
    auto& events = r.platform().events();
    if (events.empty()) return r.expectEqual(line, "next event", expected, "(no event)");
    std::vector<std::string> found = events.front();
    events.pop_front();
    r.expectEqual(line, "next event", expected, JoinWords(found));
}

// Three words ending in `absent` ask whether the file exists at all; five words ask for one key.
// In the longer form a missing file counts as a missing key, so `absent` holds for both.
void ExpectFile(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    auto text = r.platform().file(r.settingsPath());
    if (w.size() == 3 && w[2] == "absent")
        return r.expectEqual(line, "settings file", "absent", text ? "present" : "absent");
    if (w.size() != 5) r.malformed(line, "expect file SECTION KEY VALUE|absent");
    std::optional<std::string> value = text ? ini::FindValue(*text, w[2], w[3]) : std::nullopt;
    std::string what = "file [" + w[2] + "] " + w[3];
    if (w[4] == "absent") r.expectEqual(line, what, "absent", value ? *value : "absent");
    else r.expectEqual(line, what, w[4], value ? *value : "(absent)");
}

void ExpectFileText(ScenarioRunner& r, const ScriptLine& line) {
    auto text = r.platform().file(r.settingsPath());
    // Both texts are rebuilt with one newline after each line. The text standing for a missing
    // file has none, so it equals no block, not even an empty one.
    std::string expectedText, foundText;
    for (const auto& l : line.block) expectedText += l + "\n";
    if (text)
        for (const auto& l : SplitLines(*text)) foundText += l + "\n";
    else
        foundText = "(no file)";
    r.expectEqual(line, "settings file text", expectedText, foundText);
}

// Each known property is turned into text, with 1 and 0 for yes and no, so one comparison at the
// end serves them all. words[2] can be read there because ExpectProperty has already counted the
// words.
void ExpectAppProperty(ScenarioRunner& r, const ScriptLine& line, const std::vector<std::string>& parts) {
    if (parts.size() != 2) r.malformed(line, "expect app.PROP VALUE");
    std::string found;
    if (parts[1] == "title") found = r.app().title();
    else if (parts[1] == "window_visible") found = r.platform().applicationWindowVisible() ? "1" : "0";
    else if (parts[1] == "running") found = r.running() ? "1" : "0";
    else if (parts[1] == "exit_status") found = std::to_string(r.exitStatus());
    else if (parts[1] == "settings_file") found = r.settingsPath();
    else if (parts[1] == "hint") {
        const ui::HintWindow* hint = r.app().hintWindow();
        found = hint && hint->shown() ? hint->text() : "";
    } else if (parts[1] == "hint_left" || parts[1] == "hint_top") {
        // Where the hint stands on the screen, empty when none shows.
        const ui::HintWindow* hint = r.app().hintWindow();
        // position() is asked only while the hint shows. The default point is never printed,
        // because the next line tests the same condition again.
        platform::Point at = hint && hint->shown() ? hint->position() : platform::Point{};
        found = !hint || !hint->shown() ? "" : std::to_string(parts[1] == "hint_left" ? at.x : at.y);
    } else r.malformed(line, "unknown property " + line.words[1]);
    r.expectEqual(line, line.words[1], line.words[2], found);
}

// pMenu.ITEM.PROP; false when no menu has that name.
bool ExpectMenuProperty(ScenarioRunner& r, const ScriptLine& line, const std::vector<std::string>& parts) {
    // Once a menu's name matches, a wrong item or property is reported here as an error of its own
    // and never reaches the caller's `unknown form`.
    for (ui::PopupMenu* menu : r.app().allMenus()) {
        if (menu->name() != parts[0]) continue;
        if (parts.size() != 3) r.malformed(line, "expect MENU.ITEM.PROP VALUE");
        ui::MenuItem* item = menu->item(parts[1]);
        if (!item) r.malformed(line, "no item " + parts[1] + " in " + parts[0]);
        ui::PropertyList props;
        item->describe(props);
        // These two come from the menu and not from the item, so they must join the list before
        // the search below.
        if (parts[2] == "open") props.emplace_back("open", menu->isOpen() ? "1" : "0");
        if (parts[2] == "highlighted") props.emplace_back("highlighted", menu->highlighted() == item ? "1" : "0");
        for (auto& [key, value] : props)
            if (key == parts[2]) {
                r.expectEqual(line, line.words[1], line.words[2], value);
                return true;
            }
        r.malformed(line, "unknown property " + line.words[1]);
    }
    return false;
}

// What the window system knows of a form's window: minimised by the window manager, the
// keyboard focus, marked as a modal dialog, taking input. A form without a window reads 0.
std::optional<std::string> WindowProperty(ScenarioRunner& r, ui::Form& form, const std::string& name) {
    // A null window stands for a form without one, and each flag below tests for it before use.
    // Only `window_enabled` is answered without asking that the window be visible.
    platform::headless::HeadlessWindow* window = form.window() ? r.platform().windowFor(form) : nullptr;
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    bool shown = window && window->visible();
    if (name == "minimized") return flag(shown && window->minimized());
    if (name == "active") return flag(shown && r.platform().activeWindow() == window);
    if (name == "window_modal") return flag(shown && window->modality() == platform::Modality::Modal);
    if (name == "window_enabled") return flag(window && window->inputEnabled());
    // Not a failure: the name is none of the window's, and the caller then looks among the
    // properties the form describes.
    return std::nullopt;
}

void ExpectControlProperty(ScenarioRunner& r, const ScriptLine& line, ui::Form& form,
                           const std::vector<std::string>& parts) {
    const std::string& what = line.words[1];
    // A check of a form never shown asks for its layout as it would stand on screen.
    form.measureTexts();
    if (parts.size() == 2) {
        // The window's names are tried first, so they win over a property of the same name that
        // the form describes.
        if (auto found = WindowProperty(r, form, parts[1])) return r.expectEqual(line, what, line.words[2], *found);
        auto value = Property(form, parts[1]);
        if (!value) r.malformed(line, "unknown property " + what);
        return r.expectEqual(line, what, line.words[2], *value);
    }
    if (parts.size() != 3) r.malformed(line, "expect FORM.CONTROL.PROP VALUE");
    ui::Control* control = form.find(parts[1]);
    if (!control || control == &form) r.malformed(line, "unknown control " + parts[0] + "." + parts[1]);
    auto value = Property(*control, parts[2]);
    if (!value) r.malformed(line, "unknown property " + what);
    r.expectEqual(line, what, line.words[2], *value);
}

void ExpectProperty(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() != 3) r.malformed(line, "expect NAME VALUE (quote values with blanks)");
    auto parts = SplitDots(w[1]);
    if (parts[0] == "app") return ExpectAppProperty(r, line, parts);
    if (ui::Form* form = r.findForm(parts[0])) return ExpectControlProperty(r, line, *form, parts);
    // Reached only when findForm() knows no form of that name. A closed error report then reads 0
    // for `visible` and `modal`, where any other unknown name ends as an error.
    if (parts[0] == "MessageBox" && parts.size() == 2 && (parts[1] == "visible" || parts[1] == "modal")) {
        // An error report exists only while it is open.
        return r.expectEqual(line, w[1], w[2], "0");
    }
    // Menus come last, so a form hides a menu of the same name.
    if (!ExpectMenuProperty(r, line, parts)) r.malformed(line, "unknown form " + parts[0]);
}

// The kinds of `expect` other than a property, by their second word.
constexpr Command kExpectKinds[] = {
    {"no-event", Phase::Check, ExpectNoEvent},
    {"event", Phase::Check, ExpectEvent},
    {"file", Phase::Check, ExpectFile},
    {"file-text", Phase::Check, ExpectFileText},
};

// The second word is looked up among the kinds first, so `expect event` is never taken for a
// property. Any other word goes to ExpectProperty, which wants exactly three words.
void Expect(ScenarioRunner& r, const ScriptLine& line) {
    if (!r.started()) r.malformed(line, "expect before start");
    if (line.words.size() < 2) r.malformed(line, "expect what?");
    for (const Command& kind : kExpectKinds)
        if (kind.name == line.words[1]) return kind.handler(r, line);
    ExpectProperty(r, line);
}

void ForgetEvents(ScenarioRunner& r, const ScriptLine&) { r.platform().events().clear(); }

// Finishes a line the caller has begun: the indent and the name must be printed before this call.
// Each pair follows after a blank, with its value passed through Quote().
void PrintProperties(const ui::PropertyList& props) {
    for (auto& [key, value] : props) std::cout << ' ' << key << '=' << Quote(value);
    std::cout << '\n';
}

void DumpControl(const ui::Control& control, int depth) {
    ui::PropertyList props = Describe(control);
    std::cout << std::string(static_cast<std::size_t>(depth * 2), ' ') << control.name();
    PrintProperties(props);
    for (auto& child : control.children()) DumpControl(*child, depth + 1);
}

// Texts are measured before anything is printed, as ExpectControlProperty does before it reads, so
// a dump and a check see the same layout.
void DumpForm(ui::Form& form) {
    form.measureTexts();
    DumpControl(form, 0);
    for (auto& menu : form.menus()) {
        std::cout << "  menu " << menu->name() << " open=" << (menu->isOpen() ? 1 : 0) << '\n';
        for (auto& item : menu->items()) {
            ui::PropertyList props;
            item.describe(props);
            // Where the item stands in the open menu, for tools that click it.
            platform::Rect place = menu->itemRect(item);
            // The first element spells out std::pair, which fixes the type that the bare braces
            // after it are converted to.
            for (auto [key, value] : {std::pair{"left", place.x}, {"top", place.y}, {"width", place.width},
                                      {"height", place.height}})
                props.emplace_back(key, std::to_string(value));
            std::cout << "    " << item.name;
            PrintProperties(props);
        }
    }
    for (auto& timer : form.timers())
        std::cout << "  timer " << timer->name() << " interval=" << timer->interval() << '\n';
}

void Dump(ScenarioRunner& r, const ScriptLine&) {
    if (!r.started()) {
        std::cout << "(the program has not started)\n";
        return;
    }
    std::cout << "app title=" << Quote(r.app().title())
              << " window_visible=" << (r.platform().applicationWindowVisible() ? 1 : 0)
              << " running=" << (r.running() ? 1 : 0) << '\n';
    for (ui::Form* form : r.app().allForms()) DumpForm(*form);
    // The events are printed but not taken off the queue, so a dump between two checks does not
    // change which event the second one reads.
    for (const auto& event : r.platform().events()) std::cout << "event " << JoinWords(event) << '\n';
}

void Screenshot(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() != 3) r.malformed(line, "screenshot FORM FILE");
    // Painting comes first so that the pixels read below show what the program has changed since
    // it last painted.
    r.platform().paintAll();
    bool written = false;
    if (w[1] == "screen") {
        platform::Size s = r.platform().screenSize();
        written = platform::headless::WritePng(w[2], s.width, s.height, r.platform().screenPixels());
    } else {
        ui::Form* form = r.findForm(w[1]);
        if (!form) r.malformed(line, "unknown form " + w[1]);
        // A form can lack a window, or have one and not be showing. Either way there is no picture
        // to take, and the line is reported before any file is written.
        auto* window = form->window() ? r.platform().windowFor(*form) : nullptr;
        if (!window || !form->showing()) r.malformed(line, w[1] + " is not on screen");
        platform::Size s = window->clientSize();
        written = platform::headless::WritePng(w[2], s.width, s.height, window->pixels());
    }
    if (!written) r.malformed(line, "cannot write " + w[2]);
}

// expect-pixel FORM|screen X Y COLOR...: the pixel at X, Y of the form's client area (or
// of the screen) and, for each further colour, the next one to its right.
void ExpectPixel(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    const char* usage = "expect-pixel FORM|screen X Y COLOR...";
    if (w.size() < 5) r.malformed(line, usage);
    std::optional<long long> x = r.number(line, w[2], -kMaxCoordinate, kMaxCoordinate, usage);
    std::optional<long long> y = r.number(line, w[3], -kMaxCoordinate, kMaxCoordinate, usage);
    r.platform().paintAll();
    platform::Size size;
    std::vector<std::uint32_t> pixels;
    if (w[1] == "screen") {
        size = r.platform().screenSize();
        pixels = r.platform().screenPixels();
    } else {
        ui::Form* form = r.findForm(w[1]);
        if (!form) r.malformed(line, "unknown form " + w[1]);
        auto* window = form->window() ? r.platform().windowFor(*form) : nullptr;
        if (!window || !form->showing()) r.malformed(line, w[1] + " is not on screen");
        size = window->clientSize();
        pixels = window->pixels();
    }
    std::string expected, found;
    for (std::size_t i = 4; i < w.size(); ++i) {
        auto color = ui::ColorFromName(w[i]);
        // The digits are checked before the conversion because stoul() by itself accepts leading
        // blanks and a sign, and stops quietly at the first character that is no digit.
        if (!color && w[i].size() == 7 && w[i][0] == '#' &&
            w[i].find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
            color = ui::Color{static_cast<std::uint32_t>(std::stoul(w[i].substr(1), nullptr, 16))};
        if (!color) r.malformed(line, "unknown colour " + w[i]);
        // The colours start at word 4, so with X 10 three colours stand for the pixels 10, 11 and
        // 12 of row Y. Each is tested against the bounds, so a run past the right edge is an error
        // and does not carry on into the next row.
        long long px = *x + static_cast<long long>(i - 4), py = *y;
        if (px < 0 || py < 0 || px >= size.width || py >= size.height)
            r.malformed(line, "pixel " + std::to_string(px) + "," + std::to_string(py) + " lies outside " + w[1]);
        if (!expected.empty()) expected += ' ', found += ' ';
        // Both sides go through ColorName(), so a colour written in hexadecimal and the same
        // colour written by name give equal texts.
        expected += ui::ColorName(ui::Color{ui::ToRgb(*color)});
        // The pixels lie row after row: in an area 100 wide, pixel 11,5 is element 5 * 100 + 11 =
        // 511.
        found += ui::ColorName(ui::Color{pixels[static_cast<std::size_t>(py * size.width + px)]});
    }
    r.expectEqual(line, "pixels at " + w[2] + "," + w[3] + " of " + w[1], expected, found);
}

// expect-texts-fit FORM...: every text each form shows is whole, within its control and
// under no control painted over it.
void ExpectTextsFit(ScenarioRunner& r, const ScriptLine& line) {
    const auto& w = line.words;
    if (w.size() < 2) r.malformed(line, "expect-texts-fit FORM...");
    // Each form gets a comparison of its own, so a failure names the form it belongs to. The cuts
    // are joined with `; `, and an empty text means none were found.
    for (std::size_t i = 1; i < w.size(); ++i) {
        ui::Form& form = r.formOnScreen(line, w[i]);
        std::string found;
        for (const std::string& cut : CutTexts(form)) found += (found.empty() ? "" : "; ") + cut;
        r.expectEqual(line, "texts cut on " + w[i], "", found);
    }
}

constexpr Command kCommands[] = {
    {"expect", Phase::Check, Expect},
    {"expect-texts-fit", Phase::Check, ExpectTextsFit},
    {"forget-events", Phase::Check, ForgetEvents},
    {"dump", Phase::Check, Dump},
    {"screenshot", Phase::Check, Screenshot},
    {"expect-pixel", Phase::Check, ExpectPixel},
};

}  // namespace

std::span<const Command> CheckCommands() { return kCommands; }

}  // namespace vatro::sim
