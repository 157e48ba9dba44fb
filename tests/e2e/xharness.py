# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""xharness.py: real X servers for the e2e tests, and the program run and driven on them.

Adding an end-to-end case
-------------------------
Write one function in a case script (program_life.py, board_view.py, ...) and decorate it:

    @case
    def escape_ends_the_program(crossword):
        with XServer("xorg") as server, Program(crossword, server) as program:
            window = program.find_window("crossword")
            ...
            program.end_with_escape(window)

    @case(how=["SIGTERM", "SIGINT"])          # one test per value, the value passed as `how`
    def ends_on_a_signal(crossword, how): ...

That is all: CMake asks each script for its cases (`script.py --list`) when it configures,
and registers each as the test e2e.<script>.<case>[.<value>], run with a 60 s timeout unless
@case(timeout=...) says otherwise. The case's other parameters are filled by name with the
executables that CMake builds and passes (crossword, sendclose, displaysettings_test; a new
one is one entry in E2E_EXECUTABLES in CMakeLists.txt). A new script is one name in the
add_e2e_cases() call there, and ends with `if __name__ == "__main__": sys.exit(main())`.

Inside a case:
- expect(what, seen, expected) fails the case with "what: expected ..., got ...";
- wait_until(predicate, timeout) polls instead of a hand-written deadline loop;
- program.handled(window) returns once the program has handled what reached it before: a
  case that checks that something does NOT happen ends on it, never on a sleep; UnmapWatch
  tells whether a window was unmapped meanwhile, even where it was mapped again since;
- an AssertionError fails the case, Unavailable skips it (exit 77), or fails it when
  CROSSWORD_REQUIRE_X=1 (CI);
- every process started through this module (the servers, the program, spawn()) is stopped
  by its PID when the case ends, however it ends.

Run one by hand (its test name less "e2e.<script>."):
    python3 tests/e2e/program_life.py escape_ends_the_program_and_restores crossword=build/crossword
"""

import atexit
import ctypes
import inspect
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The exit code by which CTest counts a test as skipped (SKIP_RETURN_CODE).
SKIP = 77

# Xorg's dummy driver switches modes for real; the virtual size bounds the screen at the largest.
XORG_DUMMY_CONFIG = """\
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 28.0-80.0
    VertRefresh 48.0-75.0
    Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
    Modeline "1024x768" 65.00 1024 1048 1184 1344 768 771 777 806 -hsync -vsync
    Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024" "1024x768" "800x600"
        Virtual 1280 1024
    EndSubSection
EndSection
"""


class Unavailable(Exception):
    """Something the case needs (an X server, a window manager) cannot be had here."""


def expect(what, seen, expected):
    """Fails the case unless seen equals expected, naming what was looked at."""
    if seen != expected:
        raise AssertionError(f"{what}: expected {expected}, got {seen}")


def wait_until(predicate, timeout=3.0, *, read=None, interval=0.05):
    """Polls until predicate holds or timeout seconds have passed, and returns the last result.

    Without read, predicate() is called and its result returned, so a false result means the
    timeout passed. With read, predicate(read()) is tested and the last value read is
    returned, for a message that says what was seen last. Either is called at least once, and
    once more after the deadline; exceptions they raise end the wait."""
    deadline = time.monotonic() + timeout
    while True:
        if read is None:
            value = result = predicate()
        else:
            value = read()
            result = predicate(value)
        if result or time.monotonic() > deadline:
            return value
        time.sleep(interval)


# Every process this harness starts, so that exactly those are stopped, whatever ends the test.
_started = []


def _stop_started():
    for process in reversed(_started):
        _stop(process)
    _started.clear()


def _stop(process, timeout=5.0):
    if process.poll() is None:
        try:
            process.terminate()
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    if process in _started:
        _started.remove(process)


def _on_signal(number, _frame):
    # Unwinds through every finally block; atexit then stops what is left.
    raise SystemExit(128 + number)


atexit.register(_stop_started)
for _number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
    signal.signal(_number, _on_signal)

_libc = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1


def _die_with_harness():
    # Runs in the child before exec: if the harness is killed outright (a CTest timeout sends
    # SIGKILL), the kernel still ends the servers and the program it started.
    _libc.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def spawn(argv, **kwargs):
    """Starts a process that is stopped by its PID when the case ends (or the harness dies)."""
    process = subprocess.Popen(argv, preexec_fn=_die_with_harness, **kwargs)
    _started.append(process)
    return process


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class _XUnmapEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("event", ctypes.c_ulong),
                ("window", ctypes.c_ulong), ("from_configure", ctypes.c_int)]


class _XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", _XClientMessageEvent),
                ("xunmap", _XUnmapEvent), ("pad", ctypes.c_long * 24)]


_UNMAP_NOTIFY = 18
_CLIENT_MESSAGE = 33
# Qt sends its answer to the root window for the clients that watch the root's structure.
_STRUCTURE_NOTIFY_MASK = 1 << 17


_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
# The X errors met since the last look: Xlib's own handler would end the whole harness.
_x_errors = []
_count_x_error = _X_ERROR_HANDLER(lambda _display, _error: _x_errors.append(1) or 0)


def _xlib():
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XSetErrorHandler.restype = ctypes.c_void_p
    xlib.XSetErrorHandler.argtypes = [_X_ERROR_HANDLER]
    xlib.XSetErrorHandler(_count_x_error)
    xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(_XEvent)]
    xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_XEvent)]
    for name in ("XFlush", "XPending", "XConnectionNumber", "XCloseDisplay"):
        getattr(xlib, name).argtypes = [ctypes.c_void_p]
    return xlib


def ping_round_trips(display, window, turns, timeout=5.0):
    """Sends window's client a _NET_WM_PING turns times, each once the answer to the one before
    has come back over the root window, as a window manager sees it.

    Qt answers a ping as it reads it from the server, before it delivers the events read with
    it, so one answer shows only that the program has read what reached it before. Each further
    answer shows one more turn of its event loop: the events read are delivered, then what
    their handlers posted (a repaint) is done, and the requests that came of it (the repaint's
    pixels, a window mapped) reach the server before the answer does."""
    xlib = _xlib()
    connection = xlib.XOpenDisplay(display.encode())
    if not connection:
        raise AssertionError(f"cannot open display {display} to ping the program")
    try:
        root = xlib.XDefaultRootWindow(connection)
        protocols = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
        ping = xlib.XInternAtom(connection, b"_NET_WM_PING", 0)
        xlib.XSelectInput(connection, root, _STRUCTURE_NOTIFY_MASK)
        for turn in range(1, turns + 1):
            event = _XEvent()
            event.xclient.type = _CLIENT_MESSAGE
            event.xclient.window = window
            event.xclient.message_type = protocols
            event.xclient.format = 32
            # The time is the server's own (0); the turn, after the window, tells the answers apart.
            event.xclient.data[:4] = [ping, 0, window, turn]
            _x_errors.clear()
            xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
            xlib.XSync(connection, 0)
            if _x_errors:
                raise AssertionError(f"window {window:#x} cannot be pinged: it is gone")
            deadline = time.monotonic() + timeout
            while True:
                while xlib.XPending(connection):
                    reply = _XEvent()
                    xlib.XNextEvent(connection, ctypes.byref(reply))
                    message = reply.xclient
                    if (reply.type == _CLIENT_MESSAGE and message.window == root
                            and message.message_type == protocols
                            and list(message.data[:4]) == [ping, 0, window, turn]):
                        break
                else:
                    left = deadline - time.monotonic()
                    if left <= 0:
                        raise AssertionError(f"the program did not answer ping {turn} of "
                                             f"{turns} to window {window:#x} within "
                                             f"{timeout:.0f} s")
                    select.select([xlib.XConnectionNumber(connection)], [], [], left)
                    continue
                break
    finally:
        xlib.XCloseDisplay(connection)


class UnmapWatch:
    """Counts the unmaps of a window from the moment it is made, over a connection of its own:
    with program.handled() after what might unmap it, a count of 0 shows the window stayed."""

    def __init__(self, display, window):
        self.window = window
        self._xlib = _xlib()
        self._connection = self._xlib.XOpenDisplay(display.encode())
        if not self._connection:
            raise AssertionError(f"cannot open display {display} to watch window {window:#x}")
        _x_errors.clear()
        self._xlib.XSelectInput(self._connection, window, _STRUCTURE_NOTIFY_MASK)
        self._xlib.XSync(self._connection, 0)
        if _x_errors:
            self.close()
            raise AssertionError(f"window {window:#x} cannot be watched: it is gone")
        self._unmaps = 0

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def close(self):
        if self._connection:
            self._xlib.XCloseDisplay(self._connection)
            self._connection = None

    def unmaps(self):
        """The unmaps that the server has reported so far."""
        # A round trip: every event that the server made before it is in the queue after it.
        self._xlib.XSync(self._connection, 0)
        while self._xlib.XPending(self._connection):
            event = _XEvent()
            self._xlib.XNextEvent(self._connection, ctypes.byref(event))
            if event.type == _UNMAP_NOTIFY and event.xunmap.window == self.window:
                self._unmaps += 1
        return self._unmaps


def _tail(path, lines=15):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


class XServer:
    """An X server of its own on a free display: Xorg with the dummy driver, or Xvfb."""

    def __init__(self, kind, width=1280, height=1024, depth=24, config=XORG_DUMMY_CONFIG,
                 ends_with_last_client=False):
        """depth: bits per pixel; config: Xorg's configuration (xorg only);
        ends_with_last_client: the server ends as soon as its last client has gone, the first
        included, so nothing but the program under test may connect before it."""
        self.kind = kind
        self.ends_with_last_client = ends_with_last_client
        self.width, self.height = width, height
        self.depth = depth
        self.config = config
        self.tmp = tempfile.mkdtemp(prefix=f"crossword-{kind}-")
        self.log = os.path.join(self.tmp, "server.log")
        self.display = None
        self.process = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def _argv(self):
        # A server reset ends the server at once; the first client's end resets it.
        keep = ["-terminate"] if self.ends_with_last_client else ["-noreset"]
        if self.kind == "xorg":
            config = os.path.join(self.tmp, "xorg.conf")
            with open(config, "w") as f:
                f.write(self.config.replace("Depth 24", f"Depth {self.depth}"))
            return ["Xorg", "-config", config, *keep, "-nolisten", "tcp", "-logfile", self.log]
        if self.kind == "xvfb":
            return ["Xvfb", "-screen", "0", f"{self.width}x{self.height}x{self.depth}",
                    "-nolisten", "tcp", *keep]
        raise ValueError(self.kind)

    def start(self, timeout=15.0):
        argv = self._argv()
        if shutil.which(argv[0]) is None:
            raise Unavailable(f"{argv[0]} is not installed")
        # -displayfd: the server takes the first free display and writes its number once it
        # accepts connections, so tests running side by side never collide.
        read_end, write_end = os.pipe()
        with open(os.path.join(self.tmp, "server.out"), "w") as out:
            try:
                self.process = spawn(argv + ["-displayfd", str(write_end)],
                                      pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                                      stdout=out, stderr=subprocess.STDOUT, cwd=self.tmp)
            finally:
                os.close(write_end)
        number = b""
        deadline = time.monotonic() + timeout
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0:
                    raise Unavailable(f"{argv[0]} gave no display number within {timeout:.0f} s")
                ready, _, _ = select.select([read_end], [], [], left)
                if not ready:
                    continue
                chunk = os.read(read_end, 64)
                if not chunk:
                    details = _tail(self.log) or _tail(os.path.join(self.tmp, "server.out"))
                    raise Unavailable(f"{argv[0]} ended before it was ready:\n{details}")
                number += chunk
        finally:
            os.close(read_end)
        self.display = ":" + number.decode().strip()
        if not self.ends_with_last_client:
            self.wait_answering()

    def wait_answering(self, timeout=10.0):
        if not wait_until(lambda: self.run(["xdpyinfo"], check=False).returncode == 0, timeout):
            raise Unavailable(f"{self.kind} on {self.display} does not answer")

    def stop(self):
        if self.process is not None:
            _stop(self.process)
            self.process = None
        shutil.rmtree(self.tmp, ignore_errors=True)

    def env(self, **extra):
        env = dict(os.environ)
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = self.display
        env["QT_QPA_PLATFORM"] = "xcb"
        env.update(extra)
        return env

    def run(self, argv, check=True, timeout=10.0):
        result = subprocess.run(argv, env=self.env(), stdin=subprocess.DEVNULL,
                                capture_output=True, text=True, timeout=timeout)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(argv)} failed ({result.returncode}): "
                                 f"{result.stderr.strip()}")
        return result

    def screen_size(self):
        """The root window's size as a new client sees it now."""
        g = self.geometry("-root")
        return g[2], g[3]

    def geometry(self, *window):
        """(x, y, width, height) of a window, from xwininfo, position relative to the root."""
        text = self.run(["xwininfo", *window]).stdout
        values = {}
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            match = re.search(rf"^\s*{key}:\s*(-?\d+)", text, re.M)
            if not match:
                raise AssertionError(f"xwininfo {' '.join(window)} gave no {key}:\n{text}")
            values[key] = int(match.group(1))
        return (values["Absolute upper-left X"], values["Absolute upper-left Y"],
                values["Width"], values["Height"])

    def set_keyboard_layouts(self, layouts="us,ru"):
        # With a Cyrillic layout loaded, xdotool types Cyrillic on real keycodes, whose
        # releases carry their key.
        self.run(["setxkbmap", layouts])

    def key(self, *keys):
        # No --window: xdotool then goes through XTEST, as a real keyboard does; events sent
        # to a window are marked synthetic and Qt ignores them.
        self.run(["xdotool", "key", *keys])

    def type(self, text):
        self.run(["xdotool", "type", "--delay", "30", text])

    def click(self, x, y, button=1):
        self.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)])

    def focused_window(self):
        result = self.run(["xdotool", "getwindowfocus", "-f"], check=False)
        return int(result.stdout.strip()) if result.returncode == 0 and result.stdout.strip() else 0

    def merge_resources(self, text):
        """Adds X resources (such as "Xft.dpi: 192") to the server, as a desktop session does."""
        result = subprocess.run(["xrdb", "-merge"], input=text, env=self.env(),
                                capture_output=True, text=True, timeout=10)
        if result.returncode != 0:
            raise AssertionError(f"xrdb -merge failed ({result.returncode}): "
                                 f"{result.stderr.strip()}")

    def visible_windows(self, title):
        """The ids of the mapped windows with exactly this title, now."""
        pattern = "^" + re.escape(title) + "$"
        result = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern], check=False)
        return [int(i) for i in result.stdout.split()]

    def window_name(self, window):
        return self.run(["xdotool", "getwindowname", str(window)]).stdout.rstrip("\n")

    def screenshot(self, path):
        """Saves the whole screen to path (PNG) and returns it as a Picture for reading pixels."""
        self.run(["import", "-window", "root", path], timeout=20)
        return Picture.load(path)


class Weston(XServer):
    """Weston, the compositor of a Wayland desktop, with Xwayland on a free display unless
    xwayland is false; its Wayland socket and runtime folder are private to the case.

    Headless (the default), weston has no seat: it gives no window the keyboard, and Xwayland
    crashes on pointer events, so a case sends keys only (through XTEST, to the window under
    the pointer while no X client has taken the focus). Nested in a host X server (weston's
    x11 back end, its output a window at the host's 0, 0), it has the host's keyboard and
    pointer as its seat: xdotool on the host then types and clicks as a user does."""

    SOCKET = "crossword-wayland"

    def __init__(self, width=1920, height=1080, xwayland=True, host=None):
        super().__init__("weston", width, height)
        self.xwayland = xwayland
        self.host = host
        self.runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.shots = 0

    def start(self, timeout=15.0):
        if shutil.which("weston") is None:
            raise Unavailable("weston is not installed")
        if self.xwayland and shutil.which("Xwayland") is None:
            raise Unavailable("Xwayland is not installed")
        backend = "x11-backend.so" if self.host else "headless-backend.so"
        argv = ["weston", f"--backend={backend}", "--use-pixman", "--no-config",
                f"--width={self.width}", f"--height={self.height}", f"--socket={self.SOCKET}",
                "--idle-time=0", "--debug", f"--log={self.log}"]
        if self.xwayland:
            argv.append("--xwayland")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
            env.pop(name, None)
        if self.host:
            env["DISPLAY"] = self.host.display
        with open(os.path.join(self.tmp, "server.out"), "w") as out:
            self.process = spawn(argv, env=env, stdin=subprocess.DEVNULL, stdout=out,
                                 stderr=subprocess.STDOUT, cwd=self.tmp)

        def ready():
            if self.process.poll() is not None:
                details = _tail(self.log) or _tail(os.path.join(self.tmp, "server.out"))
                raise Unavailable(f"weston ended ({self.process.returncode}) before it was "
                                  f"ready:\n{details}")
            log = _tail(self.log, lines=400)
            socket_up = os.path.exists(os.path.join(self.runtime, self.SOCKET))
            if not self.xwayland:
                return socket_up
            # Weston starts Xwayland on the first X client, once it listens on the display.
            match = re.search(r"xserver listening on display (:\d+)", log)
            return socket_up and match and match.group(1)

        found = wait_until(ready, timeout, interval=0.1)
        if not found:
            raise Unavailable(f"weston was not ready within {timeout:.0f} s:\n{_tail(self.log)}")
        if self.xwayland:
            self.display = found
            self.wait_answering()

    def env(self, **extra):
        """A Wayland desktop's session: both sockets, no platform named for Qt."""
        env = dict(os.environ)
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("DISPLAY", None)
        if self.display:
            env["DISPLAY"] = self.display
        env["WAYLAND_DISPLAY"] = self.SOCKET
        env["XDG_RUNTIME_DIR"] = self.runtime
        env["XDG_SESSION_TYPE"] = "wayland"
        env.update(extra)
        return env

    def screenshot(self, path):
        """The output as the compositor shows it, saved to path (PNG) and read as a Picture;
        weston's screenshooter names its file itself, in the folder it runs in."""
        self.shots += 1
        folder = os.path.join(self.tmp, f"shot-{self.shots}")
        os.mkdir(folder)
        result = subprocess.run(["weston-screenshooter"], env=self.env(), cwd=folder,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                timeout=20)
        files = [name for name in os.listdir(folder) if name.endswith(".png")]
        if result.returncode != 0 or len(files) != 1:
            raise AssertionError(f"weston-screenshooter failed ({result.returncode}): "
                                 f"{result.stderr.strip()} {files}")
        shutil.move(os.path.join(folder, files[0]), path)
        os.rmdir(folder)
        return Picture.load(path)


def start_window_manager(server):
    """openbox on the server, once it manages the screen."""
    if shutil.which("openbox") is None:
        raise Unavailable("openbox is not installed")
    manager = spawn(["openbox"], env=server.env(), stdin=subprocess.DEVNULL,
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # The manager owns the screen once it has set its check window on the root.
    def managing():
        root = server.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout
        if manager.poll() is not None:
            raise Unavailable("openbox ended before it managed the screen")
        return "window id" in root

    if wait_until(managing, 10):
        return manager
    raise Unavailable("openbox did not manage the screen within 10 s")


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @staticmethod
    def load(path):
        """A picture file of any format that ImageMagick reads, as 8-bit RGB."""
        # ImageMagick's own convert, named by its full path; PPM is simple enough to read here.
        ppm = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "ppm:-"],
                             capture_output=True, check=True, timeout=20).stdout
        return Picture.from_ppm(ppm)

    @staticmethod
    def from_ppm(data):
        # Header: "P6", width, height, maximum, each after white space (comments allowed),
        # then one white-space byte and the samples.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or fields[3] != b"255":
            raise AssertionError(f"not an 8-bit PPM: {fields}")
        width, height = int(fields[1]), int(fields[2])
        return Picture(width, height, data[pos + 1:pos + 1 + 3 * width * height])

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])


class Program:
    """The program under test, started on a server, stopped by its own PID."""

    def __init__(self, path, server, env=None, args=(), own_group=False):
        """env: variables set in the program's environment besides the server's own; args:
        its command line after its name (a variable given as None is left out of the
        environment); own_group: the program leads a process group of its own, as a shell's
        job does."""
        self.server = server
        self.mapped = None
        self.output = os.path.join(server.tmp, "program.out")
        with open(self.output, "w") as out:
            self.started = time.monotonic()
            environment = {name: value for name, value in server.env(**(env or {})).items()
                           if value is not None}
            self.process = spawn([path, *args], env=environment,
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                  process_group=0 if own_group else None)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        _stop(self.process)
        return False

    def find_window(self, title, timeout=10.0):
        """The mapped window with exactly this title; the first time, also notes in self.mapped
        how long after the start it was found."""
        def mapped():
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended ({self.process.returncode}) before its "
                                     f"window appeared:\n{_tail(self.output)}")
            return self.server.visible_windows(title)

        ids = wait_until(mapped, timeout)
        if ids:
            if self.mapped is None:
                self.mapped = time.monotonic() - self.started
            return ids[0]
        raise AssertionError(f'no window titled "{title}" was mapped within {timeout:.0f} s')

    def wait_geometry(self, window, expected, timeout=3.0):
        """The window's geometry once it is the expected one, or the last seen after the timeout."""
        return wait_until(lambda seen: seen == expected, timeout,
                          read=lambda: self.server.geometry("-id", str(window)))

    # Four turns of the program's event loop: the events that came before are read, delivered,
    # what their handlers posted is done, and what that posted in turn (the paint of a repaint
    # that a posted event asked for).
    HANDLED_TURNS = 4

    def handled(self, window):
        """Returns once the program has handled every event that reached it before the call,
        and sent the server what that made it draw or map: window (one of its top-level
        windows) answers pings that it can read only after them."""
        ping_round_trips(self.server.display, window, self.HANDLED_TURNS)

    def wait_focus(self, window, timeout=5.0):
        return wait_until(lambda: self.server.focused_window() == window, timeout)

    def focus(self, window, timeout=5.0):
        """Waits until window has the keyboard focus, and fails the case if it never takes it."""
        if not self.wait_focus(window, timeout):
            raise AssertionError(f"the window {window:#x} never took the keyboard focus (focus "
                                 f"is on {self.server.focused_window():#x})")

    def end_with_escape(self, window):
        """Gives window the keyboard focus and presses Esc, which ends the program with exit
        code 0, or fails the case."""
        self.focus(window)
        self.server.key("Escape")
        expect("exit code after Esc", self.wait_exit(), 0)

    def request_close(self, window, helper):
        subprocess.run([helper, str(window)], env=self.server.env(), check=True, timeout=10)

    def send_signal(self, number):
        self.process.send_signal(number)

    def wait_exit(self, timeout=10.0):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            _stop(self.process)
            raise AssertionError(f"the program did not end within {timeout:.0f} s:\n"
                                 f"{_tail(self.output)}")


class _Case:
    def __init__(self, function, timeout, variants):
        self.function = function
        self.timeout = timeout
        if len(variants) > 1:
            raise TypeError(f"{function.__name__}: @case varies one parameter at most")
        self.parameter, self.values = next(iter(variants.items()), (None, None))
        if self.values is not None:
            self.values = list(self.values)
            if any("." in value or " " in value for value in self.values):
                raise ValueError(f"{function.__name__}: values name tests, no dots or blanks")

    def names(self):
        base = self.function.__name__
        return [base] if self.values is None else [f"{base}.{v}" for v in self.values]

    def arguments(self, value, executables):
        """The case's arguments by name, or None after saying which one is missing."""
        kwargs = {}
        for name in inspect.signature(self.function).parameters:
            if name == self.parameter:
                kwargs[name] = value
            elif name in executables:
                kwargs[name] = executables[name]
            else:
                print(f"{self.function.__name__} takes {name}, which is neither its varied "
                      f"parameter nor a built executable passed as name=path "
                      f"({', '.join(executables) or 'none passed'})", file=sys.stderr)
                return None
        return kwargs


# Every case of the running script, by test name; and commands, run by hand, never by CTest.
_cases = {}
_commands = {}


def case(function=None, *, timeout=60, **variants):
    """Registers an end-to-end case: @case, or @case(parameter=[values...], timeout=s)."""
    def register(function):
        registered = _Case(function, timeout, variants)
        for name in registered.names():
            if name in _cases:
                raise ValueError(f"case {name} is registered twice")
            _cases[name] = (registered, name.partition(".")[2] or None)
        return function
    return register(function) if function is not None else register


def command(function):
    """Registers a helper run by hand with positional arguments (such as the README's
    screenshot), which CTest does not run."""
    _commands[function.__name__.replace("_", "-")] = function
    return function


def _run(name, body):
    try:
        body()
    except Unavailable as reason:
        if os.environ.get("CROSSWORD_REQUIRE_X") == "1":
            print(f"FAIL: {name}: required here (CROSSWORD_REQUIRE_X=1) but {reason}")
            return 1
        print(f"SKIP: {name}: {reason}")
        return SKIP
    except AssertionError as failure:
        print(f"FAIL: {name}: {failure}")
        return 1
    finally:
        _stop_started()
    print(f"PASS: {name}")
    return 0


def main():
    """The script's command line: --list prints "name timeout" for each case, one a line;
    NAME [executable=path ...] runs the case with that test name; a command's name runs it
    with its arguments. The exit code tells CTest."""
    args = sys.argv[1:]
    if args == ["--list"]:
        for name, (registered, _) in _cases.items():
            print(name, registered.timeout)
        return 0
    if not args:
        print(f"usage: {sys.argv[0]} --list | CASE [name=path ...] | COMMAND ARGS...",
              file=sys.stderr)
        return 2
    name, rest = args[0], args[1:]
    if name in _commands:
        return _run(name, lambda: _commands[name](*rest))
    if name not in _cases:
        print(f"unknown case {name}; known: {', '.join([*_cases, *_commands])}", file=sys.stderr)
        return 2
    executables = {}
    for arg in rest:
        key, sep, path = arg.partition("=")
        if not sep:
            print(f"{arg}: expected name=path", file=sys.stderr)
            return 2
        executables[key] = path
    registered, value = _cases[name]
    kwargs = registered.arguments(value, executables)
    if kwargs is None:
        return 2
    return _run(name, lambda: registered.function(**kwargs))
