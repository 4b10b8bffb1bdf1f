#!/usr/bin/python3
"""Backend tests under the window managers of the desktops most people have: xfwm4 with
xfce4-panel, KWin (compositing off), mutter as an X11 manager, and GNOME's Wayland session
(mutter headless with Xwayland, as an unprivileged user), where the program falls back to X11.

    desktops_test.py CASE PATH-TO-VATRO SCREENSHOT-DIR

Each case has a 1920 x 1080 display of its own with another program's window (an xterm) that
has the keyboard when the bar starts. Screenshots of the confirmation under each manager are
kept in SCREENSHOT-DIR.
"""

import os
import re
import shutil
import subprocess
import sys
import time

from places import PLACES, sim_beside
from session import end
from wlsession import test_user
from xsession import (BAR_HEIGHT, BAR_WIDTH, SILVER, Session, case_names, check, fail, list_cases, log, parse_ini,
                      poll, require, run_test, wait_bar_at)

SCREEN = (1920, 1080)
X_TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "import", "xterm", "xclock", "wmctrl", "dbus-daemon")
MARKED = "[Lomake]\nTst=101\n"
SETTINGS = MARKED + "P=1\n[Options]\nHD=3\nFree=1\nC3=1\nOnT=1\n"

SCREENSHOTS = "."


def numbers(text):
    return [int(word.strip(","), 0) for word in text.split("=", 1)[1].split()] if "=" in text else []


def window_ids(text):
    return [int(word.strip(","), 16) for word in text.split("#", 1)[1].split()] if "#" in text else []


def active_window(s):
    ids = window_ids(s.x("xprop", "-root", "_NET_ACTIVE_WINDOW"))
    return ids[0] if ids else 0


def keeps_keyboard(s, other, bar, what):
    """The other program's window has the keyboard now and for a moment longer: the window
    manager does not hand it to the bar after the fact either."""
    try:
        poll(f"the other window to have the keyboard {what}", lambda: active_window(s) == other.id)
    except Exception:
        log(f"the active window is {active_window(s):#x}; the bar is {bar.id:#x}, the other window {other.id:#x}")
        raise
    for _ in range(6):
        time.sleep(0.1)
        active = active_window(s)
        check(active != bar.id, f"the bar took the keyboard {what}")
        check(active == other.id, f"the other window lost the keyboard {what}: {active:#x}")


def start_other_window(s):
    other_process = s.spawn("xterm", ["xterm", "-geometry", "80x10+200+600", "-title", "other", "-e", "sleep 600"],
                            env=s.env())
    other = poll("the other program's window", lambda: next(iter(s.windows(other_process)), None), timeout=20)
    s.x("xdotool", "windowactivate", str(other.id))
    poll("the other window to have the keyboard", lambda: active_window(s) == other.id)
    return other


def stacking(s):
    return window_ids(s.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING"))


def work_area(s):
    values = numbers(s.x("xprop", "-root", "_NET_WORKAREA"))
    return tuple(values[:4]) if len(values) >= 4 else (0, 0) + SCREEN


def frame_of(s, window):
    left, right, top, bottom = numbers(s.x("xprop", "-id", str(window.id), "_NET_FRAME_EXTENTS")) or [0, 0, 0, 0]
    return window.x - left, window.y - top, window.width + left + right, window.height + top + bottom


def open_menu_item(s, bar, item):
    s.click(bar, *PLACES.clock_box, button=3)
    popup = s.wait_popup()
    s.click(popup, *PLACES.menu_item(item))


def bare_surface(s, bar):
    """The bar's middle, which shows only its surface in move mode."""
    x, y, w, h = PLACES.boxes
    return s.screenshot().area(bar.x + x, bar.y + y, w, h)


def settled(s, title):
    """The window once the manager has stopped moving it."""
    last = []

    def still():
        w = s.find(title)
        place = (w.x, w.y) if w else None
        same = last and last[-1] == place and place is not None
        last.append(place)
        return w if same else None

    return poll(f"{title!r} to stand still", still, interval=0.2)


def desktop(s, wm):
    if wm == "xfwm4":
        poll("xfce4-panel to claim its strip", lambda: work_area(s)[1] > 0, timeout=20)
    other = start_other_window(s)
    s.write_settings(SETTINGS)
    s.start_bar()
    s.wait_bar(timeout=20)
    left, top, width, height = work_area(s)
    corner = (left + width - BAR_WIDTH, top)
    if wm == "xfwm4":
        check(corner == (1543, 27), f"xfce4-panel's strip leaves the work area {work_area(s)}")
    bar = wait_bar_at(s, corner, "the bar at the upper right corner of the work area")
    keeps_keyboard(s, other, bar, "at start")
    s.check_no_taskbar_entries()

    # Another program activated stays below the stay-on-top bar.
    s.x("xdotool", "windowactivate", str(other.id))
    poll("the other window to have the keyboard", lambda: active_window(s) == other.id)
    time.sleep(0.3)
    order = stacking(s)
    check(bar.id in order and other.id in order and order.index(bar.id) > order.index(other.id),
          f"the bar above the activated window: {[hex(w) for w in order]}")
    if wm == "gnome_wayland":
        s.end_bar()
        saved = parse_ini(s.settings()).get("Lomake", {})
        check((saved.get("Left"), saved.get("Top")) == (str(corner[0]), str(corner[1])),
              f"the exit saved the place shown {corner}: {saved}")
        return

    # The options dialog: its whole frame centred, and the keyboard back with the other window.
    s.park_pointer()
    s.double_click(bar, *PLACES.on_space_text)
    s.wait_window("Asetukset")
    options = settled(s, "Asetukset")
    x, y, w, h = frame_of(s, options)
    centred = ((SCREEN[0] - w) // 2, (SCREEN[1] - h) // 2)
    check(abs(x - centred[0]) <= 2 and abs(y - centred[1]) <= 2,
          f"the options dialog's frame {x}, {y}, {w} x {h} centred at {centred}")
    s.click(options, *PLACES.sulje)
    s.wait_gone("Asetukset")
    keeps_keyboard(s, other, bar, "after the options dialog")

    # A confirmation: none of the buttons its table does not name, and rolled up by the
    # manager it comes back at once.
    s.x("xdotool", "windowactivate", str(other.id))
    s.press_power_button(bar, *PLACES.restart_button)
    title = "Uudelleenkäynnistys"
    confirm = settled(s, title)
    actions = set(s.x("xprop", "-id", str(confirm.id), "_NET_WM_ALLOWED_ACTIONS").replace(",", " ").split())
    unwanted = actions & {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT",
                          "_NET_WM_ACTION_RESIZE"}
    check(not unwanted, f"{title!r} is granted {unwanted}")
    x, y, w, h = frame_of(s, confirm)
    s.x("import", "-silent", "-window", "root", "-crop", f"{w + 40}x{h + 40}+{x - 20}+{y - 20}",
        os.path.join(SCREENSHOTS, f"confirmation_{wm}.png"))
    if "_NET_WM_ACTION_SHADE" in actions:
        s.x("wmctrl", "-i", "-r", str(confirm.id), "-b", "add,shaded")
        poll(f"{title!r} rolled down again", lambda: "_NET_WM_STATE_SHADED" not in s.net_wm_state(confirm)
             and s.find(title) is not None)
    confirm = settled(s, title)
    s.click(confirm, *PLACES.en)
    s.wait_gone(title)
    check(s.logind_calls() == [], f"nothing was requested: {s.logind_calls()}")
    keeps_keyboard(s, other, bar, "after \"En\"")

    # Full screen, which a manager may offer for any window, leaves the bar as it was.
    actions = s.x("xprop", "-id", str(bar.id), "_NET_WM_ALLOWED_ACTIONS")
    if "_NET_WM_ACTION_FULLSCREEN" in actions:
        # The request is answered once the manager has put the bar in full screen and the
        # program has taken it out again: two changes of the bar's state, the second without
        # full screen. (The spy prints a line for each change but reads the state only then,
        # so the first may already show the second's value.)
        spy = s.spawn("state-spy", ["xprop", "-spy", "-id", str(bar.id), "_NET_WM_STATE"], env=s.env())
        spied = os.path.join(s.dir, "state-spy.log")

        def states():
            with open(spied, errors="replace") as f:
                return [line for line in f.read().splitlines() if "=" in line]

        poll("the spy on the bar's state", states)
        s.x("wmctrl", "-i", "-r", str(bar.id), "-b", "add,fullscreen")
        poll("the bar in full screen and out of it again",
             lambda: (lambda seen: len(seen) >= 3 and "_NET_WM_STATE_FULLSCREEN" not in seen[-1])(states()))
        end(spy)
        back = settled(s, bar.name)
        check((back.x, back.y, back.width, back.height) == (bar.x, bar.y, BAR_WIDTH, BAR_HEIGHT),
              f"the bar as it was after a request for full screen: {back}")

    # A click on the bar gives it the keyboard: Shift+F10 and the Menu key open its menu.
    for keys in ("shift+F10", "Menu"):
        s.click(bar, *PLACES.clock_box)
        poll("the bar to have the keyboard after a click on it", lambda: active_window(s) == bar.id)
        s.x("xdotool", "key", keys)
        s.wait_popup()
        s.x("xdotool", "key", "Escape")
        poll(f"the menu opened by {keys} to close", lambda: not any(
            "_NET_WM_WINDOW_TYPE_POPUP_MENU" in s.x("xprop", "-id", str(w.id), "_NET_WM_WINDOW_TYPE")
            for w in s.windows()))

    # Move mode: the bar dragged by its surface, and the exit writes the place shown.
    open_menu_item(s, bar, "Siirrä")
    poll("move mode's bare surface", lambda: set(bare_surface(s, bar)) == {SILVER})
    s.drag(bar, *PLACES.bare_surface, 900, 400)
    moved = settled(s, bar.name)
    check((moved.x, moved.y) != (bar.x, bar.y), f"the drag moved the bar: {moved}")
    s.click(moved, *PLACES.ok_button)
    # The boxes come back once "OK" has ended move mode, after every motion of the drag.
    poll("the bar's boxes to show again", lambda: set(bare_surface(s, s.find(bar.name) or moved)) != {SILVER})
    shown = settled(s, bar.name)
    s.end_bar()
    saved = {key.lower(): value for key, value in parse_ini(s.settings()).get("Lomake", {}).items()}
    check((saved.get("left"), saved.get("top")) == (str(shown.x), str(shown.y)),
          f"the exit saved the place shown {shown.x}, {shown.y}: {saved}")


class GnomeWaylandSession(Session):
    """GNOME's Wayland session as far as the program meets it: mutter headless on Wayland with
    its Xwayland, run as an unprivileged user with a session bus and a runtime folder of its
    own. The X tools talk to its Xwayland with mutter's cookie."""

    def __init__(self, name, vatro):
        super().__init__(name, vatro, display=False, screen=SCREEN)
        self.user = test_user()
        self.run_dir = os.path.join(self.dir, "run")
        self.xauthority = None

    def set_up(self):
        super().set_up()
        os.makedirs(self.run_dir, mode=0o700)
        for root, dirs, files in os.walk(self.dir):
            for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                os.chown(name, self.user.pw_uid, self.user.pw_gid)
        self.start_session_bus()
        env = self.env()
        del env["DISPLAY"]
        self.spawn("mutter", ["mutter", "--headless", "--wayland", "--virtual-monitor", f"{SCREEN[0]}x{SCREEN[1]}"],
                   env=env, cwd=self.dir)
        log_path = os.path.join(self.dir, "mutter.log")

        def display():
            with open(log_path, errors="replace") as f:
                found = re.search(r"Using public X11 display (:\d+)", f.read())
            return found.group(1) if found else None

        self.display = poll("mutter's Xwayland display", display, timeout=30)
        self.xauthority = poll("mutter's Xwayland cookie", lambda: next(
            (os.path.join(self.run_dir, n) for n in os.listdir(self.run_dir) if n.startswith(".mutter-Xwaylandauth")),
            None))
        poll("mutter managing Xwayland", lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
             timeout=30)
        log(f"GNOME's Wayland: Xwayland display {self.display}")

    def write_settings(self, text):
        super().write_settings(text)
        os.chown(self.settings_path, self.user.pw_uid, self.user.pw_gid)

    def as_user(self):
        if os.getuid() != 0:
            return {}
        return {"user": self.user.pw_uid, "group": self.user.pw_gid, "extra_groups": []}

    def env(self, **extra):
        env = super().env(XDG_RUNTIME_DIR=self.run_dir, WAYLAND_DISPLAY="wayland-0", **extra)
        if self.xauthority:
            env["XAUTHORITY"] = self.xauthority
        return env

    def dump(self):
        self.dump_settings()


def xfwm4(s):
    desktop(s, "xfwm4")


def kwin(s):
    desktop(s, "kwin")


def mutter(s):
    desktop(s, "mutter")


def gnome_wayland(s):
    desktop(s, "gnome_wayland")


# name: (function, tools beyond the X tools)
CASES = {
    "xfwm4": (xfwm4, ("xfwm4", "xfce4-panel")),
    "kwin": (kwin, ("kwin_x11",)),
    "mutter": (mutter, ("mutter",)),
    "gnome_wayland": (gnome_wayland, ("mutter", "Xwayland")),
}


def run_case(name, vatro, screenshots):
    global SCREENSHOTS
    SCREENSHOTS = screenshots
    os.makedirs(screenshots, exist_ok=True)
    function, tools = CASES[name]
    require(X_TOOLS + tools, dbusmock=name != "gnome_wayland")
    check(os.access(vatro, os.X_OK), f"{vatro} is not an executable")
    PLACES.use(sim_beside(vatro))
    if name == "gnome_wayland":
        session = GnomeWaylandSession(name, vatro)
    else:
        session = Session(name, vatro, window_manager=name, system_bus=True, screen=SCREEN)
    with session as s:
        function(s)


def main():
    list_cases(CASES)
    return run_test(f"{case_names(CASES)} PATH-TO-VATRO SCREENSHOT-DIR", CASES.__contains__, run_case)


if __name__ == "__main__":
    sys.exit(main())
