#!/usr/bin/python3
"""Start-up time, memory, CPU and wake-ups of vatro against xclock on one virtual display.

    bench/startup_memory_cpu.py [PATH-TO-VATRO] [--seconds 60] [--runs 5] [--breakdown]

Both programs run one after the other on one Xvfb display without a window manager:
  - start-up: from just before exec to the MapNotify of the program's first window, seen by
    a client of our own that listens on the root window (median of --runs starts);
  - memory: peak resident set (VmHWM) after the steady run;
  - CPU: on-CPU time of all threads (schedstat, nanoseconds) over --seconds of steady
    running, which starts one second after the window is mapped;
  - wake-ups: voluntary context switches of all threads over the same time.
vatro runs in a folder of its own with a settings file that carries the marker, so no
warning shows. This is a benchmark, not a test: it prints figures and verdicts and ends
with status 0 whatever they are.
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
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
SETTINGS = "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n"

# Targets, as ratios to xclock in the same run, except the wake-ups, which are per minute.
STARTUP_RATIO, MEMORY_RATIO, CPU_RATIO, WAKEUPS_PER_MINUTE = 0.4, 0.9, 1.0, 72


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


class XMapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                ("override_redirect", ctypes.c_int)]


class MapWatcher:
    """A client that hears every window mapped on the root window, as it happens."""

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

    def wait_map(self, timeout=20.0):
        """The monotonic time at which the next managed (not override-redirect) window mapped."""
        deadline = time.monotonic() + timeout
        event = XEvent()
        while True:
            while self.x.XPending(self.dpy):
                self.x.XNextEvent(self.dpy, ctypes.byref(event))
                now = time.monotonic()
                if event.type == MAP_NOTIFY:
                    mapped = ctypes.cast(ctypes.byref(event), ctypes.POINTER(XMapEvent)).contents
                    if not mapped.override_redirect:
                        return now
            left = deadline - time.monotonic()
            if left <= 0:
                raise RuntimeError("no window was mapped")
            select.select([self.fd], [], [], left)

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
    def __init__(self, name, argv, cwd, env):
        self.name, self.argv, self.cwd, self.env = name, argv, cwd, env

    def start(self):
        return subprocess.Popen(self.argv, cwd=self.cwd, env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)


def stop(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def measure(program, watcher, runs, seconds, show_breakdown):
    startups = []
    for _ in range(runs):
        watcher.drain()
        before = time.monotonic()
        process = program.start()
        try:
            startups.append((watcher.wait_map() - before) * 1000.0)
        finally:
            stop(process)
        time.sleep(0.2)

    watcher.drain()
    process = program.start()
    try:
        watcher.wait_map()
        time.sleep(1.0)
        cpu0, wake0, t0 = cpu_ns(process.pid), wakeups(process.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, wake1, t1 = cpu_ns(process.pid), wakeups(process.pid), time.monotonic()
        peak = status_kb(process.pid, "VmHWM")
        rss = status_kb(process.pid, "VmRSS")
        if show_breakdown:
            print(f"   {program.name}: resident memory by mapping")
            breakdown(process.pid)
    finally:
        stop(process)
    minutes = (t1 - t0) / 60.0
    return {
        "startup_ms": statistics.median(startups),
        "startups": startups,
        "peak_kb": peak,
        "rss_kb": rss,
        "cpu_ms": (cpu1 - cpu0) / 1e6,
        "wakeups": wake1 - wake0,
        "wakeups_per_minute": (wake1 - wake0) / minutes,
    }


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        if not select.select([read_end], [], [], 10)[0]:
            raise RuntimeError("Xvfb did not start")
        chunk = os.read(read_end, 16)
        if not chunk:
            raise RuntimeError("Xvfb ended at start")
        number += chunk
    os.close(read_end)
    return server, ":" + number.decode().strip()


def verdict(ok):
    return "met" if ok else "MISSED"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("vatro", nargs="?", default=os.path.join(REPO, "build", "vatro"))
    parser.add_argument("--seconds", type=float, default=60.0, help="length of the steady run (60)")
    parser.add_argument("--runs", type=int, default=5, help="start-ups whose median is taken (5)")
    parser.add_argument("--breakdown", action="store_true", help="show resident memory by mapping")
    args = parser.parse_args()

    missing = [tool for tool in ("Xvfb", "xclock") if shutil.which(tool) is None]
    if missing or not os.access(args.vatro, os.X_OK):
        print(f"cannot run: missing {', '.join(missing) or args.vatro} (scripts/install-deps.sh, a build)",
              file=sys.stderr)
        return 1

    folder = tempfile.mkdtemp(prefix="vatro-bench-")
    server = None
    try:
        server, display = start_xvfb()
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder, "DISPLAY": display,
               "LC_ALL": "C.UTF-8", "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={folder}/no_system_bus"}
        home = os.path.join(folder, "vatro")
        os.makedirs(home)
        shutil.copy2(args.vatro, os.path.join(home, "vatro"))
        with open(os.path.join(home, "Vatro.vt"), "w") as f:
            f.write(SETTINGS)
        watcher = MapWatcher(display)
        print(f"display {display}; {args.runs} start-ups each, then {args.seconds:g} s of steady running")
        results = {}
        for program in (Program("vatro", [os.path.join(home, "vatro")], "/", env),
                        Program("xclock", ["xclock", "-digital", "-update", "1"], folder, env)):
            results[program.name] = measure(program, watcher, args.runs, args.seconds, args.breakdown)
        watcher.close()
    finally:
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(folder, ignore_errors=True)

    v, x = results["vatro"], results["xclock"]
    ratio = lambda key: v[key] / x[key] if x[key] else float("inf")
    print()
    print(f"{'':26}{'vatro':>12}{'xclock':>12}{'ratio':>9}")
    print(f"{'start-up to mapped, ms':26}{v['startup_ms']:12.1f}{x['startup_ms']:12.1f}{ratio('startup_ms'):9.2f}")
    print(f"{'peak resident, MB':26}{v['peak_kb'] / 1024:12.2f}{x['peak_kb'] / 1024:12.2f}{ratio('peak_kb'):9.2f}")
    print(f"{'CPU over the run, ms':26}{v['cpu_ms']:12.1f}{x['cpu_ms']:12.1f}{ratio('cpu_ms'):9.2f}")
    print(f"{'wake-ups per minute':26}{v['wakeups_per_minute']:12.1f}{x['wakeups_per_minute']:12.1f}"
          f"{ratio('wakeups_per_minute'):9.2f}")
    print(f"  (start-ups, ms: vatro {', '.join(f'{t:.1f}' for t in v['startups'])};"
          f" xclock {', '.join(f'{t:.1f}' for t in x['startups'])})")
    print()
    print(f"start-up  {ratio('startup_ms'):.2f} of xclock, target at most {STARTUP_RATIO}: "
          f"{verdict(ratio('startup_ms') <= STARTUP_RATIO)}")
    print(f"memory    {ratio('peak_kb'):.2f} of xclock, target at most {MEMORY_RATIO}: "
          f"{verdict(ratio('peak_kb') <= MEMORY_RATIO)}")
    print(f"CPU       {ratio('cpu_ms'):.2f} of xclock, target at most {CPU_RATIO}: "
          f"{verdict(ratio('cpu_ms') <= CPU_RATIO)}")
    print(f"wake-ups  {v['wakeups_per_minute']:.1f} a minute, target at most {WAKEUPS_PER_MINUTE}: "
          f"{verdict(v['wakeups_per_minute'] <= WAKEUPS_PER_MINUTE)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
