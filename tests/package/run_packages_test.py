"""scripts/run.sh installs only `scripts/install-deps.sh run`: that list must hold everything
the build of the program really uses. Every file the build of `vatro` reads from the system
(headers, libraries, the compiler and the tools its commands run), as ninja recorded them,
must come from a package of that list or of what those packages depend on.

    run_packages_test.py BUILD-DIR
"""

import os
import re
import subprocess
import sys

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SKIP = 77


def lines(*args, cwd=None):
    result = subprocess.run(list(args), capture_output=True, text=True, cwd=cwd, timeout=300)
    if result.returncode != 0:
        raise SystemExit(f"FAIL: {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout.splitlines()


def system_files(build):
    """The files outside the source and build trees that building vatro reads or runs."""
    inputs = lines("ninja", "-C", build, "-t", "inputs", "vatro")
    objects = [i for i in inputs if i.endswith(".o")]
    files = {i for i in inputs if i.startswith("/")}
    for line in lines("ninja", "-C", build, "-t", "deps", *objects):
        if line.startswith("    /"):
            files.add(line.strip())
    for command in lines("ninja", "-C", build, "-t", "commands", "vatro"):
        for part in re.split(r"&&|;|\|\|", command):
            words = part.split()
            if words and words[0].startswith("/"):
                files.add(words[0])
    inside = (os.path.realpath(REPO) + "/", os.path.realpath(build) + "/")
    return {f for f in files if not os.path.realpath(f).startswith(inside)}


def dpkg_search(paths):
    """{path: packages} for the paths dpkg knows, in one call."""
    found = {}
    if not paths:
        return found
    result = subprocess.run(["dpkg", "-S", *paths], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        names, _, path = line.partition(": ")
        if path in paths:
            found.setdefault(path, set()).update(n.strip().split(":")[0] for n in names.split(","))
    return found


def owners(paths):
    """The package of each path, by the name dpkg knows it under (links followed if not)."""
    found = dpkg_search(sorted(paths))
    rest = {os.path.realpath(p): p for p in paths if p not in found}
    for real, packages in dpkg_search(sorted(rest)).items():
        found[rest[real]] = packages
    return found, sorted(p for p in paths if p not in found)


def closure(packages):
    """The packages and everything they depend on, as installed here."""
    out = lines("apt-cache", "depends", "--recurse", "--installed", "--no-recommends", "--no-suggests",
                "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances", *packages)
    names = {line.split(":")[0] for line in out if line and not line.startswith((" ", "<"))}
    return names | set(packages)


def main():
    if len(sys.argv) != 2:
        print(f"usage: {sys.argv[0]} BUILD-DIR", file=sys.stderr)
        return 2
    build = sys.argv[1]
    if subprocess.run(["which", "dpkg", "apt-cache"], capture_output=True).returncode != 0:
        print("skipped: not a Debian system", file=sys.stderr)
        return SKIP
    run_list = lines(os.path.join(REPO, "scripts", "install-deps.sh"), "--list", "run")
    allowed = closure(run_list)
    files = system_files(build)
    found, unknown = owners(files)
    # The generated and configured files are the build's own; anything else of no package
    # (a compiler built by hand) cannot be judged and is named.
    if unknown:
        print("FAIL: files of no package: " + ", ".join(unknown), file=sys.stderr)
        return 1
    outside = sorted({f"{path} ({', '.join(sorted(pkgs))})" for path, pkgs in found.items() if not pkgs & allowed})
    if outside:
        print("FAIL: the build uses files of packages the run list does not bring:\n  " + "\n  ".join(outside),
              file=sys.stderr)
        return 1
    used = sorted({p for pkgs in found.values() for p in pkgs})
    print(f"{len(files)} system files of {len(used)} packages, all brought by the run list: {' '.join(used)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
