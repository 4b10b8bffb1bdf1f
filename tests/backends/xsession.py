"""A private desktop for one backend test of the real program.

Each test gets a temporary folder with its own copy of the executable, its own virtual X
display (the server picks a free number, so tests can run in parallel), optionally a window
manager, and optionally its own D-Bus daemon standing in for the system bus with a mock of
logind on it. The program is always started with DBUS_SYSTEM_BUS_ADDRESS pointing into the
test's folder, and a power button is pressed only after checking that the running program
really has the private address: no test can reach the machine's real system bus.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The tests take the shared pieces from here, with the rest of an X session.
from session import TIMEOUT, ProcessGroup, TestFailure, check, end, fail, log, poll, reported, start_xvfb  # noqa: F401

SYSTEM_PYTHON = "/usr/bin/python3"  # the one that has python3-dbusmock; a pyenv one may not
SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
BAR_WIDTH, BAR_HEIGHT = 377, 29
BAR_TITLE = " " * 14
SILVER = (192, 192, 192)
# Each backend's libraries, with what only they bring along, by the start of their names: a
# bar has those of the backend it runs on mapped and nothing of the other's.
X11_LIBRARIES = ("libX11", "libX11-xcb", "libXft", "libXrender", "libxcb", "libXau", "libXdmcp")
WAYLAND_LIBRARIES = ("libwayland-client", "libwayland-cursor", "libxkbcommon", "libffi")
# What the X11 bar does without: RandR's requests are its own, over the display's XCB
# connection, not libXrandr's (and the libXext it brings) nor libxcb-randr's.
X11_UNNEEDED = ("libXrandr", "libXext", "libxcb-randr")

# Executable -> Debian package, for the message when something is missing.
TOOLS = {
    "Xvfb": "xvfb",
    "Xwayland": "xwayland",
    "xdotool": "xdotool",
    "xprop": "x11-utils",
    "xwininfo": "x11-utils",
    "xdpyinfo": "x11-utils",
    "import": "imagemagick",
    "dbus-daemon": "dbus",
    "dbus-send": "dbus",
    "xclock": "x11-apps",
    "Xephyr": "xserver-xephyr",
    "xrandr": "x11-xserver-utils",
    "xrdb": "x11-xserver-utils",
    "xmodmap": "x11-xserver-utils",
    "weston": "weston",
    "openbox": "openbox",
    "icewm": "icewm",
    "xkbevd": "x11-xkb-utils",
    "xfwm4": "xfwm4",
    "xfce4-panel": "xfce4-panel",
    "kwin_x11": "kwin-x11",
    "mutter": "mutter",
    "Xwayland": "xwayland",
    "xterm": "xterm",
    "wmctrl": "wmctrl",
    "strace": "strace",
}


# The window managers a test may ask for by name (window_manager=True is openbox), with their
# session managers left out: the command, whether it needs a session bus of its own (the
# desktops' managers read their settings or register their names there), variables it needs,
# and a panel started after it, as its desktop has one.
WINDOW_MANAGERS = {
    "openbox": {"command": ["openbox", "--sm-disable"]},
    "icewm": {"command": ["icewm"]},
    "xfwm4": {"command": ["xfwm4", "--compositor=off", "--sm-client-disable"], "session_bus": True,
              "panel": ["xfce4-panel", "--sm-client-disable", "--disable-wm-check"]},
    "kwin": {"command": ["kwin_x11", "--replace"], "session_bus": True,
             "env": {"KWIN_COMPOSE": "N", "QT_QPA_PLATFORM": "xcb"}},
    "mutter": {"command": ["mutter", "--x11", "--replace", "--sm-disable"], "session_bus": True},
}


def run_test(usage, accepts, body):
    """The command line of one backend test script: the arguments are as many as the words of
    usage and the first passes accepts(); body(*arguments) runs the test. Returns the exit
    status: 2 when called wrongly, else reported's (0 passed, 1 failed, SKIP skipped)."""
    arguments = sys.argv[1:]
    if len(arguments) != len(usage.split()) or not accepts(arguments[0]):
        print(f"usage: {sys.argv[0]} {usage}", file=sys.stderr)
        return 2
    return reported(body, *arguments)


def list_cases(cases):
    """`SCRIPT --list-cases` prints the script's cases, one a line, and ends: CMake asks every
    suite's script for them and makes one test of each, so the cases are written only here."""
    if sys.argv[1:] == ["--list-cases"]:
        print("\n".join(cases))
        sys.exit(0)


def case_names(cases):
    """The usage word of a table of cases: {first,second,...}."""
    return "{" + ",".join(cases) + "}"


def require(tools=(), window_manager=False, dbusmock=False):
    """Fails loudly, naming the packages, when a prerequisite is missing."""
    missing = [f"{t} ({TOOLS.get(t, t)})" for t in tools if shutil.which(t) is None]
    if window_manager and shutil.which("openbox") is None:
        missing.append("openbox (openbox)")
    if dbusmock:
        probe = subprocess.run([SYSTEM_PYTHON, "-c", "import dbusmock, dbus"], capture_output=True)
        if probe.returncode != 0:
            missing.append(f"{SYSTEM_PYTHON} -m dbusmock (python3-dbusmock)")
    if missing:
        fail("prerequisites missing: " + ", ".join(missing) + "; run scripts/install-deps.sh as root")


def parse_ini(text):
    """Sections and keys as the program writes them: {section: {key: value}}, in order."""
    sections, current = {}, None
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            current = sections.setdefault(line[1:-1], {})
        elif "=" in line and current is not None and not line.startswith(";"):
            key, value = line.split("=", 1)
            current[key.strip()] = value.strip()
    return sections


class Image:
    """A screenshot as 8-bit RGB."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def area(self, x, y, width, height):
        return [self.pixel(x + dx, y + dy) for dy in range(height) for dx in range(width)]


class Window:
    def __init__(self, wid, name, x, y, width, height, override_redirect):
        self.id, self.name = wid, name
        self.x, self.y, self.width, self.height = x, y, width, height
        self.override_redirect = override_redirect

    def __repr__(self):
        return f"<window {self.id:#x} {self.name!r} {self.width}x{self.height}+{self.x}+{self.y}>"


def add_sanitizer_options(env, suppressions):
    """Passes the sanitizers' options on, with the leak suppressions file. The system's
    libraries keep a few allocations of their own for the life of the process; the
    suppressions name them by the library function that made them, which the leak report
    finds only with the full unwinder (they lack frame pointers)."""
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "fast_unwind_on_malloc=0"]))
    env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={suppressions}",
                                                 "print_suppressions=0"]))


class ProgramSession(ProcessGroup):
    """What the X11 and Wayland sessions share: ending the program normally at the end of a
    test that went well, the program's exit checks. A session sets bar and settings_path, and
    has bar_log and dump of its own."""

    def finish(self):
        if self.bar is not None and self.bar.poll() is None:
            # Ending the program normally is part of every test: under the sanitizers the
            # leak check runs only then, and its verdict is the exit status.
            self.end_bar()

    def settings(self):
        with open(self.settings_path, newline="") as f:
            return f.read()

    def wait_exit(self, what="the program to end", timeout=TIMEOUT):
        poll(what, lambda: self.bar.poll() is not None, timeout)
        return self.bar.returncode

    def check_clean_exit(self, code):
        output = self.bar_log()
        check(code == 0, f"vatro exited with status {code}; its output:\n{output}")
        for bad in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "WARNING: ThreadSanitizer"):
            check(bad not in output, f"vatro reported {bad}:\n{output}")

    def end_bar(self):
        self.bar.send_signal(signal.SIGTERM)
        self.check_clean_exit(self.wait_exit("the program to end after SIGTERM"))

    def check_libraries(self, loaded, foreign):
        """The running bar has mapped a library of each name in `loaded` (the backend it runs
        on) and none whose name begins with one in `foreign` (the other backend's, or what it
        does without)."""
        with open(f"/proc/{self.bar.pid}/maps") as f:
            names = {os.path.basename(line.split(None, 5)[5].strip()) for line in f if len(line.split(None, 5)) == 6}
        for name in loaded:
            check(any(n.startswith(name) for n in names), f"the bar has {name} mapped: {sorted(names)}")
        others = sorted(n for n in names if n.startswith(tuple(foreign)))
        check(not others, f"the bar maps nothing of the other backend nor what it does without: {others}")

    def dump_settings(self):
        if os.path.exists(self.settings_path):
            print(f"--- Vatro.vt ---\n{self.settings()}", file=sys.stderr)


class Session(ProgramSession):
    """One test's folder, display, bus and program. Use as a context manager."""

    def __init__(self, name, vatro, window_manager=False, system_bus=False, display=True,
                 screen=(SCREEN_WIDTH, SCREEN_HEIGHT)):
        self.name = name
        self.screen_width, self.screen_height = screen
        self.vatro_source = os.path.abspath(vatro)
        self.want_wm = window_manager
        self.want_bus = system_bus
        self.want_display = display
        super().__init__(tempfile.mkdtemp(prefix=f"vatro-{name}-"))
        self.home = os.path.join(self.dir, "vatro")
        self.exe = os.path.join(self.home, "vatro")
        self.settings_path = os.path.join(self.home, "Vatro.vt")
        self.display = None
        self.xvfb = None
        self.bus_address = None
        self.session_bus_address = None
        self.mock_log = None
        self.bar = None
        self.bar_stderr = None
        # A test that takes the display away under the program says so before starting it.
        self.display_loss = False

    # --- setting up ---------------------------------------------------------------------

    def set_up(self):
        log(f"test folder {self.dir}")
        os.makedirs(self.home)
        shutil.copy2(self.vatro_source, self.exe)
        if self.want_display:
            self.start_display()
        if self.want_wm:
            self.start_window_manager()
        if self.want_bus:
            self.start_system_bus()

    def start_display(self):
        self.xvfb, self.display = start_xvfb(self, self.screen_width, self.screen_height)
        log(f"display {self.display}")

    def start_window_manager(self):
        config = os.path.join(self.dir, "config")
        os.makedirs(config)
        name = self.want_wm if isinstance(self.want_wm, str) else "openbox"
        manager = WINDOW_MANAGERS[name]
        if manager.get("session_bus"):
            self.start_session_bus(XDG_CONFIG_HOME=config)
        self.spawn(name, manager["command"], env=self.env(XDG_CONFIG_HOME=config, **manager.get("env", {})))
        poll("the window manager", lambda: "window id" in self.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))
        # The manager announces itself before it handles requests, and a window mapped in
        # between is lost (with any program). It is ready once it has shown a probe window.
        deadline = time.monotonic() + TIMEOUT
        while True:
            probe = self.spawn("probe", ["xclock", "-geometry", "40x40+0+0"], env=self.env())
            try:
                poll("a probe window", lambda: self.windows(probe), timeout=2.0)
                break
            except TestFailure:
                if time.monotonic() > deadline:
                    fail("the window manager never showed a window")
            finally:
                end(probe)
        poll("the probe window to go", lambda: "0x" not in self.x("xprop", "-root", "_NET_CLIENT_LIST"))
        if "panel" in manager:
            self.spawn("panel", manager["panel"], env=self.env(XDG_CONFIG_HOME=config))

    def start_session_bus(self, **extra_env):
        """A session bus of the test's own, whose activated services (a desktop's settings
        daemon) run in the test's environment."""
        socket = os.path.join(self.dir, "session_bus_socket")
        self.session_bus_address = f"unix:path={socket}"
        self.spawn("session-bus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                   f"--address={self.session_bus_address}"], env=self.env(**extra_env))
        poll("the session bus", lambda: os.path.exists(socket))

    def start_system_bus(self):
        socket = os.path.join(self.dir, "system_bus_socket")
        config = os.path.join(self.dir, "bus.conf")
        with open(config, "w") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
""")
        self.spawn("dbus-daemon", ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile"])
        self.bus_address = f"unix:path={socket}"
        poll("the private bus", lambda: os.path.exists(socket))
        self.mock_log = os.path.join(self.dir, "logind-calls.log")
        self.spawn("logind-mock", [SYSTEM_PYTHON, "-m", "dbusmock", "--system", "--template", "logind",
                                   "-l", self.mock_log],
                   env=self.env(DBUS_SYSTEM_BUS_ADDRESS=self.bus_address))
        poll("the logind mock on the private bus", self.logind_on_bus)
        log(f"private system bus {self.bus_address} with a logind mock")

    def logind_on_bus(self):
        reply = subprocess.run(["dbus-send", f"--bus={self.bus_address}", "--print-reply", "--dest=org.freedesktop.DBus",
                                "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                "string:org.freedesktop.login1"], capture_output=True, text=True)
        return reply.returncode == 0 and "boolean true" in reply.stdout

    def env(self, **extra):
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.dir,
            "LC_ALL": "C.UTF-8",
            "DISPLAY": self.display or "",
            # Any program of this test that asks for the system bus gets the private one, or
            # a socket that does not exist.
            "DBUS_SYSTEM_BUS_ADDRESS": self.bus_address or f"unix:path={self.dir}/no_system_bus",
            "DBUS_SESSION_BUS_ADDRESS": self.session_bus_address or f"unix:path={self.dir}/no_session_bus",
        }
        suppressions = "lsan_lost_display.supp" if self.display_loss else "lsan.supp"
        add_sanitizer_options(env, os.path.join(os.path.dirname(os.path.abspath(__file__)), suppressions))
        env.update(extra)
        return env

    # --- the program --------------------------------------------------------------------

    def write_settings(self, text):
        with open(self.settings_path, "w", newline="") as f:
            f.write(text)

    def start_bar(self, cwd="/", **extra_env):
        self.bar_stderr = os.path.join(self.dir, "vatro.log")
        # The current directory is the root unless told, so the current drive is C: whatever
        # the folder.
        self.bar = self.spawn("vatro", [self.exe], cwd=cwd, env=self.env(**extra_env))
        log(f"started vatro, pid {self.bar.pid}")
        return self.bar

    def bar_log(self):
        with open(self.bar_stderr, errors="replace") as f:
            return f.read()

    def dump(self):
        if self.display and self.xvfb and self.xvfb.poll() is None:
            try:
                print(f"--- windows ---\n{self.x('xwininfo', '-root', '-tree')}", file=sys.stderr)
                self.x("import", "-silent", "-window", "root", os.path.join(self.dir, "failure.png"))
                print(f"screenshot: {self.dir}/failure.png", file=sys.stderr)
            except TestFailure:
                pass
        self.dump_settings()

    # --- the display ----------------------------------------------------------------------

    def x(self, *args, binary=False):
        try:
            result = subprocess.run(list(args), env=self.env(), capture_output=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            fail(f"{' '.join(args)} did not finish in {TIMEOUT:g} s")
        if result.returncode != 0:
            fail(f"{' '.join(args)} failed: {result.stderr.decode(errors='replace').strip()}")
        return result.stdout if binary else result.stdout.decode(errors="replace")

    def windows(self, process=None):
        """A program's viewable windows (this session's vatro unless told), in no order."""
        process = process or self.bar
        if process is None or process.poll() is not None:
            return []
        # No match is status 1, which is an answer here.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(process.pid)],
                               env=self.env(), capture_output=True, text=True, timeout=TIMEOUT)
        result = []
        for line in found.stdout.split():
            info = subprocess.run(["xwininfo", "-id", line], env=self.env(), capture_output=True, text=True,
                                  timeout=TIMEOUT)
            if info.returncode != 0 or "IsViewable" not in info.stdout:
                continue  # gone meanwhile
            result.append(window_from_xwininfo(info.stdout))
        return result

    def find(self, name):
        matches = [w for w in self.windows() if w.name == name]
        return matches[0] if matches else None

    def wait_window(self, name, timeout=TIMEOUT):
        window = poll(f"the window {name!r}", lambda: self.find(name), timeout)
        log(f"{name!r} is mapped: {window}")
        return window

    def wait_gone(self, name):
        poll(f"the window {name!r} to close", lambda: self.find(name) is None)

    def wait_bar(self, timeout=TIMEOUT):
        return self.wait_window(BAR_TITLE, timeout)

    def wait_popup(self):
        def menu():
            for window in self.windows():
                if "_NET_WM_WINDOW_TYPE_POPUP_MENU" in self.x("xprop", "-id", str(window.id), "_NET_WM_WINDOW_TYPE"):
                    return window
            return None

        popup = poll("the popup menu", menu)
        log(f"popup menu: {popup}")
        return popup

    def net_wm_state(self, window):
        text = self.x("xprop", "-id", str(window.id), "_NET_WM_STATE")
        return set(re.findall(r"_NET_WM_STATE_[A-Z_]+", text))

    def check_no_taskbar_entries(self):
        """Every window the program shows either is unmanaged or asks to skip the taskbar."""
        shown = self.windows()
        check(shown, "no window of the program is mapped")
        for window in shown:
            if window.override_redirect:
                continue
            state = self.net_wm_state(window)
            check("_NET_WM_STATE_SKIP_TASKBAR" in state, f"{window} would show in a taskbar: {state}")
            check("_NET_WM_STATE_SKIP_PAGER" in state, f"{window} would show in a pager: {state}")

    def screenshot(self):
        # Silent: import rings the X bell otherwise, which the beep tests listen for.
        raw = self.x("import", "-silent", "-window", "root", "-depth", "8", "rgb:-", binary=True)
        check(len(raw) == self.screen_width * self.screen_height * 3, f"a screenshot of {len(raw)} bytes")
        return Image(self.screen_width, self.screen_height, raw)

    def move_pointer(self, x, y):
        # xdotool's own --sync waits forever when the pointer is already there.
        self.x("xdotool", "mousemove", str(x), str(y))
        poll(f"the pointer to reach {x}, {y}",
             lambda: self.x("xdotool", "getmouselocation", "--shell").startswith(f"X={x}\nY={y}\n"))

    def click(self, window, x, y, button=1):
        """A click at a control's point, given in the window's client coordinates."""
        self.move_pointer(window.x + x, window.y + y)
        self.x("xdotool", "click", str(button))

    def double_click(self, window, x, y):
        self.move_pointer(window.x + x, window.y + y)
        self.x("xdotool", "click", "--repeat", "2", "--delay", "80", "1")

    def drag(self, window, x, y, to_x, to_y):
        """Presses at a point of the window and releases at a point of the screen, moving in
        steps with pauses as a hand does, so that whoever follows the pointer sees it move."""
        start_x, start_y = window.x + x, window.y + y
        self.move_pointer(start_x, start_y)
        self.x("xdotool", "mousedown", "1")
        time.sleep(0.3)
        steps = 8
        for i in range(1, steps + 1):
            self.move_pointer(start_x + (to_x - start_x) * i // steps, start_y + (to_y - start_y) * i // steps)
            time.sleep(0.05)
        time.sleep(0.2)
        self.x("xdotool", "mouseup", "1")

    def park_pointer(self):
        """Moves the pointer to a corner far from the bar, so no hover or hint shows."""
        self.move_pointer(0, self.screen_height - 1)

    # --- the private system bus ---------------------------------------------------------

    def logind_calls(self):
        if not os.path.exists(self.mock_log):
            return []
        with open(self.mock_log) as f:
            # "<time> <method> <arguments>"; only the method and its arguments matter.
            return [line.split(" ", 1)[1].strip() for line in f if " " in line]

    def check_private_bus(self):
        """Refuses (ends the test as failed) unless the running program would send power
        requests to this session's own bus daemon."""
        problem = None
        if not self.bus_address or not self.bus_address.startswith(f"unix:path={self.dir}/"):
            problem = "this session has no private bus"
        elif not any(label == "dbus-daemon" and p.poll() is None for label, p in self.processes):
            problem = "the private bus daemon is not running"
        else:
            try:
                with open(f"/proc/{self.bar.pid}/environ", "rb") as f:
                    variables = dict(v.split(b"=", 1) for v in f.read().split(b"\0") if b"=" in v)
            except OSError as error:
                variables, problem = {}, f"the program's environment cannot be read: {error}"
            address = variables.get(b"DBUS_SYSTEM_BUS_ADDRESS", b"").decode(errors="replace")
            if problem is None and address != self.bus_address:
                problem = f"the program's DBUS_SYSTEM_BUS_ADDRESS is {address!r}, not {self.bus_address!r}"
        if problem:
            print(f"REFUSED to press a power button: {problem}", file=sys.stderr)
            self.leave(failed=True)
            sys.exit(2)

    def press_power_button(self, window, x, y):
        self.check_private_bus()
        self.click(window, x, y)


def wait_bar_at(s, place, what):
    seen = []

    def there():
        bar = s.find(BAR_TITLE)
        seen[:] = [bar]
        return bar if bar and (bar.x, bar.y) == place else None

    try:
        return poll(what, there)
    except TestFailure as error:
        fail(f"{error}: expected at {place}, last seen {seen}")


def window_from_xwininfo(text):
    head = re.search(r"Window id: (0x[0-9a-fA-F]+) (.*)", text)
    name = head.group(2).strip()
    name = name[1:-1] if name.startswith('"') and name.endswith('"') else None

    def number(label):
        return int(re.search(rf"{label}:\s+(-?\d+)", text).group(1))

    return Window(int(head.group(1), 16), name, number("Absolute upper-left X"), number("Absolute upper-left Y"),
                  number("Width"), number("Height"), "Override Redirect State: yes" in text)
