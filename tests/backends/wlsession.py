"""A private Wayland desktop for one backend test of the real program.

Each test gets a temporary folder owned by an unprivileged user (sway refuses to run as
root), its own headless sway on a 1920 x 1080 output with a private XDG_RUNTIME_DIR, a copy
of the executable and of the test's Wayland client (vatro-wl-probe), which moves and clicks
a virtual pointer and reads the compositor's list of toplevels. Only the compositor this
session started is ever talked to.
"""

import fcntl
import json
import os
import pwd
import shutil
import subprocess
import sys
import tempfile
import time

from xsession import TIMEOUT, Image, ProgramSession, TestFailure, add_sanitizer_options, check, fail, log, poll

SCREEN_WIDTH, SCREEN_HEIGHT = 1920, 1080
BACKGROUND = (0x33, 0x66, 0x99)
TEST_USER = "vatrotest"
# Tests that start at once on a machine without the user would each make it, and all but one
# useradd would fail: they take turns, and the first makes it.
TEST_USER_LOCK = "/run/lock/vatro-test-user.lock"

TOOLS = {"sway": "sway", "swaymsg": "sway", "swaybg": "swaybg", "grim": "grim", "foot": "foot",
         "strace": "strace"}
TERMINAL_TITLE = "terminal"

CONFIG = """\
output HEADLESS-1 mode {width}x{height} position 0 0 scale {scale} bg #336699 solid_color
xwayland disable
focus_follows_mouse no
focus_on_window_activation focus
for_window [app_id="vatro-test-other"] floating enable, move absolute position 1400 0
for_window [app_id="vatro-test-terminal"] floating enable, resize set 600 300, move absolute position 100 600
"""


def require():
    missing = [f"{t} ({p})" for t, p in TOOLS.items() if shutil.which(t) is None]
    if missing:
        fail("prerequisites missing: " + ", ".join(missing) + "; run scripts/install-deps.sh as root")


def test_user():
    """The user the compositor and the program run as: this one, or an unprivileged one when
    the tests run as root."""
    if os.getuid() != 0:
        return pwd.getpwuid(os.getuid())
    with open(TEST_USER_LOCK, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            return pwd.getpwnam(TEST_USER)
        except KeyError:
            subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", TEST_USER],
                           check=True, capture_output=True)
            return pwd.getpwnam(TEST_USER)


def parse_ppm(raw):
    """grim's PPM: "P6", the width and height, the maximum 255, each on a line, then pixels."""
    magic, size, maximum, pixels = raw.split(b"\n", 3)
    width, height = map(int, size.split())
    check(magic == b"P6" and maximum == b"255" and len(pixels) >= width * height * 3, "a whole PPM screenshot")
    return Image(width, height, pixels[:width * height * 3])


class WlSession(ProgramSession):
    """One test's folder, compositor, probe and program. Use as a context manager."""

    def __init__(self, name, vatro, probe, scale=1):
        self.scale = scale
        self.name = name
        self.vatro_source = os.path.abspath(vatro)
        self.probe_source = os.path.abspath(probe)
        self.user = test_user()
        super().__init__(tempfile.mkdtemp(prefix=f"vatro-wl-{name}-"))
        self.run_dir = os.path.join(self.dir, "run")
        self.home = os.path.join(self.dir, "vatro")
        self.exe = os.path.join(self.home, "vatro")
        self.probe_exe = os.path.join(self.dir, "vatro-wl-probe")
        self.settings_path = os.path.join(self.home, "Vatro.vt")
        self.sway = None
        self.probe = None
        self.bar = None
        self.wayland_display = None

    # --- setting up ---------------------------------------------------------------------

    def set_up(self):
        log(f"test folder {self.dir}, user {self.user.pw_name}")
        os.makedirs(self.home)
        os.makedirs(self.run_dir, mode=0o700)
        shutil.copy2(self.vatro_source, self.exe)
        shutil.copy2(self.probe_source, self.probe_exe)
        shutil.copy2(os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp"), self.dir)
        with open(os.path.join(self.dir, "sway.conf"), "w") as f:
            f.write(CONFIG.format(width=SCREEN_WIDTH, height=SCREEN_HEIGHT, scale=self.scale))
        for root, dirs, files in os.walk(self.dir):
            for name in [root] + [os.path.join(root, n) for n in dirs + files]:
                os.chown(name, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.run_dir, 0o700)
        self.start_compositor()

    def base_env(self):
        return {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.dir,
            "LC_ALL": "C.UTF-8",
            "XDG_RUNTIME_DIR": self.run_dir,
        }

    def as_user(self):
        """The test user, when the tests run as root (sway refuses root)."""
        if os.getuid() != 0:
            return {}
        return {"user": self.user.pw_uid, "group": self.user.pw_gid, "extra_groups": []}

    def spawn(self, label, args, env, **kwargs):
        return super().spawn(label, args, env=env, **kwargs)

    def start_compositor(self):
        env = self.base_env()
        env.update({"WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"})
        self.sway = self.spawn("sway", ["sway", "-c", os.path.join(self.dir, "sway.conf")], env, cwd=self.dir)
        # sway names its socket in the private runtime folder; nothing else lives there.
        socket = poll("sway's Wayland socket", lambda: next(
            (n for n in sorted(os.listdir(self.run_dir)) if n.startswith("wayland-") and not n.endswith(".lock")), None),
            timeout=20)
        self.wayland_display = socket
        poll("sway's output", lambda: self.outputs(), timeout=20)
        self.probe = self.spawn("probe", [self.probe_exe, str(SCREEN_WIDTH), str(SCREEN_HEIGHT)], self.env(),
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=self.dir)
        self.send("move 0 1079")

    def env(self, **extra):
        env = self.base_env()
        env["WAYLAND_DISPLAY"] = self.wayland_display
        env["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={self.dir}/no_system_bus"
        env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.dir}/no_session_bus"
        # A copy in the test's folder: the test user may not read the source tree.
        add_sanitizer_options(env, os.path.join(self.dir, "lsan.supp"))
        env.update(extra)
        return {k: v for k, v in env.items() if v is not None}

    def swaymsg(self, *args):
        sockets = [n for n in os.listdir(self.run_dir) if n.startswith("sway-ipc.")]
        if not sockets:
            return None
        env = self.base_env()
        env["SWAYSOCK"] = os.path.join(self.run_dir, sockets[0])
        result = subprocess.run(["swaymsg", "-r", *args], env=env, capture_output=True, text=True, timeout=20,
                                **self.as_user())
        return json.loads(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def outputs(self):
        outputs = self.swaymsg("-t", "get_outputs") or []
        return [o for o in outputs if o.get("active") and o["rect"]["width"] * self.scale == SCREEN_WIDTH]

    # --- the program --------------------------------------------------------------------

    def write_settings(self, text):
        with open(self.settings_path, "w", newline="") as f:
            f.write(text)
        os.chown(self.settings_path, self.user.pw_uid, self.user.pw_gid)

    def start_bar(self, **extra_env):
        self.bar = self.spawn("vatro", [self.exe], self.env(**extra_env), cwd="/")
        log(f"started vatro, pid {self.bar.pid}")
        return self.bar

    def bar_log(self):
        with open(os.path.join(self.dir, "vatro.log"), errors="replace") as f:
            return f.read()

    def dump(self):
        if self.sway and self.sway.poll() is None:
            try:
                self.save_screenshot(os.path.join(self.dir, "failure.png"))
                print(f"screenshot: {self.dir}/failure.png", file=sys.stderr)
            except (TestFailure, OSError, subprocess.SubprocessError):
                pass
        self.dump_settings()

    def start_terminal(self):
        """A terminal of the user's (foot), floating clear of the bar's corners, whose shell
        appends each line typed to a file; returns that file's path."""
        typed = os.path.join(self.dir, "typed.txt")
        script = f'while read -r line; do printf "%s\\n" "$line" >> {typed}; done'
        self.spawn("foot", ["foot", "--app-id=vatro-test-terminal", f"--title={TERMINAL_TITLE}", "sh", "-c", script],
                   self.env(), cwd=self.dir)
        self.wait_view(TERMINAL_TITLE, timeout=20)
        return typed

    # --- looking and pointing -----------------------------------------------------------

    def grim(self, *args):
        result = subprocess.run(["grim", *args], env=self.env(), capture_output=True, timeout=20, cwd=self.dir,
                                **self.as_user())
        check(result.returncode == 0, f"grim failed: {result.stderr.decode(errors='replace')}")
        return result.stdout

    def screenshot(self):
        return parse_ppm(self.grim("-t", "ppm", "-"))

    def save_screenshot(self, path):
        with open(path, "wb") as f:
            f.write(self.grim("-t", "png", "-"))

    def send(self, command):
        """One command to the probe; returns the lines it printed before its "ok"."""
        self.probe.stdin.write((command + "\n").encode())
        self.probe.stdin.flush()
        lines = []
        while True:
            line = self.probe.stdout.readline().decode(errors="replace")
            if not line:
                fail(f"the probe ended during {command!r}")
            line = line.rstrip("\n")
            if line == "ok":
                return lines
            if line.startswith("error "):
                fail(f"the probe: {line}")
            lines.append(line)

    def move_pointer(self, x, y):
        self.send(f"move {x} {y}")

    def click(self, x, y, button="left"):
        self.move_pointer(x, y)
        self.send(f"press {button}")
        self.send(f"release {button}")

    def double_click(self, x, y):
        self.move_pointer(x, y)
        for _ in range(2):
            self.send("press left")
            self.send("release left")
            time.sleep(0.05)

    def drag(self, x, y, dx, dy, steps=8):
        """Presses at a screen point and moves the pointer by (dx, dy) in relative steps, as
        a hand does, then releases."""
        self.move_pointer(x, y)
        self.send("press left")
        time.sleep(0.2)
        done_x = done_y = 0
        for i in range(1, steps + 1):
            step_x, step_y = dx * i // steps - done_x, dy * i // steps - done_y
            self.send(f"rel {step_x} {step_y}")
            done_x, done_y = done_x + step_x, done_y + step_y
            time.sleep(0.05)
        time.sleep(0.2)
        self.send("release left")

    def park_pointer(self):
        self.move_pointer(0, SCREEN_HEIGHT - 1)

    def toplevels(self):
        """(app_id, title) of every toplevel in the compositor's task list."""
        return [tuple(line.split("\t", 1)) for line in self.send("toplevels")]

    def views(self):
        """The compositor's windows: {title: (x, y, width, height) of the content}, in the
        output's device pixels, as screenshots and the probe count them."""
        found = {}

        def walk(node):
            if node.get("type") in ("con", "floating_con") and node.get("app_id") is not None:
                # The container is the content with its border; the title bar stands above it.
                r, w = node["rect"], node["window_rect"]
                border = (r["width"] - w["width"]) // 2
                found[node.get("name") or ""] = tuple(self.scale * v for v in (
                    r["x"] + border, r["y"] + r["height"] - w["height"] - border, w["width"], w["height"]))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(self.swaymsg("-t", "get_tree") or {})
        return found

    def wait_view(self, title, timeout=TIMEOUT):
        """The window's content rectangle, once the compositor lists it and shows its pixels."""
        view = poll(f"the window {title!r}", lambda: self.views().get(title), timeout)
        centre = (view[0] + view[2] // 2, view[1] + view[3] // 2)
        poll(f"the window {title!r} to be drawn", lambda: self.screenshot().pixel(*centre) != BACKGROUND, timeout)
        return self.views().get(title) or view
