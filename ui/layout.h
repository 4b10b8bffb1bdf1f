// Window layouts as data: each form is described once, by its window properties, a table
// of its controls (name, kind, parent, place and size, then the row's options) and tables
// of its menus and timers, and the Form base class builds it. Members bind to what was
// built by name (control, menu, menuItem, timer), so a name misspelt on either side stops
// the form's construction.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "platform/geometry.h"
#include "platform/image.h"
#include "ui/color.h"
#include "ui/form.h"
#include "ui/popup_menu.h"

namespace vatro::ui {

enum class Kind { Panel, Label, Picture, SpeedButton, Button, Gauge, CheckBox, RadioButton, SpinEdit, DriveSelector };

// Style flags of a row; combine with |.
inline constexpr unsigned kPlain = 0;
inline constexpr unsigned kBold = 1u << 0;
inline constexpr unsigned kTransparent = 1u << 1;
inline constexpr unsigned kAutoSize = 1u << 2;      // labels: sized to the text (otherwise fixed, cutting the text off)
inline constexpr unsigned kWordWrap = 1u << 3;
inline constexpr unsigned kHidden = 1u << 4;
inline constexpr unsigned kDisabled = 1u << 5;
inline constexpr unsigned kChecked = 1u << 6;
inline constexpr unsigned kStretch = 1u << 7;       // pictures: scaled to the control
inline constexpr unsigned kCentered = 1u << 8;      // labels: text centred
inline constexpr unsigned kShowHint = 1u << 9;
inline constexpr unsigned kLowered = 1u << 10;      // panels: lowered outer bevel instead of raised
inline constexpr unsigned kInnerRaised = 1u << 11;  // panels: a raised inner bevel as well
inline constexpr unsigned kDefault = 1u << 12;      // buttons: the form's default button
inline constexpr unsigned kCancel = 1u << 14;       // buttons, flat ones too: Escape presses it
inline constexpr unsigned kTabStop = 1u << 15;      // flat buttons and labels: the keyboard reaches them too

// A handler of the form that the description builds: one of its class's member functions,
// named in the table as On<&TForm::ButtonClick>. The one way a form binds its handlers:
// events outside the tables (the application's) are bound as Bound(form, On<&TForm::X>).
using FormHandler = void (*)(Form& form);

template <class>
struct HandlerOf;
template <class F, class... Args>
struct HandlerOf<void (F::*)(Args...)> {
    using Function = void (*)(Form&, Args...);
    template <auto handler>
    static void Run(Form& form, Args... args) {
        (static_cast<F&>(form).*handler)(std::forward<Args>(args)...);
    }
};
template <auto handler>
inline constexpr typename HandlerOf<decltype(handler)>::Function On =
    &HandlerOf<decltype(handler)>::template Run<handler>;

// What a row may say beyond its place; written with designated initializers, so a row
// names only what it sets: {.text = "OK", .style = kBold}.
struct RowOptions {
    std::string_view text = {};
    const platform::Image& (*picture)() = nullptr;
    unsigned style = kPlain;
    std::string_view hint = {};
    // What a screen reader calls a control that shows neither a caption nor a hint.
    std::string_view accessibleName = {};
    int minValue = 0;   // spin edits: range and value
    int maxValue = 0;
    int value = 0;
    std::optional<Color> color = {};       // the background, where not the parent's
    std::optional<Color> fontColor = {};
    std::optional<Color> foreColor = {};   // gauges: the filled part, and the rest
    std::optional<Color> backColor = {};
    int progress = 0;                      // gauges
    FormHandler onClick = nullptr;
    FormHandler onDblClick = nullptr;
    FormHandler onChange = nullptr;   // drive selectors
};

struct LayoutRow {
    std::string_view name;
    Kind kind;
    std::string_view parent;   // empty: the form itself
    platform::Rect bounds;
    RowOptions options = {};
};

// A menu item: its name, its caption and what choosing it runs.
struct MenuItemRow {
    std::string_view name;
    std::string_view caption;
    MenuItemKind kind = MenuItemKind::Plain;
    FormHandler onClick = nullptr;
};

struct MenuRow {
    std::string_view name;
    std::span<const MenuItemRow> items;
};

struct TimerRow {
    std::string_view name;
    int intervalMs;
    FormHandler onTimer = nullptr;
};

// A whole form: its window as designed, then its controls. The window properties are set
// before the rows are built, so the table is built on a form of its design size.
struct FormDescription {
    std::string_view caption = {};
    BorderStyle frame = BorderStyle::bsSingle;
    BorderIcons borderIcons = {};
    platform::Size clientSize = {};
    platform::Point designedPosition = {};   // the outer top-left corner
    FormPosition position = FormPosition::poDesigned;
    Color color = clBtnFace;
    FormRole role = FormRole::ByFrame;
    InitialFocus initialFocus = InitialFocus::FirstTabStop;
    std::span<const LayoutRow> rows = {};
    std::span<const MenuRow> menus = {};
    // The menu a right click on the form opens (where no control has one of its own).
    std::string_view popupMenu = {};
    std::span<const TimerRow> timers = {};
    FormHandler onCreate = nullptr;
    FormHandler onShow = nullptr;
    FormHandler onDestroy = nullptr;
};

// The handler that runs `handler` on `form`, or an empty one.
Handler Bound(Form& form, FormHandler handler);
template <class... Args>
std::function<void(Args...)> Bound(Form& form, void (*handler)(Form&, Args...)) {
    if (!handler) return {};
    return [&form, handler](Args... args) { handler(form, std::forward<Args>(args)...); };
}

// Creates the rows' controls in order on the form; a row's parent must come before it.
void BuildLayout(Form& form, std::span<const LayoutRow> rows);
// Creates the menus with their items, and the timers.
void BuildMenus(Form& form, std::span<const MenuRow> menus);
void BuildTimers(Form& form, std::span<const TimerRow> timers);

template <class T>
T& Form::control(std::string_view name) {
    return dynamic_cast<T&>(controlNamed(name));
}

}  // namespace vatro::ui
