"""The Debian package as a user gets it: built by CPack from this build, checked for its
contents, its debug link and by lintian, desktop-file-validate and appstreamcli, then
installed on this machine, run by an unprivileged user under Xvfb, and removed.

    deb_test.py BUILD-DIR VERSION VATRO-SIM

The machine is left as it was, also when the test fails midway or is interrupted: every step
after the install runs under a finally that removes the package, and a marker file records
an install made by this test, so that a run killed outright is cleaned up by the next one. A
package "vatro" installed by anyone else is never touched: the test is skipped then. Two runs
at once (two builds testing) take turns through a lock file.
"""

import fcntl
import os
import pwd
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "backends"))
sys.path.insert(0, os.path.join(REPO, "tools", "sim"))
from layout import Layout  # noqa: E402
from session import Skip  # noqa: E402
from wlsession import test_user  # noqa: E402
from xsession import BAR_TITLE, Session, TestFailure, check, fail, log, parse_ini, poll, run_test  # noqa: E402

LOCK = "/run/lock/vatro-package-test.lock"
MARKER = "/var/lib/vatro-package-test/installed"
PACKAGE = "vatro"

# Every path of the package, folders included; nothing else may be in it.
ICON_SIZES = (16, 32, 48, 64, 128, 256)
FILES = {
    "usr/bin/vatro",
    "usr/share/applications/vatro.desktop",
    "usr/share/metainfo/io.github.vatro.Vatro.metainfo.xml",
    "usr/share/man/man1/vatro.1.gz",
    "usr/share/doc/vatro/copyright",
    "usr/share/doc/vatro/changelog.gz",
} | {f"usr/share/icons/hicolor/{n}x{n}/apps/vatro.png" for n in ICON_SIZES}


def folders_of(paths):
    result = set()
    for path in paths:
        parts = path.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            result.add("/".join(parts[:i]) + "/")
    return result


def run(*args, check_status=True, **kwargs):
    result = subprocess.run(list(args), capture_output=True, text=True, timeout=300, **kwargs)
    if check_status and result.returncode != 0:
        fail(f"{' '.join(args)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result


def installed():
    result = run("dpkg-query", "-W", "-f=${Status}", PACKAGE, check_status=False)
    return result.returncode == 0 and "install ok installed" in result.stdout


def dpkg(*args):
    """dpkg, waiting its turn while another program (apt) holds dpkg's lock."""
    deadline = time.monotonic() + 600
    while True:
        result = run("dpkg", *args, check_status=False)
        if result.returncode == 0:
            return result
        if "lock" not in result.stderr or time.monotonic() > deadline:
            fail(f"dpkg {' '.join(args)} failed:\n{result.stdout}{result.stderr}")
        time.sleep(2)


def build_package(build, out):
    run("cpack", "-G", "DEB", "-B", out, "--config", os.path.join(build, "CPackConfig.cmake"), cwd=build)
    debs = [f for f in os.listdir(out) if f.endswith(".deb")]
    ddebs = [f for f in os.listdir(out) if f.endswith(".ddeb")]
    check(len(debs) == 1 and len(ddebs) == 1, f"cpack made one .deb and one .ddeb: {os.listdir(out)}")
    return os.path.join(out, debs[0]), os.path.join(out, ddebs[0])


def library_package(soname):
    """The package of the library the loader finds for `soname` here."""
    found = re.search(rf"^\s*{re.escape(soname)} \(.*\) => (\S+)$", run("ldconfig", "-p").stdout, re.M)
    check(found, f"{soname} is installed here, to be looked up")
    for path in (found.group(1), os.path.realpath(found.group(1))):
        result = run("dpkg", "-S", path, check_status=False)
        if result.returncode == 0:
            return result.stdout.split(":")[0]
    fail(f"no package holds {found.group(1)}")


def relations(deb, *fields):
    """The packages a package's fields name (alternatives included), without their versions."""
    names = set()
    for line in run("dpkg-deb", "-f", deb, *fields).stdout.splitlines():
        _, _, value = line.partition(": ") if len(fields) > 1 else ("", "", line)
        names.update(alternative.split()[0] for alternative in re.split(r"[,|]", value) if alternative.strip())
    return names


def check_dependencies(deb, binary):
    """Every library the program names, those it links and those it loads at run time (the
    display libraries of both backends, sd-bus, libcanberra), has its package among the
    package's Depends or Recommends; the display and font libraries among its Depends."""
    depends, recommends = relations(deb, "Depends"), relations(deb, "Recommends")
    with open(binary, "rb") as f:
        sonames = sorted({name.decode() for name in re.findall(rb"lib[\w+-]+\.so\.\d+", f.read())})
    check({"libX11.so.6", "libwayland-client.so.0", "libfontconfig.so.1", "libfreetype.so.6"} <= set(sonames),
          f"the display and font libraries are found in the program: {sonames}")
    for soname in sonames:
        package = library_package(soname)
        wanted = depends if soname.startswith(("libX", "libxcb", "libwayland", "libxkbcommon", "libfontconfig",
                                               "libfreetype")) else depends | recommends
        check(package in wanted, f"{soname} ({package}) is among the package's dependencies: "
                                 f"Depends {sorted(depends)}, Recommends {sorted(recommends)}")
    log(f"the package depends on the packages of {len(sonames)} libraries: {' '.join(sonames)}")


def check_package(deb, ddeb, version, work):
    listing = run("dpkg-deb", "-c", deb).stdout
    paths = {line.split()[-1].removeprefix("./") for line in listing.splitlines()}
    expected = FILES | folders_of(FILES)
    check(paths == expected, f"the package holds exactly its files; extra {sorted(paths - expected)}, "
                             f"missing {sorted(expected - paths)}")
    for line in listing.splitlines():
        check(" root/root " in line, f"every path belongs to root: {line}")
    fields = run("dpkg-deb", "-f", deb, "Package", "Version").stdout
    check(f"Version: {version}" in fields, f"the package's version is {version}: {fields}")

    tree = os.path.join(work, "tree")
    run("dpkg-deb", "-x", deb, tree)
    binary = os.path.join(tree, "usr/bin/vatro")
    check_dependencies(deb, binary)
    kind = run("file", "-b", binary).stdout
    check("stripped" in kind and "not stripped" not in kind, f"the program is stripped: {kind}")
    sections = run("readelf", "-S", "-W", binary).stdout
    check(".gnu_debuglink" in sections and ".debug_" not in sections,
          "the program has a debug link and no debug sections")
    build_id = re.search(r"Build ID: ([0-9a-f]+)", run("readelf", "-n", binary).stdout)
    check(build_id, "the program has a build ID")
    symbols = run("dpkg-deb", "-c", ddeb).stdout
    debug_file = f"usr/lib/debug/.build-id/{build_id.group(1)[:2]}/{build_id.group(1)[2:]}.debug"
    check(debug_file in symbols, f"the dbgsym package holds {debug_file}:\n{symbols}")

    run("desktop-file-validate", os.path.join(tree, "usr/share/applications/vatro.desktop"))
    run("appstreamcli", "validate", "--no-net", os.path.join(tree, "usr/share/metainfo/io.github.vatro.Vatro.metainfo.xml"))
    # lintian's own notes on running as root are not findings.
    findings = run("lintian", deb, check_status=False).stdout + run("lintian", deb, check_status=False).stderr
    errors = [line for line in findings.splitlines() if line.startswith("E:")]
    check(not errors, "lintian finds no error:\n" + "\n".join(errors))
    log(f"package checked: {len(paths)} paths, stripped with a debug link, lintian without errors")
    return sorted(FILES)


class InstalledSession(Session):
    """The installed /usr/bin/vatro on a display of its own, run by the unprivileged test user
    with a home of its own in the test's folder."""

    def __init__(self, user):
        super().__init__("package_deb", "/usr/bin/vatro")
        self.user = user
        self.settings_path = os.path.join(self.dir, ".config", "vatro", "Vatro.vt")

    def set_up(self):
        os.chown(self.dir, self.user.pw_uid, self.user.pw_gid)
        super().set_up()
        self.exe = "/usr/bin/vatro"  # the session's own copy is not the one tested

    def as_user(self):
        return {"user": self.user.pw_uid, "group": self.user.pw_gid, "extra_groups": []}


def run_installed(version, layout, user):
    result = run("/usr/bin/vatro", "--version")
    check(result.stdout == f"vatro {version}\n", f"/usr/bin/vatro --version prints {result.stdout!r}")
    bin_before = sorted(os.listdir("/usr/bin"))
    with InstalledSession(user) as s:
        s.start_bar()
        warning = s.wait_window("Varoitus !", timeout=20)
        s.click(warning, *layout.centre("varoitus", "SpeedButton2"))   # "Asetukset"
        dialog = s.wait_window("Asetukset", timeout=20)
        s.click(dialog, *layout.centre("Options", "bSave"))            # "Tallenna"
        poll("the settings file in the user's folder", lambda: os.path.exists(s.settings_path), timeout=20)
        s.wait_bar(timeout=20)
        s.end_bar()
        written = parse_ini(s.settings())
        check(written.get("Lomake", {}).get("Tst") == "101" and "Free" in written.get("Options", {}),
              f"the options and the marker are in {s.settings_path}: {written}")
        owner = os.stat(s.settings_path).st_uid
        check(owner == user.pw_uid, f"the settings belong to the user who ran the bar (uid {owner})")
        mode = os.stat(os.path.dirname(s.settings_path)).st_mode & 0o777
        check(mode == 0o700, f"~/.config/vatro is the user's alone: {oct(mode)}")
    # $XDG_CONFIG_HOME, where set to an absolute folder, takes the place of ~/.config.
    with InstalledSession(user) as s:
        config = os.path.join(s.dir, "elsewhere")
        s.settings_path = os.path.join(config, "vatro", "Vatro.vt")
        s.start_bar(XDG_CONFIG_HOME=config)
        s.wait_window("Varoitus !", timeout=20)
        s.end_bar()
        check(parse_ini(s.settings()).get("Lomake", {}).get("Tst") == "101",
              f"the end of the run wrote {s.settings_path}")
        check(not os.path.exists(os.path.join(s.dir, ".config")), "nothing went to ~/.config")
    check(sorted(os.listdir("/usr/bin")) == bin_before, "nothing was written beside /usr/bin/vatro")
    log("the installed bar saved its settings in ~/.config/vatro, and in $XDG_CONFIG_HOME/vatro where set")


def test_package(build, version, sim):
    if os.getuid() != 0:
        raise Skip("installing the package needs root")
    # An interruption (CTest's timeout, Ctrl+C) unwinds through the finally below.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(sig, lambda number, frame: (_ for _ in ()).throw(TestFailure(f"interrupted by signal {number}")))
    layout = Layout.from_sim(sim)
    user = test_user()
    os.makedirs(os.path.dirname(LOCK), exist_ok=True)
    with open(LOCK, "w") as lock, tempfile.TemporaryDirectory(prefix="vatro-deb-") as work:
        log("waiting for the package test's lock")
        fcntl.flock(lock, fcntl.LOCK_EX)
        deb, ddeb = build_package(build, os.path.join(work, "out"))
        files = check_package(deb, ddeb, version, work)
        if installed():
            if not os.path.exists(MARKER):
                raise Skip("a package vatro is installed on this machine and is not this test's")
            log("removing the package an earlier, interrupted run installed")
            dpkg("-r", PACKAGE)
        os.makedirs(os.path.dirname(MARKER), exist_ok=True)
        open(MARKER, "w").close()
        try:
            dpkg("-i", deb)
            check(installed(), "the package is installed")
            run_installed(version, layout, user)
        finally:
            if installed():
                dpkg("-r", PACKAGE)
            os.remove(MARKER)
        left = [f for f in files if os.path.lexists("/" + f)]
        check(not installed() and not left, f"dpkg -r removed every installed file; left: {left}")
        log("dpkg -r removed every file")


def main():
    return run_test("BUILD-DIR VERSION VATRO-SIM", lambda _: True, test_package)


if __name__ == "__main__":
    sys.exit(main())
