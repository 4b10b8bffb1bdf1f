#!/usr/bin/python3
"""Backend tests of how the real program meets the desktop around it: the hourly beep's
sound, screens that change size, and dialogs under window managers of different families.

    desktop_test.py CASE PATH-TO-VATRO
"""

import os
import select
import sys
import time

from xsession import BAR_HEIGHT, BAR_TITLE, BAR_WIDTH, Session, TestFailure, check, fail, log, poll, require

X_TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "import")
MARKED = "[Lomake]\nTst=101\n"


# --- the hourly beep ------------------------------------------------------------------------


def seconds_before_full_hour(seconds):
    """A time zone in which the local clock stands that many seconds before a full hour now,
    so the hourly beep comes within the test's time (POSIX offsets may carry seconds)."""
    offset = int(time.time() - (3600 - seconds)) % 3600
    return f"VAT+0:{offset // 60:02d}:{offset % 60:02d}"


def beep(s, alsa_config, expected):
    # ALSA reads the user's configuration from HOME, which is the test's folder: a null
    # device plays anything, a card that does not exist plays nothing.
    with open(os.path.join(s.dir, ".asoundrc"), "w") as f:
        f.write(alsa_config)
    beep_log = os.path.join(s.dir, "beeps.log")
    s.write_settings(MARKED + "[Options]\nBe=1\n")
    s.start_bar(TZ=seconds_before_full_hour(8), VATRO_TEST_BEEP_LOG=beep_log)
    s.wait_bar(timeout=20)

    def beeps():
        if not os.path.exists(beep_log):
            return None
        with open(beep_log) as f:
            return f.read().split()

    heard = poll("the beep at the full hour", beeps, timeout=20)
    check(heard == [expected], f"the beep went {heard}, not {expected}")


def beep_sound_theme(s):
    """With an audio device the beep is the sound theme's bell, played by libcanberra."""
    beep(s, "pcm.!default { type null }\n", "sound-theme")


def beep_x_bell(s):
    """Without one, the X bell sounds instead."""
    beep(s, "pcm.!default { type hw card 31 }\n", "x-bell")


# --- screens that change --------------------------------------------------------------------


def nested_display(s, width, height):
    """A nested X server in the test's display whose RandR can change the screen's size
    (Xephyr offers a list of sizes; Xvfb accepts the requests but keeps its size)."""
    read_end, write_end = os.pipe()
    s.spawn("xephyr", ["Xephyr", "-displayfd", str(write_end), "-screen", f"{width}x{height}", "-nolisten", "tcp",
                       "-noreset"], env=s.env(), pass_fds=(write_end,))
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 10
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([read_end], [], [], left)[0]:
            fail("Xephyr did not report its display number")
        chunk = os.read(read_end, 16)
        if not chunk:
            fail("Xephyr ended before it reported its display number")
        number += chunk
    os.close(read_end)
    s.display = ":" + number.decode().strip()
    log(f"nested display {s.display}, {width} x {height}")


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


CASES = {
    "beep_sound_theme": (beep_sound_theme, ()),
    "beep_x_bell": (beep_x_bell, ()),
    "screen_change": (screen_change, ("Xephyr", "xrandr")),
    "offscreen_start": (offscreen_start, ()),
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        print(f"usage: {sys.argv[0]} {{{','.join(CASES)}}} PATH-TO-VATRO", file=sys.stderr)
        return 2
    name, vatro = sys.argv[1], sys.argv[2]
    function, tools = CASES[name]
    try:
        require(X_TOOLS + tools)
        check(os.access(vatro, os.X_OK), f"{vatro} is not an executable")
        with Session(name, vatro) as s:
            function(s)
    except TestFailure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    log("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
