#!/usr/bin/python3
"""Backend tests of how the real program meets the desktop around it: the hourly beep's
sound, screens that change size, and dialogs under window managers of different families.

    desktop_test.py CASE PATH-TO-VATRO
"""

import os
import sys
import time

from xsession import Session, TestFailure, check, fail, log, poll, require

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


CASES = {
    "beep_sound_theme": (beep_sound_theme, ()),
    "beep_x_bell": (beep_x_bell, ()),
}


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in CASES:
        print(f"usage: {sys.argv[0]} {{{','.join(CASES)}}} PATH-TO-VATRO", file=sys.stderr)
        return 2
    name, vatro = sys.argv[1], sys.argv[2]
    function, needs = CASES[name]
    try:
        require(X_TOOLS)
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
