#!/usr/bin/python3
"""Backend tests of the real program on a virtual X display.

    backend_test.py CASE PATH-TO-VATRO

Click positions are the controls' places in their windows' layout tables, as vatro-sim of
the same build dumps them (places.py), added to the window's position as the X server
reports it.
"""

import os
import re
import shutil
import signal
import socket
import stat
import struct
import subprocess
import sys
import time

from places import PLACES, sim_beside
import start_trace
from session import end
from wlsession import test_user
from xsession import (BAR_HEIGHT, BAR_TITLE, BAR_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH, SILVER, WAYLAND_LIBRARIES,
                      X11_LIBRARIES, X11_UNNEEDED, Session, case_names, check, fail, list_cases, log, parse_ini, poll,
                      require, run_test, wait_bar_at, window_from_xwininfo)

X_TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "import")

MARKED = "[Lomake]\nTst=101\n"


def centred(width, height):
    return ((SCREEN_WIDTH - width) // 2, (SCREEN_HEIGHT - height) // 2)


def on_bar(bar, point):
    return bar.x + point[0], bar.y + point[1]


def bar_area(shot, bar, area):
    x, y, w, h = area
    return shot.area(bar.x + x, bar.y + y, w, h)


def screenshot_where(s, test):
    shot = s.screenshot()
    return shot if test(shot) else None


def dark(pixels):
    return sum(1 for r, g, b in pixels if r + g + b < 200)


def open_menu(s, bar):
    s.click(bar, *PLACES.clock_box, button=3)
    popup = s.wait_popup()
    check(popup.height == PLACES.menu_height, f"the menu has room for {len(PLACES.menu_items)} items: {popup}")
    return popup


def choose(s, bar, item):
    popup = open_menu(s, bar)
    s.click(popup, *PLACES.menu_item(item))


def start_marked_bar(s, settings=MARKED, at=(SCREEN_WIDTH - BAR_WIDTH, 0)):
    """Starts the program on a settings file with the marker, so no warning shows. Returns
    once the bar is painted: it maps before its fonts are ready, silver for a moment."""
    s.write_settings(settings)
    s.start_bar()
    bar = s.wait_bar(timeout=20)
    if at is not None:
        check((bar.x, bar.y) == at, f"the bar stands at {at}: {bar}")
    s.park_pointer()
    poll("the bar's first paint",
         lambda: screenshot_where(s, lambda shot: dark(bar_area(shot, bar, PLACES.clock_text)) >= 20))
    return bar


# --- the cases ------------------------------------------------------------------------------


def first_start(s):
    """Without a settings file the warning comes first, then the silver bar with a clock."""
    s.start_bar()
    warning = s.wait_window("Varoitus !", timeout=20)
    check(s.find(BAR_TITLE) is None, "the bar is on screen before the warning has been answered")
    size = PLACES.client_size("varoitus")
    check((warning.width, warning.height) == size, f"the warning's client area is {size}: {warning}")
    s.check_no_taskbar_entries()
    s.click(warning, *PLACES.jatka)
    bar = s.wait_bar()
    s.wait_gone("Varoitus !")
    check((bar.x, bar.y, bar.width, bar.height) == (SCREEN_WIDTH - BAR_WIDTH, 0, BAR_WIDTH, BAR_HEIGHT),
          f"the bar is {BAR_WIDTH} x {BAR_HEIGHT} at the top right corner: {bar}")
    s.check_no_taskbar_entries()
    s.check_libraries(loaded=X11_LIBRARIES, foreign=WAYLAND_LIBRARIES + X11_UNNEEDED)
    s.park_pointer()

    first = s.screenshot()
    for point in PLACES.panel_gaps:
        colour = first.pixel(*on_bar(bar, point))
        check(colour == SILVER, f"the bar's surface at {point} is {colour}, not silver")
    red = sum(1 for r, g, b in bar_area(first, bar, PLACES.alarm_clock) if r > 150 and g < 90 and b < 90)
    check(red >= 20, f"the red alarm clock is drawn ({red} red pixels)")
    clock = bar_area(first, bar, PLACES.clock_text)
    check(dark(clock) >= 20, "the clock shows a time")

    # The clock changes every second: a second screenshot, a second later, differs there.
    time.sleep(1.0)
    later = poll("the clock to show the next second",
                 lambda: screenshot_where(s, lambda shot: bar_area(shot, bar, PLACES.clock_text) != clock))
    check(dark(bar_area(later, bar, PLACES.clock_text)) >= 20, "the clock still shows a time")


def menu_exit(s):
    """The menu's "Sulje" ends the program, which writes its position and the marker."""
    s.start_bar()
    s.click(s.wait_window("Varoitus !", timeout=20), *PLACES.jatka)
    bar = s.wait_bar()
    choose(s, bar, "Sulje")
    s.check_clean_exit(s.wait_exit())
    written = parse_ini(s.settings())
    check(written == {"Lomake": {"Left": str(SCREEN_WIDTH - BAR_WIDTH), "Top": "0", "Tst": "101"}},
          f"the settings file holds the bar's position and the marker, nothing else: {written}")


def options_dialog(s):
    """A double click on the space text opens the options; "Tallenna" saves and the bar
    shows the chosen unit at once."""
    bar = start_marked_bar(s, "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n")
    before = s.screenshot()
    megabytes = bar_area(before, bar, PLACES.space_text)
    check(dark(megabytes) >= 20, "the bar shows the free space")
    gauge_colours = {(255, 0, 255), (0, 255, 255)}
    check(not gauge_colours & set(bar_area(before, bar, PLACES.gauge)), "no gauge is drawn in megabyte form")

    s.double_click(bar, *PLACES.on_space_text)
    dialog = s.wait_window("Asetukset")
    size = PLACES.client_size("Options")
    check((dialog.width, dialog.height) == size, f"the options dialog's client area is {size}: {dialog}")
    check((dialog.x, dialog.y) == centred(*size), f"the options dialog is centred at its first showing: {dialog}")
    s.check_no_taskbar_entries()
    s.click(dialog, *PLACES.centre("Options", "tGiga"))
    s.click(dialog, *PLACES.tallenna)
    s.wait_gone("Asetukset")
    s.park_pointer()
    # Sooner than the disk display's own ten-second tick could bring it.
    poll("the space text to change to gigabytes",
         lambda: bar_area(s.screenshot(), bar, PLACES.space_text) != megabytes, timeout=2.0)

    written = parse_ini(s.settings())
    expected = {"Left": str(dialog.x), "Top": str(dialog.y), "HD": "3", "Free": "2", "C1": "0", "C2": "0",
                "C3": "1", "Col": "0", "Be": "0", "OnT": "0", "Lt": "1", "Vr": "0"}
    check(written.get("Options") == expected, f"the dialog wrote its twelve Options keys: {written}")
    check(written.get("Lomake") == {"Tst": "101", "P": "0"}, f"the dialog wrote P into Lomake: {written}")

    # The gauge form draws in its own colours, so it shows whatever the drive holds.
    s.double_click(bar, *PLACES.on_space_text)
    dialog = s.wait_window("Asetukset")
    s.click(dialog, *PLACES.centre("Options", "tBar"))
    s.click(dialog, *PLACES.tallenna)
    s.wait_gone("Asetukset")
    s.park_pointer()
    poll("the gauge to show", lambda: gauge_colours & set(bar_area(s.screenshot(), bar, PLACES.gauge)), timeout=2.0)
    check(parse_ini(s.settings())["Options"]["Free"] == "4", "the gauge form is saved")


def move_mode(s, corner=True):
    """"Siirrä" lets the pointer drag the bar; "OK" pulls it back inside the screen."""
    bar = start_marked_bar(s)
    boxes = PLACES.boxes
    check(set(bar_area(s.screenshot(), bar, boxes)) != {SILVER}, "the bar shows its boxes")
    choose(s, bar, "Siirrä")
    # In move mode the bar is its bare silver surface, but for the "OK" button at its left.
    poll("the bar's bare surface", lambda: set(bar_area(s.screenshot(), bar, boxes)) == {SILVER})

    bare = PLACES.bare_surface
    s.drag(bar, *bare, bar.x + bare[0] - 300, bar.y + bare[1] + 300)
    moved = wait_bar_at(s, (bar.x - 300, bar.y + 300), "the bar to follow the pointer by (-300, 300)")

    # The pointer stops at the screen's edge, the bar goes on past it. A window manager holds
    # a window at an edge until it is pushed well past, so there the bar leaves by its right
    # edge only: its "OK" button must stay within reach.
    pointer = (SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1 if corner else 400)
    s.drag(moved, *bare, *pointer)
    off = wait_bar_at(s, (pointer[0] - bare[0], pointer[1] - bare[1]),
                      "the bar to follow the pointer past the screen's edge")
    check(off.x + BAR_WIDTH > SCREEN_WIDTH, f"the bar is partly off the screen: {off}")

    s.click(off, *PLACES.ok_button)
    home = (SCREEN_WIDTH - BAR_WIDTH, SCREEN_HEIGHT - BAR_HEIGHT if corner else off.y)
    back = wait_bar_at(s, home, "\"OK\" to pull the bar back on screen")
    s.park_pointer()
    poll("the bar's boxes to show again", lambda: set(bar_area(s.screenshot(), back, boxes)) != {SILVER})
    s.end_bar()
    written = parse_ini(s.settings())["Lomake"]
    check((written["Left"], written["Top"]) == tuple(map(str, home)), f"the exit saved the new place: {written}")


def move_mode_wm(s):
    """The same under a window manager, which does the moving itself when asked."""
    move_mode(s, corner=False)


def dialog_stays_wm(s):
    """Under a window manager, a click on the bar while About is open brings the same About
    back where the user moved it."""
    bar = start_marked_bar(s)
    choose(s, bar, "Tietoja")
    about = s.wait_window("Vatro - Tietoja")
    s.x("xdotool", "windowmove", str(about.id), "100", "120")
    moved = poll("About where it was moved",
                 lambda: (lambda w: w if w and (w.x, w.y) != (about.x, about.y) else None)(s.find("Vatro - Tietoja")))
    s.click(bar, *PLACES.clock_box)
    time.sleep(0.5)
    now = s.find("Vatro - Tietoja")
    check(now is not None and (now.id, now.x, now.y) == (moved.id, moved.x, moved.y),
          f"after a click on the bar About is {now}, not {moved}")
    s.end_bar()


def window_properties(s, on_top):
    """No window shows in a taskbar; the bar stays above other windows when OnT is 1."""
    bar = start_marked_bar(s, f"[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nOnT={on_top}\nC1=1\n")
    state = s.net_wm_state(bar)
    check(("_NET_WM_STATE_ABOVE" in state) == bool(on_top), f"the bar's state with OnT={on_top}: {state}")
    s.check_no_taskbar_entries()

    # Another program's window opened later over the bar: only a stay-on-top bar stays above it.
    other = s.spawn("xclock", ["xclock", "-geometry", f"300x100+{bar.x}+0"], env=s.env())
    clock_window = [w.id for w in poll("another program's window", lambda: s.windows(other))]

    def stacking():
        text = s.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        return [int(w, 16) for w in text.split("#", 1)[1].replace(",", " ").split()] if "#" in text else []

    poll("the window manager to stack the other window",
         lambda: all(w in stacking() for w in clock_window) and bar.id in stacking())
    order = stacking()
    bar_above = order.index(bar.id) > max(order.index(w) for w in clock_window)
    check(bar_above == bool(on_top), f"bar above the newer window: {bar_above}, OnT={on_top}")
    end(other)

    s.double_click(bar, *PLACES.on_space_text)
    dialog = s.wait_window("Asetukset")
    s.check_no_taskbar_entries()
    s.click(dialog, *PLACES.sulje)
    s.wait_gone("Asetukset")
    popup = open_menu(s, bar)
    check(popup.override_redirect, "the menu is a popup the window manager leaves alone")
    s.click(popup, *PLACES.menu_item("Sulje"))
    confirm = s.wait_window("Vatroin sulkeminen")
    s.check_no_taskbar_entries()
    s.click(confirm, *PLACES.en)
    s.wait_gone("Vatroin sulkeminen")
    check(s.bar.poll() is None, "the program goes on after \"En\"")


def window_properties_on_top(s):
    window_properties(s, 1)


def window_properties_normal(s):
    window_properties(s, 0)


def power_unconfirmed(s):
    """Without confirmations each button asks logind at once, interactively."""
    bar = start_marked_bar(s, "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nC2=0\nC3=0\n")
    s.press_power_button(bar, *PLACES.restart_button)
    poll("logind to be asked to reboot", lambda: s.logind_calls() == ["Reboot True"])
    written = parse_ini(s.settings())["Lomake"]
    check(written.get("Left") == str(bar.x) and written.get("top") == str(bar.y),
          f"the position was saved before the request: {written}")
    s.press_power_button(bar, *PLACES.shutdown_button)
    poll("logind to be asked to power off", lambda: s.logind_calls() == ["Reboot True", "PowerOff True"])
    time.sleep(0.5)
    check(s.logind_calls() == ["Reboot True", "PowerOff True"], f"one request each: {s.logind_calls()}")
    check(s.bar.poll() is None, "the program runs on while the system has not ended it")


def power_confirmed(s):
    """With confirmations a dialog asks first; its "Kyllä" asks logind, its "En" closes it."""
    bar = start_marked_bar(s, "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nC2=1\nC3=1\n")
    expected = []
    for button, title, method in [(PLACES.restart_button, "Uudelleenkäynnistys", "Reboot"),
                                  (PLACES.shutdown_button, "Tietokoneen sammuttaminen", "PowerOff")]:
        s.press_power_button(bar, *button)
        dialog = s.wait_window(title)
        size = PLACES.client_size("Reb_Lomake")
        check((dialog.width, dialog.height) == size, f"the confirmation's client area is {size}: {dialog}")
        s.check_no_taskbar_entries()
        time.sleep(0.5)
        check(s.logind_calls() == expected, f"nothing is requested before the answer: {s.logind_calls()}")
        s.press_power_button(dialog, *PLACES.kylla)
        expected.append(f"{method} True")
        poll(f"logind to be asked for {method}", lambda: s.logind_calls() == expected)
        check(s.find(title) is not None, "the dialog stays open after \"Kyllä\"")
        s.click(dialog, *PLACES.en)
        s.wait_gone(title)
        s.park_pointer()
    time.sleep(0.5)
    check(s.logind_calls() == ["Reboot True", "PowerOff True"], f"one request each: {s.logind_calls()}")


def power_hung_bus(s):
    """A system bus that takes the connection and never answers (its daemon stopped) holds
    the bar on a restart click only for the program's own wait, not for sd-bus's handshake
    limit of a minute and more: the clock goes on ticking, and SIGTERM ends the program as
    usual."""
    hung = os.path.join(s.dir, "hung_system_bus")
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(hung)
    listener.listen(8)   # connections wait in the queue; none is ever accepted or answered
    try:
        s.write_settings("[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nC2=0\nC3=0\n")
        s.start_bar(DBUS_SYSTEM_BUS_ADDRESS=f"unix:path={hung}")
        bar = s.wait_bar(timeout=20)
        s.park_pointer()
        s.click(bar, *PLACES.restart_button)
        # The position is saved just before the request goes out.
        poll("the click to be taken", lambda: parse_ini(s.settings())["Lomake"].get("Left") == str(bar.x))
        last = bar_area(s.screenshot(), bar, PLACES.clock_text)
        for _ in range(2):
            # A deadline a loaded machine meets with the two seconds' hold, far short of sd-bus's.
            last = poll("the clock's next second after the click",
                        lambda: (lambda now: now if now != last else None)(
                            bar_area(s.screenshot(), bar, PLACES.clock_text)),
                        timeout=10)
        s.end_bar()
    finally:
        listener.close()


def key_code(s, keysym):
    """The first key code the display's core keyboard map gives the keysym."""
    table = s.x("xmodmap", "-pke")
    for line in table.splitlines():
        code, _, syms = line.partition("=")
        if syms.split()[:1] == [keysym]:
            return int(code.split()[1])
    fail(f"no key gives {keysym}: {table}")


def keyboard(s):
    """Keys through the X key codes: Tab and Shift+Tab move the focus, Space toggles a check
    box, Return presses the focused button; in a confirmation Return does nothing and Escape
    answers "En". A keyboard map changed while the bar runs (a layout switched, xmodmap)
    holds from the next key on: with Escape and Tab traded, the key now giving Escape
    answers "En"."""
    bar = start_marked_bar(s, "[Lomake]\nTst=101\n[Options]\nLeft=10\nTop=10\nHD=3\nFree=1\nLt=1\nC1=1\n")
    s.double_click(bar, *PLACES.on_space_text)
    dialog = s.wait_window("Asetukset")
    # Without a window manager the keys go where the pointer is.
    s.move_pointer(dialog.x + PLACES.options_bare[0], dialog.y + PLACES.options_bare[1])
    # From the drive list on to "Megatavuina", Down to "Gigatavuina", on past "Vatroin
    # sulkeminen" to "Tietokoneen sulkeminen"; then back past the drive list to "Tallenna".
    s.x("xdotool", "key", "--delay", "50", "Tab", "Tab", "Down", "Tab", "Tab", "space")
    s.x("xdotool", "key", "--delay", "50", *["shift+Tab"] * 5, "Return")
    s.wait_gone("Asetukset")
    options = parse_ini(s.settings())["Options"]
    check((options["C1"], options["C2"], options["Free"]) == ("1", "1", "2"),
          f"Down checked \"Gigatavuina\", Space \"Tietokoneen sulkeminen\", Return saved: {options}")

    choose(s, bar, "Sulje")
    confirm = s.wait_window("Vatroin sulkeminen")
    s.move_pointer(confirm.x + PLACES.confirmation_label[0], confirm.y + PLACES.confirmation_label[1])
    s.x("xdotool", "key", "Return", "space", "Tab")
    time.sleep(0.5)
    check(s.find("Vatroin sulkeminen") is not None and s.bar.poll() is None, "Return does not answer \"Kyllä\"")
    s.x("xdotool", "key", "Escape")
    s.wait_gone("Vatroin sulkeminen")
    time.sleep(0.3)
    check(s.bar.poll() is None, "Escape answered \"En\": the program goes on")

    escape, tab = key_code(s, "Escape"), key_code(s, "Tab")
    s.x("xmodmap", "-e", f"keycode {escape} = Tab ISO_Left_Tab", "-e", f"keycode {tab} = Escape")
    choose(s, bar, "Sulje")
    confirm = s.wait_window("Vatroin sulkeminen")
    s.move_pointer(confirm.x + PLACES.confirmation_label[0], confirm.y + PLACES.confirmation_label[1])
    # xdotool sends the key code the new map gives Escape: the one that was Tab's.
    s.x("xdotool", "key", "Escape")
    s.wait_gone("Vatroin sulkeminen")
    time.sleep(0.3)
    check(s.bar.poll() is None, "after the map changed, the key giving Escape answered \"En\"")
    s.park_pointer()
    choose(s, bar, "Sulje")
    confirm = s.wait_window("Vatroin sulkeminen")
    s.click(confirm, *PLACES.kylla)
    s.check_clean_exit(s.wait_exit())


def session_end_signal(s):
    """SIGTERM ends the program through its normal exit: the position and marker are saved
    and every other line of the file is kept."""
    settings = "; kept as it is\n[Lomake]\nTst=101\nP=5\nLeft=100\ntop=200\n[Options]\nHD=3\nFree=1\n"
    start_marked_bar(s, settings, at=(100, 200))
    s.end_bar()
    text = s.settings()
    check(text.startswith("; kept as it is\n"), f"the comment line is kept: {text!r}")
    check(parse_ini(text)["Lomake"] == {"Tst": "101", "P": "5", "Left": "100", "top": "200"},
          f"the exit wrote the position and the marker: {text!r}")


def slow_fonts(s):
    """Fontconfig's start held up (its configuration file a pipe that nobody writes yet, as a
    cold cache on a slow disk can take seconds): the bar stands mapped at its place, silver,
    and the loop goes on meanwhile: SIGTERM ends the session with its exit write at once; the
    program ends, cleanly, once fontconfig has."""
    s.write_settings(MARKED)
    config = os.path.join(s.dir, "fonts.conf")
    os.mkfifo(config)
    s.start_bar(FONTCONFIG_FILE=config)
    bar = s.wait_bar(timeout=20)
    check((bar.x, bar.y) == (SCREEN_WIDTH - BAR_WIDTH, 0), f"the bar stands at its place: {bar}")
    shot = s.screenshot()
    check(dark(bar_area(shot, bar, PLACES.clock_text)) == 0 and shot.pixel(*on_bar(bar, PLACES.panel_gaps[0])) == SILVER,
          "the bar is silver, unpainted, while the fonts load")
    s.bar.send_signal(signal.SIGTERM)
    poll("the exit write while the fonts still load", lambda: "Left=" in s.settings(), timeout=10)
    check(parse_ini(s.settings())["Lomake"] == {"Tst": "101", "Left": str(SCREEN_WIDTH - BAR_WIDTH), "Top": "0"},
          f"the exit wrote the position and the marker: {s.settings()!r}")
    # The system's own configuration, so fontconfig keeps what it keeps in any run.
    with open("/etc/fonts/fonts.conf") as system, open(config, "w") as f:
        f.write(system.read())
    s.check_clean_exit(s.wait_exit("the program to end once fontconfig has started"))


def session_end_display(s):
    """The display going away under the program (logout) ends it the same way."""
    s.display_loss = True
    start_marked_bar(s, "[Lomake]\nTst=101\nP=5\nLeft=10\ntop=20\n", at=(10, 20))
    os.remove(s.settings_path)
    end(s.xvfb)
    s.check_clean_exit(s.wait_exit("the program to end with its display"))
    written = parse_ini(s.settings())
    check(written == {"Lomake": {"Left": "10", "Top": "20", "Tst": "101"}}, f"the exit wrote the settings: {written}")


def session_end_display_refused(s):
    """The display goes away while the folder refuses writes: no report waits on the dead
    display; the program ends at once with the message on standard error and status 1, and
    the file is as it was."""
    # Blanks around the value, which the exit write leaves out: it has bytes to change.
    settings = "[Lomake]\nTst=101\nP=5\nLeft = 10\ntop=20\n"
    s.display_loss = True
    start_marked_bar(s, settings, at=(10, 20))
    # Root writes into a read-only folder, but not into a read-only mount.
    subprocess.run(["mount", "--bind", s.home, s.home], check=True)
    try:
        subprocess.run(["mount", "-o", "remount,ro,bind", s.home], check=True)
        end(s.xvfb)
        code = s.wait_exit("the program to end with its display", timeout=3)
    finally:
        subprocess.run(["umount", "-l", s.home], check=True)
    output = s.bar_log()
    check(code == 1, f"status {code}; its output:\n{output}")
    check(f"Unable to write to {s.settings_path}." in output, f"the message is on standard error: {output!r}")
    check(s.settings() == settings, f"the file is as it was: {s.settings()!r}")


def settings_file_kinds(s):
    """A FIFO or a folder named Vatro.vt is no settings file: the program neither hangs nor
    overwrites it, starts as on a first run, and its refused exit write is reported. A
    symbolic link is followed: the file it names is written and the link stays."""
    for kind in ("fifo", "folder"):
        if kind == "fifo":
            os.mkfifo(s.settings_path)
        else:
            os.mkdir(s.settings_path)
            with open(os.path.join(s.settings_path, "inside"), "w") as f:
                f.write("kept")
        s.start_bar()
        s.wait_window("Varoitus !", timeout=10)
        s.bar.send_signal(signal.SIGTERM)
        code = s.wait_exit("the program to end after SIGTERM")
        output = s.bar_log()
        check(code == 1, f"{kind}: status {code}; its output:\n{output}")
        check(f"Unable to write to {s.settings_path}." in output, f"{kind}: the refused write is reported: {output!r}")
        if kind == "fifo":
            check(stat.S_ISFIFO(os.lstat(s.settings_path).st_mode), "the FIFO is still a FIFO")
            os.remove(s.settings_path)
        else:
            check(os.listdir(s.settings_path) == ["inside"], f"the folder is as it was: {os.listdir(s.settings_path)}")
            shutil.rmtree(s.settings_path)
        check(sorted(os.listdir(s.home)) == ["vatro"], f"nothing was left beside it: {os.listdir(s.home)}")

    real = os.path.join(s.dir, "elsewhere")
    os.mkdir(real)
    with open(os.path.join(real, "Vatro.vt"), "w") as f:
        f.write("; mine\n[Lomake]\nTst=101\nP=5\nLeft=100\ntop=200\n")
    os.symlink("../elsewhere/Vatro.vt", s.settings_path)
    s.start_bar()
    bar = wait_bar_at(s, (100, 200), "the bar where the linked file puts it")
    log(f"bar {bar}")
    s.end_bar()
    check(os.path.islink(s.settings_path), "the link is still a link")
    with open(os.path.join(real, "Vatro.vt")) as f:
        text = f.read()
    check(text.startswith("; mine\n") and parse_ini(text)["Lomake"]["Tst"] == "101",
          f"the linked file was written: {text!r}")
    check(sorted(os.listdir(real)) == ["Vatro.vt"], f"nothing was left beside the target: {os.listdir(real)}")


def settings_link_rule(s):
    """The program's folder is shared (sticky and world-writable) and another user has put a
    link there as Vatro.vt, to a private file of the user who runs the bar, or to a file not
    made yet: the link is not followed. The bar starts as on a first run, its exit write is
    refused and reported, and neither file is touched or made."""
    check(os.geteuid() == 0, "giving a link to another user needs root")
    other = test_user()
    os.chmod(s.home, 0o1777)
    private = os.path.join(s.dir, "private")
    os.mkdir(private, 0o700)
    victim = os.path.join(private, "notes")
    with open(victim, "w") as f:
        f.write("[Lomake]\nTst=101\nP=5\nLeft=10\ntop=20\n")
    os.chmod(victim, 0o600)
    for target in (victim, os.path.join(private, "made")):
        os.symlink(target, s.settings_path)
        os.lchown(s.settings_path, other.pw_uid, other.pw_gid)
        s.start_bar()
        s.wait_window("Varoitus !", timeout=10)
        s.bar.send_signal(signal.SIGTERM)
        code = s.wait_exit("the program to end after SIGTERM")
        output = s.bar_log()
        check(code == 1, f"{target}: status {code}; its output:\n{output}")
        check(f"Unable to write to {s.settings_path}." in output, f"the refused write is reported: {output!r}")
        check(os.path.islink(s.settings_path), "the link is still there")
        os.remove(s.settings_path)
    with open(victim) as f:
        check(f.read() == "[Lomake]\nTst=101\nP=5\nLeft=10\ntop=20\n", "the private file is as it was")
    check(stat.S_IMODE(os.stat(victim).st_mode) == 0o600, "the private file keeps its mode")
    check(sorted(os.listdir(private)) == ["notes"], f"nothing was made beside it: {os.listdir(private)}")


def no_display(s):
    """Without a display the program says so and ends with status 1."""
    for display in (None, free_display_name()):
        env = s.env()
        if display is None:
            del env["DISPLAY"]
        else:
            env["DISPLAY"] = display
        result = subprocess.run([s.exe], env=env, cwd="/", capture_output=True, text=True, timeout=20)
        log(f"DISPLAY={display}: status {result.returncode}, {result.stderr.strip()!r}")
        check(result.returncode == 1, f"status {result.returncode} without a display")
        first = result.stderr.splitlines()[0] if result.stderr else ""
        check(first.startswith("vatro: cannot open display"), f"the message is {result.stderr!r}")
        if display is not None:
            check(display in first, f"the message names the display {display}: {first!r}")
        check(not os.path.exists(s.settings_path), "no settings file is written")


def check_library_refused(s, soname, first_function, **env):
    """Runs the program with libc standing in for `soname`, found first through
    LD_LIBRARY_PATH, so the library lacks everything the backend needs: the program ends with
    status 1 and one line that names the library and the first function it lacks."""
    with open("/proc/self/maps") as f:
        libc = next(line.split()[-1] for line in f if os.path.basename(line.split()[-1]).startswith("libc.so"))
    stand_ins = os.path.join(s.dir, soname)
    os.makedirs(stand_ins)
    os.symlink(libc, os.path.join(stand_ins, soname))
    result = subprocess.run([s.exe], env=s.env(LD_LIBRARY_PATH=stand_ins, **env), cwd="/", capture_output=True,
                            text=True, timeout=20)
    log(f"{soname}: status {result.returncode}, {result.stderr.strip()!r}")
    check(result.returncode == 1, f"status {result.returncode} without a whole {soname}")
    expected = f"vatro: cannot load {soname}: undefined symbol: {first_function}"
    check(result.stderr.startswith(expected) and result.stderr.count("\n") == 1,
          f"one line names the library and what it lacks: {result.stderr!r}")


def missing_library(s):
    """A display library that lacks what the backend needs: the program says which library,
    before it opens any display, and ends with status 1. For X11, and for Wayland when a
    compositor is named."""
    for soname, env, first_function in [
            ("libX11.so.6", {"DISPLAY": free_display_name()}, "X"),
            ("libwayland-client.so.0", {"WAYLAND_DISPLAY": "vatro-no-compositor"}, "wl_")]:
        check_library_refused(s, soname, first_function, **env)
        check(not os.path.exists(s.settings_path), "no settings file is written")


def missing_font_library(s):
    """A font library that lacks what the backend needs: those load only once the bar is
    mapped, and the program then says which library and ends with status 1, writing nothing
    to its settings file."""
    s.write_settings(MARKED)
    for soname, first_function in [("libfontconfig.so.1", "FcInit"), ("libXft.so.2", "Xft")]:
        check_library_refused(s, soname, first_function)
        check(s.settings() == MARKED, f"the settings file is as it was: {s.settings()!r}")


def start_weston(s):
    """A headless weston (no layer shell) of the test's own; returns its runtime folder."""
    runtime = os.path.join(s.dir, "run")
    os.makedirs(runtime, mode=0o700)
    s.spawn("weston", ["weston", "--backend=headless-backend.so", "--socket=vatro-weston", "--idle-time=0",
                       "--no-config"], env=s.env(XDG_RUNTIME_DIR=runtime))
    poll("weston's socket", lambda: os.path.exists(os.path.join(runtime, "vatro-weston")), timeout=20)
    return runtime


def wayland_without_layer_shell(s):
    """A Wayland compositor without the layer shell (weston): the bar runs on X11 as it does
    where there is no Wayland at all, and keeps nothing of the Wayland libraries it asked the
    compositor through."""
    runtime = start_weston(s)
    s.write_settings(MARKED)
    s.start_bar(WAYLAND_DISPLAY="vatro-weston", XDG_RUNTIME_DIR=runtime)
    bar = s.wait_bar(timeout=20)
    check((bar.x, bar.y, bar.width, bar.height) == (SCREEN_WIDTH - BAR_WIDTH, 0, BAR_WIDTH, BAR_HEIGHT),
          f"the bar is on the X display at the top right corner: {bar}")
    s.check_libraries(loaded=X11_LIBRARIES, foreign=WAYLAND_LIBRARIES + X11_UNNEEDED)


def wayland_without_layer_shell_nor_x(s):
    """On a compositor without the layer shell and no X server to fall back on, the program
    says in one line why it cannot run and what to do, and ends with status 1; an X display
    named but unreachable is named too."""
    runtime = start_weston(s)
    for display, expected in [
            ("", "vatro: the compositor offers no layer shell; start Vatro with DISPLAY set to use Xwayland"),
            (free_display_name(), "vatro: the compositor offers no layer shell, and cannot open display {}")]:
        env = s.env(WAYLAND_DISPLAY="vatro-weston", XDG_RUNTIME_DIR=runtime, DISPLAY=display)
        result = subprocess.run([s.exe], env=env, cwd="/", capture_output=True, text=True, timeout=20)
        log(f"DISPLAY={display!r}: status {result.returncode}, {result.stderr.strip()!r}")
        check(result.returncode == 1, f"status {result.returncode} with DISPLAY={display!r}")
        check(result.stderr == expected.format(display) + "\n", f"the message is {result.stderr!r}")
        check(not os.path.exists(s.settings_path), "no settings file is written")


def command_line(s):
    """--help and --version answer on standard output and end with 0 (1 when standard output
    takes nothing); anything else is refused with a one-line usage on standard error and
    status 2. None of them opens a window or writes a settings file, and none needs a display."""
    version = os.environ["VATRO_VERSION"]
    env = s.env()
    del env["DISPLAY"]
    cases = [  # arguments, status, the first line of standard output, of standard error
        (["--version"], 0, f"vatro {version}", ""),
        (["--vers"], 0, f"vatro {version}", ""),
        (["--help"], 0, "Usage: vatro [--help] [--version]", ""),
        (["-h"], 0, "Usage: vatro [--help] [--version]", ""),
        (["--bogus"], 2, "", "vatro: unknown argument '--bogus'; Usage: vatro [--help] [--version]"),
        (["--"], 2, "", "vatro: unknown argument '--'; Usage: vatro [--help] [--version]"),
        (["--help", "--version"], 2, "", "vatro: unknown argument '--help --version'; Usage: vatro [--help] [--version]"),
        (["bar"], 2, "", "vatro: unknown argument 'bar'; Usage: vatro [--help] [--version]"),
    ]
    for arguments, status, out, err in cases:
        result = subprocess.run([s.exe, *arguments], env=env, cwd="/", capture_output=True, text=True, timeout=20)
        log(f"{arguments}: status {result.returncode}, {result.stdout[:40]!r}, {result.stderr!r}")
        check(result.returncode == status, f"{arguments}: status {result.returncode}, not {status}")
        check((result.stdout.splitlines() or [""])[0] == out, f"{arguments}: standard output {result.stdout!r}")
        check(result.stderr == (err + "\n" if err else ""), f"{arguments}: standard error {result.stderr!r}")
    # An answer that cannot be written (a full disk) is a failure, said on standard error.
    for arguments in (["--version"], ["--help"]):
        with open("/dev/full", "w") as full:
            result = subprocess.run([s.exe, *arguments], env=env, cwd="/", stdout=full, stderr=subprocess.PIPE,
                                    text=True, timeout=20)
        log(f"{arguments} > /dev/full: status {result.returncode}, {result.stderr!r}")
        check(result.returncode == 1, f"{arguments} > /dev/full: status {result.returncode}, not 1")
        check(result.stderr == "vatro: cannot write to standard output: No space left on device\n",
              f"{arguments} > /dev/full: standard error {result.stderr!r}")
    check(not os.path.exists(s.settings_path), "no settings file is written")


def one_bar_per_settings_file(s):
    """A second start on the same settings file (also through another folder that links to
    it) ends at once with status 0 and a message, and the first bar runs on alone; after
    kill -9 of the first, a new start comes up at once. Another settings file has a bar of
    its own."""
    first = start_marked_bar(s)
    second_home = os.path.join(s.dir, "second")
    os.makedirs(second_home)
    shutil.copy2(s.exe, os.path.join(second_home, "vatro"))
    os.symlink(s.settings_path, os.path.join(second_home, "Vatro.vt"))
    for exe in (s.exe, os.path.join(second_home, "vatro")):
        result = subprocess.run([exe], env=s.env(), cwd="/", capture_output=True, text=True, timeout=20)
        log(f"second start of {exe}: status {result.returncode}, {result.stderr!r}")
        check(result.returncode == 0, f"a second start ends with status 0, not {result.returncode}")
        lines = result.stderr.splitlines()
        check(len(lines) == 1 and lines[0].startswith("vatro: already running with the settings file ")
              and lines[0].endswith("/Vatro.vt"), f"one line says why: {result.stderr!r}")
        check(s.bar.poll() is None, "the first bar still runs")
    bars = [w for w in s.windows() if w.name == BAR_TITLE]
    check(len(bars) == 1 and (bars[0].x, bars[0].y) == (first.x, first.y), f"one bar on screen: {bars}")

    # A bar of its own for a settings file of its own, beside the first.
    other_home = os.path.join(s.dir, "other")
    os.makedirs(other_home)
    shutil.copy2(s.exe, os.path.join(other_home, "vatro"))
    with open(os.path.join(other_home, "Vatro.vt"), "w") as f:
        f.write("[Lomake]\nTst=101\nP=4\n")
    other = s.spawn("vatro-other", [os.path.join(other_home, "vatro")], cwd="/", env=s.env())
    poll("the other settings file's bar", lambda: [w for w in s.windows(other) if w.name == BAR_TITLE], timeout=20)
    other.terminate()
    check(other.wait(10) == 0, "the other bar ended cleanly")

    # No stale lock: the killed bar's lock goes with it.
    s.bar.kill()
    s.bar.wait()
    s.start_bar()
    s.wait_bar(timeout=20)


def xwayland_place_saved(s):
    """Under weston, which places windows itself and ignores the bar's corner, the X11 bar
    (through weston's Xwayland) saves the place where the compositor really shows it, not
    its offset inside weston's frame."""
    runtime = os.path.join(s.dir, "run")
    os.makedirs(runtime, mode=0o700)
    s.spawn("weston", ["weston", "--backend=headless-backend.so", "--socket=vatro-weston", "--idle-time=0",
                       "--no-config", "--xwayland", f"--width={SCREEN_WIDTH}", f"--height={SCREEN_HEIGHT}"],
            env=s.env(XDG_RUNTIME_DIR=runtime))
    # weston starts its Xwayland on a display number it finds free, and logs which.
    weston_log = os.path.join(s.dir, "weston.log")

    def display():
        with open(weston_log, errors="replace") as f:
            found = re.search(r"xserver listening on display (:\d+)", f.read())
        return found and found.group(1)

    s.display = poll("weston's Xwayland", display, timeout=20)
    s.write_settings(MARKED)
    s.start_bar(WAYLAND_DISPLAY="vatro-weston", XDG_RUNTIME_DIR=runtime)
    bar = s.wait_bar(timeout=20)

    def settled():
        time.sleep(0.3)
        now = s.find(BAR_TITLE)
        return now if now and (now.x, now.y) == (bar.x, bar.y) else None

    while not (shown := settled()):
        bar = poll("the bar", lambda: s.find(BAR_TITLE))
    log(f"weston shows the bar at {shown.x}, {shown.y}")
    s.end_bar()
    written = parse_ini(s.settings())["Lomake"]
    check((written.get("Left"), written.get("Top")) == (str(shown.x), str(shown.y)),
          f"the exit saved the place the bar is shown at, {shown.x}, {shown.y}: {written}")


def traced_pid(trace):
    """The pid of the program strace runs: the first in its log (strace itself starts children
    of its own to probe the kernel, which it does not trace)."""
    with open(trace, errors="replace") as f:
        first = f.readline().split(" ", 1)[0]
    return int(first) if first.isdigit() else None


def untraced_leaks(env):
    """The environment of a program strace runs: a sanitized build's leak check cannot work
    under ptrace and would fail its exit."""
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def shown_bar(s):
    """The bar on the test's display, found by its class rather than by the pid of the
    program strace runs."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--classname", "vatro"], env=s.env(),
                           capture_output=True, text=True, timeout=10)
    for wid in found.stdout.split():
        info = subprocess.run(["xwininfo", "-id", wid], env=s.env(), capture_output=True, text=True, timeout=10)
        if info.returncode == 0 and "IsViewable" in info.stdout:
            window = window_from_xwininfo(info.stdout)
            if window.name == BAR_TITLE:
                return window
    return None


FONT_FILE = re.compile(r"\.(ttf|ttc|otf|pfb|pfa|pcf|pcf\.gz|bdf)$", re.IGNORECASE)
# The libraries of the text and the pictures, which the X11 backend loads only once the first
# map has gone out.
X11_FONT_LIBRARY = re.compile(r"/lib(fontconfig\.so\.1|freetype\.so\.6|Xft\.so\.2|Xrender\.so\.1)$")


# How often the bar may wait for the X server's answer between its first question of its own
# and its map: once for the atoms (with whether RandR is there), once for what the placement
# needs (RandR's monitors, the window manager's check, the work area), sent together.
START_WAITS = 2


def map_first(s):
    """The bar is mapped, at its final place and size, before the program opens a font file
    or loads a font library: the faces wait until the map has gone out, and the first paint
    follows. Before the map it waits for the X server's answers at most START_WAITS times
    beyond Xlib's opening of the display, whose questions come before the program's first
    atom (no window manager runs here, so none is checked), asks nothing of the keyboard
    extension, which would add two of those waits and the bar's keys do not need, and starts no thread: the font
    thread and the drives' threads start once the map has gone out. Seen in strace's log of
    the program's opens, X requests, polls and clones. The font files counted are those its main thread
    opens, Xft's faces; fontconfig starts on a thread of its own, which opens a font only to
    read one whose cache is stale. A library counts whichever thread (or the dynamic loader,
    before main) opens it."""
    s.write_settings(MARKED)
    trace = os.path.join(s.dir, "strace.log")
    tracer = s.spawn("strace", ["strace", "-f", "-qq", "-x", "-s", "1000000", "-e", "trace=openat,writev,poll,ppoll,clone,clone3",
                                "-e", "signal=none", "-o", trace, s.exe], cwd="/", env=untraced_leaks(s.env()))
    bar = poll("the bar", lambda: shown_bar(s), timeout=30)
    program = traced_pid(trace)
    check(program is not None, "strace's log names the program")
    poll("the bar's first paint",
         lambda: screenshot_where(s, lambda shot: dark(bar_area(shot, bar, PLACES.clock_text)) >= 20), timeout=20)
    os.kill(program, signal.SIGTERM)
    check(tracer.wait(20) == 0, "the program ended cleanly")
    with open(trace, errors="replace") as f:
        log_text = f.read()

    geometry = {}
    bar_window = mapped_at = font_opened = first_atom = library_opened = None
    waits = 0
    extensions_before_map = []
    threads_before_map = 0
    moved_after_map = []
    for step, event in enumerate(start_trace.events(log_text)):
        if event[0] == "open":
            if event[1] == program and font_opened is None and FONT_FILE.search(event[2]):
                font_opened = (step, event[2])
            if library_opened is None and X11_FONT_LIBRARY.search(event[2]):
                library_opened = (step, event[2])
            continue
        if event[0] == "thread":
            if event[1] == program and mapped_at is None:
                threads_before_map += 1
            continue
        if event[0] == "wait":
            if event[1] == program and first_atom is not None and mapped_at is None:
                waits += 1
            continue
        _, _, opcode, request = event
        if opcode == start_trace.INTERN_ATOM and first_atom is None:
            first_atom = step
        if opcode == start_trace.QUERY_EXTENSION and mapped_at is None:
            extensions_before_map.append(start_trace.extension_name(request))
        wid = start_trace.window_geometry(request, opcode, geometry)
        if opcode == start_trace.CREATE_WINDOW and (geometry[wid]["width"], geometry[wid]["height"]) == (
                BAR_WIDTH, BAR_HEIGHT):
            bar_window = wid
        elif opcode == start_trace.MAP_WINDOW and bar_window is not None and mapped_at is None:
            if struct.unpack("<I", request[4:8])[0] == bar_window:
                mapped_at = (step, dict(geometry[bar_window]))
        elif opcode == start_trace.CONFIGURE_WINDOW and mapped_at and wid == bar_window:
            if {k: v for k, v in geometry[wid].items() if k in ("x", "y", "width", "height")} != {
                    k: mapped_at[1][k] for k in ("x", "y", "width", "height")}:
                moved_after_map.append(dict(geometry[wid]))
    check(mapped_at is not None, "the log shows the bar's map request")
    check(font_opened is not None, "the log shows the program opening its font")
    check(first_atom is not None and first_atom < mapped_at[0], "the log shows the program's atoms asked before the map")
    log(f"the bar's map is step {mapped_at[0]} of the log, the first font ({font_opened[1]}) step {font_opened[0]}; "
        f"{waits} waits for the server between the first atom and the map")
    check(waits <= START_WAITS, f"before its map the bar waits for the server {waits} times, at most {START_WAITS}")
    check("XKEYBOARD" not in extensions_before_map,
          f"before its map the bar asks nothing of the keyboard extension: it asks for {extensions_before_map}")
    check(threads_before_map == 0, f"the bar starts no thread before its map: {threads_before_map} started")
    check(mapped_at[0] < font_opened[0], f"the bar is mapped before the first font file is opened: {font_opened[1]}")
    check(library_opened is not None, "the log shows the program loading its font libraries")
    log(f"the first font library ({library_opened[1]}) is step {library_opened[0]}")
    check(mapped_at[0] < library_opened[0],
          f"the bar is mapped before the first font library is loaded: {library_opened[1]}")
    final = {"x": SCREEN_WIDTH - BAR_WIDTH, "y": 0, "width": BAR_WIDTH, "height": BAR_HEIGHT}
    check({k: mapped_at[1][k] for k in final} == final, f"the bar is mapped at its final place and size: {mapped_at[1]}")
    check(not moved_after_map, f"the bar never moves or changes its size after its map: {moved_after_map}")
    check((bar.x, bar.y, bar.width, bar.height) == tuple(final.values()), f"the bar stands there: {bar}")


def free_display_name():
    """A display number that no server serves: neither a socket file nor an abstract one."""
    with open("/proc/net/unix") as f:
        sockets = f.read()
    for number in range(900, 1000):
        path = f"/tmp/.X11-unix/X{number}"
        if not os.path.exists(path) and path not in sockets and not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    fail("no free display number found")


def report_over_menu(s):
    """A refresh that fails while the bar's menu is open: the error report closes the menu
    before it opens, so the menu lets go of the pointer and the keyboard and the Enter meant
    for the report closes it, choosing nothing from the menu."""
    # H:, a drive no Linux machine has, so every refresh fails, the first one at start.
    s.write_settings(MARKED + "[Options]\nHD=8\nFree=1\n")
    s.start_bar()
    report = s.wait_window("Vatro", timeout=20)
    s.click(report, *PLACES.report_ok(report.width, report.height))
    s.wait_gone("Vatro")
    bar = s.wait_bar()
    popup = open_menu(s, bar)
    # "Sulje" lit under the pointer: the item an Enter left to the menu would choose.
    x, y = PLACES.menu_item("Sulje")
    s.x("xdotool", "mousemove", str(popup.x + x), str(popup.y + y))
    # The next refresh fails up to ten seconds on; a sanitized build on a loaded machine
    # may take several more to show its report.
    report = s.wait_window("Vatro", timeout=30)
    poll("the menu to close with the report's opening",
         lambda: not any("_NET_WM_WINDOW_TYPE_POPUP_MENU" in s.x("xprop", "-id", str(w.id), "_NET_WM_WINDOW_TYPE")
                         for w in s.windows()))
    # No window manager hands the report the keyboard here; a user's Enter goes to it.
    s.x("xdotool", "windowfocus", "--sync", str(report.id))
    s.x("xdotool", "key", "Return")
    s.wait_gone("Vatro")
    time.sleep(0.5)
    check(s.bar.poll() is None and s.find(BAR_TITLE) is not None, "the bar runs on: the Enter chose nothing in the menu")


# name: (function, what it needs beyond a display: "wm" a window manager (and xclock, whose
# windows stand for other programs'), "bus" a private system bus with the logind mock,
# "no-display" no display at all, "weston" and "xwayland" that compositor and its X server)
CASES = {
    "first_start": (first_start, ()),
    "menu_exit": (menu_exit, ()),
    "options_dialog": (options_dialog, ()),
    "keyboard": (keyboard, ("xmodmap",)),
    "report_over_menu": (report_over_menu, ()),
    "move_mode": (move_mode, ()),
    "move_mode_wm": (move_mode_wm, ("wm",)),
    "dialog_stays_wm": (dialog_stays_wm, ("wm",)),
    "window_properties_on_top": (window_properties_on_top, ("wm",)),
    "window_properties_normal": (window_properties_normal, ("wm",)),
    "power_unconfirmed": (power_unconfirmed, ("bus",)),
    "power_confirmed": (power_confirmed, ("bus",)),
    "power_hung_bus": (power_hung_bus, ()),
    "session_end_signal": (session_end_signal, ()),
    "slow_fonts": (slow_fonts, ()),
    "session_end_display": (session_end_display, ()),
    "session_end_display_refused": (session_end_display_refused, ()),
    "settings_file_kinds": (settings_file_kinds, ()),
    "settings_link_rule": (settings_link_rule, ()),
    "no_display": (no_display, ("no-display",)),
    "wayland_without_layer_shell": (wayland_without_layer_shell, ("weston",)),
    "wayland_without_layer_shell_nor_x": (wayland_without_layer_shell_nor_x, ("weston", "no-display")),
    "xwayland_place_saved": (xwayland_place_saved, ("weston", "xwayland", "no-display")),
    "command_line": (command_line, ("no-display",)),
    "missing_library": (missing_library, ("no-display",)),
    "missing_font_library": (missing_font_library, ()),
    "one_bar_per_settings_file": (one_bar_per_settings_file, ()),
    "map_first": (map_first, ("strace",)),
}


def run_case(name, vatro):
    function, needs = CASES[name]
    wm, bus, display = "wm" in needs, "bus" in needs, "no-display" not in needs
    tools = X_TOOLS if display else ()
    tools += ("dbus-daemon", "dbus-send") if bus else ()
    tools += ("xclock",) if wm else ()
    tools += ("strace",) if "strace" in needs else ()
    tools += ("weston",) if "weston" in needs else ()
    tools += ("Xwayland", "xdotool", "xwininfo") if "xwayland" in needs else ()
    require(tools, window_manager=wm, dbusmock=bus)
    check(os.access(vatro, os.X_OK), f"{vatro} is not an executable")
    PLACES.use(sim_beside(vatro))
    with Session(name, vatro, window_manager=wm, system_bus=bus, display=display) as s:
        function(s)


def main():
    list_cases(CASES)
    return run_test(f"{case_names(CASES)} PATH-TO-VATRO", CASES.__contains__, run_case)


if __name__ == "__main__":
    sys.exit(main())
