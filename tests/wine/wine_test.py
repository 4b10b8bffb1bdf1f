#!/usr/bin/python3
"""Tests of the real Vatro.exe under Wine on a virtual X display.

    wine_test.py CASE VATRO.EXE POWER-PROBE.EXE WINE-PROBE.EXE WINE-RUN.SH OBJDUMP

Each case gets its own folder (with a blank and a non-ASCII letter in its name) holding a
copy of the executable, and its own Xvfb and Wine prefix. Click positions are the controls'
places in their windows' layout tables, as vatro-sim.exe of the same build dumps them.
The restart and shutdown buttons are pressed only in the power probe's build, whose
ExitWindowsEx is a recorder: no test can end the session of the machine it runs on.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "backends"))
from places import PLACES, sim_beside  # noqa: E402
from session import ProcessGroup, reported, start_xvfb  # noqa: E402
from xsession import (BAR_HEIGHT, BAR_TITLE, BAR_WIDTH, SCREEN_HEIGHT, SCREEN_WIDTH, SILVER, TIMEOUT, Image,  # noqa: E402
                      check, fail, list_cases, log, poll, require)

FUCHSIA = (255, 0, 255)
MARKED = "[Lomake]\r\nTst=101\r\n"
# What the Linux build writes at the first exit from the top right corner of this screen.
FIRST_EXIT = f"[Lomake]\r\nLeft={SCREEN_WIDTH - BAR_WIDTH}\r\nTop=0\r\nTst=101\r\n".encode()
WINE_START = 60.0                  # a cold Wine under load takes its time


class WineSession(ProcessGroup):
    # A Wine process ends through its wineserver, which takes longer than a native end.
    end_wait = 10.0

    def __init__(self, name, vatro, wine_run):
        self.name, self.vatro_source, self.wine_run = name, vatro, wine_run
        super().__init__(tempfile.mkdtemp(prefix=f"vatro-wine-{name}-"))
        self.home = os.path.join(self.dir, "Käyttäjän ohjelmat")
        os.makedirs(self.home)
        self.exe = os.path.join(self.home, os.path.basename(vatro))
        shutil.copy(vatro, self.exe)
        self.settings_path = os.path.join(self.home, "Vatro.vt")
        self.bar = None

    def set_up(self):
        _, self.display = start_xvfb(self, SCREEN_WIDTH, SCREEN_HEIGHT)
        log(f"display {self.display}, folder {self.home}")

    def dump(self):
        try:
            self.save_screenshot("failure.png")
            print(f"screenshot: {self.dir}/failure.png", file=sys.stderr)
        except Exception:
            pass
        if os.path.exists(self.settings_path):
            print(f"--- Vatro.vt ---\n{open(self.settings_path, 'rb').read()!r}", file=sys.stderr)

    def env(self):
        env = dict(os.environ, DISPLAY=self.display, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                   WINEPREFIX=wine_prefix(self.vatro_source, self.name))
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def start(self, exe=None):
        self.bar = self.spawn("vatro", [self.wine_run, exe or self.exe], env=self.env(), cwd=self.home)

    def wine(self, *args):
        return subprocess.run([self.wine_run, *args], env=self.env(), capture_output=True, timeout=WINE_START)

    def x(self, *args, binary=False):
        result = subprocess.run(list(args), env=self.env(), capture_output=True, timeout=TIMEOUT)
        if result.returncode != 0:
            fail(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout if binary else result.stdout.decode(errors="replace")

    def screenshot(self):
        raw = self.x("import", "-window", "root", "-depth", "8", "rgb:-", binary=True)
        check(len(raw) == SCREEN_WIDTH * SCREEN_HEIGHT * 3, f"a screenshot of {len(raw)} bytes")
        return Image(SCREEN_WIDTH, SCREEN_HEIGHT, raw)

    def save_screenshot(self, name):
        path = os.path.join(self.dir, name)
        self.x("import", "-window", "root", path)
        return path

    def window(self, title):
        """The geometry of the visible X window of this title, or None."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                               env=self.env(), capture_output=True, text=True, timeout=TIMEOUT)
        for wid in found.stdout.split():
            shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], env=self.env(),
                                   capture_output=True, text=True, timeout=TIMEOUT).stdout
            values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
            if "X" in values:
                return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        return None

    def window_id(self, title):
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{re.escape(title)}$"],
                               env=self.env(), capture_output=True, text=True, timeout=TIMEOUT)
        ids = found.stdout.split()
        return ids[0] if ids else None

    def click(self, x, y, button=1):
        self.x("xdotool", "mousemove", str(x), str(y))
        time.sleep(0.1)
        self.x("xdotool", "click", str(button))

    def park_pointer(self):
        self.x("xdotool", "mousemove", "0", str(SCREEN_HEIGHT - 1))

    def settings(self):
        with open(self.settings_path, "rb") as f:
            return f.read()

    def write_settings(self, text):
        with open(self.settings_path, "wb") as f:
            f.write(text.encode())

    def wait_exit(self, what):
        try:
            return self.bar.wait(TIMEOUT * 2)
        except subprocess.TimeoutExpired:
            fail(f"timed out waiting for {what}")


def use_layout(wine_run, sim, env):
    """Takes the places clicked from vatro-sim.exe of the same build, run under Wine in the
    case's prefix without a display, before the case's time limits start."""
    env = {name: value for name, value in env.items() if name not in ("DISPLAY", "WAYLAND_DISPLAY")}
    PLACES.use([wine_run, sim], env)


def wine_prefix(program, case):
    """A prefix of the case's own in the build tree (the folder of CMakeCache.txt), kept for
    the next run: one wineserver serves one X display, so cases on displays of their own
    cannot share one."""
    folder = os.path.dirname(os.path.abspath(program))
    while folder != "/" and not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        folder = os.path.dirname(folder)
    check(folder != "/", f"{program} is not in a build tree")
    return os.path.join(folder, f"wine-prefix-{case}")


def content_box(shot):
    """The rectangle of everything that is not the black root window."""
    xs, ys = [], []
    for y in range(0, SCREEN_HEIGHT):
        row = shot.data[y * SCREEN_WIDTH * 3:(y + 1) * SCREEN_WIDTH * 3]
        if not row.strip(b"\0"):
            continue
        ys.append(y)
        first = (len(row) - len(row.lstrip(b"\0"))) // 3
        last = (len(row.rstrip(b"\0")) - 1) // 3
        xs += [first, last]
    if not ys:
        return None
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


BAR_BOX = (SCREEN_WIDTH - BAR_WIDTH, 0, BAR_WIDTH, BAR_HEIGHT)


def wait_bar(s, timeout=WINE_START):
    """The bar alone on the screen, at the top right corner."""
    gap = on_bar(PLACES.panel_gaps[0])

    def alone():
        shot = s.screenshot()
        return shot if content_box(shot) == BAR_BOX and shot.pixel(*gap) == SILVER else None
    return poll(f"the bar alone at {BAR_BOX}", alone, timeout=timeout, interval=0.3)


def on_bar(point):
    return (BAR_BOX[0] + point[0], BAR_BOX[1] + point[1])


def bar_area(shot, area):
    x, y, w, h = area
    return shot.area(BAR_BOX[0] + x, BAR_BOX[1] + y, w, h)


def pass_warning(s):
    warning = poll("the warning", lambda: s.window("Varoitus !"), timeout=WINE_START, interval=0.3)
    log(f"warning at {warning}")
    size = PLACES.client_size("varoitus")
    check(warning[2:] == size, f"the warning's client area is {size[0]} x {size[1]}: {warning}")
    s.click(*at(warning, PLACES.jatka))


def at(origin, point):
    """A point of a window or an open menu whose client area starts at origin."""
    return origin[0] + point[0], origin[1] + point[1]


def open_menu(s, origin):
    """A right click at origin opens the menu there; returns it once it shows."""
    s.click(*origin, button=3)
    poll("the menu", lambda: s.screenshot().pixel(*at(origin, PLACES.menu_last_row)) == SILVER, interval=0.2)


def choose(s, item):
    menu = on_bar(PLACES.clock_box)
    open_menu(s, menu)
    s.click(*at(menu, PLACES.menu_item(item)))


# --- the cases ------------------------------------------------------------------------------


def imports(args):
    """The executables need nothing but the system's own DLLs."""
    system = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "msvcrt.dll", "shell32.dll",
              "ole32.dll", "comctl32.dll", "ws2_32.dll", "winmm.dll", "mpr.dll", "version.dll"}
    for exe in (args.vatro, args.power_probe):
        dump = subprocess.run([args.objdump, "-p", exe], capture_output=True, text=True, check=True).stdout
        dlls = {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}
        check(dlls, f"{exe} imports no DLL at all? objdump said:\n{dump[:400]}")
        check(dlls <= system, f"{os.path.basename(exe)} imports DLLs that are not the system's: {dlls - system}")
        check("Subsystem\t\t00000002" in dump, f"{os.path.basename(exe)} is not a GUI program")
        resources = subprocess.run([args.objdump, "-h", exe], capture_output=True, text=True, check=True).stdout
        check(".rsrc" in resources, f"{os.path.basename(exe)} has no resources (icon, version, manifest)")
    with open(args.vatro, "rb") as f:
        data = f.read()
    check(b'level="asInvoker"' in data, "the manifest asks for the user's own rights")
    version = "1.14".encode("utf-16-le")
    check(version in data, "the version resource says 1.14")
    log(f"imports: {sorted(dlls)}")


def first_start(s, args):
    """Without a settings file the warning comes first; "Jatka" shows the bar at the top
    right corner, and its clock ticks."""
    s.start()
    poll("the warning", lambda: s.window("Varoitus !"), timeout=WINE_START, interval=0.3)
    # Owned by the hidden application window, so Wine tells a taskbar to leave it out.
    properties = s.x("xprop", "-id", s.window_id("Varoitus !"), "_NET_WM_STATE", "WM_TRANSIENT_FOR")
    check("_NET_WM_STATE_SKIP_TASKBAR" in properties and "window id" in properties,
          f"the warning is an owned window without a taskbar entry: {properties}")
    pass_warning(s)
    first = wait_bar(s)
    s.park_pointer()
    first = s.screenshot()
    red = sum(1 for r, g, b in bar_area(first, PLACES.alarm_clock) if r > 150 and g < 90 and b < 90)
    check(red >= 20, f"the red alarm clock is drawn ({red} red pixels)")
    clock = bar_area(first, PLACES.clock_text)
    check(sum(1 for p in clock if sum(p) < 200) >= 20, "the clock shows a time")
    kept = s.save_screenshot("bar.png")
    shutil.copy(kept, os.path.join(args.keep, "wine_first_start.png"))
    time.sleep(1.0)
    poll("the clock to show the next second",
         lambda: bar_area(s.screenshot(), PLACES.clock_text) != clock, interval=0.2)
    check(s.bar.poll() is None, "the program runs")


def menu_exit(s, args):
    """Alt+F4 on the bar, which has no close box, does nothing; "Sulje" ends the program, which
    writes its position and the marker, byte for byte what the Linux build writes."""
    s.start()
    pass_warning(s)
    wait_bar(s)
    s.click(*on_bar(PLACES.panel_gaps[0]))  # the bar's own surface, so the keyboard goes to it
    s.x("xdotool", "key", "alt+F4")
    time.sleep(1.0)
    check(s.bar.poll() is None and content_box(s.screenshot()) == BAR_BOX, "Alt+F4 closed the bar")
    check(not os.path.exists(s.settings_path), "Alt+F4 ran the exit path")
    choose(s, "Sulje")
    code = s.wait_exit("the program to end")
    check(code == 0, f"the program ended with {code}")
    check(s.settings() == FIRST_EXIT, f"the settings file is {s.settings()!r}, not {FIRST_EXIT!r}")


def space_figures(s, args):
    """The gauge shows Wine's C: as our own GetDiskFreeSpaceExW sees it."""
    s.write_settings(MARKED + "[Options]\r\nHD=3\r\nFree=4\r\nLt=2\r\n")
    s.start()
    wait_bar(s)
    s.park_pointer()
    answer = s.wine(args.wine_probe, "space", "C")
    check(answer.returncode == 0, f"wine_probe space C failed: {answer.stderr!r}")
    free, total = (int(n) for n in answer.stdout.split())
    used = 100 - round(free * 100 / total)
    shot = s.screenshot()
    x, y, w, h = PLACES.gauge
    row = shot.area(BAR_BOX[0] + x, BAR_BOX[1] + y + 2, w, 1)
    filled = sum(1 for p in row if p == FUCHSIA)
    log(f"C: {free} of {total} bytes free, {used} % used; the gauge fills {filled} of {w} pixels")
    check(abs(filled - w * used // 100) <= 2, f"the gauge fills {filled} pixels for {used} % used of C:")


def end_session(s, args):
    """The session's end, while the warning still waits for an answer: the program has
    written its position and the marker before Windows would end it."""
    s.start()
    poll("the warning", lambda: s.window("Varoitus !"), timeout=WINE_START, interval=0.3)
    check(not os.path.exists(s.settings_path), "nothing was written before the session ended")
    # The probe reads the file the moment the notice returns, when Windows would end us.
    ended = s.wine(args.wine_probe, "end-session", s.settings_path)
    seen = ended.stdout.decode(errors="replace").strip()
    check(ended.returncode == 0, f"the session's end: {seen}")
    expected = FIRST_EXIT.decode().replace("\r", "\\r").replace("\n", "\\n")
    check(seen == expected, f"when the notice returned the settings file held {seen!r}, not {expected!r}")
    s.wait_exit("the program to end after the session's end")


def power_requests(s, args):
    """Each power button asks ExitWindowsEx, unforced, with a planned reason and the
    shutdown privilege switched on; a refused request leaves the bar running."""
    probe = os.path.join(s.home, os.path.basename(args.power_probe))
    shutil.copy(args.power_probe, probe)
    s.write_settings(MARKED + "[Options]\r\nHD=3\r\nFree=1\r\nC2=0\r\nC3=0\r\n")
    s.start(probe)
    wait_bar(s)
    log_path = os.path.join(s.home, "power-requests.log")
    s.click(*on_bar(PLACES.restart_button))
    poll("the restart request", lambda: os.path.exists(log_path) and open(log_path).read().count("\n") == 1)
    s.click(*on_bar(PLACES.shutdown_button))
    poll("the shutdown request", lambda: open(log_path).read().count("\n") == 2)
    lines = open(log_path).read().split("\n")[:2]
    # EWX_REBOOT is 2 and EWX_SHUTDOWN 1; EWX_FORCE (4) and EWX_FORCEIFHUNG (0x10) never.
    check(lines == ["flags=0x2 reason=0x80000000 privilege=on", "flags=0x1 reason=0x80000000 privilege=on"],
          f"the requests: {lines}")
    time.sleep(0.5)
    check(s.bar.poll() is None, "the program runs on after the refused requests")


def move_mode(s, args):
    """In move mode a drag on the bar's surface moves it (Windows' own move loop, asked for by
    the press), "OK" ends the mode, and the new place is written at exit."""
    s.write_settings(MARKED + "[Options]\r\nHD=3\r\nFree=1\r\n")
    s.start()
    wait_bar(s)
    choose(s, "Siirrä")
    poll("move mode's bare surface", lambda: s.screenshot().pixel(*on_bar(PLACES.date_box_corner)) == SILVER,
         interval=0.2)
    grip = PLACES.bare_surface
    start = on_bar(grip)
    s.x("xdotool", "mousemove", str(start[0]), str(start[1]))
    time.sleep(0.2)
    s.x("xdotool", "mousedown", "1")
    target = (300, 300)
    for i in range(1, 9):
        s.x("xdotool", "mousemove", str(start[0] + (target[0] - start[0]) * i // 8),
            str(start[1] + (target[1] - start[1]) * i // 8))
        time.sleep(0.05)
    left, top = target[0] - grip[0], target[1] - grip[1]
    moved = (left, top, BAR_WIDTH, BAR_HEIGHT)
    poll("the bar to follow the pointer", lambda: content_box(s.screenshot()) == moved, interval=0.2)
    s.x("xdotool", "mouseup", "1")
    time.sleep(0.3)
    # A right click on the bare surface opens the menu as in normal mode; choosing "Siirrä"
    # again leaves the bar in move mode.
    bare = (left + grip[0], top + grip[1])
    open_menu(s, bare)
    s.click(*at(bare, PLACES.menu_item("Siirrä")))
    poll("the menu to close", lambda: s.screenshot().pixel(*at(bare, PLACES.menu_last_row)) != SILVER, interval=0.2)
    s.click(*at((left, top), PLACES.ok_button))
    # Back in normal mode the clock shows, and ticks.
    x, y, w, h = PLACES.clock_text
    clock = poll("the clock back", lambda: (lambda a: a if sum(1 for p in a if sum(p) < 200) >= 20 else None)(
        s.screenshot().area(left + x, top + y, w, h)), interval=0.2)
    poll("the clock to tick", lambda: s.screenshot().area(left + x, top + y, w, h) != clock, interval=0.2)
    menu = at((left, top), PLACES.clock_box)
    open_menu(s, menu)
    s.click(*at(menu, PLACES.menu_item("Sulje")))
    s.wait_exit("the program to end")
    written = s.settings()
    check(f"Left={left}\r\n".encode() in written and f"Top={top}\r\n".encode() in written,
          f"the bar's new place was written at exit: {written!r}")


def report_over_menu(s, args):
    """A refresh that fails while the bar's menu is open: the error report closes the menu
    first, so the Enter meant for the report reaches it and chooses nothing in the menu."""
    # H:, a drive this Wine prefix lacks, so every refresh fails, the first one at start.
    s.write_settings(MARKED + "[Options]\r\nHD=8\r\nFree=1\r\n")
    s.start()
    report = poll("the report of the refresh at start", lambda: s.window("Vatro"), timeout=WINE_START, interval=0.3)
    s.click(*at(report, PLACES.report_ok(*report[2:])))
    wait_bar(s)
    menu = on_bar(PLACES.clock_box)
    open_menu(s, menu)
    below = at(menu, PLACES.menu_last_row)
    # The highlighted item Enter would choose, were the menu left in charge.
    s.x("xdotool", "mousemove", *map(str, at(menu, PLACES.menu_item("Sulje"))))
    poll("the next refresh's report", lambda: s.window("Vatro"), timeout=15, interval=0.3)
    poll("the menu to close with the report's opening", lambda: s.screenshot().pixel(*below) != SILVER, interval=0.2)
    # Without a window manager the keyboard stays where X put it: the test hands it to the
    # report, which is where a user's Enter goes.
    s.x("xdotool", "windowfocus", "--sync", s.window_id("Vatro"))
    s.x("xdotool", "key", "Return")
    poll("Enter to close the report", lambda: s.window("Vatro") is None, interval=0.3)
    time.sleep(1.0)
    check(s.bar.poll() is None, "the program runs on: Enter chose no \"Sulje\" from the menu")
    wait_bar(s, timeout=5)


def dense_display(s, args):
    """At 144 DPI (Wine's LogPixels) the program, declared DPI-aware, scales its bar by half
    again: 566 x 44 at the top right corner."""
    added = s.wine("reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", "144",
                   "/f")
    check(added.returncode == 0, f"reg add failed: {added.stderr!r}")
    subprocess.run(["wineserver", "-w"], env=s.env(), timeout=WINE_START)
    s.write_settings(MARKED + "[Options]\r\nHD=3\r\nFree=1\r\n")
    s.start()
    box = (SCREEN_WIDTH - 566, 0, 566, 44)
    poll(f"the scaled bar alone at {box}", lambda: content_box(s.screenshot()) == box, timeout=WINE_START,
         interval=0.3)
    shutil.copy(s.save_screenshot("dense.png"), os.path.join(args.keep, "wine_144dpi.png"))


def dialog_over_bar(s, args):
    """A dialog shown while the bar stays on top stands above it, and the bar stays above
    everything else."""
    s.write_settings(MARKED + "[Options]\r\nHD=3\r\nFree=1\r\nOnT=1\r\n")
    s.start()
    wait_bar(s)
    choose(s, "Tietoja")
    about = poll("the About box", lambda: s.window_id("Vatro - Tietoja"), timeout=WINE_START, interval=0.3)
    state = s.x("xprop", "-id", about, "_NET_WM_STATE")
    check("_NET_WM_STATE_ABOVE" in state, f"the About box stands above the stay-on-top bar: {state}")
    # Wine's own stacking of the root's children, which xwininfo lists top first.
    children = [int(w, 16) for w in re.findall(r"(0x[0-9a-f]+) \"", s.x("xwininfo", "-root", "-children"))]
    bar = s.window_id(BAR_TITLE)
    check(bar is not None, "the bar's X window is there")
    check(children.index(int(about)) < children.index(int(bar)), "the About box stands above the bar")


def work_area(s, args):
    """The lower corner is the work area's (Wine reads it from the X root's _NET_WORKAREA, as
    Windows leaves out its taskbar), and Alt+F4 on a confirmation, which has no close box,
    answers as its "En" does: the program goes on."""
    taskbar = 40
    s.x("xprop", "-root", "-format", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
        f"0, 0, {SCREEN_WIDTH}, {SCREEN_HEIGHT - taskbar}")
    s.write_settings(MARKED + "P=2\r\n[Options]\r\nHD=3\r\nFree=1\r\nC1=1\r\n")
    s.start()
    corner = (SCREEN_WIDTH - BAR_WIDTH, SCREEN_HEIGHT - taskbar - BAR_HEIGHT, BAR_WIDTH, BAR_HEIGHT)
    poll(f"the bar alone at {corner}", lambda: content_box(s.screenshot()) == corner, timeout=WINE_START,
         interval=0.3)
    s.click(*at(corner, PLACES.clock_box), button=3)
    # The menu opens upwards from the pointer near the bottom: Wine keeps it on the screen.
    def above_bar():
        shot = s.screenshot()
        shot.data = shot.data[:corner[1] * SCREEN_WIDTH * 3] + bytes(len(shot.data) - corner[1] * SCREEN_WIDTH * 3)
        return content_box(shot)

    menu = poll("the menu above the bar", above_bar, interval=0.2)
    s.click(*at(menu, PLACES.menu_item("Sulje")))
    confirm = poll("the exit confirmation", lambda: s.window("Vatroin sulkeminen"), timeout=WINE_START, interval=0.3)
    s.click(*at(confirm, PLACES.confirmation_label))  # so the keyboard goes to it
    s.x("xdotool", "key", "alt+F4")
    poll("the confirmation to close", lambda: s.window("Vatroin sulkeminen") is None, interval=0.3)
    time.sleep(0.5)
    check(s.bar.poll() is None, "Alt+F4 on the exit confirmation ended the program")
    check(content_box(s.screenshot()) == corner, "the bar alone again at its corner")


def clock_in_system_menu(s, args):
    """While Windows runs a loop of its own (the About box's system menu, opened with
    Alt+Space), the bar's clock goes on ticking."""
    s.write_settings(MARKED + "[Options]\r\nHD=3\r\nFree=1\r\n")
    s.start()
    wait_bar(s)
    choose(s, "Tietoja")
    about = poll("the About box", lambda: s.window_id("Vatro - Tietoja"), timeout=WINE_START, interval=0.3)
    s.park_pointer()
    before = s.screenshot()
    s.x("xdotool", "key", "--window", about, "alt+space")
    # The system menu is a window of Wine's own, over the screen's middle where the box is.
    poll("the system menu", lambda: menu_open(s, before), interval=0.2)
    clock = bar_area(s.screenshot(), PLACES.clock_text)
    time.sleep(1.0)
    poll("the clock to tick while the system menu is open",
         lambda: bar_area(s.screenshot(), PLACES.clock_text) != clock, interval=0.2)
    check(menu_open(s, before), "the system menu stayed open meanwhile")
    s.x("xdotool", "key", "Escape")


def second_start(s, args):
    """A second start with the same settings file finds the first bar through its named mutex:
    it ends at once with status 0 and its one line, and the first bar runs on alone; once the
    first has ended, a start works again."""
    s.write_settings(MARKED)
    s.start()
    wait_bar(s)
    second = s.wine(s.exe)
    message = second.stderr.decode(errors="replace").strip()
    log(f"second start: status {second.returncode}, {message!r}")
    check(second.returncode == 0, f"the second start ended with {second.returncode}")
    check(message.startswith("Vatro: already running with the settings file ") and message.endswith("Vatro.vt"),
          f"the second start says why in one line: {message!r}")
    check(s.bar.poll() is None and content_box(s.screenshot()) == BAR_BOX, "the first bar runs on, alone")
    choose(s, "Sulje")
    check(s.wait_exit("the first bar to end") == 0, "the first bar ended cleanly")
    s.start()
    wait_bar(s)


def menu_open(s, before):
    """The screen below the bar differs from before the menu opened: only the system menu
    has changed anything there."""
    now = s.screenshot()
    return any(now.data[y * SCREEN_WIDTH * 3:(y + 1) * SCREEN_WIDTH * 3] != before.data[
        y * SCREEN_WIDTH * 3:(y + 1) * SCREEN_WIDTH * 3] for y in range(BAR_HEIGHT + 1, SCREEN_HEIGHT, 4))


# Active Accessibility's roles and states as msaa_probe prints them (oleacc.h).
ROLE_PUSHBUTTON, ROLE_STATICTEXT, ROLE_WINDOW, ROLE_DIALOG = 0x2B, 0x29, 0x09, 0x12
ROLE_CHECKBUTTON, ROLE_RADIOBUTTON, ROLE_SPINBUTTON, ROLE_COMBOBOX = 0x2C, 0x2D, 0x34, 0x2E
STATE_UNAVAILABLE, STATE_CHECKED, STATE_FOCUSABLE = 0x1, 0x10, 0x100000
OPTIONS_TAB_ORDER = [
    (ROLE_COMBOBOX, "Valitse tarkkailtava asema :"), (ROLE_RADIOBUTTON, "Vapaa tila"),
    (ROLE_RADIOBUTTON, "Kulutettu tila"), (ROLE_RADIOBUTTON, "Megatavuina"), (ROLE_RADIOBUTTON, "Gigatavuina"),
    (ROLE_RADIOBUTTON, "Prosentteina"), (ROLE_RADIOBUTTON, "Pylväänä"), (ROLE_CHECKBUTTON, "Vatroin sulkeminen"),
    (ROLE_CHECKBUTTON, "Tietokoneen sulkeminen"), (ROLE_CHECKBUTTON, "Uudelleenkäynnistys"),
    (ROLE_CHECKBUTTON, "Aina päällimmäisenä"), (ROLE_CHECKBUTTON, "Piippaa tasatunnein"),
    (ROLE_CHECKBUTTON, "Aktiiviset värit"), (ROLE_SPINBUTTON, "Vapaatilan raja"),
    (ROLE_CHECKBUTTON, "Itse valittu paikka"), (ROLE_PUSHBUTTON, "Sulje"), (ROLE_PUSHBUTTON, "Oletukset"),
    (ROLE_PUSHBUTTON, "Tallenna"),
]


def msaa(s, args, *words):
    """msaa_probe's answer: the nodes as (depth, role, state, name, value), or fails."""
    probe = os.path.join(os.path.dirname(args.wine_probe), "msaa_probe.exe")
    answer = s.wine(probe, *words)
    check(answer.returncode == 0, f"msaa_probe {' '.join(words)!r} failed: {answer.stderr.decode(errors='replace')!r}")
    nodes = []
    for line in answer.stdout.decode("utf-8", errors="replace").splitlines():
        depth, role, state, name, value = (line.rstrip("\r").split("\t") + [""] * 5)[:5]
        nodes.append((int(depth), int(role), int(state, 16), name, value))
    return nodes


def accessibility(s, args):
    """A reader's walk through Active Accessibility: the bar's client object and its clock,
    date, space field and buttons; the space field's default action opens the options dialog,
    whose controls stand in tab order with the checked radio button of each group and the
    spin box's value; a Tab raises the focus event for the control it reaches; "Tallenna"
    through accDoDefaultAction writes the 13 keys."""
    s.write_settings(MARKED + "[Options]\r\nHD=3\r\nFree=1\r\nLt=1\r\nC3=1\r\n")
    s.start()
    wait_bar(s)
    time.sleep(1.5)   # the clock's first tick shows the date
    bar = msaa(s, args, "tree", BAR_TITLE)
    log("the bar as a reader walks it: " + "; ".join(f"{'  ' * n[0]}{n[1]:#x} {n[3]!r}" for n in bar))
    check(bar and bar[0][1] == ROLE_WINDOW and bar[0][3] == "Vatro", f"the bar's client object: {bar[:1]}")
    labels = [n[3] for n in bar if n[1] == ROLE_STATICTEXT]
    check(len(labels) == 3 and all(labels) and labels[2].endswith("C-asemalla."),
          f"the clock, the date and the space field named by its hint: {labels}")
    buttons = [(n[3], bool(n[2] & STATE_FOCUSABLE)) for n in bar if n[1] == ROLE_PUSHBUTTON]
    check(buttons == [("Tietokoneen sammutus", True), ("Tietokoneen uudelleenkäynnistys", True)],
          f"the bar's two buttons: {buttons}")

    msaa(s, args, "press", BAR_TITLE, "*C-asemalla.")
    poll("the options dialog", lambda: s.window("Asetukset"), timeout=TIMEOUT, interval=0.3)
    dialog = msaa(s, args, "tree", "Asetukset")
    check(dialog[0][1] == ROLE_DIALOG and dialog[0][3] == "Asetukset", f"the dialog: {dialog[:1]}")
    stops = [(n[1], n[3]) for n in dialog if n[2] & STATE_FOCUSABLE]
    check(stops == OPTIONS_TAB_ORDER, f"the dialog's controls in tab order: {stops}")
    radios = [n[3] for n in dialog if n[1] == ROLE_RADIOBUTTON and n[2] & STATE_CHECKED]
    check(radios == ["Vapaa tila", "Megatavuina"], f"one checked radio button per group: {radios}")
    spin = [n for n in dialog if n[1] == ROLE_SPINBUTTON]
    check(spin and spin[0][4] == "5" and spin[0][2] & STATE_UNAVAILABLE, f"the spin box's value: {spin}")
    # A reader's WinEvent hook hears the focus that a Tab moves, and finds the object it names.
    probe = os.path.join(os.path.dirname(args.wine_probe), "msaa_probe.exe")
    listener = subprocess.Popen([s.wine_run, probe, "focus", "8"], env=s.env(), stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, encoding="utf-8", errors="replace")
    check(listener.stdout.readline().strip() == "ready", "the focus listener started")
    x, y, w, h = s.window("Asetukset")
    s.x("xdotool", "mousemove", *map(str, at((x, y), PLACES.options_bare)))
    s.x("xdotool", "key", "Tab")
    heard = [line.rstrip("\n").split("\t") for line in listener.stdout]
    listener.wait(TIMEOUT)
    check(["focus", str(ROLE_RADIOBUTTON), "Vapaa tila"] in heard,
          f"the Tab's EVENT_OBJECT_FOCUS named \"Vapaa tila\": {heard}")
    msaa(s, args, "press", "Asetukset", "Tallenna")
    poll("the options dialog to close", lambda: not s.window("Asetukset"), timeout=TIMEOUT, interval=0.3)
    written = s.settings().decode()
    for key in ("Left", "Top", "HD", "Free", "C1", "C2", "C3", "Col", "Be", "OnT", "Lt", "Vr"):
        check(f"\r\n{key}=" in written, f"\"Tallenna\" wrote {key}: {written!r}")
    check("\r\nP=" in written, f"\"Tallenna\" wrote P: {written!r}")


# The cases in the order CTest lists them; "imports" reads the executables only.
CASES = {f.__name__: f for f in (imports, first_start, menu_exit, space_figures, end_session, power_requests,
                                 move_mode, report_over_menu, dense_display, dialog_over_bar, clock_in_system_menu,
                                 second_start, accessibility, work_area)}


def run_case(case, args):
    if case == "imports":
        return imports(args)
    require(("Xvfb", "xdotool", "import"))
    # The prefix first, with no display, so a test's time limits never include it; then the
    # layout, from vatro-sim.exe in the same prefix.
    s_env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=wine_prefix(args.vatro, case))
    subprocess.run([args.wine_run, args.wine_probe, "space", "C"], env=s_env, capture_output=True, timeout=300)
    use_layout(args.wine_run, sim_beside(args.vatro), s_env)
    with WineSession(case, args.vatro, args.wine_run) as s:
        CASES[case](s, args)


class Args:
    pass


def main():
    list_cases(CASES)
    if len(sys.argv) != 7 or sys.argv[1] not in CASES:
        print(f"usage: {sys.argv[0]} {{{','.join(CASES)}}} VATRO.EXE POWER-PROBE.EXE WINE-PROBE.EXE WINE-RUN.SH "
              "OBJDUMP", file=sys.stderr)
        return 2
    case = sys.argv[1]
    args = Args()
    args.vatro, args.power_probe, args.wine_probe, args.wine_run, args.objdump = sys.argv[2:7]
    args.keep = os.path.dirname(os.path.abspath(args.vatro))
    return reported(run_case, case, args)


if __name__ == "__main__":
    sys.exit(main())
