"""xharness.py: real X servers for the e2e tests, and the program run and driven on them."""

import atexit
import ctypes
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
    """The X server the test needs cannot be started here."""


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


def _spawn(argv, **kwargs):
    process = subprocess.Popen(argv, preexec_fn=_die_with_harness, **kwargs)
    _started.append(process)
    return process


def _tail(path, lines=15):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""


class XServer:
    """An X server of its own on a free display: Xorg with the dummy driver, or Xvfb."""

    def __init__(self, kind, width=1280, height=1024):
        self.kind = kind
        self.width, self.height = width, height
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
        if self.kind == "xorg":
            config = os.path.join(self.tmp, "xorg.conf")
            with open(config, "w") as f:
                f.write(XORG_DUMMY_CONFIG)
            return ["Xorg", "-config", config, "-noreset", "-nolisten", "tcp",
                    "-logfile", self.log]
        if self.kind == "xvfb":
            return ["Xvfb", "-screen", "0", f"{self.width}x{self.height}x24", "-nolisten", "tcp",
                    "-noreset"]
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
                self.process = _spawn(argv + ["-displayfd", str(write_end)],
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
        self.wait_answering()

    def wait_answering(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.run(["xdpyinfo"], check=False).returncode == 0:
                return
            time.sleep(0.05)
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
        # ImageMagick's own convert, named by its full path; PPM is simple enough to read here.
        ppm = subprocess.run(["/usr/bin/convert", path, "-depth", "8", "ppm:-"],
                             capture_output=True, check=True, timeout=20).stdout
        return Picture.from_ppm(ppm)


class Picture:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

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

    def __init__(self, path, server, env=None, args=()):
        """env: variables set in the program's environment besides the server's own; args:
        its command line after its name."""
        self.server = server
        self.output = os.path.join(server.tmp, "program.out")
        with open(self.output, "w") as out:
            self.started = time.monotonic()
            self.process = _spawn([path, *args], env=server.env(**(env or {})),
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        _stop(self.process)
        return False

    def find_window(self, title, timeout=10.0):
        """The mapped window with exactly this title."""
        deadline = time.monotonic() + timeout
        pattern = "^" + re.escape(title) + "$"
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended ({self.process.returncode}) before its "
                                     f"window appeared:\n{_tail(self.output)}")
            result = self.server.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                                     check=False)
            ids = result.stdout.split()
            if ids:
                return int(ids[0])
            time.sleep(0.05)
        raise AssertionError(f'no window titled "{title}" was mapped within {timeout:.0f} s')

    def wait_geometry(self, window, expected, timeout=3.0):
        """The window's geometry once it is the expected one, or the last seen after the timeout."""
        deadline = time.monotonic() + timeout
        seen = self.server.geometry("-id", str(window))
        while seen != expected and time.monotonic() < deadline:
            time.sleep(0.05)
            seen = self.server.geometry("-id", str(window))
        return seen

    def wait_focus(self, window, timeout=5.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.server.focused_window() == window:
                return True
            time.sleep(0.05)
        return False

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


def main(cases):
    """Runs the case named by argv[1] with the remaining arguments; the exit code tells CTest."""
    name, args = sys.argv[1], sys.argv[2:]
    if name not in cases:
        print(f"unknown case {name}; known: {', '.join(cases)}", file=sys.stderr)
        return 2
    try:
        cases[name](*args)
    except Unavailable as reason:
        if os.environ.get("CROSSWORD_REQUIRE_X") == "1":
            print(f"FAIL: {name}: an X server is required (CROSSWORD_REQUIRE_X=1) but {reason}")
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
