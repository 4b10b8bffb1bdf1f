#!/usr/bin/python3
"""Backend tests of the real program on a headless sway, through its Wayland backend.

    wayland_test.py CASE PATH-TO-VATRO PATH-TO-VATRO-WL-PROBE

Input goes through the compositor (the probe's virtual pointer), pictures come from grim.
Click positions are the controls' places in their windows' layout tables.
"""

import os
import re
import subprocess
import sys
import time

from backend_test import choose as x11_choose
from backend_test import start_marked_bar as x11_start_marked_bar
from backend_test import FONT_FILE, MARKED, dark, untraced_leaks
from places import PLACES, sim_beside
from session import end
from wlsession import BACKGROUND, SCREEN_HEIGHT, SCREEN_WIDTH, WlSession, require
from xsession import (BAR_HEIGHT, BAR_TITLE, BAR_WIDTH, SILVER, WAYLAND_LIBRARIES, X11_LIBRARIES, Session,
                      TestFailure, check, fail, list_cases, log, parse_ini, poll, case_names, run_test)

ABOUT_TITLE = "Vatro - Tietoja"
CONFIRM_TITLE = "Vatroin sulkeminen"
OPTIONS_TITLE = "Asetukset"
HINT_BACKGROUND = (255, 255, 225)
OTHER_BLUE = (0, 0, 255)


def under_selector():
    """30 rows of the options dialog below its drive selector: the dialog's own surface until
    the drive list drops over it."""
    x, y, w, h = PLACES.rect("Options", "A_valitsin")
    return x, y + h + 1, w, 30


def bar_shown_at(shot, place, scale=1):
    """The bar is exactly BAR_WIDTH x BAR_HEIGHT (times the output's scale) at `place`, in
    device pixels: silver between its boxes, the background right outside each edge that
    lies on the screen."""
    x, y = place
    BAR_WIDTH, BAR_HEIGHT = globals()["BAR_WIDTH"] * scale, globals()["BAR_HEIGHT"] * scale
    screen_width, screen_height = shot.width, shot.height
    if any(shot.pixel(x + gx, y + gy) != SILVER for gx, gy in PLACES.at(96 * scale).panel_gaps):
        return False
    outside = []
    if x > 0:
        outside.append((x - 1, y + BAR_HEIGHT // 2))
    if x + BAR_WIDTH < screen_width:
        outside.append((x + BAR_WIDTH, y + BAR_HEIGHT // 2))
    if y > 0:
        outside.append((x + BAR_WIDTH // 2, y - 1))
    if y + BAR_HEIGHT < screen_height:
        outside.append((x + BAR_WIDTH // 2, y + BAR_HEIGHT))
    inside = [(x, y), (x + BAR_WIDTH - 1, y), (x, y + BAR_HEIGHT - 1), (x + BAR_WIDTH - 1, y + BAR_HEIGHT - 1)]
    on_screen = [(px, py) for px, py in inside if 0 <= px < screen_width and 0 <= py < screen_height]
    return (all(shot.pixel(*p) == BACKGROUND for p in outside) and
            all(shot.pixel(*p) != BACKGROUND for p in on_screen))


def wait_bar_at(s, place, what):
    try:
        return poll(what, lambda: (lambda shot: shot if bar_shown_at(shot, place, s.scale) else None)(s.screenshot()))
    except TestFailure as error:
        s.save_screenshot(os.path.join(s.dir, "last.png"))
        fail(f"{error}: expected the bar at {place}; see {s.dir}/last.png")


def start_bar(s, settings):
    s.write_settings(settings)
    s.start_bar()


def keep_screenshot(s, name):
    """Pictures a person can look at, beside the test's other output."""
    s.save_screenshot(os.path.join(os.getcwd(), f"wayland_{name}.png"))


def clock_area(shot, place):
    x, y, w, h = PLACES.clock_text
    return shot.area(place[0] + x, place[1] + y, w, h)


def open_menu(s, bar, scale=1):
    """A right click on the clock box opens the menu with its corner at the pointer."""
    box = PLACES.at(96 * scale).clock_box
    at = (bar[0] + box[0], bar[1] + box[1])
    s.click(*at, button="right")
    # The background under the bar, until the menu covers it; clear of the pointer's image.
    below = (at[0] + 40 * scale, bar[1] + BAR_HEIGHT * scale + 5)
    poll("the menu at the pointer", lambda: s.screenshot().pixel(*below) == SILVER)
    return at


def choose(s, bar, item):
    at = open_menu(s, bar)
    x, y = PLACES.menu_item(item)
    s.click(at[0] + x, at[1] + y)


# --- the cases ------------------------------------------------------------------------------


def corners(s):
    """The bar is 377 x 29 at each corner for P = 1 to 4 and at the stored place for P = 5; the
    clock ticks; nothing of the X11 backend is in the process; SIGTERM saves the place the
    user sees."""
    right, bottom = SCREEN_WIDTH - BAR_WIDTH, SCREEN_HEIGHT - BAR_HEIGHT
    cases = [(1, (right, 0)), (2, (right, bottom)), (3, (0, bottom)), (4, (0, 0)), (5, (300, 200))]
    for code, place in cases:
        log(f"P={code}")
        start_bar(s, f"[Lomake]\nTst=101\nP={code}\nLeft=300\ntop=200\n")
        shot = wait_bar_at(s, place, f"the bar for P={code}")
        keep_screenshot(s, f"corner_{code}")
        if code == 1:
            time.sleep(1.0)
            poll("the clock to show the next second",
                 lambda: clock_area(s.screenshot(), place) != clock_area(shot, place))
            check(dark(clock_area(s.screenshot(), place)) >= 20, "the clock shows a time")
            s.check_libraries(loaded=WAYLAND_LIBRARIES, foreign=X11_LIBRARIES)
        s.end_bar()
        written = parse_ini(s.settings())["Lomake"]
        check((written.get("Left"), written.get("top")) == tuple(map(str, place)),
              f"P={code}: the exit saved the place shown: {written}")


def on_top(s):
    """With OnT = 1 the bar stays above a focused floating window of another program, with
    OnT = 0 below it; neither way is the bar in the task list."""
    right = SCREEN_WIDTH - BAR_WIDTH
    s.send("window 400 100")   # floated at 1400, 0 by the test's compositor configuration
    poll("the other program's window", lambda: "another program" in s.views())
    gaps = PLACES.panel_gaps
    covered = (right + gaps[0][0], gaps[0][1])  # a silver gap under the other window
    for on_top_value, expected in [(1, SILVER), (0, OTHER_BLUE)]:
        start_bar(s, f"[Lomake]\nTst=101\n[Options]\nOnT={on_top_value}\n")
        uncovered = (right + gaps[2][0], gaps[2][1])
        poll("the bar to show beside the other window", lambda: s.screenshot().pixel(*uncovered) == SILVER)
        time.sleep(0.3)
        colour = s.screenshot().pixel(*covered)
        keep_screenshot(s, f"on_top_{on_top_value}")
        check(colour == expected, f"OnT={on_top_value}: where both stand the screen shows {colour}, not {expected}")
        listed = s.toplevels()
        check(("vatro-test-other", "another program") in listed, f"the task list works: {listed}")
        check(all(app != "vatro" and title != BAR_TITLE for app, title in listed),
              f"the bar is in no task list: {listed}")
        s.end_bar()


def menu_about_exit(s):
    """A right click opens the menu at the pointer; "Tietoja" shows the About box; "Sulje"
    and "Kyllä" end the program with the place and the marker written."""
    bar = (SCREEN_WIDTH - BAR_WIDTH, 0)
    start_bar(s, "[Lomake]\nTst=101\n[Options]\nC1=1\n")
    wait_bar_at(s, bar, "the bar at the top right")
    choose(s, bar, "Tietoja")
    about = s.wait_view(ABOUT_TITLE)
    size = PLACES.client_size("AboutBox")
    check(about[2:] == size, f"the About box is {size}: {about}")
    keep_screenshot(s, "about")
    x, y = PLACES.about_ok
    s.click(about[0] + x, about[1] + y)
    poll("the About box to close", lambda: ABOUT_TITLE not in s.views())

    choose(s, bar, "Sulje")
    confirm = s.wait_view(CONFIRM_TITLE)
    s.click(confirm[0] + PLACES.en[0], confirm[1] + PLACES.en[1])
    poll("the confirmation to close", lambda: CONFIRM_TITLE not in s.views())
    check(s.bar.poll() is None, "the program goes on after \"En\"")
    choose(s, bar, "Sulje")
    confirm = s.wait_view(CONFIRM_TITLE)
    s.click(confirm[0] + PLACES.kylla[0], confirm[1] + PLACES.kylla[1])
    s.check_clean_exit(s.wait_exit())
    written = parse_ini(s.settings())
    check(written.get("Lomake") == {"Tst": "101", "Left": str(bar[0]), "Top": "0"},
          f"the exit wrote the place and the marker: {written}")


def popups(s):
    """Hints and drop-down lists are popups: the space text's hint shows over the bar after a
    rest of the pointer; a double click opens the options, a fixed-size window; its drive
    list drops below its selector, and a press elsewhere closes it and does nothing more."""
    bar = (SCREEN_WIDTH - BAR_WIDTH, 0)
    start_bar(s, "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n")
    wait_bar_at(s, bar, "the bar at the top right")
    space = PLACES.on_space_text
    s.move_pointer(bar[0] + space[0], bar[1] + space[1])
    # The hint opens 20 below the pointer: its first row inside the frame, above the text.
    hint = (bar[0] + space[0], bar[1] + space[1] + 20 + 1)
    poll("the space text's hint", lambda: s.screenshot().pixel(*hint) == HINT_BACKGROUND)
    keep_screenshot(s, "hint")

    s.double_click(bar[0] + space[0], bar[1] + space[1])
    dialog = s.wait_view(OPTIONS_TITLE)
    size = PLACES.client_size("Options")
    check(dialog[2:] == size, f"the options window is {size}: {dialog}")
    check(s.screenshot().pixel(*hint) != HINT_BACKGROUND, "the hint went with the click")
    x, y, w, h = under_selector()

    def under():
        return s.screenshot().area(dialog[0] + x, dialog[1] + y, w, h)

    closed = under()
    # The check box "Aktiiviset värit": its square at its left, pressed on its caption.
    bx, by, bw, bh = PLACES.rect("Options", "cVarit")
    caption = (bx + bh + (bw - bh) // 2, by + bh // 2)
    bw = bh
    box = s.screenshot().area(dialog[0] + bx, dialog[1] + by, bw, bh)
    drive_selector = PLACES.centre("Options", "A_valitsin")
    s.click(dialog[0] + drive_selector[0], dialog[1] + drive_selector[1])
    listed = poll("the drive list below its selector", lambda: (lambda now: now if now != closed else None)(under()))
    check(dark(listed) > dark(closed), "the drive list names a drive")
    keep_screenshot(s, "drive_list")
    # A press outside the list closes it and reaches nothing else: the check box stays as it was.
    s.click(dialog[0] + caption[0], dialog[1] + caption[1])
    poll("the drive list to close", lambda: under() == closed)
    time.sleep(0.3)
    check(s.screenshot().area(dialog[0] + bx, dialog[1] + by, bw, bh) == box,
          "the press that closed the list did not reach the check box beneath")
    check(s.bar.poll() is None and OPTIONS_TITLE in s.views(), "the options stay open")
    s.click(dialog[0] + PLACES.sulje[0], dialog[1] + PLACES.sulje[1])
    poll("the options to close", lambda: OPTIONS_TITLE not in s.views())


def keys(s):
    """Keys come through the compositor's keymap: in the About box Enter and Tab do nothing and
    Escape closes it; in the exit's confirmation Enter and Space on its flat buttons do
    nothing and Escape answers no."""
    bar = (SCREEN_WIDTH - BAR_WIDTH, 0)
    start_bar(s, "[Lomake]\nTst=101\n[Options]\nC1=1\n")
    wait_bar_at(s, bar, "the bar at the top right")
    for title, open_it, inert in [(ABOUT_TITLE, "Tietoja", ["Enter", "Tab", "Shift+Tab"]),
                                  (CONFIRM_TITLE, "Sulje", ["Enter", "Space"])]:
        choose(s, bar, open_it)
        s.wait_view(title)
        for key in inert:
            s.send(f"key {key}")
        time.sleep(0.3)
        check(title in s.views(), f"{inert} leave {title!r} open")
        s.send("key Escape")
        poll(f"Escape to close {title!r}", lambda: title not in s.views())
        check(s.bar.poll() is None, "the program goes on")


def key_repeat(s):
    """A held key repeats, which a Wayland compositor leaves to its clients, at the rate it
    names: Up held on the number box steps it on and on, and stops when let go."""
    bar = (SCREEN_WIDTH - BAR_WIDTH, 0)
    start_bar(s, "[Lomake]\nTst=101\n[Options]\nLeft=100\nTop=100\nHD=3\nCol=1\nVr=25\n")
    wait_bar_at(s, bar, "the bar at the top right")
    choose(s, bar, "Asetukset")
    dialog = s.wait_view(OPTIONS_TITLE)
    x, y, w, h = PLACES.rect("Options", "spinni")
    s.click(dialog[0] + x + 6, dialog[1] + y + h // 2)   # on its number: the focus, no step
    s.send("keydown Up")
    time.sleep(1.5)   # sway repeats after 600 ms, 25 times a second
    s.send("keyup Up")
    time.sleep(0.5)
    sx, sy = PLACES.centre("Options", "bSave")
    s.click(dialog[0] + sx, dialog[1] + sy)
    poll("Tallenna to close the options", lambda: OPTIONS_TITLE not in s.views())
    limit = int(parse_ini(s.settings()).get("Options", {}).get("Vr", "0"))
    check(35 <= limit < 99, f"the held Up stepped the limit from 25 many times, not to the end: Vr={limit}")


def typed_lines(path):
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def type_line(s, typed, text):
    """A line typed on the virtual keyboard reaches the focused terminal's shell."""
    before = typed_lines(typed)
    s.send(f"type {text}")
    s.send("key Enter")
    poll(f"the terminal to take {text!r}", lambda: typed_lines(typed)[len(before):] == [text], timeout=5)


def keyboard_stays(s):
    """The bar never takes the keyboard from the user's terminal, on top of the windows or
    below them, while its clock ticks, while the pointer rests on it, or after its menu and
    dialogs: typed text reaches the terminal; the menu and About opened from the bar, and
    move mode, take their keys; the options' drive list shows."""
    typed = s.start_terminal()
    type_line(s, typed, "before the bar")
    for on_top in (1, 0):
        log(f"OnT={on_top}")
        keyboard_stays_with(s, typed, on_top)


def keyboard_stays_with(s, typed, on_top):
    bar = (SCREEN_WIDTH - BAR_WIDTH, 0)
    start_bar(s, f"[Lomake]\nTst=101\n[Options]\nOnT={on_top}\nHD=3\n")
    wait_bar_at(s, bar, "the bar at the top right")
    time.sleep(1.5)   # a tick or two of the clock, each a commit of the bar's surface
    type_line(s, typed, f"while the bar runs {on_top}")
    s.move_pointer(bar[0] + PLACES.panel_gaps[1][0], bar[1] + PLACES.panel_gaps[1][1])
    time.sleep(0.3)
    type_line(s, typed, f"with the pointer on the bar {on_top}")

    at = open_menu(s, bar)
    if on_top:
        s.send("key Escape")
    else:
        # Below the windows the compositor gives the bar the keyboard only for a click,
        # which comes before the menu opens: the menu is closed by a press outside it.
        s.click(bar[0] + PLACES.outer_panel_corner[0], bar[1] + PLACES.outer_panel_corner[1])
    poll("the menu to close", lambda: s.screenshot().pixel(at[0] + 40, BAR_HEIGHT + 5) != SILVER)
    type_line(s, typed, f"after the menu {on_top}")

    choose(s, bar, "Tietoja")
    s.wait_view(ABOUT_TITLE)
    s.park_pointer()
    s.send("key Escape")
    poll("Escape to close About", lambda: ABOUT_TITLE not in s.views())
    type_line(s, typed, f"after about {on_top}")

    s.double_click(bar[0] + PLACES.on_space_text[0], bar[1] + PLACES.on_space_text[1])
    dialog = s.wait_view(OPTIONS_TITLE)
    s.park_pointer()
    time.sleep(0.3)
    x, y, w, h = under_selector()
    closed = s.screenshot().area(dialog[0] + x, dialog[1] + y, w, h)
    drive_selector = PLACES.centre("Options", "A_valitsin")
    s.click(dialog[0] + drive_selector[0], dialog[1] + drive_selector[1])
    poll("the drive list below its selector",
         lambda: s.screenshot().area(dialog[0] + x, dialog[1] + y, w, h) != closed)
    keep_screenshot(s, f"drive_list_on_top_{on_top}")
    s.park_pointer()   # its image would stand in the area compared
    s.send("key Escape")
    poll("Escape to close the drive list", lambda: s.screenshot().area(dialog[0] + x, dialog[1] + y, w, h) == closed)
    s.click(dialog[0] + PLACES.sulje[0], dialog[1] + PLACES.sulje[1])
    poll("the options to close", lambda: OPTIONS_TITLE not in s.views())
    type_line(s, typed, f"after the options {on_top}")

    # On top, move mode takes the keyboard for its "OK" (the bar's default button) once the
    # bar is clicked, and gives it back after; below the windows its "OK" is clicked.
    choose(s, bar, "Siirrä")
    corner = PLACES.date_box_corner
    boxes = (bar[0] + corner[0], bar[1] + corner[1])
    poll("the bar's bare surface", lambda: s.screenshot().pixel(*boxes) == SILVER)
    s.click(bar[0] + PLACES.bare_surface[0], bar[1] + PLACES.bare_surface[1])
    if on_top:
        s.send("key Enter")
    else:
        s.click(bar[0] + PLACES.ok_button[0], bar[1] + PLACES.ok_button[1])
    poll("move mode to end", lambda: s.screenshot().pixel(*boxes) != SILVER)
    type_line(s, typed, f"after move mode {on_top}")
    s.end_bar()


def dialog_stays(s):
    """A click on the bar while About is open brings the same About back: it stays where the
    user moved it, and keeps the keyboard."""
    bar = (SCREEN_WIDTH - BAR_WIDTH, 0)
    start_bar(s, MARKED)
    wait_bar_at(s, bar, "the bar at the top right")
    choose(s, bar, "Tietoja")
    about = s.wait_view(ABOUT_TITLE)
    # Dragged by the compositor's title bar, which stands just above the content.
    s.drag(about[0] + 60, about[1] - 8, -300, 150)
    moved = poll("About where the user moved it",
                 lambda: (lambda v: v if v and v[:2] == (about[0] - 300, about[1] + 150) else None)(
                     s.views().get(ABOUT_TITLE)))
    for press in range(2):
        s.click(bar[0] + PLACES.clock_box[0], bar[1] + PLACES.clock_box[1])
        time.sleep(0.5)
        now = s.views().get(ABOUT_TITLE)
        check(now == moved, f"after a click on the bar About is {now}, where it was moved to {moved}")
    keep_screenshot(s, "about_kept")
    s.park_pointer()
    s.send("key Escape")
    poll("Escape to close About", lambda: ABOUT_TITLE not in s.views())
    s.end_bar()


def move_mode(s):
    """"Siirrä": a drag moves the bar by exactly the pointer's travel; "OK" after a drag past
    the screen's edges brings it back inside, and the saved place is the one shown."""
    start = (SCREEN_WIDTH - BAR_WIDTH, 0)
    start_bar(s, MARKED)
    wait_bar_at(s, start, "the bar at the top right")
    choose(s, start, "Siirrä")
    corner = PLACES.date_box_corner
    boxes = (start[0] + corner[0], start[1] + corner[1])
    poll("the bar's bare surface", lambda: s.screenshot().pixel(*boxes) == SILVER)

    bare = PLACES.bare_surface
    s.drag(start[0] + bare[0], start[1] + bare[1], -450, 300)
    moved = (start[0] - 450, start[1] + 300)
    wait_bar_at(s, moved, "the bar to follow the pointer by (-450, 300)")

    # Past the right and bottom edges, with its "OK" button still in reach.
    s.drag(moved[0] + bare[0], moved[1] + bare[1], 600, 760)
    off = (moved[0] + 600, moved[1] + 760)
    ok = PLACES.ok_button
    poll("the bar past the edges", lambda: s.screenshot().pixel(off[0] + ok[0], SCREEN_HEIGHT - 2) != BACKGROUND)
    keep_screenshot(s, "move_outside")
    s.click(off[0] + ok[0], SCREEN_HEIGHT - 4)
    home = (SCREEN_WIDTH - BAR_WIDTH, SCREEN_HEIGHT - BAR_HEIGHT)
    wait_bar_at(s, home, "\"OK\" to bring the bar back inside")
    s.end_bar()
    written = parse_ini(s.settings())["Lomake"]
    check((written.get("Left"), written.get("Top")) == tuple(map(str, home)), f"the exit saved the place shown: {written}")


def scaled_output(s):
    """On an output of scale 2 the bar is drawn in the output's own pixels, twice the size
    with text of twice the height, at the corner; places are saved in those pixels too."""
    width = BAR_WIDTH * 2
    start_bar(s, "[Lomake]\nTst=101\nP=1\n[Options]\nC1=1\n")
    shot = wait_bar_at(s, (SCREEN_WIDTH - width, 0), "the bar at the top right, twice the size")
    keep_screenshot(s, "scale_2")
    dense = PLACES.at(2 * 96)
    x, y, w, h = dense.clock_text
    clock = shot.area(SCREEN_WIDTH - width + x, y, w, h)
    # A font drawn at twice the height, not one doubled pixel by pixel: its edges are grey.
    check(dark(clock) >= 80, "the clock shows a time")
    check(len(set(clock)) > 8, f"the clock's text is drawn at the output's density ({len(set(clock))} shades)")
    at = open_menu(s, (SCREEN_WIDTH - width, 0), scale=2)
    x, y = dense.menu_item("Sulje")
    s.click(at[0] + x, at[1] + y)
    confirm = s.wait_view(CONFIRM_TITLE)
    size = PLACES.client_size("lVarmLomake")
    check(confirm[2:] == (2 * size[0], 2 * size[1]), f"the confirmation is twice {size[0]} x {size[1]}: {confirm}")
    x, y = dense.en
    s.click(confirm[0] + x, confirm[1] + y)
    poll("the confirmation to close", lambda: CONFIRM_TITLE not in s.views())
    s.end_bar()
    written = parse_ini(s.settings())["Lomake"]
    check((written.get("Left"), written.get("Top")) == (str(SCREEN_WIDTH - width), "0"),
          f"the exit saved the place in the output's pixels: {written}")


def set_scale(s, scale):
    s.swaymsg("output", "HEADLESS-1", "scale", str(scale))
    s.scale = scale   # the compositor's coordinates to output pixels, in s.views()


def drawn_at_scale(shot, bar, scale):
    """The clock's text is drawn at the output's density: at scale 2 not every 2 x 2 block of
    its pixels is one colour, as in a drawing enlarged pixel by pixel."""
    x, y, w, h = PLACES.at(96 * scale).clock_text
    area = [[shot.pixel(bar[0] + x + dx, bar[1] + y + dy) for dx in range(w)] for dy in range(h)]
    blocks = [{area[j][i], area[j][i + 1], area[j + 1][i], area[j + 1][i + 1]}
              for j in range(0, h - 1, 2) for i in range(0, w - 1, 2)]
    return dark(sum(area, [])) >= 20 * scale and (scale == 1 or any(len(b) > 1 for b in blocks))


def without_changing_boxes(shot, bar):
    """The bar's pixels at scale 1, but for the boxes whose texts change as it runs."""
    changing = [PLACES.rect("Lomake", name) for name in ("Panel2", "Panel4", "Panel3")]
    return [shot.pixel(bar[0] + x, bar[1] + y) for y in range(BAR_HEIGHT) for x in range(BAR_WIDTH)
            if not any(cx <= x < cx + cw and cy <= y < cy + ch for cx, cy, cw, ch in changing)]


def sharp(shot, area):
    """Not every 2 x 2 block of the area (x, y, width, height, at even x and y) is one colour,
    as it would be in a drawing enlarged pixel by pixel."""
    x, y, w, h = area
    w, h = min(w, shot.width - x), min(h, shot.height - y)   # the compositor may leave part off the output
    return any(len({shot.pixel(i, j), shot.pixel(i + 1, j), shot.pixel(i, j + 1), shot.pixel(i + 1, j + 1)}) > 1
               for j in range(y, y + h - 1, 2) for i in range(x, x + w - 1, 2))


def scale_change(s):
    """The output's scale changed at run time, 1 -> 2 -> 1: each time the bar and an open
    dialog are laid out anew at the new density and drawn sharp, the bar at its corner; a bar
    of its own place keeps its place in the output's pixels; each exit saves the place shown,
    and that place comes back."""
    corner = (SCREEN_WIDTH - BAR_WIDTH, 0)
    about_size = PLACES.client_size("AboutBox")
    start_bar(s, "[Lomake]\nTst=101\nP=1\n")
    wait_bar_at(s, corner, "the bar at the top right")
    time.sleep(0.5)   # past its first frames
    before = without_changing_boxes(s.screenshot(), corner)
    choose(s, corner, "Tietoja")
    s.wait_view(ABOUT_TITLE)
    s.park_pointer()
    set_scale(s, 2)
    corner2 = (SCREEN_WIDTH - 2 * BAR_WIDTH, 0)
    wait_bar_at(s, corner2, "the bar twice the size at the top right")
    # The compositor may show the old drawing enlarged for a frame, never for longer.
    poll("the bar's clock drawn at twice the density, not enlarged",
         lambda: drawn_at_scale(s.screenshot(), corner2, 2), timeout=2)
    about = poll("About at twice its size", lambda: (lambda v: v if v and v[2:] == (
        2 * about_size[0], 2 * about_size[1]) else None)(s.views().get(ABOUT_TITLE)))
    poll("About drawn at twice the density", lambda: sharp(s.screenshot(), about), timeout=2)
    keep_screenshot(s, "scale_change_2")
    s.send("key Escape")
    poll("Escape to close About", lambda: ABOUT_TITLE not in s.views())
    set_scale(s, 1)
    wait_bar_at(s, corner, "the bar back at its size at the top right")
    poll("the bar drawn at scale 1 as at the start",
         lambda: without_changing_boxes(s.screenshot(), corner) == before, timeout=2)
    keep_screenshot(s, "scale_change_1")
    s.end_bar()
    written = parse_ini(s.settings())["Lomake"]
    check((written.get("Left"), written.get("Top")) == (str(corner[0]), "0"), f"the exit saved the place shown: {written}")

    # A place of its own, odd in the output's pixels: at scale 2 it stands on the nearest
    # whole logical pixel towards the origin, and that is the place saved and found again.
    start_bar(s, "[Lomake]\nTst=101\nP=5\nLeft=1001\ntop=401\n")
    wait_bar_at(s, (1001, 401), "the bar at its own place")
    set_scale(s, 2)
    wait_bar_at(s, (1000, 400), "the bar at its place at scale 2")
    s.end_bar()
    written = parse_ini(s.settings())["Lomake"]
    # The file's own key "top" keeps its spelling when the exit writes "Top".
    check((written.get("Left"), written.get("top")) == ("1000", "400"), f"the exit saved the place shown: {written}")
    s.start_bar()
    wait_bar_at(s, (1000, 400), "the bar at the saved place at scale 2")
    s.end_bar()
    written = parse_ini(s.settings())["Lomake"]
    check((written.get("Left"), written.get("top")) == ("1000", "400"), f"the place round-trips: {written}")


def text_as_on_x11(s):
    """Text has the X11 backend's faces and metrics: the About box, all fixed texts and
    pictures, is the same pixel for pixel on a virtual X display and on Wayland."""
    size = PLACES.client_size("AboutBox")
    with Session("text_as_on_x11", s.vatro_source) as x:
        bar = x11_start_marked_bar(x)
        x11_choose(x, bar, "Tietoja")
        about = x.wait_window(ABOUT_TITLE)
        x.park_pointer()
        time.sleep(0.5)
        on_x11 = x.screenshot().area(about.x, about.y, *size)
        x.end_bar()
    bar = (SCREEN_WIDTH - BAR_WIDTH, 0)
    start_bar(s, MARKED)
    wait_bar_at(s, bar, "the bar at the top right")
    choose(s, bar, "Tietoja")
    about = s.wait_view(ABOUT_TITLE)
    s.park_pointer()
    time.sleep(0.5)
    on_wayland = s.screenshot().area(about[0], about[1], *size)
    differ = [(i % size[0], i // size[0]) for i, (a, b) in enumerate(zip(on_x11, on_wayland)) if a != b]
    check(not differ, f"{len(differ)} pixels of the About box differ from X11's, first at {differ[:5]}")
    check(dark(on_wayland) > 500, "the About box shows its texts")


def beep_sound_theme(s):
    """The hourly beep on Wayland is the sound theme's bell (there is no bell to fall back on)."""
    from desktop_test import hourly_beeps
    gap = PLACES.panel_gaps[0]
    heard = hourly_beeps(s, True, lambda: poll(
        "the bar", lambda: s.screenshot().pixel(SCREEN_WIDTH - BAR_WIDTH + gap[0], gap[1]) == SILVER),
        x_bell=False)
    check(heard == ["sound-theme"], f"the beep went {heard}, not the sound theme's bell")


def compositor_lost(s):
    """The compositor going away (logout) ends the program the normal way."""
    start_bar(s, "[Lomake]\nTst=101\nP=5\nLeft=10\ntop=20\n")
    wait_bar_at(s, (10, 20), "the bar at its stored place")
    os.remove(s.settings_path)
    end(s.sway)
    s.check_clean_exit(s.wait_exit("the program to end with its compositor"))
    written = parse_ini(s.settings())
    check(written == {"Lomake": {"Left": "10", "Top": "20", "Tst": "101"}}, f"the exit wrote the settings: {written}")


def compositor_lost_refused(s):
    """The compositor goes away while the folder refuses writes: no report waits on the dead
    compositor; the program ends at once with the message on standard error and status 1,
    and the file is as it was."""
    # Blanks around the value, which the exit write leaves out: it has bytes to change.
    settings = "[Lomake]\nTst=101\nP=5\nLeft = 10\ntop=20\n"
    start_bar(s, settings)
    wait_bar_at(s, (10, 20), "the bar at its stored place")
    os.chmod(s.home, 0o555)  # the program runs as an unprivileged user, whom this stops
    try:
        end(s.sway)
        code = s.wait_exit("the program to end with its compositor", timeout=3)
    finally:
        os.chmod(s.home, 0o755)
    output = s.bar_log()
    check(code == 1, f"status {code}; its output:\n{output}")
    check(f"Unable to write to {s.settings_path}." in output, f"the message is on standard error: {output!r}")
    check(s.settings() == settings, f"the file is as it was: {s.settings()!r}")


def screen_change(s):
    """When the output changes size, a bar in a corner stays in that corner, and the place
    saved is the one it has on the new screen."""
    start_bar(s, "[Lomake]\nTst=101\nP=2\n")
    wait_bar_at(s, (SCREEN_WIDTH - BAR_WIDTH, SCREEN_HEIGHT - BAR_HEIGHT), "the bar at the bottom right")
    s.swaymsg("output", "HEADLESS-1", "mode", "1600x900")
    wait_bar_at(s, (1600 - BAR_WIDTH, 900 - BAR_HEIGHT), "the bar at the new output's bottom right")
    s.end_bar()
    written = parse_ini(s.settings())["Lomake"]
    check((written.get("Left"), written.get("Top")) == (str(1600 - BAR_WIDTH), str(900 - BAR_HEIGHT)),
          f"the exit saved the place on the new output: {written}")


# A request as libwayland logs it (WAYLAND_DEBUG=client) in the one write it makes of each,
# as strace prints that write. Its time stamp is padded to seven digits, and wraps: below a
# million it starts with blanks.
LOGGED_REQUEST = re.compile(r'write\(2, "\[ *[0-9.]+\]  -> (\w+)@(\d+)\.(\w+)\((.*)\)\\n"')
OPENED = re.compile(r'^\d+ +openat\([^"]*"([^"]*)"')
# The text's libraries, which the backend loads only once the bar's first commit has gone out.
FONT_LIBRARY = re.compile(r"/lib(fontconfig\.so\.1|freetype\.so\.6)$")


def map_first(s):
    """The bar's layer surface makes its first commit, without a buffer and at its final size
    and corner, before the program loads a font library (on any thread, or the dynamic loader
    before main), opens a font file or paints, and keeps them. Seen in one strace log of the
    program's opens and of the requests libwayland logs as it sends them."""
    s.write_settings(MARKED)
    # Not strace.log, which the session keeps strace's own output in.
    trace = os.path.join(s.dir, "trace.txt")
    open(trace, "w").close()
    os.chown(trace, s.user.pw_uid, s.user.pw_gid)
    s.spawn("strace", ["strace", "-f", "-qq", "-s", "400", "-e", "trace=openat,write", "-e", "signal=none",
                       "-o", trace, s.exe], untraced_leaks(s.env(WAYLAND_DEBUG="client")), cwd="/")
    place = (SCREEN_WIDTH - BAR_WIDTH, 0)
    shot = wait_bar_at(s, place, "the bar")
    poll("the bar's first paint", lambda: dark(clock_area(s.screenshot(), place)) >= 20)
    with open(trace, errors="replace") as f:
        lines = f.read().splitlines()
    program = lines[0].split(" ", 1)[0]
    os.kill(int(program), 15)

    surface = layer = committed = attached = font = library = None
    sent = {}     # the layer surface's size, anchor and margins as last asked
    changed = []  # asked after the first commit, and not what it was
    for step, line in enumerate(lines):
        opened = OPENED.match(line)
        if opened and font is None and FONT_FILE.search(opened.group(1)):
            font = (step, opened.group(1))
        if opened and library is None and FONT_LIBRARY.search(opened.group(1)):
            library = (step, opened.group(1))
        request = LOGGED_REQUEST.search(line)
        if not request:
            continue
        interface, number, name, args = request.groups()
        if interface == "zwlr_layer_shell_v1" and name == "get_layer_surface" and layer is None:
            found = re.match(r"new id zwlr_layer_surface_v1@(\d+), wl_surface@(\d+)", args)
            layer, surface = found.groups()
        elif interface == "zwlr_layer_surface_v1" and number == layer and name in ("set_size", "set_anchor", "set_margin"):
            if committed is not None and sent.get(name) != args:
                changed.append(f"{name}({args})")
            sent[name] = args
        elif interface == "wl_surface" and number == surface and name == "commit" and committed is None:
            committed = (step, dict(sent))
        elif interface == "wl_surface" and number == surface and name == "attach" and attached is None:
            attached = step
    check(committed is not None, "the log shows the bar's layer surface and its first commit")
    check(attached is not None, "the log shows the bar's first paint")
    log(f"the bar's first commit is step {committed[0]} of the log, its first paint step {attached}, "
        f"the first font library {library}, the first font {font}")
    check(committed[0] < attached, "the bar's first commit has no buffer: the paint comes after it")
    check(library is not None, "the log shows the program loading its font libraries")
    check(committed[0] < library[0], f"the bar's first commit goes out before a font library is loaded: {library}")
    check(font is None or committed[0] < font[0], f"the bar's first commit goes out before a font is opened: {font}")
    # Anchored to the top and the right, with no margins: the top right corner.
    final = {"set_size": f"{BAR_WIDTH}, {BAR_HEIGHT}", "set_anchor": "9", "set_margin": "0, 0, 0, 0"}
    check(committed[1] == final, f"the first commit asks for the bar's final size and corner: {committed[1]}")
    check(not changed, f"the bar's size and corner never change after its first commit: {changed}")
    check(bar_shown_at(shot, place), "the bar stands there")


CASES = {
    "corners": corners,
    "on_top": on_top,
    "menu_about_exit": menu_about_exit,
    "popups": popups,
    "keys": keys,
    "key_repeat": key_repeat,
    "move_mode": move_mode,
    "keyboard_stays": keyboard_stays,
    "dialog_stays": dialog_stays,
    "compositor_lost": compositor_lost,
    "compositor_lost_refused": compositor_lost_refused,
    "screen_change": screen_change,
    "scaled_output": scaled_output,
    "scale_change": scale_change,
    "text_as_on_x11": text_as_on_x11,
    "beep_sound_theme": beep_sound_theme,
    "map_first": map_first,
}


def run_case(name, vatro, probe):
    require()
    for path in (vatro, probe):
        check(os.access(path, os.X_OK), f"{path} is not an executable")
    PLACES.use(sim_beside(vatro))
    PLACES.at(2 * 96).layout()   # an output of scale 2, read before a case's deadlines run
    with WlSession(name, vatro, probe, scale=2 if name == "scaled_output" else 1) as s:
        CASES[name](s)


def main():
    list_cases(CASES)
    return run_test(f"{case_names(CASES)} PATH-TO-VATRO PATH-TO-VATRO-WL-PROBE", CASES.__contains__, run_case)


if __name__ == "__main__":
    sys.exit(main())
