"""The program's windows as its own layout tables place them, read from vatro-sim's `dump`.

Tests and benchmarks that drive the real program click at controls; taking the places from
the program means they follow the tables instead of restating them.

    layout = Layout.from_sim("build/vatro-sim")
    layout.centre("Lomake", "Vapaatila")   # client point of the control's centre
    layout.item_centre("pMenu", "About")   # point in the open menu's client area
"""

import os
import shlex
import subprocess
import tempfile

MARKED_SETTINGS = "[Lomake]\nTst=101\n"


class Layout:
    def __init__(self, dump_text):
        self.forms = {}     # form -> {"client": (w, h), "controls": {name: (x, y, w, h)}}
        self.items = {}     # menu -> {item: (x, y, w, h)}
        self.captions = {}  # menu -> {item: caption}
        self._read(dump_text)

    @classmethod
    def from_sim(cls, sim, settings=MARKED_SETTINGS, dpi=96, env=None):
        """Starts the program in vatro-sim on `settings` at a display of `dpi` and reads its
        dump. `sim` is vatro-sim's path, or a command that ends with it (the emulator first,
        for a cross build's vatro-sim.exe), run in `env` when given."""
        command = [sim] if isinstance(sim, str) else list(sim)
        lines = [f"dpi {dpi}", "file"] + settings.splitlines() + ["end", "start", "dump"]
        with tempfile.TemporaryDirectory(prefix="vatro-layout-") as folder:
            path = os.path.join(folder, "layout.sim")
            with open(path, "w") as f:
                f.write("\n".join(lines) + "\n")
            result = subprocess.run(command + [path], capture_output=True, text=True, encoding="utf-8",
                                    errors="replace", timeout=120, env=env)
        if result.returncode != 0:
            raise RuntimeError(f"vatro-sim could not dump the layout: {result.stdout}{result.stderr}")
        return cls(result.stdout)

    def _read(self, text):
        parents = []   # (depth, x, y) of the open controls, the form at depth 0
        form = menu = None
        for line in text.splitlines():
            depth = (len(line) - len(line.lstrip(" "))) // 2
            words = shlex.split(line)
            props = dict(w.split("=", 1) for w in words[1:] if "=" in w)
            if not words or depth == 0 and props.get("kind") != "form":
                continue   # the app, the events, the closing count
            if depth == 1 and words[0] in ("menu", "timer"):
                menu = words[1] if words[0] == "menu" else None
                if menu:
                    self.items[menu], self.captions[menu] = {}, {}
                continue
            if depth == 2 and menu and props.get("kind", "").endswith("item"):
                self.items[menu][words[0]] = _rect(props)
                self.captions[menu][words[0]] = props.get("caption", "")
                continue
            menu = None
            if depth == 0:
                form = words[0]
                self.forms[form] = {"client": (int(props["client_width"]), int(props["client_height"])),
                                    "controls": {}}
                parents = [(0, 0, 0)]
                continue
            parents = [p for p in parents if p[0] < depth]
            x, y, w, h = _rect(props)
            x, y = parents[-1][1] + x, parents[-1][2] + y
            self.forms[form]["controls"][words[0]] = (x, y, w, h)
            parents.append((depth, x, y))

    def rect(self, form, control):
        """The control's rectangle in its form's client coordinates."""
        found = self.forms.get(form, {}).get("controls", {}).get(control)
        if found is None:
            raise KeyError(f"vatro-sim's dump has no control {control!r} in the form {form!r}")
        return found

    def centre(self, form, control):
        x, y, w, h = self.rect(form, control)
        return x + w // 2, y + h // 2

    def client_size(self, form):
        return self.forms[form]["client"]

    def item_centre(self, menu, item):
        x, y, w, h = self.items[menu][item]
        return x + w // 2, y + h // 2

    def item_named(self, menu, caption):
        """The item that shows this caption."""
        return next(item for item, text in self.captions[menu].items() if text == caption)

    def item_rows(self, menu):
        """The height of the open menu: its rows and the frame around them."""
        rows = list(self.items[menu].values())
        return rows[-1][1] + rows[-1][3] + rows[0][1]


def _rect(props):
    return tuple(int(props[k]) for k in ("left", "top", "width", "height"))
