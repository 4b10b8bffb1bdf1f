#!/usr/bin/python3
"""Start-up, memory, CPU, wake-ups, the shown second's lag and the exit of vatro against a
floor bar of our own, xclock and conky, on one virtual display; and on a headless sway
against waybar.

    bench/run.sh [PATH-TO-VATRO] [--before OLD-VATRO] [--rounds 7] [--seconds 10] [--starts 4] [--lag-seconds 60]

bench/run.sh installs conky and waybar, which nothing else needs, and runs this script.

The programs run interleaved, one after the other in each of --rounds rounds (the order
turning by one each round), on one Xvfb display without a window manager, and every figure
is a median over the rounds, with its range: single runs mislead. In each round:
  - start to mapped: from just before exec to the MapNotify of the program's first window,
    seen by a client of our own listening on the root window; measured again in --starts
    more starts of each program, in turn, each ended once it has mapped, since a start of a
    few milliseconds varies by as much under load and its median needs more samples;
  - map to first paint, for vatro and the floor: from that MapNotify to the first dark (text)
    pixel in the window, which the same client reads back from the server over and over;
  - CPU: on-CPU time of all threads (schedstat) over --seconds of steady running, which
    starts one second after the map, as ms per minute;
  - wake-ups: voluntary context switches over the same time, per minute, of the event
    loop's thread (the main thread) and of all threads;
  - memory: resident set (VmRSS) and its peak (VmHWM) after the steady run;
  - for vatro, the resident set after its About box was opened from the menu, painted and
    closed, and the pixmap bytes the X server keeps for it (X-Resource) before and after
    one showing of About and of the options dialog;
  - the exit: from SIGTERM to the process's end.
Then, for the bars that draw a clock (vatro, the floor, xclock; conky too), one run of
--lag-seconds with their X connection through a proxy of ours that stamps each request
with the wall time: each second's first request after a quiet spell is the shown second's
drawing, and its lag is how long after the wall clock's second boundary it went out.
Last, vatro and waybar, each alone on a headless sway, with CPU, wake-ups and memory.
--before runs an older build of vatro as one more program in the same rounds, for the
before and after of a change. This is a benchmark, not a test: it prints figures and
verdicts and ends with status 0 whatever they are.
"""

import argparse
import ctypes
import ctypes.util
import math
import os
import select
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import threading
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tools", "sim"))
sys.path.insert(0, os.path.join(REPO, "tests", "backends"))
from layout import Layout  # noqa: E402
from session import ProcessGroup, end, start_xvfb  # noqa: E402

UNMAP_NOTIFY, MAP_NOTIFY = 18, 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SETTINGS = "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n"
CONKY_CONFIG = """conky.config = {
    out_to_x = true, out_to_console = false, own_window = true, own_window_type = 'normal',
    background = false, double_buffer = true, update_interval = 1, use_xft = true,
    font = 'Liberation Sans:bold:pixelsize=11', minimum_width = 377, minimum_height = 29,
    alignment = 'top_right', total_run_times = 0,
}
conky.text = [[${time %-H.%M.%S}  ${time %-d.%-m.%Y}]]
"""
WAYBAR_CONFIG = """{"layer": "top", "position": "top", "height": 29, "width": 377,
 "modules-right": ["clock"],
 "clock": {"interval": 1, "format": "{:%H.%M.%S  %d.%m.%Y}"}}
"""

# What the issue asks for, against the floor in the same run.
STARTUP_RATIO, PEAK_RATIO, CPU_RATIO, WAKEUPS_PER_MINUTE, LAG_MS = 1.0, 1.15, 1.25, 60, 20


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XImage(ctypes.Structure):
    # Only its head, up to the layout of the pixels.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


Z_PIXMAP, ALL_PLANES = 2, 0xffffffff
DARK_BYTE = bytes(1 if v < 67 else 0 for v in range(256))


class XMapEvent(ctypes.Structure):
    # XMapEvent and XUnmapEvent share this head; the last field is override_redirect in
    # the one and from_configure in the other.
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class MapWatcher:
    """A client that hears every window mapped and unmapped on the root window, as it
    happens, and asks the X-Resource extension what a client's pixmaps take."""

    def __init__(self, display):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        x = self.x
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x.XConnectionNumber.argtypes = [ctypes.c_void_p]
        x.XPending.argtypes = [ctypes.c_void_p]
        x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(XEvent)]
        x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XGetImage.restype = ctypes.POINTER(XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XFree.argtypes = [ctypes.c_void_p]
        u, i = ctypes.c_uint, ctypes.c_int
        x.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(i), ctypes.POINTER(i), ctypes.POINTER(u), ctypes.POINTER(u),
                                   ctypes.POINTER(u), ctypes.POINTER(u)]
        self.dpy = x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError(f"cannot open display {display}")
        x.XSelectInput(self.dpy, x.XDefaultRootWindow(self.dpy), SUBSTRUCTURE_NOTIFY_MASK)
        x.XSync(self.dpy, 0)
        self.fd = x.XConnectionNumber(self.dpy)
        self.res = None
        path = ctypes.util.find_library("XRes")
        if path:
            self.res = ctypes.CDLL(path)
            self.res.XResQueryClientPixmapBytes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                                            ctypes.POINTER(ctypes.c_ulong)]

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

    def painted(self, window, timeout=10.0):
        """The monotonic time at which the window first holds a dark pixel (text drawn on a
        light surface), read back from the server as fast as it answers; NaN if never."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.x.XGetGeometry(self.dpy, window, root, x, y, w, h, border, depth)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            image = self.x.XGetImage(self.dpy, window, 0, 0, w.value, h.value, ALL_PLANES, Z_PIXMAP)
            now = time.monotonic()
            if not image:
                return math.nan
            head = image.contents
            dark = False
            if head.bits_per_pixel == 32:
                # A pixel whose three channels are all dark, found at C's speed: each channel's
                # bytes as 0 or 1, the three ANDed as big integers.
                pixels = ctypes.string_at(head.data, head.bytes_per_line * head.height)
                b, g, r = (int.from_bytes(pixels[i::4].translate(DARK_BYTE), "little") for i in range(3))
                dark = (b & g & r) != 0
            self.x.XFree(head.data)
            self.x.XFree(image)
            if dark:
                return now
        return math.nan

    def origin(self, window):
        """Where the window stands on the screen (no window manager: relative to the root)."""
        root, x, y = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        self.x.XGetGeometry(self.dpy, window, root, x, y, w, h, border, depth)
        return x.value, y.value

    def pixmap_kb(self, window):
        """What the X server keeps in pixmaps for the client that owns the window."""
        if not self.res:
            return math.nan
        size = ctypes.c_ulong()
        if not self.res.XResQueryClientPixmapBytes(self.dpy, window, ctypes.byref(size)):
            return math.nan
        return size.value / 1024.0

    def close(self):
        self.x.XCloseDisplay(self.dpy)


class XProxy:
    """A display of its own in front of the real one: every byte a client sends passes
    through, and the wall time of each chunk is kept."""

    def __init__(self, display):
        self.target = f"/tmp/.X11-unix/X{display.lstrip(':')}"
        for number in range(180, 400):
            lock = f"/tmp/.X{number}-lock"
            try:
                fd = os.open(lock, os.O_CREAT | os.O_EXCL | os.O_WRONLY, 0o444)
            except FileExistsError:
                continue
            os.write(fd, f"{os.getpid():10d}\n".encode())
            os.close(fd)
            path = f"/tmp/.X11-unix/X{number}"
            if os.path.exists(path):
                os.remove(lock)
                continue
            self.lock, self.path, self.display = lock, path, f":{number}"
            break
        else:
            raise RuntimeError("no free display number for the proxy")
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(4)
        self.stamps = []
        self.running = True
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        pairs = {}   # socket -> (peer, from the client)
        while self.running:
            ready, _, _ = select.select([self.listener] + list(pairs), [], [], 0.2)
            for s in ready:
                if s is self.listener:
                    client, _ = self.listener.accept()
                    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                    server.connect(self.target)
                    pairs[client] = (server, True)
                    pairs[server] = (client, False)
                    continue
                peer, from_client = pairs[s]
                data = s.recv(65536)
                if from_client and data:
                    self.stamps.append(time.time())
                if not data:
                    for side in (s, peer):
                        pairs.pop(side, None)
                        side.close()
                    continue
                peer.sendall(data)

    def close(self):
        self.running = False
        self.thread.join(2)
        self.listener.close()
        for path in (self.path, self.lock):
            if os.path.exists(path):
                os.remove(path)


def tasks(pid):
    return [os.path.join(f"/proc/{pid}/task", t) for t in os.listdir(f"/proc/{pid}/task")]


def cpu_ns(pid):
    total = 0
    for task in tasks(pid):
        with open(os.path.join(task, "schedstat")) as f:
            total += int(f.read().split()[0])
    return total


def switches(task):
    with open(os.path.join(task, "status")) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def wakeups(pid):
    """(of the main thread, of all threads)"""
    return switches(f"/proc/{pid}/task/{pid}"), sum(switches(t) for t in tasks(pid))


def status_kb(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


class Program:
    def __init__(self, name, argv, cwd, env, group, clicks=False, paint=False):
        self.name, self.argv, self.cwd, self.env, self.group, self.clicks = name, argv, cwd, env, group, clicks
        self.paint = paint or clicks

    def start(self, env=None):
        """The program, its output in the group's log of its name (the last run's)."""
        return self.group.spawn(self.name, self.argv, cwd=self.cwd, env=env or self.env)


def stop(process):
    """Milliseconds from SIGTERM to the end of the process."""
    return end(process) * 1000.0


def click(env, x, y, button=1, double=False):
    args = ["xdotool", "mousemove", str(x), str(y), "click"] + (["--repeat", "2"] if double else []) + [str(button)]
    subprocess.run(args, env=env, check=True, timeout=10)


def close_with(watcher, layout, env, dialog, form, button):
    """Half a second after the dialog mapped, a click on its button; then, once it has
    unmapped, the pointer off the bar."""
    time.sleep(0.5)
    dialog_x, dialog_y = watcher.origin(dialog)
    x, y = layout.centre(form, button)
    watcher.drain()
    click(env, dialog_x + x, dialog_y + y)
    watcher.wait(UNMAP_NOTIFY)
    subprocess.run(["xdotool", "mousemove", "0", "767"], env=env, timeout=10)


def show_and_close_dialogs(watcher, layout, env, bar):
    """About from the bar's menu, closed with its "Ok"; then the options dialog from a
    double click on the space text, closed with "Sulje". Returns the pixmap kB the X server
    keeps for the bar's client after About and after both."""
    bar_x, bar_y = watcher.origin(bar)
    x, y = layout.centre("Lomake", "Panel2")
    watcher.drain()
    click(env, bar_x + x, bar_y + y, button=3)
    _, popup = watcher.wait(MAP_NOTIFY, override_redirect=True)
    menu_x, menu_y = watcher.origin(popup)
    x, y = layout.item_centre("pMenu", "About")
    click(env, menu_x + x, menu_y + y)
    _, about = watcher.wait(MAP_NOTIFY, override_redirect=False)
    close_with(watcher, layout, env, about, "AboutBox", "SpeedButton4")
    time.sleep(1.0)
    after_about = watcher.pixmap_kb(bar)
    x, y = layout.centre("Lomake", "Vapaatila")
    watcher.drain()
    click(env, bar_x + x, bar_y + y, double=True)
    _, options = watcher.wait(MAP_NOTIFY, override_redirect=False)
    close_with(watcher, layout, env, options, "Options", "bSulje")
    time.sleep(0.5)
    return after_about, watcher.pixmap_kb(bar)


def quick_start(program, watcher):
    """Milliseconds from just before exec to the program's first map; the program is ended
    at once."""
    watcher.drain()
    before = time.monotonic()
    process = program.start()
    try:
        mapped, _ = watcher.wait(MAP_NOTIFY, override_redirect=False)
        return {"startup_ms": (mapped - before) * 1000.0}
    finally:
        end(process)


def one_round(program, watcher, seconds, layout):
    watcher.drain()
    before = time.monotonic()
    process = program.start()
    try:
        mapped, window = watcher.wait(MAP_NOTIFY, override_redirect=False)
        figures = {"startup_ms": (mapped - before) * 1000.0}
        if program.paint:
            figures["paint_ms"] = (watcher.painted(window) - mapped) * 1000.0
        time.sleep(1.0)
        cpu0, (loop0, all0), t0 = cpu_ns(process.pid), wakeups(process.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, (loop1, all1), t1 = cpu_ns(process.pid), wakeups(process.pid), time.monotonic()
        minutes = (t1 - t0) / 60.0
        figures.update(cpu_ms_per_minute=(cpu1 - cpu0) / 1e6 / minutes, loop_wakeups=(loop1 - loop0) / minutes,
                       all_wakeups=(all1 - all0) / minutes, rss_kb=status_kb(process.pid, "VmRSS"),
                       peak_kb=status_kb(process.pid, "VmHWM"))
        if program.clicks:
            figures["pixmap_kb"] = watcher.pixmap_kb(window)
            figures["pixmap_about_kb"], figures["pixmap_dialogs_kb"] = \
                show_and_close_dialogs(watcher, layout, program.env, window)
            figures["about_rss_kb"] = status_kb(process.pid, "VmRSS")
            figures["about_peak_kb"] = status_kb(process.pid, "VmHWM")
    except BaseException:
        stop(process)
        raise
    figures["exit_ms"] = stop(process)
    return figures


def lag_run(program, watcher, proxy, seconds):
    """The lag of each shown second, in ms after the wall clock's boundary."""
    env = dict(program.env, DISPLAY=proxy.display)
    watcher.drain()
    process = program.start(env)
    try:
        watcher.wait(MAP_NOTIFY, override_redirect=False)
        time.sleep(2.0)
        start = time.time()
        time.sleep(seconds)
        until = time.time()
    finally:
        stop(process)
    stamps = [t for t in proxy.stamps if start <= t < until]
    proxy.stamps.clear()
    lags, last = [], None
    for t in stamps:
        # A second's drawing is the first request after a quiet spell of half a second.
        if last is None or t - last > 0.5:
            lags.append((t - math.floor(t)) * 1000.0)
        last = t
    return lags


def verdict(ok):
    return "met" if ok else "MISSED"


def med(rounds, key):
    values = [r[key] for r in rounds if key in r and not math.isnan(r[key])]
    return statistics.median(values) if values else math.nan


def span(rounds, key, scale=1.0):
    values = sorted(r[key] / scale for r in rounds if key in r and not math.isnan(r[key]))
    return f"{values[0]:.1f}-{values[-1]:.1f}" if values else "-"


ROWS = [("start to mapped, ms", "startup_ms", 1.0), ("map to first paint, ms", "paint_ms", 1.0),
        ("peak resident, MB", "peak_kb", 1024.0),
        ("resident, MB", "rss_kb", 1024.0), ("CPU, ms per minute", "cpu_ms_per_minute", 1.0),
        ("wake-ups/min, event loop", "loop_wakeups", 1.0), ("wake-ups/min, all threads", "all_wakeups", 1.0),
        ("exit at SIGTERM, ms", "exit_ms", 1.0)]
VATRO_ROWS = [("resident after About, MB", "about_rss_kb", 1024.0),
              ("peak after About, MB", "about_peak_kb", 1024.0),
              ("X pixmaps, idle, kB", "pixmap_kb", 1.0), ("X pixmaps after About, kB", "pixmap_about_kb", 1.0),
              ("X pixmaps after Options, kB", "pixmap_dialogs_kb", 1.0)]


def report(results, rounds, lags, starts):
    names = list(results)
    print(f"\nmedians of {rounds} rounds, the start's of {rounds * (starts + 1)} starts (range below each)")
    print(f"{'':30}" + "".join(f"{n:>14}" for n in names))
    for label, key, scale in ROWS + VATRO_ROWS:
        if all(math.isnan(med(results[n], key)) for n in names):
            continue
        print(f"{label:30}" + "".join(f"{med(results[n], key) / scale:14.2f}" for n in names))
        print(f"{'':30}" + "".join(f"{span(results[n], key, scale):>14}" for n in names))
    if lags:
        print(f"\nthe shown second's lag after the wall clock's boundary, ms, over {len(lags['vatro'])} ticks")
        print(f"{'':30}" + "".join(f"{n:>14}" for n in lags))
        for label, pick in (("median", statistics.median), ("maximum", max), ("ticks", len)):
            print(f"{label:30}" + "".join(f"{pick(v) if v else math.nan:14.1f}" for v in lags.values()))
    v, f = results["vatro"], results["floor"]
    print()
    for label, key, target in [("start to mapped", "startup_ms", STARTUP_RATIO), ("peak resident", "peak_kb", PEAK_RATIO),
                               ("CPU", "cpu_ms_per_minute", CPU_RATIO)]:
        ratio = med(v, key) / med(f, key)
        print(f"{label:16} {ratio:.2f} of the floor, target at most {target}: {verdict(ratio <= target)}")
    wake = med(v, "loop_wakeups")
    print(f"{'wake-ups':16} {wake:.1f} a minute (event loop; {med(v, 'all_wakeups'):.1f} all threads), "
          f"target {WAKEUPS_PER_MINUTE}: {verdict(wake <= WAKEUPS_PER_MINUTE + 0.5)}")
    if lags and lags.get("vatro"):
        worst = max(lags["vatro"])
        print(f"{'lag':16} median {statistics.median(lags['vatro']):.1f} ms, maximum {worst:.1f} ms, "
              f"target at most {LAG_MS}: {verdict(worst <= LAG_MS)}")


def wayland_rows(vatro, probe, seconds, before=None):
    """vatro (and `before`, an older build of it) and waybar, each alone on a headless sway
    for `seconds` of steady running. The compositor and the programs run as the backend
    tests run them (an unprivileged user when this runs as root)."""
    from wlsession import WlSession, require
    from session import TestFailure, poll
    rows = {}

    def measure(pid):
        time.sleep(1.0)
        cpu0, (loop0, all0), t0 = cpu_ns(pid), wakeups(pid), time.monotonic()
        time.sleep(seconds)
        cpu1, (loop1, all1), t1 = cpu_ns(pid), wakeups(pid), time.monotonic()
        minutes = (t1 - t0) / 60.0
        return {"cpu_ms_per_minute": (cpu1 - cpu0) / 1e6 / minutes, "loop_wakeups": (loop1 - loop0) / minutes,
                "all_wakeups": (all1 - all0) / minutes, "rss_kb": status_kb(pid, "VmRSS"),
                "peak_kb": status_kb(pid, "VmHWM")}

    try:
        require()
        with WlSession("bench", vatro, probe) as s:
            s.write_settings(SETTINGS)
            s.start_bar()
            poll("the bar on the output", lambda: s.screenshot().pixel(1920 - 377 + 90, 15) == (192, 192, 192),
                 timeout=20)
            s.park_pointer()
            rows["vatro"] = measure(s.bar.pid)
            rows["vatro"]["exit_ms"] = stop(s.bar)
            if before:
                older = os.path.join(s.home, "vatro-before")
                shutil.copy2(before, older)
                os.chown(older, s.user.pw_uid, s.user.pw_gid)
                # The same file as the first bar found, so that its exit has the same to write.
                s.write_settings(SETTINGS)
                bar = s.spawn("before", [older], s.env(), cwd="/")
                poll("the older bar on the output",
                     lambda: s.screenshot().pixel(1920 - 377 + 90, 15) == (192, 192, 192), timeout=20)
                rows["before"] = measure(bar.pid)
                rows["before"]["exit_ms"] = stop(bar)
            if shutil.which("waybar"):
                config = os.path.join(s.home, "waybar.json")
                with open(config, "w") as f:
                    f.write(WAYBAR_CONFIG)
                os.chmod(config, 0o644)
                waybar = s.spawn("waybar", ["waybar", "-c", config], s.env())
                time.sleep(2.0)
                if waybar.poll() is None:
                    rows["waybar"] = measure(waybar.pid)
                    rows["waybar"]["exit_ms"] = stop(waybar)
    except (TestFailure, OSError, subprocess.SubprocessError) as error:
        print(f"\nWayland: not measured ({error})")
    if not rows:
        return
    print(f"\nheadless sway, one run of {seconds:g} s each")
    print(f"{'':30}" + "".join(f"{n:>14}" for n in rows))
    for label, key, scale in ROWS[2:]:
        print(f"{label:30}" + "".join(f"{rows[n][key] / scale:14.2f}" for n in rows))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("vatro", nargs="?", default=os.path.join(REPO, "build", "vatro"))
    parser.add_argument("--before", help="an older vatro, run in the same rounds as \"before\"")
    parser.add_argument("--floor", help="the floor bar (default: bench/vatro-floor-bar in the build of vatro)")
    parser.add_argument("--sim", help="vatro-sim, for the layout (default: beside vatro)")
    parser.add_argument("--rounds", type=int, default=7, help="rounds whose medians are taken (7)")
    parser.add_argument("--seconds", type=float, default=10.0, help="steady running in each round (10)")
    parser.add_argument("--starts", type=int, default=4,
                        help="starts of each program in each round beyond the round's own, for the start's median (4)")
    parser.add_argument("--lag-seconds", type=float, default=60.0, help="the lag run of each clock (60; 0: none)")
    parser.add_argument("--probe", help="vatro-wl-probe, for the sway rows (default: in the build beside vatro)")
    args = parser.parse_args()
    # A negative count would run no extra start while the report counts its samples from it.
    if args.starts < 0:
        parser.error("--starts takes 0 or more")
    build = os.path.dirname(os.path.abspath(args.vatro))
    sim = args.sim or os.path.join(build, "vatro-sim")
    floor = args.floor or os.path.join(build, "bench", "vatro-floor-bar")

    missing = [tool for tool in ("Xvfb", "xclock", "xdotool") if shutil.which(tool) is None]
    missing += [path for path in (args.vatro, sim, floor) if not os.access(path, os.X_OK)]
    if missing or args.rounds < 1:
        print(f"cannot run: missing {', '.join(missing) or 'rounds'} (scripts/install-deps.sh, a build)",
              file=sys.stderr)
        return 1

    layout = Layout.from_sim(sim)
    folder = tempfile.mkdtemp(prefix="vatro-bench-")
    os.chmod(folder, 0o755)
    proxy, lags = None, {}
    # A failure shows every program's log, and the folder is kept.
    with ProcessGroup(folder) as group:
        _, display = start_xvfb(group, 1024, 768)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder, "DISPLAY": display,
               "LC_ALL": "C.UTF-8", "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={folder}/no_system_bus"}

        def vatro_program(name, path):
            home = os.path.join(folder, name)
            os.makedirs(home)
            shutil.copy2(path, os.path.join(home, "vatro"))
            with open(os.path.join(home, "Vatro.vt"), "w") as f:
                f.write(SETTINGS)
            return Program(name, [os.path.join(home, "vatro")], "/", env, group, clicks=True)

        programs = [vatro_program("vatro", args.vatro)]
        if args.before:
            programs.append(vatro_program("before", args.before))
        programs.append(Program("floor", [floor], folder, env, group, paint=True))
        programs.append(Program("xclock", ["xclock", "-digital", "-update", "1"], folder, env, group))
        if shutil.which("conky"):
            with open(os.path.join(folder, "conky.conf"), "w") as f:
                f.write(CONKY_CONFIG)
            programs.append(Program("conky", ["conky", "-c", os.path.join(folder, "conky.conf")], folder, env, group))
        else:
            print("conky is not installed (bench/run.sh installs it): its column is left out")

        watcher = MapWatcher(display)
        load = os.getloadavg()
        print(f"display {display}; {args.rounds} rounds of {args.seconds:g} s steady running each, interleaved; "
              f"load average {load[0]:.1f} {load[1]:.1f} {load[2]:.1f} on {os.cpu_count()} cores")
        results = {p.name: [] for p in programs}
        try:
            for n in range(args.rounds):
                turn = n % len(programs)
                for program in programs[turn:] + programs[:turn]:
                    try:
                        results[program.name].append(one_round(program, watcher, args.seconds, layout))
                    except RuntimeError as error:
                        raise RuntimeError(f"{program.name}, round {n + 1}: {error}") from None
                # A start is a few milliseconds against a spread of as many under load: its
                # median takes more samples than the rounds give, each program in turn.
                for _ in range(args.starts):
                    for program in programs[turn:] + programs[:turn]:
                        try:
                            results[program.name].append(quick_start(program, watcher))
                        except RuntimeError as error:
                            raise RuntimeError(f"{program.name}, a start of round {n + 1}: {error}") from None
                print(f"  round {n + 1} done", flush=True)
            if args.lag_seconds > 0:
                proxy = XProxy(display)
                for program in programs:
                    lags[program.name] = lag_run(program, watcher, proxy, args.lag_seconds)
                    print(f"  lag of {program.name} measured", flush=True)
        finally:
            if proxy:
                proxy.close()
            watcher.close()
    report(results, args.rounds, lags, args.starts)
    probe = args.probe or os.path.join(build, "platform", "wayland", "vatro-wl-probe")
    wayland_rows(args.vatro, probe, args.seconds, args.before)
    return 0


if __name__ == "__main__":
    sys.exit(main())
