"""What every script that runs the real program shares: a folder whose processes keep their
output in logs there, the polite end of a process, an X server on a display of its own
choosing, and the logs shown when something failed.

The backend tests (xsession, wlsession), the Wine tests, the benchmark and the run script's
virtual display all start their processes through a ProcessGroup:

    with ProcessGroup(tempfile.mkdtemp()) as group:
        xvfb, display = start_xvfb(group, 1024, 768)
        bar = group.spawn("vatro", ["vatro"], env=dict(os.environ, DISPLAY=display))
        ...

On the way out every process still running is ended, newest first, by the PID it was
started with; the folder goes, unless something failed: then the logs are printed and the
folder is kept for a look.
"""

import os
import select
import shutil
import subprocess
import sys
import time

TIMEOUT = 10.0
# How long a process has after SIGTERM before it is killed.
END_WAIT = 5.0
SKIP = 77  # the SKIP_RETURN_CODE of the CTest tests that may be skipped


class TestFailure(Exception):
    pass


class Skip(Exception):
    """The script cannot run on this machine (not as root, say): CTest counts it skipped."""


def fail(message):
    raise TestFailure(message)


def check(condition, message):
    if not condition:
        fail(message)


def log(message):
    print(f"[{time.strftime('%H:%M:%S')}] {message}", flush=True)


def poll(what, condition, timeout=TIMEOUT, interval=0.05):
    """Returns the first true value of condition(), or fails after the timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def reported(body, *arguments):
    """Runs a script's body and gives its exit status: 0 when it passed, 1 when it failed, and
    SKIP when it could not run here, with the reason on stderr."""
    try:
        body(*arguments)
    except Skip as reason:
        print(f"skipped: {reason}", file=sys.stderr)
        return SKIP
    except TestFailure as error:
        print(f"FAIL: {error}", file=sys.stderr)
        return 1
    log("passed")
    return 0


def end(process, timeout=END_WAIT):
    """Ends a process this script started: SIGTERM to the PID it was started with, and
    SIGKILL when it has not ended within the timeout. Returns the seconds from the SIGTERM to
    the end (the timeout when it had to be killed; 0 when it had ended already), heard as it
    happens through a pidfd, since Popen.wait polls at growing intervals."""
    if process.poll() is not None:
        return 0.0
    # Opened before the signal, so the PID is still this process's.
    pidfd = os.pidfd_open(process.pid)
    try:
        started = time.monotonic()
        process.terminate()
        ended = select.select([pidfd], [], [], timeout)[0]
        took = time.monotonic() - started
    finally:
        os.close(pidfd)
    if not ended:
        process.kill()
    process.wait()
    return took


class ProcessGroup:
    """A folder and every process started into it, each one's output in LABEL.log there.
    Subclasses set themselves up in set_up, finish a run that went well in finish (both may
    fail with TestFailure), and add what they can show of a failure in dump."""

    # How long each of the group's processes has to end politely at the end.
    end_wait = END_WAIT

    def __init__(self, folder):
        self.dir = folder
        self.processes = []  # (label, Popen), every process the group started, in order
        self.left = False

    def __enter__(self):
        try:
            self.set_up()
        except BaseException:
            # No __exit__ follows an __enter__ that raised.
            self.leave(failed=True)
            raise
        return self

    def __exit__(self, kind, value, traceback):
        failed = kind is not None
        try:
            if not failed:
                self.finish()
        except TestFailure as error:
            print(f"FAIL: {error}", file=sys.stderr)
            failed = True
        except BaseException:
            failed = True
            raise
        finally:
            self.leave(failed)
        if failed and kind is None:
            sys.exit(1)
        return False

    def set_up(self):
        pass

    def finish(self):
        pass

    def dump(self):
        """Prints what the group can show of a failure while its processes still run."""

    def leave(self, failed):
        """Ends every process still running and removes the folder, or, after a failure, shows
        what dump shows and every log and keeps the folder. Runs once."""
        if self.left:
            return
        self.left = True
        if failed:
            self.dump()
        self.stop_all()
        if failed:
            # After the ends, so the logs hold what the processes said as they ended.
            self.dump_logs()
            print(f"the folder is kept: {self.dir}", file=sys.stderr)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)

    def as_user(self):
        """What runs a process of the group as its user (nothing: the one running the script)."""
        return {}

    def log_path(self, label):
        return os.path.join(self.dir, f"{label}.log")

    def spawn(self, label, args, **kwargs):
        """Starts a process of the group, its output in the folder as label.log (made anew)."""
        with open(self.log_path(label), "wb") as out:
            kwargs.setdefault("stdout", out)
            kwargs.setdefault("stderr", subprocess.STDOUT)
            process = subprocess.Popen(args, **self.as_user(), **kwargs)
        self.processes.append((label, process))
        return process

    def stop_all(self):
        # Newest first, and politely: a killed display server leaves its lock file and socket
        # behind, and a program loses its display before it could end.
        for _, process in reversed(self.processes):
            end(process, self.end_wait)

    def dump_logs(self):
        for label in dict.fromkeys(label for label, _ in self.processes):
            path = self.log_path(label)
            if os.path.exists(path) and os.path.getsize(path):
                with open(path, errors="replace") as f:
                    print(f"--- {label} ---\n{f.read()[-4000:]}", file=sys.stderr)


def start_x_server(group, label, command, **kwargs):
    """Starts an X server of the group's (command: the program and its screen's arguments)
    with -displayfd, so that it takes a free display number itself and servers started side
    by side never meet; returns the server and its display, as ":N"."""
    read_end, write_end = os.pipe()
    try:
        server = group.spawn(label, [command[0], "-displayfd", str(write_end), *command[1:], "-nolisten", "tcp",
                                     "-noreset"], pass_fds=(write_end,), **kwargs)
    finally:
        os.close(write_end)
    try:
        number = b""
        deadline = time.monotonic() + TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([read_end], [], [], left)[0]:
                fail(f"{command[0]} did not report its display number within {TIMEOUT:g} s")
            chunk = os.read(read_end, 16)
            if not chunk:
                fail(f"{command[0]} ended before it reported its display number (status {server.wait()})")
            number += chunk
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()


def start_xvfb(group, width, height, **kwargs):
    """Xvfb with one screen of width x height at 24 bits; returns the server and its display."""
    return start_x_server(group, "xvfb", ["Xvfb", "-screen", "0", f"{width}x{height}x24"], **kwargs)
