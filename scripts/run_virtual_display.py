#!/usr/bin/env python3
"""The bar on a virtual X display, for a machine without a display: scripts/run.sh runs this
with the folder it copied the program into. The bar runs there for a few seconds, and
screenshots of the bar and of its options dialog are saved in out/.

    run_virtual_display.py HOME

The display, the ends of the processes and the logs shown when something fails are the
backend tests' own (tests/backends/session.py).
"""

import os
import sys
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "backends"))
from xsession import BAR_TITLE, Session, TestFailure, check, poll  # noqa: E402

# Client points of what is clicked, from the forms' layout tables (a user's build has no
# vatro-sim to ask).
JATKA = (72, 140)          # the warning's "Jatka"
ON_SPACE_TEXT = (263, 15)  # a double click here opens the options
SULJE = (240, 268)         # the options' "Sulje"


class VirtualDisplay(Session):
    """An Xvfb of its own for the program in HOME, which keeps its settings there; the
    program runs in the caller's environment."""

    def __init__(self, home):
        super().__init__("run", os.path.join(home, "vatro"))
        self.home, self.exe = home, self.vatro_source
        self.settings_path = os.path.join(home, "Vatro.vt")

    def set_up(self):
        self.start_display()

    def env(self, **extra):
        env = dict(os.environ, DISPLAY=self.display, **extra)
        env.pop("WAYLAND_DISPLAY", None)
        return env


def run(home):
    out = os.path.join(REPO, "out")
    os.makedirs(out, exist_ok=True)
    with VirtualDisplay(home) as s:
        s.start_bar(cwd=REPO)

        def shown():
            check(s.bar.poll() is None, f"vatro ended at its start with status {s.bar.returncode}")
            return s.find("Varoitus !") or s.find(BAR_TITLE)

        # A first start warns that the settings file is missing: take its "Jatka".
        first = poll("the warning or the bar", shown, timeout=20)
        if first.name == "Varoitus !":
            s.click(first, *JATKA)
        bar = s.wait_bar()
        s.move_pointer(0, 400)
        time.sleep(1.5)
        s.x("import", "-window", "root", "-crop", f"{bar.width}x{bar.height}+{bar.x}+{bar.y}", "+repage",
            os.path.join(out, "vatro-bar.png"))
        s.double_click(bar, *ON_SPACE_TEXT)
        options = s.wait_window("Asetukset")
        time.sleep(0.5)
        s.x("import", "-window", str(options.id), os.path.join(out, "vatro-options.png"))
        # Its "Sulje" closes it; the bar then ends as at a logout, writing its place and marker.
        s.click(options, *SULJE)
        s.wait_gone("Asetukset")
        display = s.display
    print(f"The bar ran on the virtual X display {display} for a few seconds.")
    print(f"Screenshots: {out}/vatro-bar.png (the bar), {out}/vatro-options.png (its options).")
    print(f"Its settings file: {os.path.join(home, 'Vatro.vt')}")


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} HOME", file=sys.stderr)
        return 2
    try:
        run(os.path.abspath(sys.argv[1]))
    except TestFailure as error:
        print(f"The bar did not run on the virtual display: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
