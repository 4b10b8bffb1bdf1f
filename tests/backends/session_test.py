#!/usr/bin/python3
"""The session module's promises, which every backend, Wine and benchmark script leans on: no
process outlives its group, one that ignores SIGTERM is killed in time, and a failure (also
one while setting up) shows every log and keeps the folder.

    session_test.py
"""

import contextlib
import io
import os
import subprocess
import sys
import tempfile
import time
import unittest

from session import ProcessGroup, TestFailure, end, start_x_server

# Ignores SIGTERM, says so once it does, and then waits.
STUBBORN = ["sh", "-c", "trap '' TERM; echo ready; exec sleep 60"]


def running(process):
    return process.poll() is None


class Group(ProcessGroup):
    def __init__(self, set_up=None):
        super().__init__(tempfile.mkdtemp(prefix="vatro-session-test-"))
        self.on_set_up = set_up

    def set_up(self):
        if self.on_set_up:
            self.on_set_up(self)


def leave_quietly(group_factory, body=None):
    """Runs a group as a context manager; returns (the group, what it printed on stderr, the
    exception that left it)."""
    errors, raised, group = io.StringIO(), None, group_factory()
    with contextlib.redirect_stderr(errors):
        try:
            with group:
                if body:
                    body(group)
        except (TestFailure, SystemExit) as error:
            raised = error
    return group, errors.getvalue(), raised


class EndTest(unittest.TestCase):
    def test_a_process_that_takes_sigterm_ends_at_once(self):
        process = subprocess.Popen(["sleep", "60"])
        took = end(process, timeout=5)
        self.assertLess(took, 2)
        self.assertEqual(process.returncode, -15)

    def test_a_process_that_ignores_sigterm_is_killed_after_the_wait(self):
        process = subprocess.Popen(STUBBORN, stdout=subprocess.PIPE)
        self.assertEqual(process.stdout.readline(), b"ready\n")
        started = time.monotonic()
        took = end(process, timeout=0.5)
        self.assertGreaterEqual(took, 0.5)
        self.assertLess(time.monotonic() - started, 3)
        self.assertEqual(process.returncode, -9)
        process.stdout.close()

    def test_an_ended_process_is_left_alone(self):
        process = subprocess.Popen(["true"])
        process.wait()
        self.assertEqual(end(process), 0.0)


class GroupTest(unittest.TestCase):
    def test_a_run_that_went_well_ends_every_process_and_removes_the_folder(self):
        started = []

        def body(group):
            started.append(group.spawn("sleeper", ["sleep", "60"]))
            started.append(group.spawn("talker", ["sh", "-c", "echo hello; exec sleep 60"]))

        group, errors, raised = leave_quietly(Group, body)
        self.assertIsNone(raised)
        self.assertFalse(any(running(p) for p in started))
        self.assertFalse(os.path.exists(group.dir))
        self.assertEqual(errors, "")

    def test_a_failure_shows_every_log_and_keeps_the_folder(self):
        started = []

        def body(group):
            started.append(group.spawn("talker", ["sh", "-c", "echo said before the end; exec sleep 60"]))
            time.sleep(0.3)
            raise TestFailure("the check failed")

        group, errors, raised = leave_quietly(Group, body)
        try:
            self.assertIsInstance(raised, TestFailure)
            self.assertFalse(running(started[0]))
            self.assertIn("--- talker ---\nsaid before the end", errors)
            self.assertIn(f"the folder is kept: {group.dir}", errors)
            self.assertTrue(os.path.isdir(group.dir))
        finally:
            subprocess.run(["rm", "-rf", group.dir])

    def fake_server(self, script):
        """An executable in place of an X server: its $1 is -displayfd, $2 the descriptor."""
        path = os.path.join(self.folder, "fake-x")
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + script)
        os.chmod(path, 0o755)
        return [path]

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vatro-session-test-x-")

    def tearDown(self):
        subprocess.run(["rm", "-rf", self.folder])

    def test_a_server_that_ends_before_its_display_fails_the_set_up_with_its_log(self):
        server = self.fake_server("echo cannot open the display >&2\nexit 3\n")
        others = []

        def set_up(group):
            others.append(group.spawn("sleeper", ["sleep", "60"]))
            start_x_server(group, "xvfb", server)

        group, errors, raised = leave_quietly(lambda: Group(set_up))
        try:
            self.assertIsInstance(raised, TestFailure)
            self.assertIn("ended before it reported its display number (status 3)", str(raised))
            self.assertIn("--- xvfb ---\ncannot open the display", errors)
            self.assertFalse(running(others[0]), "a failed set-up ends what it had started")
            self.assertTrue(os.path.isdir(group.dir))
        finally:
            subprocess.run(["rm", "-rf", group.dir])

    def test_a_server_reports_the_display_it_took(self):
        server = self.fake_server('[ "$1" = -displayfd ] && echo 42 >&"$2"\nexec sleep 60\n')

        def body(group):
            _, display = start_x_server(group, "xvfb", server)
            self.assertEqual(display, ":42")

        _, _, raised = leave_quietly(Group, body)
        self.assertIsNone(raised)

if __name__ == "__main__":
    sys.exit(unittest.main())
