#!/usr/bin/python3
"""The end of a session however it comes, in every state the bar can be in: the real program
on a virtual X display (or a headless sway), run as an unprivileged user, is ended the ways a
session manager ends it, and every run must write the place shown and the marker, or, where
its folder is read-only, report the refused write and end with status 1 (or, with no file of
its own there, write the user's own settings folder).

    session_end_matrix.py {x11,wayland}.SHARD PATH-TO-VATRO PATH-TO-VATRO-WL-PROBE

The runs (state x way x repetition) of each backend are dealt out over its shards, each a
case of its own, so CTest runs the shards side by side, each run with a display or
compositor of its own. VATRO_SESSION_END_RUNS sets the repetitions (20 unless told; a slow
sanitized build asks for fewer).
"""

import os
import shutil
import signal
import sys
import time

from backend_test import SCREEN_WIDTH as X11_WIDTH, choose as x11_choose, open_menu as x11_open_menu
from places import PLACES, sim_beside
from session import reported
from wlsession import WlSession, test_user
from wlsession import require as require_sway
from xsession import (BAR_TITLE, BAR_WIDTH, SILVER, Session, TestFailure, check, fail, list_cases, log, poll, require,
                      wait_bar_at)

X_TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "import")
RUNS = int(os.environ.get("VATRO_SESSION_END_RUNS", "20"))
# A compositor takes a second or two to start: sway has fewer states and runs.
WAYLAND_RUNS = max(1, RUNS // 4)
# The shards of each backend's runs: x11.0 to x11.11, wayland.0 to wayland.2.
SHARDS = {"x11": 12, "wayland": 3}
CASES = [f"{backend}.{shard}" for backend, count in SHARDS.items() for shard in range(count)]

MARKED_AT = (100, 200)
# Stored with blanks, so every value the exit writes changes the file's bytes and the write
# shows (a write of the bytes already there replaces nothing).
MARKED = f"[Lomake]\nTst= 101\nP=5\nLeft= {MARKED_AT[0]}\ntop= {MARKED_AT[1]}\n[Options]\nHD=3\nFree=1\n"
CONFIRMING = MARKED + "C1=1\n"


class UserSession(Session):
    """An X display and the program, both run by an unprivileged user, as in a desktop
    session; the test's own tools talk to the display as they do to any."""

    def __init__(self, name, vatro):
        super().__init__(name, vatro)
        self.user = test_user()

    def set_up(self):
        log(f"test folder {self.dir}, user {self.user.pw_name}")
        os.makedirs(self.home)
        shutil.copy2(self.vatro_source, self.exe)
        for path in (self.dir, self.home, self.exe):
            os.chown(path, self.user.pw_uid, self.user.pw_gid)
        self.start_display()

    def as_user(self):
        if os.getuid() != 0:
            return {}
        return {"user": self.user.pw_uid, "group": self.user.pw_gid, "extra_groups": []}

    def write_settings(self, text):
        super().write_settings(text)
        os.chown(self.settings_path, self.user.pw_uid, self.user.pw_gid)

    def lose_display(self):
        self.xvfb.terminate()


class UserWlSession(WlSession):
    def lose_display(self):
        self.sway.terminate()


# --- reaching each state, on X11 -------------------------------------------------------------
# Each returns the place of the bar as shown, which the exit must write.

def x11_marked(s, settings=MARKED):
    s.write_settings(settings)
    s.start_bar()
    bar = wait_bar_at(s, MARKED_AT, "the bar at its saved place")
    s.park_pointer()
    return bar


def x11_idle(s):
    bar = x11_marked(s)
    return bar.x, bar.y


def x11_options(s):
    bar = x11_marked(s)
    x11_choose(s, bar, "Asetukset")
    s.wait_window("Asetukset")
    return bar.x, bar.y


def x11_confirmation(s):
    bar = x11_marked(s, CONFIRMING)
    x11_choose(s, bar, "Sulje")
    s.wait_window("Vatroin sulkeminen")
    return bar.x, bar.y


def x11_about(s):
    bar = x11_marked(s)
    x11_choose(s, bar, "Tietoja")
    s.wait_window("Vatro - Tietoja")
    return bar.x, bar.y


def x11_menu(s):
    bar = x11_marked(s)
    x11_open_menu(s, bar)
    return bar.x, bar.y


def x11_move_mode(s):
    bar = x11_marked(s)
    x11_choose(s, bar, "Siirrä")
    x, y, w, h = PLACES.boxes
    poll("move mode's bare surface", lambda: set(s.screenshot().area(bar.x + x, bar.y + y, w, h)) == {SILVER})
    bare = PLACES.bare_surface
    s.drag(bar, *bare, bar.x + bare[0] + 250, bar.y + bare[1] + 150)
    moved = wait_bar_at(s, (bar.x + 250, bar.y + 150), "the bar to follow the pointer")
    return moved.x, moved.y


def x11_first_start(s):
    s.start_bar()
    s.wait_window("Varoitus !", timeout=20)
    check(s.find(BAR_TITLE) is None, "the bar waits for the warning")
    # The bar stands at the top right corner once the warning is answered.
    return X11_WIDTH - BAR_WIDTH, 0


X11_STATES = {
    "idle": x11_idle,
    "options": x11_options,
    "confirmation": x11_confirmation,
    "about": x11_about,
    "menu": x11_menu,
    "move_mode": x11_move_mode,
    "first_start": x11_first_start,
}


# --- on Wayland ----------------------------------------------------------------------------

def wl_marked(s, settings=MARKED):
    from wayland_test import wait_bar_at as wl_wait_bar_at
    s.write_settings(settings)
    s.start_bar()
    wl_wait_bar_at(s, MARKED_AT, "the bar at its saved place")
    return MARKED_AT


def wl_idle(s):
    return wl_marked(s)


def wl_confirmation(s):
    from wayland_test import choose as wl_choose
    bar = wl_marked(s, CONFIRMING)
    wl_choose(s, bar, "Sulje")
    s.wait_view("Vatroin sulkeminen")
    return bar


def wl_menu(s):
    from wayland_test import open_menu as wl_open_menu
    bar = wl_marked(s)
    wl_open_menu(s, bar)
    return bar


WL_STATES = {
    "idle": wl_idle,
    "confirmation": wl_confirmation,
    "menu": wl_menu,
}


# --- the ways a session ends ---------------------------------------------------------------

def term_and_hup(s):
    """What stopping a session's scope sends: SIGTERM and SIGHUP at once."""
    os.kill(s.bar.pid, signal.SIGTERM)
    os.kill(s.bar.pid, signal.SIGHUP)


def term_then_hup(s):
    """A second signal while the exit write is under way."""
    os.kill(s.bar.pid, signal.SIGTERM)
    time.sleep(0.005)
    os.kill(s.bar.pid, signal.SIGHUP)


def display_then_term(s):
    """A logout: the display server goes, and the session's signal follows."""
    s.lose_display()
    time.sleep(0.02)
    os.kill(s.bar.pid, signal.SIGTERM)


WAYS = {"term_and_hup": term_and_hup, "term_then_hup": term_then_hup, "display_then_term": display_then_term}


def one_run(s, state, way, refused):
    s.display_loss = way is display_then_term
    place = state(s)
    before = s.settings() if os.path.exists(s.settings_path) else None
    if refused:
        os.chmod(s.home, 0o555)
    way(s)
    code = s.wait_exit("the program to end", timeout=20)
    output = s.bar_log()
    written_at = s.settings_path
    if refused:
        os.chmod(s.home, 0o755)
        if before is not None:
            check(code == 1, f"status {code} with the folder read-only; its output:\n{output}")
            check(f"Unable to write to {s.settings_path}." in output, f"the refusal is reported: {output!r}")
            after = s.settings() if os.path.exists(s.settings_path) else None
            check(after == before, f"the file is as it was: {after!r}")
            return
        # Without a file of its own in a folder that takes none, the program's settings live
        # in the user's folder.
        check(not os.path.exists(s.settings_path), "a file was made in the read-only folder")
        written_at = os.path.join(s.dir, ".config", "vatro", "Vatro.vt")
    s.check_clean_exit(code)
    check(os.path.exists(written_at), f"nothing was written to {written_at}; its output:\n{output}")
    with open(written_at, newline="") as f:
        text = f.read()
    lines = {line.strip().lower() for line in text.splitlines()}
    wanted = [f"left={place[0]}", f"top={place[1]}", "tst=101"]
    check(all(line in lines for line in wanted), f"the exit wrote {text!r}, the bar stood at {place}")


def runs(backend):
    states = X11_STATES if backend == "x11" else WL_STATES
    repetitions = RUNS if backend == "x11" else WAYLAND_RUNS
    # Of each state and way, this many runs more have a folder that refuses the write.
    refused = max(1, repetitions // 10)
    table = []
    for number in range(repetitions + refused):
        for state in states:
            for way in WAYS:
                table.append((state, way, number, number >= repetitions))
    return table


def run_shard(case, vatro, probe):
    backend, index = case.split(".")
    index, count = int(index), SHARDS[backend]
    PLACES.use(sim_beside(vatro))
    if backend == "x11":
        require(X_TOOLS)
    else:
        require_sway()
    states = X11_STATES if backend == "x11" else WL_STATES
    mine = runs(backend)[index::count]
    failures = []
    started = time.monotonic()
    for state, way, number, refused in mine:
        name = f"{state}-{way}-{number}{'-refused' if refused else ''}"
        try:
            if backend == "x11":
                session = UserSession(f"end-{name}", vatro)
            else:
                session = UserWlSession(f"end-{name}", vatro, probe)
            with session as s:
                one_run(s, states[state], WAYS[way], refused)
        except (TestFailure, SystemExit) as error:
            failures.append(f"{name}: {error}")
            print(f"FAILED {name}: {error}", file=sys.stderr)
    log(f"{len(mine)} runs in {time.monotonic() - started:.0f} s, {len(failures)} failed")
    if failures:
        fail(f"{len(failures)} of {len(mine)} runs failed:\n" + "\n".join(failures))


def main():
    list_cases(CASES)
    arguments = sys.argv[1:]
    if len(arguments) != 3 or arguments[0] not in CASES:
        print(f"usage: {sys.argv[0]} {{{','.join(CASES)}}} PATH-TO-VATRO PATH-TO-VATRO-WL-PROBE", file=sys.stderr)
        return 2
    return reported(run_shard, *arguments)


if __name__ == "__main__":
    sys.exit(main())
