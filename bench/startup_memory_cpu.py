#!/usr/bin/python3
"""Start-up time, memory, CPU and wake-ups of vatro against xclock on one virtual display.

    bench/startup_memory_cpu.py [PATH-TO-VATRO] [--rounds 9] [--seconds 10] [--breakdown]

The two programs run interleaved, one after the other in each of --rounds rounds (the order
alternating), on one Xvfb display without a window manager, and every figure is the median
over the rounds: the reference clock's own start-up and CPU vary by 2x from run to run.
In each round:
  - start-up: from just before exec to the MapNotify of the program's first window, seen by
    a client of our own that listens on the root window;
  - CPU: on-CPU time of all threads (schedstat, nanoseconds) over --seconds of steady
    running, which starts one second after the window is mapped, as ms per minute;
  - wake-ups: voluntary context switches of all threads over the same time, per minute;
  - memory: resident set (VmRSS) and its peak (VmHWM) after the steady run;
  - for vatro, the resident set again after its About box has been opened from the menu,
    painted and closed.
Then one more run of vatro alone on a headless sway (its Wayland backend), with the CPU,
wake-ups and memory over the same steady time beside the X11 medians.
vatro runs in a folder of its own with a settings file that carries the marker, so no
warning shows; where it clicks comes from vatro-sim's dump of the layout tables. This is a
benchmark, not a test: it prints figures and verdicts and ends with status 0 whatever they
are.
"""

import argparse
import ctypes
import ctypes.util
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tools", "sim"))
from layout import Layout  # noqa: E402

UNMAP_NOTIFY, MAP_NOTIFY = 18, 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SETTINGS = "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n"

# Targets, as ratios to xclock in the same run, except the wake-ups, which are per minute.
STARTUP_RATIO, MEMORY_RATIO, CPU_RATIO, WAKEUPS_PER_MINUTE = 0.4, 0.9, 1.0, 72


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XMapEvent(ctypes.Structure):
    # XMapEvent and XUnmapEvent share this head; the last field is override_redirect in
    # the one and from_configure in the other.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class MapWatcher:
    """A client that hears every window mapped and unmapped on the root window, as it happens."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        self.x.XPending.argtypes = [ctypes.c_void_p]
        self.x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        u, i = ctypes.c_uint, ctypes.c_int
        self.x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                        ctypes.POINTER(i), ctypes.POINTER(i), ctypes.POINTER(u), ctypes.POINTER(u),
                                        ctypes.POINTER(u), ctypes.POINTER(u)]
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        self.x.XSelectInput(self.dpy, self.x.XDefaultRootWindow(self.dpy), SUBSTRUCTURE_NOTIFY_MASK)
        self.x.XSync(self.dpy, 0)
        self.fd = self.x.XConnectionNumber(self.dpy)

    def drain(self):
        event = XEvent()
        while self.x.XPending(self.dpy):
            self.x.XNextEvent(self.dpy, ctypes.byref(event))

    def wait(self, kind, override_redirect=None, timeout=20.0):
        """(monotonic time, window) of the next map or unmap event; for maps, of a window
        that is or is not override-redirect as asked."""
        deadline = time.monotonic() + timeout
        event = XEvent()
        while True:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(event))
                now = time.monotonic()
                if event.type != kind:
                    continue
                head = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
                if kind == MAP_NOTIFY and override_redirect is not None and \
                        bool(head.override_redirect) != override_redirect:
                    continue
                return now, head.window
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("no window was " + ("mapped" if kind == MAP_NOTIFY else "unmapped"))
            select.select([self.fd], [], [], left)

    def wait_map(self, override_redirect=False):
        return self.wait(MAP_NOTIFY, override_redirect)[0]

    def origin(self, window):
        """Where the window stands on the screen (no window manager: relative to the root)."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.x.XGetGeometry(self.dpy, window, root, x, y, w, h, border, depth)
        return x.value, y.value

    def close(self):
        self.x.XCloseDisplay(self.dpy)


def tasks(pid):
    return [os.path.join(f"/proc/{pid}/task", t) for t in os.listdir(f"/proc/{pid}/task")]


def cpu_ns(pid):
    total = 0
    for task in tasks(pid):
        with open(os.path.join(task, "schedstat")) as f:
            total += int(f.read().split()[0])
    return total


def wakeups(pid):
    total = 0
    for task in tasks(pid):
        with open(os.path.join(task, "status")) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def breakdown(pid, top=40):
    """The mappings that hold the most resident memory, summed by file."""
    sizes = {}
    name = None
    with open(f"/proc/{pid}/smaps") as f:
        for line in f:
            fields = line.split()
            if "-" in fields[0] and len(fields) >= 5 and ":" in fields[3]:
                name = fields[5] if len(fields) > 5 else "[anonymous]"
            elif fields[0] == "Rss:":
                sizes[name] = sizes.get(name, 0) + int(fields[1])
    for name, kb in sorted(sizes.items(), key=lambda item: -item[1])[:top]:
        print(f"      {kb:7d} kB  {name}")


class Program:
    def __init__(self, name, argv, cwd, env, log):
        self.name, self.argv, self.cwd, self.env, self.log = name, argv, cwd, env, log

    def start(self):
        with open(self.log, "ab") as log:
            return subprocess.Popen(self.argv, cwd=self.cwd, env=self.env, stdout=subprocess.DEVNULL, stderr=log)


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def click(env, x, y, button=1):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", str(button)], env=env, check=True,
                   timeout=10)


def about_box_rss(process, watcher, layout, env):
    """Opens the About box from the bar's menu, lets it paint, closes it with its "Ok" and
    reads the resident set a second later."""
    bar_x, bar_y = watcher.origin(watcher.bar_window)
    x, y = layout.centre("Lomake", "Panel2")
    watcher.drain()
    click(env, bar_x + x, bar_y + y, button=3)
    _, popup = watcher.wait(MAP_NOTIFY, override_redirect=True)
    menu_x, menu_y = watcher.origin(popup)
    x, y = layout.item_centre("pMenu", "About")
    click(env, menu_x + x, menu_y + y)
    _, about = watcher.wait(MAP_NOTIFY, override_redirect=False)
    time.sleep(0.5)
    about_x, about_y = watcher.origin(about)
    x, y = layout.centre("AboutBox", "SpeedButton4")
    watcher.drain()
    click(env, about_x + x, about_y + y)
    watcher.wait(UNMAP_NOTIFY)
    subprocess.run(["xdotool", "mousemove", "0", "767"], env=env, timeout=10)
    time.sleep(1.0)
    return status_kb(process.pid, "VmRSS")


def one_round(program, watcher, seconds, layout=None, show_breakdown=False):
    watcher.drain()
    before = time.monotonic()
    process = program.start()
    try:
        mapped, watcher.bar_window = watcher.wait(MAP_NOTIFY, override_redirect=False)
        figures = {"startup_ms": (mapped - before) * 1000.0}
        time.sleep(1.0)
        cpu0, wake0, t0 = cpu_ns(process.pid), wakeups(process.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, wake1, t1 = cpu_ns(process.pid), wakeups(process.pid), time.monotonic()
        minutes = (t1 - t0) / 60.0
        figures.update(cpu_ms_per_minute=(cpu1 - cpu0) / 1e6 / minutes, wakeups_per_minute=(wake1 - wake0) / minutes,
                       rss_kb=status_kb(process.pid, "VmRSS"), peak_kb=status_kb(process.pid, "VmHWM"))
        if layout:
            figures["about_rss_kb"] = about_box_rss(process, watcher, layout, program.env)
        if show_breakdown:
            print(f"   {program.name}: resident memory by mapping")
            breakdown(process.pid)
    finally:
        stop(process)
    return figures


def start_xvfb(folder):
    """Xvfb on a display number of its own choosing; its messages go to a log that is shown
    when it does not start."""
    log_path = os.path.join(folder, "xvfb.log")
    read_end, write_end = os.pipe()
    with open(log_path, "wb") as log:
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                   "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                  stdout=subprocess.DEVNULL, stderr=log)
    os.close(write_end)
    number = b""
    try:
        while not number.endswith(b"\n"):
            if not select.select([read_end], [], [], 10)[0]:
                raise RuntimeError("Xvfb did not report its display within 10 s")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError(f"Xvfb ended at start (status {server.wait()})")
            number += chunk
    except RuntimeError as error:
        server.kill()
        server.wait()
        with open(log_path, errors="replace") as f:
            raise RuntimeError(f"{error}; it said:\n{f.read()}") from None
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()


def verdict(ok):
    return "met" if ok else "MISSED"


def median(rounds, key):
    return statistics.median(r[key] for r in rounds)


def spread(rounds, key, scale=1.0):
    values = sorted(r[key] / scale for r in rounds)
    return f"{values[0]:.1f}-{values[-1]:.1f}"


def report(results, rounds):
    v, x = results["vatro"], results["xclock"]
    rows = [("start-up to mapped, ms", "startup_ms", 1.0), ("CPU, ms per minute", "cpu_ms_per_minute", 1.0),
            ("wake-ups per minute", "wakeups_per_minute", 1.0), ("resident, MB", "rss_kb", 1024.0),
            ("peak resident, MB", "peak_kb", 1024.0)]
    print()
    print(f"medians of {rounds} rounds")
    print(f"{'':30}{'vatro':>10}{'xclock':>10}{'ratio':>8}   {'vatro range':>14}{'xclock range':>14}")
    ratios = {}
    for label, key, scale in rows:
        mv, mx = median(v, key) / scale, median(x, key) / scale
        ratios[key] = mv / mx if mx else float("inf")
        print(f"{label:30}{mv:10.2f}{mx:10.2f}{ratios[key]:8.2f}   {spread(v, key, scale):>14}{spread(x, key, scale):>14}")
    about = median(v, "about_rss_kb") / 1024.0
    print(f"{'resident after About box, MB':30}{about:10.2f}{'':18}   {spread(v, 'about_rss_kb', 1024.0):>14}")
    print()
    for label, key, target in [("start-up", "startup_ms", STARTUP_RATIO), ("memory", "peak_kb", MEMORY_RATIO),
                               ("CPU", "cpu_ms_per_minute", CPU_RATIO)]:
        print(f"{label:9} {ratios[key]:.2f} of xclock, target at most {target}: {verdict(ratios[key] <= target)}")
    wake = median(v, "wakeups_per_minute")
    print(f"wake-ups  {wake:.1f} a minute, target at most {WAKEUPS_PER_MINUTE}: {verdict(wake <= WAKEUPS_PER_MINUTE)}")


def wayland_row(vatro, probe, x11_rounds, seconds):
    """The same bar through its Wayland backend on a headless sway: CPU, wake-ups and memory
    over the same steady run, beside the X11 medians. The compositor and the program run as
    the backend tests run them (an unprivileged user when this runs as root)."""
    sys.path.insert(0, os.path.join(REPO, "tests", "backends"))
    from wlsession import WlSession, require  # noqa: E402
    from xsession import TestFailure, poll  # noqa: E402
    try:
        require()
        with WlSession("bench", vatro, probe) as s:
            s.write_settings(SETTINGS)
            s.start_bar()
            # Shown when the silver of the bar's surface stands at its top right corner.
            poll("the bar on the output", lambda: s.screenshot().pixel(1920 - 377 + 90, 15) == (192, 192, 192),
                 timeout=20)
            s.park_pointer()
            time.sleep(1.0)
            pid = s.bar.pid
            cpu0, wake0, t0 = cpu_ns(pid), wakeups(pid), time.monotonic()
            time.sleep(seconds)
            cpu1, wake1, t1 = cpu_ns(pid), wakeups(pid), time.monotonic()
            minutes = (t1 - t0) / 60.0
            row = {"cpu_ms_per_minute": (cpu1 - cpu0) / 1e6 / minutes, "wakeups_per_minute": (wake1 - wake0) / minutes,
                   "rss_kb": status_kb(pid, "VmRSS"), "peak_kb": status_kb(pid, "VmHWM")}
    except (TestFailure, OSError, subprocess.SubprocessError) as error:
        print(f"\nWayland: not measured ({error})")
        return
    print(f"\nWayland (headless sway), one run of {seconds:g} s, beside the X11 medians")
    print(f"{'':30}{'wayland':>10}{'x11':>10}")
    for label, key, scale in [("CPU, ms per minute", "cpu_ms_per_minute", 1.0),
                              ("wake-ups per minute", "wakeups_per_minute", 1.0),
                              ("resident, MB", "rss_kb", 1024.0), ("peak resident, MB", "peak_kb", 1024.0)]:
        print(f"{label:30}{row[key] / scale:10.2f}{median(x11_rounds, key) / scale:10.2f}")
    x11_wakeups = median(x11_rounds, "wakeups_per_minute")
    ok = row["wakeups_per_minute"] <= max(x11_wakeups, WAKEUPS_PER_MINUTE)
    print(f"wake-ups  {row['wakeups_per_minute']:.1f} a minute, no more than on X11 ({x11_wakeups:.1f}) "
          f"or the target ({WAKEUPS_PER_MINUTE}): {verdict(ok)}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("vatro", nargs="?", default=os.path.join(REPO, "build", "vatro"))
    parser.add_argument("--sim", help="vatro-sim, for the layout (default: beside vatro)")
    parser.add_argument("--rounds", type=int, default=9, help="rounds whose medians are taken (9)")
    parser.add_argument("--seconds", type=float, default=10.0, help="steady running in each round (10)")
    parser.add_argument("--breakdown", action="store_true", help="show resident memory by mapping, first round")
    parser.add_argument("--probe", help="vatro-wl-probe, for the Wayland row (default: in the build beside vatro)")
    args = parser.parse_args()
    sim = args.sim or os.path.join(os.path.dirname(os.path.abspath(args.vatro)), "vatro-sim")

    missing = [tool for tool in ("Xvfb", "xclock", "xdotool") if shutil.which(tool) is None]
    missing += [path for path in (args.vatro, sim) if not os.access(path, os.X_OK)]
    if missing or args.rounds < 1:
        print(f"cannot run: missing {', '.join(missing) or 'rounds'} (scripts/install-deps.sh, a build)",
              file=sys.stderr)
        return 1

    layout = Layout.from_sim(sim)
    folder = tempfile.mkdtemp(prefix="vatro-bench-")
    server = None
    try:
        server, display = start_xvfb(folder)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder, "DISPLAY": display,
               "LC_ALL": "C.UTF-8", "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={folder}/no_system_bus"}
        home = os.path.join(folder, "vatro")
        os.makedirs(home)
        shutil.copy2(args.vatro, os.path.join(home, "vatro"))
        with open(os.path.join(home, "Vatro.vt"), "w") as f:
            f.write(SETTINGS)
        programs = [Program("vatro", [os.path.join(home, "vatro")], "/", env, os.path.join(folder, "vatro.log")),
                    Program("xclock", ["xclock", "-digital", "-update", "1"], folder, env,
                            os.path.join(folder, "xclock.log"))]
        watcher = MapWatcher(display)
        print(f"display {display}; {args.rounds} rounds of {args.seconds:g} s steady running each, interleaved")
        results = {p.name: [] for p in programs}
        for n in range(args.rounds):
            for program in programs if n % 2 == 0 else programs[::-1]:
                try:
                    results[program.name].append(one_round(program, watcher, args.seconds,
                                                           layout if program.name == "vatro" else None,
                                                           args.breakdown and n == 0))
                except RuntimeError as error:
                    with open(program.log, errors="replace") as f:
                        raise RuntimeError(f"{program.name}, round {n + 1}: {error}; it said:\n{f.read()}") from None
            print(f"  round {n + 1} done", flush=True)
        watcher.close()
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    report(results, args.rounds)
    probe = args.probe or os.path.join(os.path.dirname(os.path.abspath(args.vatro)), "platform", "wayland",
                                       "vatro-wl-probe")
    wayland_row(args.vatro, probe, results["vatro"], args.seconds)
    return 0


if __name__ == "__main__":
    sys.exit(main())
