#!/usr/bin/python3
"""Backend tests of how the real program meets the desktop around it: the hourly beep's
sound, screens that change size, and dialogs under window managers of different families.

    desktop_test.py CASE PATH-TO-VATRO SCREENSHOT-DIR

Screenshots worth a look (a dialog's title bar under a window manager) are kept in
SCREENSHOT-DIR.
"""

import os
import re
import sys
import time

from places import PLACES, sim_beside
from session import end, start_x_server
from xsession import (BAR_HEIGHT, BAR_WIDTH, Session, case_names, check, list_cases, log, poll, require, run_test,
                      wait_bar_at)

X_TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "import")
SCREENSHOTS = "."
MARKED = "[Lomake]\nTst=101\n"


# --- the hourly beep ------------------------------------------------------------------------


def seconds_before_full_hour(seconds):
    """A time zone in which the local clock stands that many seconds before a full hour now,
    so the hourly beep comes within the test's time (POSIX offsets may carry seconds)."""
    offset = int(time.time() - (3600 - seconds)) % 3600
    return f"VAT+0:{offset // 60:02d}:{offset % 60:02d}"


def hourly_beeps(s, audio, wait_bar, x_bell=True):
    """How the program's beep at a full hour (its hourly beep on) was heard, watched from
    outside the program: "sound-theme" when the sound theme's bell reached the audio device,
    "x-bell" when the X server rang its bell. audio: whether there is an audio device;
    x_bell: whether there is an X server to watch; wait_bar() waits until the bar shows.
    Used on X11 and Wayland."""
    # ALSA reads the user's configuration from HOME, which is the test's folder: a device
    # that keeps what it plays in a file, or a card that does not exist.
    played = os.path.join(s.dir, "played.raw")
    with open(os.path.join(s.dir, ".asoundrc"), "w") as f:
        f.write(f'pcm.!default {{ type file slave.pcm "null" file "{played}" format "raw" }}\n' if audio
                else "pcm.!default { type hw card 31 }\n")
    bells = os.path.join(s.dir, "bells.log")

    def bells_rung():
        if not os.path.exists(bells):
            return 0
        with open(bells) as f:
            return len(f.read().split())

    if x_bell:
        # xkbevd runs a command for every bell the X server rings, and reports one of its own
        # as it starts: once that is in, it listens.
        config = os.path.join(s.dir, "xkbevd.cf")
        with open(config, "w") as f:
            f.write(f'Bell() shell "echo x-bell >> {bells}"\n')
        s.spawn("xkbevd", ["xkbevd", "-cfg", config], env=s.env())
        poll("xkbevd to listen", lambda: bells_rung() > 0)
        time.sleep(0.2)
    before = bells_rung()

    def heard():
        ways = []
        if os.path.exists(played) and os.path.getsize(played) > 0:
            ways.append("sound-theme")
        ways += ["x-bell"] * (bells_rung() - before)
        return ways

    # Only a tick inside the hour's first second beeps, and a loaded machine can delay the
    # one tick that would: then the bar gets another full hour, a few seconds away.
    for attempt in range(3):
        s.write_settings(MARKED + "[Options]\nBe=1\n")
        s.start_bar(TZ=seconds_before_full_hour(8))
        wait_bar()
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline and not heard():
            time.sleep(0.1)
        if heard():
            # A beep that went both ways would show the second a moment later.
            time.sleep(1)
            break
        log(f"no beep at the full hour on attempt {attempt + 1}: a late tick, trying again")
        s.end_bar()
    return heard()


def beep(s, audio, expected):
    heard = hourly_beeps(s, audio, lambda: s.wait_bar(timeout=20))
    check(heard == [expected], f"the beep went {heard}, not {expected}")


def beep_sound_theme(s):
    """With an audio device the beep is the sound theme's bell, played by libcanberra."""
    beep(s, True, "sound-theme")


def beep_x_bell(s):
    """Without one, the X bell sounds instead."""
    beep(s, False, "x-bell")


# --- screens that change --------------------------------------------------------------------


def nested_display(s, width, height):
    """A nested X server in the test's display whose RandR can change the screen's size
    (Xephyr offers a list of sizes; Xvfb accepts the requests but keeps its size)."""
    _, s.display = start_x_server(s, "xephyr", ["Xephyr", "-screen", f"{width}x{height}"], env=s.env())
    log(f"nested display {s.display}, {width} x {height}")


def screen_change(s):
    """A bar at the lower right corner follows the corner when RandR changes the size."""
    nested_display(s, 1024, 768)
    s.write_settings(MARKED + "P=2\n")
    s.start_bar()
    s.wait_bar(timeout=20)
    wait_bar_at(s, (1024 - BAR_WIDTH, 768 - BAR_HEIGHT), "the bar at the lower right corner")
    for width, height in [(800, 600), (1280, 1024), (1024, 768)]:
        s.x("xrandr", "-s", f"{width}x{height}")
        wait_bar_at(s, (width - BAR_WIDTH, height - BAR_HEIGHT), f"the bar at the corner of {width} x {height}")


def primary_monitor(s):
    """The bar takes the lower right corner of RandR's primary monitor, else of the first one
    RandR lists: here virtual monitors over the one screen, each shorter than it, so every
    corner is its own."""
    s.x("xrandr", "--setmonitor", "*left", "512/135x600/160+0+0", "none")
    s.x("xrandr", "--setmonitor", "right", "512/135x700/185+512+0", "none")
    for change, corner, which in [(None, (512 - BAR_WIDTH, 600 - BAR_HEIGHT), "the primary monitor, the left one"),
                                  (("--delmonitor", "left"), (1024 - BAR_WIDTH, 700 - BAR_HEIGHT),
                                   "the first monitor without a primary one, the right one")]:
        if change:
            s.x("xrandr", *change)
        s.write_settings(MARKED + "P=2\n")
        s.start_bar()
        s.wait_bar(timeout=20)
        wait_bar_at(s, corner, f"the bar at the lower right corner of {which}")
        s.end_bar()


def without_randr(s):
    """On a server without RandR (as some VNC servers are) the bar takes the lower right
    corner of the screen as the server describes it, asking RandR nothing."""
    _, s.display = start_x_server(s, "xvfb-without-randr", ["Xvfb", "-screen", "0", "800x600x24", "-extension", "RANDR"])
    check("RANDR" not in s.x("xdpyinfo", "-queryExtensions"), "the server has no RandR")
    s.write_settings(MARKED + "P=2\n")
    s.start_bar()
    s.wait_bar(timeout=20)
    wait_bar_at(s, (800 - BAR_WIDTH, 600 - BAR_HEIGHT), "the bar at the lower right corner of 800 x 600")


def offscreen_start(s):
    """A saved place that no monitor shows any more starts pulled inside the screen; one
    still partly on it starts where it was."""
    s.write_settings(MARKED + "P=5\nLeft=2000\ntop=100\n")
    s.start_bar()
    s.wait_bar(timeout=20)
    wait_bar_at(s, (1024 - BAR_WIDTH, 100), "the bar pulled back inside the screen")
    s.end_bar()
    s.write_settings(MARKED + "P=5\nLeft=900\ntop=-10\n")
    s.start_bar()
    s.wait_bar(timeout=20)
    wait_bar_at(s, (900, -10), "the bar where it was saved, partly off the screen")


# --- dialogs under window managers ----------------------------------------------------------

# Each dialog's title-bar buttons as its table names them.
BUTTONS = {
    "Varoitus !": {"close", "minimize", "maximize"},
    "Vatro - Tietoja": {"close"},
    "Asetukset": set(),
    "Uudelleenkäynnistys": set(),
    "Tietokoneen sammuttaminen": set(),
    "Vatroin sulkeminen": set(),
}

MWM_FUNC = {"close": 32, "minimize": 8, "maximize": 16}
MWM_DECOR = {"close": 16, "minimize": 32, "maximize": 64}   # the close box comes with the menu
NET_ACTION = {"close": "_NET_WM_ACTION_CLOSE", "minimize": "_NET_WM_ACTION_MINIMIZE"}


def window_property(s, window, name):
    return s.x("xprop", "-id", str(window.id), name).strip()


def numbers(text):
    return [int(word.strip(","), 0) for word in text.split("=", 1)[1].split()] if "=" in text else []


def window_ids(text):
    """The windows an xprop line names ("NAME(WINDOW): window id # 0x400002")."""
    return [int(word.strip(","), 16) for word in text.split("#", 1)[1].split()] if "#" in text else []


def focused(s, window, wm):
    if wm == "none":
        return s.x("xdotool", "getwindowfocus").strip() == str(window.id)
    return window_ids(s.x("xprop", "-root", "_NET_ACTIVE_WINDOW")) == [window.id]


def check_dialog(s, title, wm):
    """The dialog's title-bar buttons as its table names them, transient for the program,
    marked modal, and holding the keyboard focus."""
    window = s.wait_window(title)
    wanted = BUTTONS[title]
    motif = numbers(window_property(s, window, "_MOTIF_WM_HINTS"))
    check(len(motif) == 5, f"{title!r} has Motif hints: {motif}")
    functions, decorations = motif[1], motif[2]
    asked = {name for name, bit in MWM_FUNC.items() if functions & bit}
    check(asked == wanted, f"{title!r} asks for the functions {asked}, its table names {wanted}")
    decorated = {name for name, bit in MWM_DECOR.items() if decorations & bit}
    check(decorated == wanted, f"{title!r} asks for the buttons {decorated}, its table names {wanted}")

    # Transient for its window group, which EWMH spells as transient for the root window.
    leader = window_ids(window_property(s, window, "WM_CLIENT_LEADER"))
    group = [int(g, 16) for g in re.findall(r"group leader: (0x[0-9a-fA-F]+)", window_property(s, window, "WM_HINTS"))]
    transient = window_ids(window_property(s, window, "WM_TRANSIENT_FOR"))
    root = int(s.x("xwininfo", "-root").split("Window id:", 1)[1].split()[0], 16)
    check(transient == [root] and group == leader and leader,
          f"{title!r} is transient for the group of the program's leader {leader}: transient for {transient}, "
          f"group {group}")
    check("_NET_WM_STATE_MODAL" in s.net_wm_state(window), f"{title!r} is marked modal: {s.net_wm_state(window)}")
    poll(f"{title!r} to have the keyboard focus", lambda: focused(s, window, wm))

    if wm != "none":
        actions = set(window_property(s, window, "_NET_WM_ALLOWED_ACTIONS").replace(",", " ").split())
        check("_NET_WM_ACTION_RESIZE" not in actions, f"{title!r} cannot be resized: {actions}")
        granted = {name for name, action in NET_ACTION.items() if action in actions}
        if wm == "openbox":
            # Openbox keeps its close button on every titled window whatever the hints say (the
            # close request then answers as the dialog's cancel does); minimising it leaves to
            # the window's type, which is a toolbar's for a dialog without a minimise box.
            granted.discard("close")
            wanted = wanted - {"close"}
        check(granted == wanted - {"maximize"}, f"{title!r} is granted {granted}, its table names {wanted}")
    log(f"{title!r}: buttons {sorted(wanted)}, transient, modal, focused")
    return window


def wait_back(s, window):
    """A window restored: openbox animates it, so it is back once it stands where it stood."""
    poll(f"{window.name!r} back in its place",
         lambda: (w := s.find(window.name)) is not None and (w.x, w.y) == (window.x, window.y))


def open_menu_item(s, bar, item):
    s.click(bar, *PLACES.clock_box, button=3)
    popup = s.wait_popup()
    s.click(popup, *PLACES.menu_item(item))


def hide_by_window_manager(s, window, wm):
    # Neither manager minimises a dialog without the function, and without a manager nothing
    # minimises, so the dialog is hidden from outside.
    s.x("xdotool", "windowunmap", str(window.id))


def dialogs(s, wm):
    # First start: the warning, before the bar. Minimised, it has a taskbar entry, since
    # nothing else of the program is on screen to bring it back.
    s.start_bar()
    warning = check_dialog(s, "Varoitus !", wm)
    if wm != "none":
        s.x("xdotool", "windowminimize", str(warning.id))
        s.wait_gone("Varoitus !")
        poll("the minimised warning to have a taskbar entry",
             lambda: "_NET_WM_STATE_SKIP_TASKBAR" not in s.net_wm_state(warning))
        s.x("xdotool", "windowactivate", str(warning.id))
        wait_back(s, warning)
        warning = check_dialog(s, "Varoitus !", wm)
        poll("the restored warning to leave the taskbar",
             lambda: "_NET_WM_STATE_SKIP_TASKBAR" in s.net_wm_state(warning))
    s.click(warning, *PLACES.jatka)
    bar = s.wait_bar()
    s.park_pointer()

    # The first run asks before a restart. A dialog the manager minimised (or that was hidden)
    # comes back to the front, with the focus, on a click on the bar.
    s.press_power_button(bar, *PLACES.restart_button)
    title = "Uudelleenkäynnistys"
    confirm = check_dialog(s, title, wm)
    hide_by_window_manager(s, confirm, wm)
    s.wait_gone(title)
    s.click(bar, *PLACES.on_space_text)
    wait_back(s, confirm)
    confirm = check_dialog(s, title, wm)
    s.click(confirm, *PLACES.en)
    s.wait_gone(title)
    check(s.logind_calls() == [], f"nothing was requested: {s.logind_calls()}")

    open_menu_item(s, bar, "Tietoja")
    s.click(check_dialog(s, "Vatro - Tietoja", wm), *PLACES.about_ok)
    s.wait_gone("Vatro - Tietoja")
    s.double_click(bar, *PLACES.on_space_text)
    s.click(check_dialog(s, "Asetukset", wm), *PLACES.sulje)
    s.wait_gone("Asetukset")
    s.end_bar()

    # The other two confirmations, asked for by the settings, over a bar that stays on top:
    # they still open above it.
    s.write_settings(MARKED + "[Options]\nHD=3\nFree=1\nC1=1\nC2=1\nOnT=1\n")
    s.start_bar()
    bar = s.wait_bar(timeout=20)
    s.park_pointer()
    s.press_power_button(bar, *PLACES.shutdown_button)
    confirm = check_dialog(s, "Tietokoneen sammuttaminen", wm)
    if wm != "none":
        def stacking():
            ids = window_ids(s.x("xprop", "-root", "_NET_CLIENT_LIST_STACKING"))
            return ids if bar.id in ids and confirm.id in ids else None
        order = poll("the manager to stack the dialog", stacking)
        check(order.index(confirm.id) > order.index(bar.id), f"the dialog is above the stay-on-top bar: {order}")
    if wm == "openbox":
        # Openbox draws a close button whatever the hints say; on a confirmation it answers
        # as "En" does. The screenshot shows the whole title, with no minimise or maximise.
        s.x("import", "-silent", "-window", "root", "-crop", f"{confirm.width + 40}x{confirm.height + 60}+{confirm.x - 20}+"
            f"{confirm.y - 40}", os.path.join(SCREENSHOTS, "confirmation_openbox.png"))
        extents = numbers(window_property(s, confirm, "_NET_FRAME_EXTENTS"))
        s.click(confirm, confirm.width + extents[1] - 11, -extents[2] // 2)
    else:
        s.click(confirm, *PLACES.en)
    s.wait_gone("Tietokoneen sammuttaminen")
    open_menu_item(s, bar, "Sulje")
    s.click(check_dialog(s, "Vatroin sulkeminen", wm), *PLACES.en)
    s.wait_gone("Vatroin sulkeminen")
    check(s.logind_calls() == [], f"nothing was requested: {s.logind_calls()}")


def corner_above_taskbar_icewm(s):
    """A bar at a lower corner stands above icewm's taskbar, in the corner of the work area,
    at start and after the options dialog, and the exit saves that place."""
    values = numbers(s.x("xprop", "-root", "_NET_WORKAREA"))
    check(len(values) >= 4, f"icewm announces a work area: {values}")
    left, top, width, height = values[:4]
    check(top + height < s.screen_height, f"icewm's taskbar takes the bottom of the screen: {values[:4]}")
    corner = (left + width - BAR_WIDTH, top + height - BAR_HEIGHT)
    s.write_settings(MARKED + "P=2\n[Options]\nHD=3\nFree=1\nOnT=1\n")
    s.start_bar()
    s.wait_bar(timeout=20)
    bar = wait_bar_at(s, corner, "the bar above the taskbar at start")
    s.park_pointer()
    s.double_click(bar, *PLACES.on_space_text)
    s.click(s.wait_window("Asetukset"), *PLACES.sulje)
    s.wait_gone("Asetukset")
    time.sleep(0.5)
    wait_bar_at(s, corner, "the bar above the taskbar after the options dialog")
    s.end_bar()
    saved = s.settings()
    check(f"Left={corner[0]}" in saved and f"Top={corner[1]}" in saved, f"the exit saved the place shown:\n{saved}")


def corner_follows_work_area_openbox(s):
    """A panel that claims a strip after the bar started (another program's window with a
    strut) moves a bar at a lower corner above it, and back when the strip is given up."""
    s.write_settings(MARKED + "P=2\n[Options]\nHD=3\nFree=1\n")
    s.start_bar()
    s.wait_bar(timeout=20)
    bottom = (s.screen_width - BAR_WIDTH, s.screen_height - BAR_HEIGHT)
    wait_bar_at(s, bottom, "the bar at the lower right corner of the whole screen")
    panel_process = s.spawn("xclock", ["xclock", "-geometry", "200x40+0+0"], env=s.env())
    panel = poll("the panel's window", lambda: next(iter(s.windows(panel_process)), None))
    s.x("xprop", "-id", str(panel.id), "-format", "_NET_WM_STRUT", "32c", "-set", "_NET_WM_STRUT", "0, 0, 0, 40")
    poll("openbox to leave out the strip", lambda: numbers(s.x("xprop", "-root", "_NET_WORKAREA"))[3] ==
         s.screen_height - 40)
    wait_bar_at(s, (bottom[0], bottom[1] - 40), "the bar above the panel's strip")
    s.x("xprop", "-id", str(panel.id), "-remove", "_NET_WM_STRUT")
    wait_bar_at(s, bottom, "the bar back at the corner once the strip is given up")


def top_down(s):
    """The root window's children from the topmost down, as xwininfo lists them."""
    return [int(m, 16) for m in re.findall(r"^\s+(0x[0-9a-f]+)", s.x("xwininfo", "-root", "-children"), re.M)]


def on_top_no_window_manager(s):
    """Without a window manager a stay-on-top bar raises itself over another program's window
    that covers it, and stays below its own dialogs."""
    s.write_settings(MARKED + "[Options]\nHD=3\nFree=1\nOnT=1\n")
    s.start_bar()
    bar = s.wait_bar(timeout=20)
    s.park_pointer()
    other = s.spawn("xclock", ["xclock", "-geometry", f"300x100+{bar.x}+0"], env=s.env())
    clock = poll("another program's window", lambda: s.windows(other))[0]

    def above(upper, lower):
        order = top_down(s)
        return upper in order and lower in order and order.index(upper) < order.index(lower)

    poll("the bar raised over the other program's window", lambda: above(bar.id, clock.id))
    s.double_click(bar, *PLACES.on_space_text)
    dialog = s.wait_window("Asetukset")
    s.x("xdotool", "windowmove", str(dialog.id), str(bar.x), "0")
    poll("the dialog moved over the bar", lambda: (w := s.find("Asetukset")) is not None and (w.x, w.y) == (bar.x, 0))
    time.sleep(0.5)
    check(above(dialog.id, bar.id) and above(bar.id, clock.id),
          f"the dialog above the bar above the other window: {[hex(w) for w in top_down(s)[:4]]}")
    s.click(s.find("Asetukset"), *PLACES.sulje)
    s.wait_gone("Asetukset")
    end(other)


def dialogs_openbox(s):
    dialogs(s, "openbox")


def dialogs_icewm(s):
    dialogs(s, "icewm")


def dialogs_no_window_manager(s):
    dialogs(s, "none")


# name: (function, tools it needs beyond the X tools, what the session needs: a window
# manager's name, "bus" for a private system bus)
CASES = {
    "beep_sound_theme": (beep_sound_theme, ("xkbevd",), ()),
    "beep_x_bell": (beep_x_bell, ("xkbevd",), ()),
    "screen_change": (screen_change, ("Xephyr", "xrandr"), ()),
    "primary_monitor": (primary_monitor, ("xrandr",), ()),
    "without_randr": (without_randr, ("xdpyinfo",), ()),
    "offscreen_start": (offscreen_start, (), ()),
    "dialogs_openbox": (dialogs_openbox, ("openbox", "dbus-daemon"), ("openbox", "bus")),
    "dialogs_icewm": (dialogs_icewm, ("icewm", "dbus-daemon"), ("icewm", "bus")),
    "dialogs_no_window_manager": (dialogs_no_window_manager, ("dbus-daemon",), ("bus",)),
    "corner_above_taskbar_icewm": (corner_above_taskbar_icewm, ("icewm",), ("icewm",)),
    "on_top_no_window_manager": (on_top_no_window_manager, ("xclock",), ()),
    "corner_follows_work_area_openbox": (corner_follows_work_area_openbox, ("openbox", "xclock"), ("openbox",)),
}


def run_case(name, vatro, screenshots):
    global SCREENSHOTS
    SCREENSHOTS = screenshots
    os.makedirs(screenshots, exist_ok=True)
    function, tools, needs = CASES[name]
    wm = next((n for n in needs if n in ("openbox", "icewm")), False)
    require(X_TOOLS + tools, dbusmock="bus" in needs)
    check(os.access(vatro, os.X_OK), f"{vatro} is not an executable")
    PLACES.use(sim_beside(vatro))
    with Session(name, vatro, window_manager=wm, system_bus="bus" in needs) as s:
        function(s)


def main():
    list_cases(CASES)
    return run_test(f"{case_names(CASES)} PATH-TO-VATRO SCREENSHOT-DIR", CASES.__contains__, run_case)


if __name__ == "__main__":
    sys.exit(main())
