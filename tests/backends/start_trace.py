"""What a program did as it started, read from an strace log of its opens, its writes and its
polls: the files each thread opened and, in between, the X requests it sent and the times it
waited for the server's answer, in the order they happened. Written for `strace -f -qq -x -s
1000000 -e trace=openat,writev,poll,ppoll -e signal=none`.
"""

import re
import struct

# One line per system call, or its first half: "PID name(args" and the rest (or
# "<unfinished ...>"). A write's data and an open's path are printed on entry, so the first
# half has them.
CALL = re.compile(r"^(\d+) +(openat|writev|poll|ppoll|clone|clone3)\((.*)")
# libxcb waiting for an answer: a poll of the connection alone, for input only, without end.
# (Writing, it polls for output too; the event loop polls other descriptors beside it.)
REPLY_WAIT = re.compile(r"^\[\{fd=(\d+), events=POLLIN\}\], 1, (-1|NULL)")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
ESCAPE = re.compile(r"\\(x[0-9a-fA-F]{2}|[0-7]{1,3}|.)")
NAMED_ESCAPES = {"n": 10, "t": 9, "r": 13, "v": 11, "f": 12, "a": 7, "b": 8}

CREATE_WINDOW, MAP_WINDOW, CONFIGURE_WINDOW, INTERN_ATOM, QUERY_EXTENSION = 1, 8, 12, 16, 98
# ConfigureWindow's value mask, in the order the values follow.
CONFIGURE_BITS = ("x", "y", "width", "height", "border", "sibling", "stack")


def unescape(text):
    """strace's printed string as the bytes it stands for."""
    def one(match):
        code = match.group(1)
        if code[0] == "x":
            return bytes([int(code[1:], 16)])
        if code[0].isdigit():
            return bytes([int(code, 8) & 0xff])
        return bytes([NAMED_ESCAPES.get(code, ord(code))])

    out = bytearray()
    last = 0
    for match in ESCAPE.finditer(text):
        out += text[last:match.start()].encode("latin-1", "replace")
        out += one(match)
        last = match.end()
    out += text[last:].encode("latin-1", "replace")
    return bytes(out)


class XStream:
    """One X connection's bytes from the client, cut into requests."""

    def __init__(self):
        self.pending = b""
        self.setup_done = False

    def feed(self, data):
        self.pending += data
        requests = []
        if not self.setup_done:
            if len(self.pending) < 12:
                return requests
            name, data_length = struct.unpack("<HH", self.pending[6:10])
            size = 12 + (name + 3) // 4 * 4 + (data_length + 3) // 4 * 4
            if len(self.pending) < size:
                return requests
            self.pending = self.pending[size:]
            self.setup_done = True
        while len(self.pending) >= 4:
            opcode, _, length = struct.unpack("<BBH", self.pending[:4])
            if length == 0:   # BIG-REQUESTS: the length follows in 32 bits
                if len(self.pending) < 8:
                    break
                length = struct.unpack("<I", self.pending[4:8])[0]
            if length == 0 or len(self.pending) < length * 4:
                break
            requests.append((opcode, self.pending[:length * 4]))
            self.pending = self.pending[length * 4:]
        return requests


def events(log_text):
    """("open", tid, path), ("x", tid, opcode, request bytes), ("wait", tid) for a wait
    for the X server's answer and ("thread", tid) for a thread's creation, in the log's order. The X connection is the descriptor whose
    first write is a little-endian X11 connection setup."""
    streams = {}
    seen_fds = set()
    for line in log_text.splitlines():
        match = CALL.match(line)
        if not match:
            continue
        tid, call, args = int(match.group(1)), match.group(2), match.group(3)
        if call == "openat":
            paths = STRING.findall(args)
            if paths:
                yield ("open", tid, unescape(paths[0]).decode("utf-8", "replace"))
            continue
        if call in ("clone", "clone3"):
            if "CLONE_THREAD" in args:
                yield ("thread", tid)
            continue
        if call in ("poll", "ppoll"):
            wait = REPLY_WAIT.match(args)
            if wait and int(wait.group(1)) in streams:
                yield ("wait", tid)
            continue
        fd = int(args.split(",", 1)[0])
        data = b"".join(unescape(s) for s in re.findall(r'iov_base="((?:[^"\\]|\\.)*)"', args))
        if fd not in seen_fds:
            seen_fds.add(fd)
            if data[:4] == b"l\x00\x0b\x00":
                streams[fd] = XStream()
        if fd in streams:
            for opcode, request in streams[fd].feed(data):
                yield ("x", tid, opcode, request)


def extension_name(request):
    """The name a QueryExtension request asks for."""
    length = struct.unpack("<H", request[4:6])[0]
    return request[8:8 + length].decode("latin-1")


def window_geometry(request, opcode, geometry):
    """The window a CreateWindow or ConfigureWindow request is about, with `geometry` (a dict
    by window) brought up to date; None for other requests."""
    if opcode == CREATE_WINDOW:
        wid, _, x, y, width, height = struct.unpack("<IIhhHH", request[4:20])
        geometry[wid] = {"x": x, "y": y, "width": width, "height": height}
        return wid
    if opcode == CONFIGURE_WINDOW:
        wid, mask = struct.unpack("<IH", request[4:10])
        values = iter(struct.unpack(f"<{(len(request) - 12) // 4}i", request[12:]))
        for bit, name in enumerate(CONFIGURE_BITS):
            if mask & (1 << bit):
                geometry.setdefault(wid, {})[name] = next(values)
        return wid
    return None
