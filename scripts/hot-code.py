#!/usr/bin/python3
"""Writes cmake/hot_code.ld: the code the bar runs, from its start through a minute's idle
ticks and drive refreshes on X11, gathered before the rest of the program's code.

    scripts/hot-code.py [BUILD]      (default: build; its vatro and the link's vatro.map)

The kernel maps a program's code in 64 KiB windows around each page it runs, so code that
never runs at idle (the dialogs' handlers, the Wayland backend under X11, the accessibility
export without a reader, the error paths) stays resident wherever it shares a window with
code that does. The linker script lists the input sections of every function the bar ran
under callgrind, and the link places them first; what the list does not name keeps its
place after them, so a stale list costs memory, never behaviour. Run it again after large
changes and commit the result. It needs Xvfb, xprop and valgrind.
"""

import bisect
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "backends"))
from session import ProcessGroup, end, start_xvfb  # noqa: E402

OUTPUT = os.path.join(REPO, "cmake", "hot_code.ld")
SETTINGS = "[Lomake]\nTst=101\n[Options]\nHD=3\nFree=1\nLt=1\n"
# Start, the first drive query, the tick of every second and a refresh of the drive or two.
RUN_SECONDS = 25


def executed_functions(vatro):
    """The demangled names of the functions that ran, as callgrind names them."""
    with ProcessGroup(tempfile.mkdtemp(prefix="vatro-hot-")) as group:
        folder = group.dir
        os.chmod(folder, 0o755)
        home = os.path.join(folder, "bar")
        os.makedirs(home)
        program = os.path.join(home, "vatro")
        shutil.copy2(vatro, program)
        with open(os.path.join(home, "Vatro.vt"), "w") as f:
            f.write(SETTINGS)
        out = os.path.join(folder, "callgrind.out")
        _, display = start_xvfb(group, 1024, 768)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": folder, "DISPLAY": display,
               "LC_ALL": "C.UTF-8", "DBUS_SYSTEM_BUS_ADDRESS": f"unix:path={folder}/no_system_bus"}
        bar = group.spawn("callgrind", ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", program],
                          cwd="/", env=env)
        # Under callgrind's slowed start the first events are read inside the start's own
        # waits for answers, never by the loop; a property changed on the root, as a window
        # manager changes them, brings the loop's read of the socket into the run.
        time.sleep(RUN_SECONDS / 2)
        subprocess.run(["xprop", "-root", "-f", "_VATRO_HOT_CODE", "8s", "-set", "_VATRO_HOT_CODE", "1"],
                       env=env, check=True, timeout=10)
        time.sleep(RUN_SECONDS / 2)
        end(bar, 60)
        listing = subprocess.run(["callgrind_annotate", "--threshold=100", "--inclusive=no", out], check=True,
                                 capture_output=True, text=True).stdout
    names = set()
    # Every object's functions are taken, and only the program's own kept later: valgrind
    # names the object of the code in .text only (what an earlier list placed before it
    # shows as "???"), and counts the program's entry points into the libraries it loads,
    # one jump each, to the library's function of the same name.
    for line in listing.splitlines():
        found = re.search(r" \[[^\]]*\]$", line)
        if not found:
            continue
        entry = re.sub(r"^\s*[\d,]+\s+\(\s*[\d.]+%\)\s+", "", line[: found.start()])
        # "file:function", where the file may be "???"; recursion shows as a trailing 'N.
        name = re.sub(r"'\d+$", "", entry.split(":", 1)[1] if ":" in entry else entry)
        names.add(name)
        # A call through a thunk may be counted to the thunk alone.
        names.add(re.sub(r"^(non-)?virtual thunk to ", "", name))
    return names


def function_addresses(vatro, names):
    symbols = subprocess.run(["nm", "-C", "-S", "--defined-only", vatro], check=True, capture_output=True,
                             text=True).stdout
    addresses = []
    for line in symbols.splitlines():
        parts = line.split(" ", 3)
        if len(parts) == 4 and parts[2] in "tTwW" and parts[3] in names:
            addresses.append(int(parts[0], 16))
    return addresses


def text_sections(link_map):
    """(address, size, name) of every input section the link kept in the code."""
    sections = []
    with open(link_map) as f:
        lines = f.read().splitlines()
    for i, line in enumerate(lines):
        m = re.match(r"^ (\.text\.\S+)(?:\s+(0x[0-9a-f]+)\s+(0x[0-9a-f]+)\s+\S.*)?$", line)
        if not m:
            continue
        name, address, size = m.group(1), m.group(2), m.group(3)
        if address is None and i + 1 < len(lines):
            n = re.match(r"^\s+(0x[0-9a-f]+)\s+(0x[0-9a-f]+)\s+\S", lines[i + 1])
            if not n:
                continue
            address, size = n.group(1), n.group(2)
        if address and int(address, 16) and int(size, 16):
            sections.append((int(address, 16), int(size, 16), name))
    sections.sort()
    return sections


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "build")
    vatro, link_map = os.path.join(build, "vatro"), os.path.join(build, "vatro.map")
    missing = [tool for tool in ("Xvfb", "xprop", "valgrind", "callgrind_annotate", "nm") if not shutil.which(tool)]
    missing += [path for path in (vatro, link_map) if not os.path.exists(path)]
    if missing:
        print(f"cannot run: missing {', '.join(missing)}", file=sys.stderr)
        return 1
    names = executed_functions(vatro)
    sections = text_sections(link_map)
    starts = [s[0] for s in sections]
    hot = set()
    for address in function_addresses(vatro, names):
        i = bisect.bisect_right(starts, address) - 1
        if i >= 0 and address < sections[i][0] + sections[i][1]:
            hot.add(i)
    # In the link's own order, so code that ran together stays together.
    # A thunk's name holds the offset of its base in the class, which moves whenever a member
    # is added; matched by any offset, the idle loop's thunks stay listed across such changes.
    chosen = [re.sub(r"^\.text\._ZThn\d+_", ".text._ZThn*_", sections[i][2]) for i in sorted(hot)]
    with open(OUTPUT, "w") as f:
        f.write("/* Written by scripts/hot-code.py: the code the idle bar runs, placed before the rest so the\n"
                "   pages it needs are not shared with code that never runs. Regenerate it, do not edit it. */\n")
        # The C runtime's entry point and start-up code have no sections of their own: named by
        # their objects.
        f.write("SECTIONS\n{\n  .text.hot_code :\n  {\n    *(.text.startup .text.startup.*)\n    *crt1.o(.text) *crtbegin*.o(.text)\n")
        for name in dict.fromkeys(chosen):
            f.write(f"    *({name})\n")
        f.write("  }\n}\nINSERT BEFORE .text;\n")
    print(f"{OUTPUT}: {len(chosen)} sections of {len(sections)}, "
          f"{sum(sections[i][1] for i in hot)} of {sum(s[1] for s in sections)} bytes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
