#!/usr/bin/python3
"""Backend tests of the real program at a density: Xft.dpi set through xrdb on the test's own
X server before the program starts. The bar, its menu and the options dialog grow by the
one rounding rule, the texts still fit their boxes (the bar's labels; in the dialog the
limit's caption ends before the number box), and screenshots of the bar and of the dialog
are kept in OUTPUT-FOLDER for a person to look at.

    scaling_test.py DPI PATH-TO-VATRO OUTPUT-FOLDER

The boxes the texts must fit are the layout tables' at 96 DPI, from vatro-sim's dump, grown
by the rounding rule here; the clicks go where the dump at the test's density puts them.
"""

import os
import sys

from places import PLACES, sim_beside
from xsession import (BAR_TITLE, SCREEN_HEIGHT, SCREEN_WIDTH, Session, check, list_cases, log, poll, require,
                      run_test)

# The densities the layouts are checked at (Xft.dpi through xrdb); any other may be named.
DENSITIES = ["96", "120", "144", "168", "192"]
X_TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "import", "xrdb")
SETTINGS = "[Lomake]\nTst=101\nP=1\n[Options]\nHD=3\nFree=2\nLt=1\n"


def mul_div(value, dpi):
    """value * dpi / 96, to the nearest integer with halves away from zero."""
    product = abs(value) * dpi
    rounded = (product + 48) // 96
    return rounded if value >= 0 else -rounded


def scaled(rect, dpi, origin=(0, 0)):
    """A layout row's rectangle on screen: its edges scaled, inside a scaled parent."""
    x, y, w, h = rect
    left, top = mul_div(x, dpi), mul_div(y, dpi)
    return (origin[0] + left, origin[1] + top, mul_div(x + w, dpi) - left, mul_div(y + h, dpi) - top)


def in_panel(form, panel, control):
    """A control's rectangle at 96 DPI in its panel, and the panel's in the form."""
    outer = PLACES.rect(form, panel)
    x, y, w, h = PLACES.rect(form, control)
    return outer, (x - outer[0], y - outer[1], w, h)


def labels():
    """The bar's text labels in their panels."""
    return {"the clock": in_panel("Lomake", "Panel2", "Kellonaika"),
            "the date": in_panel("Lomake", "Panel4", "lPaivays"),
            "the free space": in_panel("Lomake", "Panel3", "Vapaatila")}


def ink_columns(shot, bar, rect):
    """The screen columns of the rectangle (bar coordinates) that hold dark text pixels."""
    x, y, w, h = rect
    return sorted({x + dx for dy in range(h) for dx in range(w)
                   if sum(shot.pixel(bar.x + x + dx, bar.y + y + dy)) < 200})


def limit_caption_fits(shot, dialog, dpi):
    """The caption's ink ends at least a column before the number box, which would cover
    what reaches further: "Vapaatilan raja" in Panel3, left of the number box."""
    panel, caption = in_panel("Options", "Panel3", "Label6")
    origin = scaled(panel, dpi)[:2]
    caption, box = scaled(caption, dpi, origin), scaled(in_panel("Options", "Panel3", "spinni")[1], dpi, origin)
    columns = ink_columns(shot, dialog, (caption[0], caption[1], box[0] - caption[0], caption[3]))
    check(columns, "the limit's caption is drawn")
    log(f"the limit's caption: ink in columns {columns[0]}..{columns[-1]}, the number box from {box[0]}")
    check(columns[-1] < box[0] - 1, f"the limit's caption ends before the number box at {box[0]}: ink reaches {columns[-1]}")


def save(s, path, window):
    s.x("import", "-window", "root", "-crop", f"{window.width}x{window.height}+{window.x}+{window.y}", "+repage", path)
    log(f"screenshot {path}")


def dense_display(s, dpi, out):
    resources = os.path.join(s.dir, "resources")
    with open(resources, "w") as f:
        f.write(f"Xft.dpi: {dpi}\n")
    s.x("xrdb", "-nocpp", "-merge", resources)
    check(f"Xft.dpi:\t{dpi}" in s.x("xrdb", "-query"), "the display's resources hold Xft.dpi")

    s.write_settings(SETTINGS)
    s.start_bar()
    bar = s.wait_bar(timeout=20)
    size = (mul_div(377, dpi), mul_div(29, dpi))
    check((bar.width, bar.height) == size, f"the bar is {size[0]} x {size[1]} at {dpi} DPI: {bar}")
    check((bar.x, bar.y) == (SCREEN_WIDTH - size[0], 0), f"the bar stands at the upper right corner: {bar}")
    s.park_pointer()

    # Every text is there and ends before its label's edge, where it would be cut.
    boxes = labels()

    def texts_drawn():
        shot = s.screenshot()
        return shot if all(ink_columns(shot, bar, scaled(label, dpi, scaled(panel, dpi)[:2]))
                           for panel, label in boxes.values()) else None

    shot = poll("the bar's texts", texts_drawn, timeout=5)
    for what, (panel, label) in boxes.items():
        box = scaled(label, dpi, scaled(panel, dpi)[:2])
        columns = ink_columns(shot, bar, box)
        log(f"{what}: text in columns {columns[0]}..{columns[-1]} of the label {box}")
        check(columns[-1] < box[0] + box[2] - 1, f"{what} fits its label {box}: ink reaches column {columns[-1]}")
    save(s, os.path.join(out, f"bar_{dpi}dpi.png"), bar)

    # The menu's rows and frame grow too.
    dense = PLACES.at(dpi)
    s.click(bar, *dense.clock_box, button=3)
    popup = s.wait_popup()
    first = PLACES.menu_item_rect(PLACES.menu_items[0])
    frame, row, rows = first[1], first[3], len(PLACES.menu_items)
    check(popup.height == 2 * mul_div(frame, dpi) + rows * mul_div(row, dpi),
          f"the menu's {rows} rows are scaled: {popup}")
    s.click(popup, *dense.menu_item("Asetukset"))
    dialog = s.wait_window("Asetukset")
    client = tuple(mul_div(v, dpi) for v in PLACES.client_size("Options"))
    check((dialog.width, dialog.height) == client, f"the options dialog's client area is {client}: {dialog}")
    check(dialog.x + dialog.width <= SCREEN_WIDTH and dialog.y + dialog.height <= SCREEN_HEIGHT,
          f"the options dialog lies on the screen: {dialog}")
    s.park_pointer()
    poll("the options dialog to be painted", lambda: len(set(s.screenshot().area(dialog.x, dialog.y, dialog.width, 40))) > 2,
         timeout=5)
    save(s, os.path.join(out, f"options_{dpi}dpi.png"), dialog)
    limit_caption_fits(s.screenshot(), dialog, dpi)


def run(dpi, vatro, out):
    dpi = int(dpi)
    require(X_TOOLS)
    check(os.access(vatro, os.X_OK), f"{vatro} is not an executable")
    PLACES.use(sim_beside(vatro))
    PLACES.at(dpi).layout()
    os.makedirs(out, exist_ok=True)
    with Session(f"scaling-{dpi}", vatro) as s:
        dense_display(s, dpi, out)


def main():
    list_cases(DENSITIES)
    return run_test("DPI PATH-TO-VATRO OUTPUT-FOLDER", str.isdigit, run)


if __name__ == "__main__":
    sys.exit(main())
