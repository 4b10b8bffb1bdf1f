"""Where the tests of the real program press and look: the bar's and its dialogs' controls
in their windows' client coordinates, as the program's own layout tables place them at the
density a test runs at.

vatro-sim of the build under test runs the same program and dumps its layout
(tools/sim/layout.py reads the dump), once per density and settings file: the usual one
when a test names vatro-sim, before the test's clock starts, the others when first asked
for. A script therefore lists its cases without any vatro-sim, and a table that moves a
control moves the tests' clicks with it.

    PLACES.use(sim_beside(vatro))          # or a cross build's: [wine-run.sh, vatro-sim.exe]
    s.click(bar, *PLACES.clock_box)         # the bar's places at 96 DPI
    PLACES.at(192).menu_item("Sulje")       # the same program at 192 DPI
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tools", "sim"))
from layout import MARKED_SETTINGS, Layout  # noqa: E402
from session import fail  # noqa: E402

# A settings file whose drive (H:) the simulated machine lacks: the refresh at start fails
# and the standard error report shows, so its layout is in the dump.
FAILING_DRIVE_SETTINGS = MARKED_SETTINGS + "[Options]\nHD=8\nFree=1\n"


def sim_beside(program):
    """vatro-sim of the same build as `program`: VATRO_SIM names it (CTest does), else it
    stands beside the program, as it does in the build tree."""
    if os.environ.get("VATRO_SIM"):
        return os.environ["VATRO_SIM"]
    name = "vatro-sim.exe" if program.lower().endswith(".exe") else "vatro-sim"
    return os.path.join(os.path.dirname(os.path.abspath(program)), name)


class _Program:
    """The vatro-sim to ask, and the layouts it has dumped, by density and settings."""

    def __init__(self):
        self.sim, self.env, self.layouts = None, None, {}

    def layout(self, dpi, settings):
        if (dpi, settings) not in self.layouts:
            if self.sim is None:
                raise RuntimeError("no vatro-sim named for the layout: call PLACES.use() first")
            try:
                self.layouts[dpi, settings] = Layout.from_sim(self.sim, settings, dpi, self.env)
            except (RuntimeError, OSError, subprocess.SubprocessError) as error:
                fail(f"the layout from {self.sim}: {error}")
        return self.layouts[dpi, settings]


class Places:
    """The places at one density. Each is read from the dump when it is first asked for;
    `use` names the vatro-sim to ask before that."""

    def __init__(self, dpi=96, program=None):
        self.dpi = dpi
        self._program = program or _Program()

    def use(self, sim, env=None):
        """Names vatro-sim (its path, or a command that ends with it) and the environment to
        run it in, and reads the layout at this density at once."""
        self._program.sim, self._program.env, self._program.layouts = sim, env, {}
        self.layout()

    def at(self, dpi):
        """The same program's places at another density (scale x 96 on a scaled output)."""
        return Places(dpi, self._program)

    def layout(self, settings=MARKED_SETTINGS):
        """The program's windows started on `settings`, as vatro-sim dumps them."""
        return self._program.layout(self.dpi, settings)

    def rect(self, form, control):
        return self.layout().rect(form, control)

    def centre(self, form, control):
        return self.layout().centre(form, control)

    def client_size(self, form):
        return self.layout().client_size(form)

    # --- the bar ----------------------------------------------------------------------------

    @property
    def clock_text(self):
        return self.rect("Lomake", "Kellonaika")

    @property
    def alarm_clock(self):
        return self.rect("Lomake", "Image2")

    @property
    def space_text(self):
        return self.rect("Lomake", "Vapaatila")

    @property
    def gauge(self):
        return self.rect("Lomake", "Pylvas")

    @property
    def clock_box(self):
        """The clock's box: a right click here opens the bar's menu."""
        return self.centre("Lomake", "Panel2")

    @property
    def on_space_text(self):
        """A double click here opens the options."""
        return self.centre("Lomake", "Vapaatila")

    @property
    def shutdown_button(self):
        return self.centre("Lomake", "SpeedButton4")

    @property
    def restart_button(self):
        return self.centre("Lomake", "SpeedButton3")

    @property
    def ok_button(self):
        """Move mode's "OK"."""
        return self.centre("Lomake", "nappi")

    @property
    def bare_surface(self):
        """The bar's own surface once move mode hides its panel: where the space box stood, at
        the height of "OK", so a drag that leaves the bar at the screen's bottom edge keeps
        "OK" on it. (Not the bar's middle, where the tests look for the screen below it.)"""
        x, _, w, _ = self.rect("Lomake", "Panel3")
        return x + w // 2, self.ok_button[1]

    @property
    def boxes(self):
        """The bar right of move mode's "OK", across its boxes and buttons: their bevels in
        normal mode, the bar's bare silver surface in move mode."""
        ok = self.rect("Lomake", "nappi")
        first, last = self.rect("Lomake", "Panel2"), self.rect("Lomake", "SpeedButton3")
        left = ok[0] + ok[2] + 1
        return left, first[1], last[0] + last[2] - left, first[3]

    @property
    def date_box_corner(self):
        """The date box's top left corner: its bevel's shade, silver once move mode hides it."""
        return self.rect("Lomake", "Panel4")[:2]

    @property
    def outer_panel_corner(self):
        """The bar's outer panel left of and above the clock's box: a press there reaches no
        control, and the menu, which opens at the clock box's middle, never covers it."""
        x, y, _, _ = self.rect("Lomake", "Panel2")
        return x // 2, y // 2

    @property
    def panel_gaps(self):
        """Points of the outer panel's own surface between the bar's boxes."""
        def gap(left, right):
            a, b = self.rect("Lomake", left), self.rect("Lomake", right)
            return (a[0] + a[2] + b[0]) // 2, a[1] + a[3] // 2

        return [gap("Panel2", "Panel4"), gap("Panel4", "Panel3"), gap("Panel3", "SpeedButton4")]

    # --- the bar's menu, in the open menu's client coordinates --------------------------------

    @property
    def menu_items(self):
        return list(self.layout().captions["pMenu"].values())

    @property
    def menu_height(self):
        return self.layout().item_rows("pMenu")

    def menu_item(self, caption):
        """The middle of the item that shows this caption."""
        layout = self.layout()
        return layout.item_centre("pMenu", layout.item_named("pMenu", caption))

    def menu_item_rect(self, caption):
        layout = self.layout()
        return layout.items["pMenu"][layout.item_named("pMenu", caption)]

    @property
    def menu_last_row(self):
        """A point of the menu's last row that its caption leaves bare: silver while the menu
        is open."""
        x, y, w, h = list(self.layout().items["pMenu"].values())[-1]
        return x + w - w // 4, y + h // 2

    # --- the dialogs ----------------------------------------------------------------------------

    @property
    def jatka(self):
        """The warning's "Jatka"."""
        return self.centre("varoitus", "SpeedButton1")

    @property
    def about_ok(self):
        return self.centre("AboutBox", "SpeedButton4")

    @property
    def tallenna(self):
        return self.centre("Options", "bSave")

    @property
    def sulje(self):
        """The options' "Sulje"."""
        return self.centre("Options", "bSulje")

    @property
    def options_bare(self):
        """A point of the options dialog that holds no control, right of its buttons: where
        the pointer rests while keys are typed (without a window manager the keys go where
        the pointer is)."""
        x, y, w, h = self.rect("Options", "bDefaults")
        return (x + w + self.client_size("Options")[0]) // 2, y + h // 2

    @property
    def kylla(self):
        """A confirmation's "Kyllä": the three share one form."""
        return self.centre("Reb_Lomake", "Joonappi")

    @property
    def en(self):
        return self.centre("Reb_Lomake", "Einappi")

    @property
    def confirmation_label(self):
        """A confirmation's "Oletko varma ?", where a click gives the dialog the keyboard and
        answers nothing."""
        return self.centre("Reb_Lomake", "Label1")

    def report_ok(self, width, height):
        """The standard error report's "OK" in a report of this client size: the report
        centres it and keeps it a fixed way above its bottom, whatever its text."""
        layout = self.layout(FAILING_DRIVE_SETTINGS)
        report_width, report_height = layout.client_size("MessageBox")
        x, y = layout.centre("MessageBox", "OK")
        return width // 2 + x - report_width // 2, height - (report_height - y)


PLACES = Places()
