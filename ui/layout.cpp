/*
 * Turns the layout tables into live controls, menus and timers on a form. BuildLayout walks its
 * rows in order: it looks up the parent, has Create make the control with the options its kind
 * reads, then scales the bounds and applies the options common to all kinds. Parents are found by
 * name among what is already built, so order in the table matters. Bound ties the tables' plain
 * function pointers to this one form; the resulting handlers keep a reference to it and must not
 * run after it is gone.
 */
#include "ui/layout.h"

#include <stdexcept>
#include <string>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/drive_selector.h"
#include "ui/form.h"
#include "ui/gauge.h"
#include "ui/label.h"
#include "ui/panel.h"
#include "ui/picture.h"
#include "ui/radio_button.h"
#include "ui/speed_button.h"
#include "ui/spin_edit.h"
#include "ui/timer.h"

namespace vatro::ui {

namespace {

// Passes the bounds on unscaled, as the table gives them; BuildLayout scales them afterwards. A
// style flag that neither the row's kind reads here nor BuildLayout reads later has no effect.
Control& Create(Form& form, Control& parent, const LayoutRow& row) {
    const RowOptions& options = row.options;
    std::string name(row.name);
    std::string text(options.text);
    // A button splits its picture when first painted, and a picture control fetches its own then.
    auto picture = [&]() -> const platform::Image* { return options.picture ? &options.picture() : nullptr; };
    auto has = [&](unsigned flag) { return (options.style & flag) != 0; };
    switch (row.kind) {
        case Kind::Panel:
            return parent.add<Panel>(name, row.bounds, has(kLowered) ? Bevel::Lowered : Bevel::Raised,
                                     has(kInnerRaised) ? Bevel::Raised : Bevel::None);
        case Kind::Label: {
            Label& label = parent.add<Label>(name, row.bounds, text, has(kAutoSize) ? LabelSizing::AutoSize : LabelSizing::Fixed,
                                             has(kWordWrap) ? LabelWrap::WordWrap : LabelWrap::SingleLine,
                                             has(kTransparent) ? Background::Transparent : Background::Opaque);
            if (has(kCentered)) label.setAlignment(Alignment::Center);
            return label;
        }
        case Kind::Picture:
            return parent.add<Picture>(name, row.bounds, options.picture, has(kStretch) ? PictureFit::Stretch : PictureFit::TopLeft,
                                       Background::Transparent);
        case Kind::SpeedButton: return parent.add<SpeedButton>(name, row.bounds, text, picture());
        case Kind::Button: {
            Button& button = parent.add<Button>(name, row.bounds, text, picture());
            if (has(kDefault)) form.setDefaultButton(&button);
            return button;
        }
        case Kind::Gauge: {
            Gauge& gauge = parent.add<Gauge>(name, row.bounds);
            // A colour the row leaves out is not set, so the gauge keeps its own.
            if (options.foreColor) gauge.setForeColor(*options.foreColor);
            if (options.backColor) gauge.setBackColor(*options.backColor);
            gauge.setProgress(options.progress);
            return gauge;
        }
        case Kind::CheckBox: {
            CheckBox& box = parent.add<CheckBox>(name, row.bounds, text);
            box.setChecked(has(kChecked));
            return box;
        }
        case Kind::RadioButton: {
            RadioButton& radio = parent.add<RadioButton>(name, row.bounds, text);
            radio.setChecked(has(kChecked));
            return radio;
        }
        case Kind::SpinEdit:
            return parent.add<SpinEdit>(name, row.bounds, options.minValue, options.maxValue, options.value);
        case Kind::DriveSelector: {
            DriveSelector& selector =
                parent.add<DriveSelector>(name, row.bounds, form.application().services().drives.currentDirectory());
            // Bound here because only this kind has the event; the click handlers are common to
            // all kinds and follow in BuildLayout.
            selector.onChange = Bound(form, options.onChange);
            return selector;
        }
    }
    // Each enumerator returns from its own case, so only a value outside Kind gets here. A new
    // kind needs a case above, or its first row throws.
    throw std::logic_error("unknown control kind");
}

}  // namespace

// A null handler must give an empty Handler rather than a wrapper that does nothing:
// Label::keyDown, for one, tests onDblClick and would otherwise consume Enter and Space without
// effect.
Handler Bound(Form& form, FormHandler handler) {
    if (!handler) return {};
    return [&form, handler] { handler(form); };
}

void BuildLayout(Form& form, std::span<const LayoutRow> rows) {
    for (const LayoutRow& row : rows) {
        Control& parent = row.parent.empty() ? static_cast<Control&>(form) : form.control<Control>(row.parent);
        // The bounds are read back from the control, not the row, and recorded before scaling. At
        // a scale of 1.5 a control 100 wide keeps 100 as its designed width and gets 150 as its
        // actual one; in the other order 150 would be recorded as the design.
        Control& c = Create(form, parent, row);
        // Rows give 96-DPI pixels (after a control's own defaults for an empty size).
        c.setDesignedBounds(c.bounds());
        c.setBounds(form.scale().rect(c.bounds()));
        const RowOptions& options = row.options;
        // Derived from the control's current font, so only the weight changes.
        if (options.style & kBold) c.setFont(c.font().bold());
        if (options.style & kHidden) c.setVisible(false);
        if (options.style & kDisabled) c.setEnabled(false);
        if (options.style & kShowHint) c.setShowHint(true);
        if (options.style & kCancel) form.setCancelButton(&c);
        if (options.style & kTabStop) c.makeTabStop();
        if (!options.hint.empty()) c.setHint(std::string(options.hint));
        if (!options.accessibleName.empty()) c.setAccessibleName(std::string(options.accessibleName));
        if (options.color) c.setColor(*options.color);
        if (options.fontColor) c.setFontColor(*options.fontColor);
        // Assigned for each row, with or without a handler: a row that names none clears whatever
        // the control's constructor may have put there.
        c.onClick = Bound(form, options.onClick);
        c.onDblClick = Bound(form, options.onDblClick);
        // Nothing is made ready here: auto-sized labels measure themselves when the form
        // first shows (Form::measureTexts), a drive list fills when it is first needed.
    }
}

void BuildMenus(Form& form, std::span<const MenuRow> menus) {
    for (const MenuRow& row : menus) {
        PopupMenu& menu = form.addMenu(std::string(row.name));
        for (const MenuItemRow& item : row.items)
            menu.addItem(std::string(item.name), std::string(item.caption), item.kind, Bound(form, item.onClick));
    }
}

void BuildTimers(Form& form, std::span<const TimerRow> timers) {
    // A row without a handler still creates its timer, with an empty onTimer.
    for (const TimerRow& row : timers) form.addTimer(std::string(row.name), row.intervalMs).onTimer = Bound(form, row.onTimer);
}

}  // namespace vatro::ui
