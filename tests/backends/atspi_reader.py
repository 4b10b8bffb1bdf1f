"""A screen reader's view of the program, through pyatspi, for the accessibility tests.

A test's private session bus runs Debian's at-spi2-core: at-spi-bus-launcher (which starts
the accessibility bus and the registry) and nothing else. AccessibilityBus starts it for a
session; the reader functions work in a process whose environment names only that bus:
import this module's `reader()` after `point_at(session_env)`.

Run as a script (`atspi_reader.py tree`), it prints the program's tree as JSON: the Wayland
test runs it as the session's user, whose bus root may not join.
"""

import json
import os
import subprocess
import sys
import time

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
TIMEOUT = 10.0

SESSION_BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class AccessibilityBus:
    """A private session bus with the accessibility bus's launcher on it, for one session."""

    def __init__(self, session, poll, fail):
        self.session, self.poll, self.fail = session, poll, fail
        self.socket = os.path.join(session.dir, "session_bus")
        self.address = f"unix:path={self.socket}"

    def start(self, env):
        config = os.path.join(self.session.dir, "session_bus.conf")
        with open(config, "w") as f:
            f.write(SESSION_BUS_CONFIG.format(socket=self.socket))
        os.chmod(config, 0o644)
        env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.session.spawn("session-bus", ["dbus-daemon", f"--config-file={config}", "--nofork", "--nopidfile"],
                           env=env)
        self.poll("the private session bus", lambda: os.path.exists(self.socket))
        self.session.spawn("at-spi-bus-launcher", [LAUNCHER, "--launch-immediately"], env=env)
        self.poll("the accessibility bus on the private session bus", lambda: self.launcher_answers(env))
        return env

    def launcher_answers(self, env):
        reply = subprocess.run(["dbus-send", f"--bus={self.address}", "--print-reply", "--dest=org.a11y.Bus",
                                "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True, text=True,
                               env=env, timeout=TIMEOUT, **self.session.as_user())
        return reply.returncode == 0 and "unix:" in reply.stdout


def point_at(env):
    """Makes this process's reader use the session's buses and display only."""
    for name in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"):
        os.environ.pop(name, None)
    for name in ("DBUS_SESSION_BUS_ADDRESS", "DBUS_SYSTEM_BUS_ADDRESS", "DISPLAY", "HOME", "XDG_RUNTIME_DIR"):
        if env.get(name):
            os.environ[name] = env[name]


def reader():
    import pyatspi  # noqa: PLC0415 - only once the environment names the private buses
    return pyatspi


def application(name="Vatro", timeout=TIMEOUT):
    """The program's application among the desktop's children, once it has registered."""
    pyatspi = reader()
    deadline = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        if time.monotonic() > deadline:
            return None
        time.sleep(0.1)


def round_trip(node):
    """Returns once the program has answered a request about the node. The registry tells the
    program of a new listener before it answers the listener's registration, so a request
    sent after that is answered only once the program has heard of the listener."""
    node.queryComponent().getExtents(0)


def states(node):
    pyatspi = reader()
    names = {pyatspi.STATE_CHECKED: "checked", pyatspi.STATE_FOCUSED: "focused", pyatspi.STATE_ENABLED: "enabled",
             pyatspi.STATE_SHOWING: "showing", pyatspi.STATE_FOCUSABLE: "focusable", pyatspi.STATE_MODAL: "modal",
             pyatspi.STATE_ACTIVE: "active", pyatspi.STATE_IS_DEFAULT: "default", pyatspi.STATE_EXPANDED: "expanded"}
    held = node.getState()
    return sorted(name for state, name in names.items() if held.contains(state))


def describe(node):
    """A node as a dict: role, name, states, and text or value where it has them."""
    entry = {"role": node.getRoleName(), "name": node.name, "states": states(node)}
    interfaces = node.get_interfaces() if hasattr(node, "get_interfaces") else []
    if "Text" in interfaces:
        text = node.queryText()
        entry["text"] = text.getText(0, -1)
    if "Value" in interfaces:
        entry["value"] = node.queryValue().currentValue
    return entry


def walk(node, depth=0):
    """The node and every node below it, depth first (the tab order), as (depth, node)."""
    yield depth, node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find(root, role, name):
    for _, node in walk(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def tree(root):
    return [dict(describe(node), depth=depth) for depth, node in walk(root)]


def main():
    if sys.argv[1:] != ["tree"]:
        print(f"usage: {sys.argv[0]} tree", file=sys.stderr)
        return 2
    app = application()
    print(json.dumps(tree(app) if app is not None else None))
    return 0


if __name__ == "__main__":
    sys.exit(main())
