#!/usr/bin/python3
"""The Windows packages under Wine: the portable zip's contents, the icon's sizes, and the
per-user installer silently installed, started, and silently uninstalled.

    installer_test.py SETUP.EXE VATRO.ZIP VATRO.ICO WINE-RUN.SH OBJDUMP VERSION

The installer runs in a Wine prefix of its own, made afresh each run in the build tree, so
what an earlier run left there can neither hide nor fake a result.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "backends"))
from places import sim_beside  # noqa: E402
from wine_test import WINE_START, WineSession, choose, pass_warning, use_layout, wait_bar, wine_prefix  # noqa: E402
from xsession import check, log, poll, require, run_test  # noqa: E402

UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vatro"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
SHIPPED = ["Vatro.exe", "README.txt", "LICENSE.txt"]


def check_zip(zip_path, objdump, version, work):
    with zipfile.ZipFile(zip_path) as z:
        names = sorted(z.namelist())
        check(names == sorted(f"Vatro/{n}" for n in SHIPPED), f"the zip holds Vatro/ and its three files: {names}")
        z.extractall(work)
    exe = os.path.join(work, "Vatro", "Vatro.exe")
    sections = subprocess.run([objdump, "-h", exe], capture_output=True, text=True, check=True).stdout
    check(".debug_" not in sections, "Vatro.exe is stripped")
    with open(exe, "rb") as f:
        data = f.read()
    for key, value in (("ProductName", "Vatro"), ("CompanyName", "The Vatro developers"),
                       ("FileVersion", version), ("ProductVersion", version), ("LegalCopyright", "Copyright"),
                       ("FileDescription", "Vatro")):
        check(key.encode("utf-16-le") in data and value.encode("utf-16-le") in data,
              f"the version resource has {key} ({value})")
    with open(os.path.join(work, "Vatro", "LICENSE.txt")) as f:
        check("MIT License" in f.read(), "the licence is in the zip")
    log(f"zip: {names}, Vatro.exe stripped, {len(data)} bytes, version resource complete")


def check_icon(ico):
    with open(ico, "rb") as f:
        data = f.read()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    check(reserved == 0 and kind == 1, "an icon file")
    sizes = sorted((data[6 + 16 * i] or 256) for i in range(count))
    check(sizes == [16, 32, 48, 256], f"the icon has 16, 32, 48 and 256 px images: {sizes}")


def reg(s, key, value=None):
    """The registry value's data (or the key's whole listing), None when absent."""
    args = ["reg", "query", key] + (["/v", value] if value else [])
    result = s.wine(*args)
    if result.returncode != 0:
        return None
    text = result.stdout.decode(errors="replace")
    if value is None:
        return text
    for line in text.splitlines():
        parts = line.split(None, 2)
        if len(parts) == 3 and parts[0] == value:
            return parts[2].strip()
    return None


def windows_folder(s, variable):
    out = s.wine("cmd", "/c", f"echo %{variable}%").stdout.decode(errors="replace").strip()
    return s.wine("winepath", "-u", out).stdout.decode(errors="replace").strip()


def install(s, setup, *options):
    result = s.wine(setup, "/S", *options)
    check(result.returncode == 0, f"the silent install failed: {result.returncode}")


def uninstall(s, folder, *options):
    # The uninstaller copies itself away and returns at once; it is done when its own copy
    # in the folder is gone.
    uninstaller = os.path.join(folder, "Uninstall.exe")
    s.wine(uninstaller, "/S", *options)
    poll("the uninstaller to finish", lambda: not os.path.exists(uninstaller), timeout=WINE_START, interval=0.3)


def installer(s, setup, version):
    folder = os.path.join(windows_folder(s, "LOCALAPPDATA"), "Programs", "Vatro")
    shortcut = os.path.join(windows_folder(s, "APPDATA"), "Microsoft", "Windows", "Start Menu", "Programs", "Vatro.lnk")

    install(s, setup, "/AUTOSTART")
    check(sorted(os.listdir(folder)) == sorted(SHIPPED + ["Uninstall.exe"]), f"installed: {os.listdir(folder)}")
    check(os.path.exists(shortcut), f"the Start menu entry {shortcut}")
    check(reg(s, UNINSTALL_KEY, "DisplayName") == "Vatro", "Apps lists Vatro")
    check(reg(s, UNINSTALL_KEY, "DisplayVersion") == version, f"Apps shows version {version}")
    check(reg(s, UNINSTALL_KEY, "UninstallString", ).endswith('\\Uninstall.exe"'), "Apps knows the uninstaller")
    check(reg(s, UNINSTALL_KEY, "QuietUninstallString").endswith('\\Uninstall.exe" /S'), "and its silent form")
    check(reg(s, RUN_KEY, "Vatro", ).endswith('\\Vatro.exe"'), "the start at login, asked for with /AUTOSTART")
    log(f"installed into {folder}, with its Start menu entry, Apps entry and start at login")

    # The installed program starts, and keeps its settings beside itself: the folder is the
    # user's own.
    s.settings_path = os.path.join(folder, "Vatro.vt")
    s.start(os.path.join(folder, "Vatro.exe"))
    pass_warning(s)
    wait_bar(s)
    choose(s, "Sulje")
    check(s.wait_exit("the installed program to end") == 0, "the installed program ended cleanly")
    check(b"Tst=101" in s.settings(), "the installed program wrote its settings beside itself")

    uninstall(s, folder)
    check(os.listdir(folder) == ["Vatro.vt"], f"the uninstall leaves only the user's settings: {os.listdir(folder)}")
    check(not os.path.exists(shortcut), "the Start menu entry is gone")
    check(reg(s, UNINSTALL_KEY) is None, "the Apps entry is gone")
    check(reg(s, RUN_KEY, "Vatro") is None, "the start at login is gone")
    log("uninstalled; Vatro.vt kept")

    # Without /AUTOSTART there is no start at login; /REMOVESETTINGS takes the settings too.
    install(s, setup)
    check(reg(s, RUN_KEY, "Vatro") is None, "no start at login unless asked")
    uninstall(s, folder, "/REMOVESETTINGS")
    check(not os.path.exists(folder), "the uninstall asked to remove the settings leaves no folder")
    log("reinstalled and uninstalled with the settings")


def run(setup, zip_path, ico, wine_run, objdump, version):
    require(("Xvfb", "xdotool", "import"))
    with tempfile.TemporaryDirectory(prefix="vatro-zip-") as work:
        check_zip(zip_path, objdump, version, work)
    check_icon(ico)
    prefix = wine_prefix(setup, "installer")
    subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=prefix), capture_output=True)
    shutil.rmtree(prefix, ignore_errors=True)
    # The prefix first, with no display, so the time limits below never include it; then the
    # layout of the build the installer holds.
    env = dict(os.environ, WINEDEBUG="-all", WINEPREFIX=prefix)
    subprocess.run([wine_run, "cmd", "/c", "exit"], env=env, capture_output=True, timeout=300)
    use_layout(wine_run, sim_beside(setup), env)
    with WineSession("installer", setup, wine_run) as s:
        installer(s, setup, version)


def main():
    return run_test("SETUP.EXE VATRO.ZIP VATRO.ICO WINE-RUN.SH OBJDUMP VERSION", lambda _: True, run)


if __name__ == "__main__":
    sys.exit(main())
