#!/usr/bin/python3
"""Backend tests of the real program over a drive that answers late or never: a FUSE
filesystem of our own (vatro-slow-fs) whose statfs waits, mounted by the test and always
unmounted again. The program runs with its current directory on that filesystem and
monitors the current drive (HD=0), so no drive letter depends on the machine's mounts.

    slow_drive_test.py CASE PATH-TO-VATRO PATH-TO-VATRO-SLOW-FS
"""

import contextlib
import os
import signal
import subprocess
import sys
import time

from places import PLACES, sim_beside
from xsession import Session, case_names, check, fail, list_cases, log, parse_ini, poll, require, run_test

X_TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "import")
SETTINGS = "[Lomake]\nTst=101\nP=5\nLeft=100\ntop=200\n[Options]\nHD=0\nFree=1\nLt=1\n"
ERROR_TITLE = "Vatro"                # the standard error report


@contextlib.contextmanager
def slow_drive(s, slow_fs, delay):
    """The filesystem mounted in the test's folder, whose statfs takes `delay` ("never" or
    milliseconds). Unmounted lazily on the way out whatever happened, even while the program
    still waits in it, and then its server is killed, which ends every wait in it."""
    mount_point = os.path.join(s.dir, "drive")
    os.mkdir(mount_point)
    server = s.spawn("slow-fs", [slow_fs, mount_point, str(delay)])
    try:
        poll("the slow filesystem to be mounted",
             lambda: server.poll() is not None or os.path.ismount(mount_point))
        check(server.poll() is None, f"vatro-slow-fs ended with status {server.returncode}")
        yield mount_point
    finally:
        if os.path.ismount(mount_point):
            subprocess.run(["umount", "-l", mount_point], check=False)
        server.kill()
        server.wait()
        check(not os.path.ismount(mount_point), f"{mount_point} is still mounted")


def bar_area(s, bar, area):
    x, y, w, h = area
    return s.screenshot().area(bar.x + x, bar.y + y, w, h)


def clock_ticks(s, bar, times=3):
    """The clock's text changes from one second to the next, `times` times over. A loop held
    by the drive shows no change at all; a loaded machine may paint a tick late."""
    last = bar_area(s, bar, PLACES.clock_text)
    for _ in range(times):
        last = poll("the clock's next second",
                    lambda: (lambda now: now if now != last else None)(bar_area(s, bar, PLACES.clock_text)), timeout=5)


def start(s, mount_point):
    s.write_settings(SETTINGS)
    started = time.monotonic()
    s.start_bar(cwd=mount_point)
    bar = s.wait_bar(timeout=5)
    log(f"the bar appeared after {time.monotonic() - started:.1f} s")
    check((bar.x, bar.y) == (100, 200), f"the bar stands where it was saved: {bar}")
    return bar, started


def end_within_a_second(s):
    """SIGTERM ends the program at once, with the position and the marker written."""
    s.bar.send_signal(signal.SIGTERM)
    ended = time.monotonic()
    # One second, and some room for a loaded machine.
    s.check_clean_exit(s.wait_exit("the program to end after SIGTERM", timeout=2.5))
    log(f"ended {time.monotonic() - ended:.2f} s after SIGTERM")
    written = parse_ini(s.settings())["Lomake"]
    check(written == {"Tst": "101", "P": "5", "Left": "100", "top": "200", "Top": "200"} or
          written == {"Tst": "101", "P": "5", "Left": "100", "top": "200"},
          f"the exit wrote the position and the marker: {written}")


def hung_drive_start(s, slow_fs):
    """A drive that never answers: the bar appears at once, its clock ticks, and SIGTERM
    ends it within a second."""
    with slow_drive(s, slow_fs, "never") as mount_point:
        bar, _ = start(s, mount_point)
        clock_ticks(s, bar)
        check(s.find(ERROR_TITLE) is None, "no error report before 30 s")
        end_within_a_second(s)


def hung_drive_unreadable(s, slow_fs):
    """A drive silent for 30 s is reported as unreadable; the clock goes on behind the
    report, and SIGTERM closes the report and ends the program."""
    with slow_drive(s, slow_fs, "never") as mount_point:
        bar, started = start(s, mount_point)
        time.sleep(max(0.0, started + 25 - time.monotonic()))
        check(s.find(ERROR_TITLE) is None, "no error report within 25 s")
        s.wait_window(ERROR_TITLE, timeout=20)
        after = time.monotonic() - started
        log(f"the error report came {after:.1f} s after the start")
        check(after >= 29, f"the report came after {after:.1f} s, before the drive was silent for 30 s")
        clock_ticks(s, bar, times=2)
        end_within_a_second(s)


def slow_drive_start(s, slow_fs):
    """A drive that answers after 5 s: the bar appears at once with its stored text, and the
    answer shows as soon as it comes, long before the next refresh at 10 s."""
    # The answer's delay leaves room on both sides for a loaded machine (a sanitized start
    # has taken close to 3 s): the bar must show before the answer, the answer before 10 s.
    with slow_drive(s, slow_fs, 5000) as mount_point:
        bar, started = start(s, mount_point)
        before = bar_area(s, bar, PLACES.space_text)
        waited = time.monotonic() - started
        check(waited < 4.5, f"the first look at the bar took {waited:.1f} s")
        poll("the late answer to show", lambda: bar_area(s, bar, PLACES.space_text) != before, timeout=8)
        shown = time.monotonic() - started
        log(f"the figure showed {shown:.1f} s after the start")
        check(shown < 9.5, f"the figure waited for the next refresh ({shown:.1f} s)")
        clock_ticks(s, bar, times=1)
        end_within_a_second(s)


def hung_drive_exits(s, slow_fs):
    """While a space query hangs, every exit writes: twenty starts over a drive that never
    answers, each ended at another moment of its first seconds, by SIGTERM alone or with
    SIGHUP at once, and each leaves the place and the marker in the file."""
    # Stored with blanks, so the exit's values change the file's bytes and the write shows.
    settings = "[Lomake]\nTst= 101\nP=5\nLeft= 100\ntop= 200\n[Options]\nHD=0\nFree=1\nLt=1\n"
    with slow_drive(s, slow_fs, "never") as mount_point:
        for run in range(20):
            s.write_settings(settings)
            s.start_bar(cwd=mount_point)
            s.wait_bar(timeout=5)
            time.sleep(run % 5 * 0.3)
            s.bar.send_signal(signal.SIGTERM)
            if run % 2:
                s.bar.send_signal(signal.SIGHUP)
            s.check_clean_exit(s.wait_exit("the program to end", timeout=5))
            lines = [line.strip() for line in s.settings().splitlines()]
            check("Left=100" in lines and ("Top=200" in lines or "top=200" in lines) and "Tst=101" in lines,
                  f"run {run}: the exit wrote the place and the marker: {s.settings()!r}")


CASES = {
    "hung_drive_start": hung_drive_start,
    "hung_drive_exits": hung_drive_exits,
    "hung_drive_unreadable": hung_drive_unreadable,
    "slow_drive_start": slow_drive_start,
}


def run_case(name, vatro, slow_fs):
    require(X_TOOLS)
    check(os.path.exists("/dev/fuse"), "no /dev/fuse: FUSE is not available here")
    check(os.access(slow_fs, os.X_OK), f"{slow_fs} is not an executable")
    PLACES.use(sim_beside(vatro))
    with Session(name, vatro) as s:
        CASES[name](s, slow_fs)


def main():
    list_cases(CASES)
    return run_test(f"{case_names(CASES)} PATH-TO-VATRO PATH-TO-VATRO-SLOW-FS", CASES.__contains__, run_case)


if __name__ == "__main__":
    sys.exit(main())
