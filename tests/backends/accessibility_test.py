#!/usr/bin/python3
"""The real program as a screen reader sees it, over AT-SPI2, on a private session bus with
Debian's at-spi2-core, read with pyatspi.

    accessibility_test.py CASE PATH-TO-VATRO PATH-TO-VATRO-WL-PROBE

The bar's tree, the clock ticking in it, the options dialog opened from the menu through the
Action interface with every control in tab order, "Tallenna" pressed through it writing what
a click writes, and the focus event a Tab raises; orca, Debian's screen reader, saying the
control a Tab focused; on sway the same tree through the Wayland backend.
"""

import fcntl
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time

import atspi_reader
from atspi_reader import AccessibilityBus
from places import PLACES, sim_beside
from session import end
from xsession import (SYSTEM_PYTHON, Session, case_names, check, fail, list_cases, log, parse_ini, poll, require,
                      run_test)

BAR_NAME = "Vatro"
SHUTDOWN = "Tietokoneen sammutus"
RESTART = "Tietokoneen uudelleenkäynnistys"
OPTIONS_KEYS = {"Left", "Top", "HD", "Free", "C1", "C2", "C3", "Col", "Be", "OnT", "Lt", "Vr"}

# The options dialog's controls that take the focus, in tab order, as a reader lists them.
OPTIONS_TAB_ORDER = [
    ("combo box", "Valitse tarkkailtava asema :"),
    ("radio button", "Vapaa tila"), ("radio button", "Kulutettu tila"),
    ("radio button", "Megatavuina"), ("radio button", "Gigatavuina"),
    ("radio button", "Prosentteina"), ("radio button", "Pylväänä"),
    ("check box", "Vatroin sulkeminen"), ("check box", "Tietokoneen sulkeminen"),
    ("check box", "Uudelleenkäynnistys"), ("check box", "Aina päällimmäisenä"),
    ("check box", "Piippaa tasatunnein"), ("check box", "Aktiiviset värit"),
    ("spin button", "Vapaatilan raja"), ("check box", "Itse valittu paikka"),
    ("push button", "Sulje"), ("push button", "Oletukset"), ("push button", "Tallenna"),
]


class AccessibleSession(Session):
    """An X11 session whose programs share a private session bus with an accessibility bus."""

    def set_up(self):
        super().set_up()
        self.a11y = AccessibilityBus(self, poll, fail)
        self.session_env = self.a11y.start(super().env())
        atspi_reader.point_at(self.session_env)

    def env(self, **extra):
        env = super().env(**extra)
        if getattr(self, "a11y", None):
            env["DBUS_SESSION_BUS_ADDRESS"] = self.a11y.address
        return env


def start_bar(s, settings):
    s.write_settings(settings)
    s.start_bar()
    bar = s.wait_bar()
    app = atspi_reader.application()
    check(app is not None, "the application \"Vatro\" is among the desktop's children")
    return bar, app


def frame_of(app, role, name):
    return poll(f"the {role} {name!r} among the application's windows",
                lambda: next((app.getChildAtIndex(i) for i in range(app.childCount)
                              if app.getChildAtIndex(i).getRoleName() == role
                              and app.getChildAtIndex(i).name == name), None))


def bar_tree(app):
    """The bar's frame and what a reader finds in it: the clock, the date, the space field and
    the two buttons, with their roles and names."""
    frame = frame_of(app, "frame", BAR_NAME)

    def ticked():
        # The date is first shown by the clock's first tick, a second after the start.
        nodes = [atspi_reader.describe(n) for _, n in atspi_reader.walk(frame)]
        texts = [n.get("text") for n in nodes if n["role"] == "label"]
        return nodes if len(texts) == 3 and all(texts) else None

    nodes = poll("the clock's first tick in the bar's tree", ticked)
    labels = [n for n in nodes if n["role"] == "label"]
    check(len(labels) == 3, f"the bar shows three labels: {labels}")
    clock, date, space = labels
    # In the tests' C locale: 07:39:04 and 12/21/26.
    check(re.fullmatch(r"\d{1,2}\D\d\d\D\d\d", clock["text"]), f"the clock reads a time: {clock}")
    check(re.fullmatch(r"\d{1,4}\D\d{1,2}\D\d{1,4}", date["text"]), f"the date label reads a date: {date}")
    check(space["text"].startswith("C: ") and space["name"].endswith("C-asemalla."),
          f"the space field shows the figure and is named by its hint: {space}")
    buttons = [(n["name"], "focusable" in n["states"]) for n in nodes if n["role"] == "push button"]
    check(buttons == [(SHUTDOWN, True), (RESTART, True)], f"the bar's two buttons, reachable by Tab: {buttons}")
    return frame, clock


def tree_and_options(s):
    """The bar's tree; the clock's text changes as it ticks; "Asetukset" chosen through the
    menu's Action opens the options dialog, whose controls stand in tab order with the
    checked radio button of each group and the spin box's value; "Tallenna" through the
    Action interface writes all 13 keys, and a click on it afterwards writes the same."""
    bar, app = start_bar(s, "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\nC3=1\n")
    frame, clock = bar_tree(app)
    # Found by its place, the first label: its name is the time, which moves on meanwhile.
    clock_node = next(n for _, n in atspi_reader.walk(frame) if n.getRoleName() == "label")
    first = clock_node.queryText().getText(0, -1)
    poll("the clock's text to change", lambda: clock_node.queryText().getText(0, -1) != first)

    # The menu is the bar's child while it is open.
    s.click(bar, *PLACES.clock_box, button=3)
    s.wait_popup()
    menu = poll("the menu among the bar's children", lambda: atspi_reader.find(frame, "menu", ""))
    items = [menu.getChildAtIndex(i).name for i in range(menu.childCount)]
    check(items == ["Tietoja", "Asetukset", "Siirrä", "Sulje"], f"the menu's items: {items}")
    options_item = atspi_reader.find(menu, "menu item", "Asetukset")
    check(options_item.queryAction().doAction(0), "the menu item takes its action")
    s.wait_window("Asetukset")
    dialog = frame_of(app, "dialog", "Asetukset")
    check("modal" in atspi_reader.states(dialog), "the options dialog reads as modal")

    nodes = [atspi_reader.describe(n) for _, n in atspi_reader.walk(dialog)]
    stops = [(n["role"], n["name"]) for n in nodes if "focusable" in n["states"]]
    check(stops == OPTIONS_TAB_ORDER, f"the dialog's controls in tab order: {stops}")
    checked_radios = [n["name"] for n in nodes if n["role"] == "radio button" and "checked" in n["states"]]
    check(checked_radios == ["Vapaa tila", "Megatavuina"], f"one checked radio button per group: {checked_radios}")
    checked_boxes = [n["name"] for n in nodes if n["role"] == "check box" and "checked" in n["states"]]
    check(checked_boxes == ["Uudelleenkäynnistys"], f"the checked check boxes: {checked_boxes}")
    spin = next(n for n in nodes if n["role"] == "spin button")
    check(spin["value"] == 5 and "enabled" not in spin["states"],
          f"the spin box holds the limit and waits for \"Aktiiviset värit\": {spin}")

    # A reader changes the limit once the colours are on; the change is saved with the rest.
    colours = atspi_reader.find(dialog, "check box", "Aktiiviset värit")
    colours.queryAction().doAction(0)
    spin_node = atspi_reader.find(dialog, "spin button", "Vapaatilan raja")
    poll("the spin box to be enabled", lambda: "enabled" in atspi_reader.states(spin_node))
    spin_node.queryValue().currentValue = 42
    poll("the spin box to hold 42", lambda: spin_node.queryValue().currentValue == 42)
    save = atspi_reader.find(dialog, "push button", "Tallenna")
    check(save.queryAction().doAction(0), "\"Tallenna\" takes its action")
    s.wait_gone("Asetukset")
    written = parse_ini(s.settings())
    check(set(written.get("Options", {})) == OPTIONS_KEYS and "P" in written.get("Lomake", {}),
          f"the 13 keys were written: {written}")
    check((written["Options"]["Col"], written["Options"]["Vr"]) == ("1", "42"), f"with the reader's changes: {written}")
    by_reader = s.settings()

    # The same dialog saved by a click writes the same file.
    s.double_click(bar, *space_centre(frame, bar))
    window = s.wait_window("Asetukset")
    dialog = frame_of(app, "dialog", "Asetukset")
    extents = atspi_reader.find(dialog, "push button", "Tallenna").queryComponent().getExtents(0)
    s.click(window, extents.x - window.x + extents.width // 2, extents.y - window.y + extents.height // 2)
    s.wait_gone("Asetukset")
    check(s.settings() == by_reader, f"a click wrote {s.settings()!r}, the reader's press {by_reader!r}")


def space_centre(frame, bar):
    """The space field's centre in the bar's client coordinates, from its screen extents."""
    for _, node in atspi_reader.walk(frame):
        if node.getRoleName() == "label" and node.name.endswith("C-asemalla."):
            e = node.queryComponent().getExtents(0)
            return e.x - bar.x + e.width // 2, e.y - bar.y + e.height // 2
    fail("no space field in the bar's tree")


def focus_events(near, press, wanted=1):
    """The object:state-changed:focused events a reader hears while `press` runs (once the
    program has heard of the listener: it has answered a request about `near`), up to `wanted`
    of them."""
    from gi.repository import GLib  # noqa: PLC0415 - pyatspi's own main loop
    pyatspi = atspi_reader.reader()
    events = []
    loop = GLib.MainLoop()

    def heard(event):
        if event.detail1 == 1:
            events.append((event.source.getRoleName(), event.source.name))
            if len(events) >= wanted:
                loop.quit()

    def act():
        press()
        return False

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
    # The keys follow once the program has heard of the listener.
    atspi_reader.round_trip(near)
    GLib.idle_add(act)
    GLib.timeout_add(int(atspi_reader.TIMEOUT * 1000), loop.quit)
    loop.run()
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed:focused")
    return events


def focus_event(s):
    """Tab on the bar, once a click gave it the keyboard, moves the focus to the space field and
    the shutdown button; Tab in the options dialog to the next control. Each raises
    object:state-changed:focused for the control it reaches, and the reader finds it focused."""
    bar, app = start_bar(s, "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n")
    frame = frame_of(app, "frame", BAR_NAME)
    # The bar's outer panel between the date's and the space field's boxes.
    s.click(bar, *PLACES.panel_gaps[1])
    events = focus_events(frame, lambda: s.x("xdotool", "key", "--delay", "100", "Tab", "Tab"), wanted=2)
    check(len(events) == 2 and events[0][0] == "label" and events[0][1].endswith("C-asemalla.") and
          events[1] == ("push button", SHUTDOWN),
          f"Tab on the bar went to the space field, then the shutdown button: {events}")

    s.double_click(bar, *space_centre(frame, bar))
    window = s.wait_window("Asetukset")
    # Without a window manager the keys go where the pointer is.
    s.move_pointer(window.x + PLACES.options_bare[0], window.y + PLACES.options_bare[1])
    events = focus_events(frame_of(app, "dialog", "Asetukset"), lambda: s.x("xdotool", "key", "Tab"))
    check(events and events[0] == ("radio button", "Vapaa tila"),
          f"Tab from the drive list focused \"Vapaa tila\", and the reader heard it: {events}")
    dialog = frame_of(app, "dialog", "Asetukset")
    check("focused" in atspi_reader.states(atspi_reader.find(dialog, "radio button", "Vapaa tila")),
          "the reader finds it focused")


def sway_tree(vatro, probe):
    """On sway the bar's tree reads the same through the Wayland backend: the reader runs as
    the session's user, whose accessibility bus it is."""
    from wlsession import WlSession, require as require_sway  # noqa: PLC0415
    require_sway()
    with WlSession("a11y", vatro, probe) as s:
        a11y = AccessibilityBus(s, poll, fail)
        env = a11y.start(s.env())
        s.write_settings("[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n")
        s.bar = s.spawn("vatro", [s.exe], dict(env), cwd="/")
        reader = os.path.join(s.dir, "atspi_reader.py")
        with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "atspi_reader.py")) as src, \
                open(reader, "w") as dst:
            dst.write(src.read())
        os.chmod(reader, 0o644)

        def read_tree():
            result = subprocess.run(["/usr/bin/python3", reader, "tree"], env=env, capture_output=True, text=True,
                                    timeout=30, cwd=s.dir, **s.as_user())
            nodes = json.loads(result.stdout) if result.returncode == 0 and result.stdout.strip() else None
            return nodes if nodes and any(n["role"] == "push button" for n in nodes) else None

        nodes = poll("the bar's tree from the reader", read_tree, timeout=20)
        log(f"the reader found {len(nodes)} nodes: " + ", ".join(f"{n['role']} {n['name']!r}" for n in nodes))
        check(nodes[0]["role"] == "application" and nodes[0]["name"] == BAR_NAME, f"the application: {nodes[0]}")
        frames = [n for n in nodes if n["depth"] == 1]
        check([(f["role"], f["name"]) for f in frames] == [("frame", BAR_NAME)], f"the bar's frame: {frames}")
        buttons = [n["name"] for n in nodes if n["role"] == "push button"]
        check(buttons == [SHUTDOWN, RESTART], f"the bar's buttons: {buttons}")
        labels = [n for n in nodes if n["role"] == "label"]
        check(len(labels) == 3 and labels[2]["text"].startswith("C: "), f"clock, date and space field: {labels}")
        s.end_bar()


def no_bus(s):
    """Where the session names no bus that exists (the tests' usual case), the program never
    loads libsystemd for screen readers."""
    s.write_settings("[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n")
    s.start_bar()
    s.wait_bar()
    time.sleep(1.5)
    with open(f"/proc/{s.bar.pid}/maps") as f:
        loaded = [line.split()[-1] for line in f if "libsystemd" in line]
    check(not loaded, f"libsystemd is not loaded: {loaded}")


def greet_then_hang(listener):
    """Serves each connection as a bus that completes the handshake, answers Hello with a
    unique name, and then reads on without ever answering again (its daemon stuck)."""
    def serve(connection):
        data = b""
        while b"BEGIN\r\n" not in data:
            chunk = connection.recv(4096)
            if not chunk:
                return
            data += chunk
        # The client sends its side of the handshake at once; the answers follow in order.
        connection.sendall(b"DATA\r\nOK 0123456789abcdef0123456789abcdef\r\n" +
                           (b"AGREE_UNIX_FD\r\n" if b"NEGOTIATE_UNIX_FD" in data else b""))
        data = data.split(b"BEGIN\r\n", 1)[1]
        while len(data) < 12:
            chunk = connection.recv(4096)
            if not chunk:
                return
            data += chunk
        order = "<" if data[0:1] == b"l" else ">"
        hello_serial = struct.unpack(order + "I", data[8:12])[0]
        name = b":1.1"
        # A method return: the reply's serial and the body's signature "s", then the name.
        fields = (struct.pack("<BBBBI", 5, 1, ord("u"), 0, hello_serial) +
                  struct.pack("<BBBB", 8, 1, ord("g"), 0) + b"\x01s\x00")
        fields += b"\x00" * (-len(fields) % 8)
        body = struct.pack("<I", len(name)) + name + b"\x00"
        header = struct.pack("<cBBBIII", b"l", 2, 1, 1, len(body), 1, len(fields.rstrip(b"\x00")) + 1)
        connection.sendall(header + fields + body)
        while connection.recv(65536):
            pass

    def accept():
        while True:
            try:
                connection, _ = listener.accept()
            except OSError:
                return
            threading.Thread(target=serve, args=(connection,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()


def hung_bus(s):
    """A bus that takes the connection and never answers (its daemon stopped) delays the bar
    by the program's own wait, not by sd-bus's handshake limit of a minute and more: as the
    session bus, as the accessibility bus the session bus names, and as an accessibility bus
    that completes the handshake and then answers nothing. The bar then runs and ends as
    usual."""
    hung = os.path.join(s.dir, "hung_bus")
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(hung)
    listener.listen(8)   # connections wait in the queue; none is ever accepted or answered
    greeting = os.path.join(s.dir, "greeting_bus")
    greeter = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    greeter.bind(greeting)
    greeter.listen(8)
    greet_then_hang(greeter)
    session = os.path.join(s.dir, "session_bus")
    s.spawn("session_bus", ["dbus-daemon", "--session", f"--address=unix:path={session}", "--nofork"])
    poll("the session bus", lambda: os.path.exists(session))
    bus_env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=f"unix:path={session}")
    s.spawn("a11y_mock", [SYSTEM_PYTHON, "-m", "dbusmock", "--session", "org.a11y.Bus", "/org/a11y/bus",
                          "org.a11y.Bus"], env=bus_env)

    def names(accessibility_bus):
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.freedesktop.DBus.Mock.AddMethod", "string:org.a11y.Bus", "string:GetAddress", "string:", "string:s",
             f'string:ret = "unix:path={accessibility_bus}"'], env=bus_env, capture_output=True).returncode == 0

    poll("the mock of the accessibility bus's launcher", lambda: names(hung))
    try:
        for what, address, accessibility_bus in (("the session bus", hung, hung),
                                                 ("the accessibility bus", session, hung),
                                                 ("the accessibility bus after its greeting", session, greeting)):
            check(names(accessibility_bus), f"the launcher's mock names {accessibility_bus}")
            s.write_settings("[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n")
            started = time.monotonic()
            s.start_bar(DBUS_SESSION_BUS_ADDRESS=f"unix:path={address}")
            s.wait_bar(timeout=8)
            log(f"{what} hung: the bar showed after {time.monotonic() - started:.1f} s")
            s.end_bar()
    finally:
        listener.close()
        greeter.close()


class OrcaLog:
    """Orca's debug log, where it writes what it would say, read as it is written: the log
    is a terminal of ours, so orca writes it line by line (a file it would keep in its
    buffer, and lose when it ends abruptly)."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        self.path = os.ttyname(self.slave)
        self.text = b""
        self.lock = threading.Lock()
        threading.Thread(target=self.drain, daemon=True).start()

    def drain(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            with self.lock:
                self.text += chunk

    def said(self):
        with self.lock:
            lines = self.text.decode(errors="replace").splitlines()
        return [re.sub(r"^.*SPEECH OUTPUT: '(.*?)'(\{.*)?$", r"\1", line.strip()) for line in lines
                if "SPEECH OUTPUT" in line]


def orca_speaks(s):
    """The screen reader Debian ships, orca, in the test session with its speech going only to
    its debug log: it reads the options dialog as it opens, then after a Tab the control that
    took the focus."""
    # Orca refuses to start beside another orca of the same user: the test's runs on this
    # machine take turns. (Orca's own --replace would kill any other orca; it is not used.)
    lock = open(os.path.join(tempfile.gettempdir(), "vatro-orca-test.lock"), "w")
    fcntl.flock(lock, fcntl.LOCK_EX)
    uid = str(os.getuid())
    poll("an orca of an earlier run to end",
         lambda: subprocess.run(["pgrep", "-u", uid, "-x", "orca"], capture_output=True).returncode == 1, timeout=20)
    bar, app = start_bar(s, "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n")
    frame = frame_of(app, "frame", BAR_NAME)
    speech = OrcaLog()
    prefs = os.path.join(s.dir, "orca-prefs")
    os.makedirs(prefs)
    orca = s.spawn("orca", ["orca", "--user-prefs", prefs, "--debug-file", speech.path],
                   env=s.env(GSETTINGS_BACKEND="memory"))
    poll("orca to start", lambda: orca.poll() is not None or "Screen reader on." in speech.said(), timeout=30)
    check(orca.poll() is None, f"orca runs (it ended with {orca.returncode}; another orca of this user?)")
    # Orca has registered its listeners before it says so; the program has heard of them once
    # it answers a request sent after that.
    atspi_reader.round_trip(frame)
    s.double_click(bar, *space_centre(frame, bar))
    window = s.wait_window("Asetukset")
    s.move_pointer(window.x + PLACES.options_bare[0], window.y + PLACES.options_bare[1])
    poll("orca to read the dialog and its focus", lambda: any("combo box" in line for line in speech.said()))
    said = speech.said()
    opened = next((i for i, line in enumerate(said) if line.startswith("Asetukset dialog")), None)
    check(opened is not None, f"orca read the options dialog as it opened: {said}")
    focus = next((i for i in range(opened, len(said)) if "combo box" in said[i]), None)
    check(focus is not None and said[focus].startswith("Valitse tarkkailtava asema :"),
          f"then the drive list that has the focus: {said[opened:]}")
    s.x("xdotool", "key", "Tab")
    after = poll("orca to say what the Tab focused",
                 lambda: (lambda rest: rest if "radio button" in " ".join(rest) else None)(speech.said()[focus + 1:]))
    log("orca said: " + " / ".join(speech.said()))
    check("Vapaa tila" in " ".join(after), f"after the Tab, the radio button that took the focus: {after}")
    end(orca, timeout=15)
    lock.close()


X11_CASES = {"tree_and_options": tree_and_options, "focus_event": focus_event, "orca_speaks": orca_speaks}
CASES = list(X11_CASES) + ["no_bus", "hung_bus", "sway_tree"]


def run_case(name, vatro, probe):
    PLACES.use(sim_beside(vatro))
    if name in ("no_bus", "hung_bus"):
        require(("Xvfb", "xdotool", "xprop", "xwininfo"))
        with Session(name, vatro) as s:
            return (no_bus if name == "no_bus" else hung_bus)(s)
    require(("Xvfb", "xdotool", "xprop", "xwininfo", "dbus-daemon", "dbus-send"))
    if name == "orca_speaks" and shutil.which("orca") is None:
        fail("prerequisites missing: orca (orca); run scripts/install-deps.sh as root")
    if not os.path.exists(atspi_reader.LAUNCHER):
        fail("prerequisites missing: at-spi-bus-launcher (at-spi2-core); run scripts/install-deps.sh as root")
    if subprocess.run(["/usr/bin/python3", "-c", "import pyatspi"], capture_output=True).returncode != 0:
        fail("prerequisites missing: pyatspi (python3-pyatspi); run scripts/install-deps.sh as root")
    check(os.access(vatro, os.X_OK), f"{vatro} is not an executable")
    if name == "sway_tree":
        return sway_tree(vatro, probe)
    with AccessibleSession(name, vatro) as s:
        X11_CASES[name](s)


def main():
    list_cases(CASES)
    return run_test(f"{case_names(CASES)} PATH-TO-VATRO PATH-TO-VATRO-WL-PROBE", CASES.__contains__, run_case)


if __name__ == "__main__":
    sys.exit(main())
