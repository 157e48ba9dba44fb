# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""screenreader.py: a desktop session of the tests' own for a screen reader: a private home,
a private D-Bus session bus with the accessibility bus on it, and Orca speaking through
speech-dispatcher into ALSA's null device, its speech read back from its debug log.

Everything lives in the X server's temporary folder, so that the cases run as any user, with a
home that is read-only or missing, and never meet another session's bus or settings."""

import html
import os
import re
import shutil
import subprocess
import sys
import threading
import tty

from xharness import Unavailable, spawn, wait_until

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# The user's folders that the programs of a session write to, under the private home.
HOME_FOLDERS = {
    "XDG_CONFIG_HOME": ".config",
    "XDG_DATA_HOME": ".local/share",
    "XDG_CACHE_HOME": ".cache",
    "XDG_STATE_HOME": ".local/state",
}


def private_home(folder):
    """Points HOME and the XDG folders of this process (and so of everything it starts) into
    folder; XDG_RUNTIME_DIR is a fresh 0700 folder there."""
    home = os.path.join(folder, "home")
    os.environ["HOME"] = home
    for variable, relative in HOME_FOLDERS.items():
        path = os.path.join(home, relative)
        os.makedirs(path, exist_ok=True)
        os.environ[variable] = path
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    os.environ["XDG_RUNTIME_DIR"] = runtime
    return runtime


class ScreenReaderBus:
    """A private session bus with the accessibility bus on it, and a screen reader announced
    there; with client=True also this process's AT-SPI client (pyatspi) connected to it."""

    def __init__(self, server, client=True):
        self.server = server
        self.client = client
        self.pyatspi = None

    def __enter__(self):
        for tool in ("dbus-daemon", "dbus-send"):
            if not shutil.which(tool):
                raise Unavailable(f"{tool} is not installed (package dbus)")
        if not os.access(BUS_LAUNCHER, os.X_OK):
            raise Unavailable(f"{BUS_LAUNCHER} is not installed (package at-spi2-core)")
        runtime = private_home(self.server.tmp)
        socket = os.path.join(runtime, "session-bus")
        self.address = f"unix:path={socket}"
        spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--nosyslog",
               f"--address={self.address}"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not wait_until(lambda: os.path.exists(socket), 5):
            raise AssertionError("the session bus did not start")
        # The program, the screen reader and the client below find the accessibility bus
        # through this one.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        spawn([BUS_LAUNCHER, "--launch-immediately"], env=self.server.env(),
              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def announced():
            done = subprocess.run(
                ["dbus-send", f"--bus={self.address}", "--print-reply", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                 "string:ScreenReaderEnabled", "variant:boolean:true"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return done.returncode == 0

        if not wait_until(announced, 5):
            raise AssertionError("the accessibility bus did not come up on the session bus")
        if self.client:
            try:
                import pyatspi
            except ImportError as error:
                raise Unavailable(f"pyatspi cannot be imported by {sys.executable} "
                                  f"(package python3-pyatspi): {error}")
            self.pyatspi = pyatspi
        return self

    def __exit__(self, *exc):
        return False

    def application(self, name, timeout=10):
        def registered():
            desktop = self.pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == name:
                    return app
            return None

        app = wait_until(registered, timeout)
        if app is None:
            raise AssertionError(f'no application "{name}" registered with the AT-SPI registry')
        return app

    def window(self, app, role, timeout=5):
        """The shown top-level window of the application with this role."""
        def shown():
            for window in children(app):
                if window.getRole() == role and self.showing(window):
                    return window
            return None

        window = wait_until(shown, timeout)
        if window is None:
            raise AssertionError(f"no shown {role} in {[describe(w) for w in children(app)]}")
        return window

    def showing(self, accessible):
        return accessible.getState().contains(self.pyatspi.STATE_SHOWING)

    def of_role(self, parent, role):
        return [child for child in children(parent) if child.getRole() == role]


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def describe(accessible):
    return f"{accessible.getRoleName()} {accessible.name!r}"


# speech-dispatcher's configuration: espeak-ng alone, its sound sent to ALSA's null device.
# With a sound server or card missing, the default output blocks, and Orca with it. At log
# level 5 it logs every message it is given to speak.
SPEECHD_CONF = """\
LogLevel {level}
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
"""

# What Orca said, one line for each thing, in its debug log:
#   13:26:15.052769 - SPEECH OUTPUT: 'crossword frame.'{'established': False}
ORCA_SPOKE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)'\s*(\{.*\})?\s*$")
# and in speech-dispatcher's, marked up in SSML, the microseconds not padded:
#   [Fri Dec 25 13:53:01 2026 : 80836] speechd:     Queueing message |<speak>...</speak>| ...
SPEECHD_SPOKE = re.compile(r"^\[.* (\d\d):(\d\d):(\d\d) \d+ : (\d+)\] speechd:\s+Queueing message "
                           r"\|(.*)\| with priority")


class Spoken:
    """One thing Orca said: its text, and when (seconds since midnight, local time)."""

    def __init__(self, text, at):
        self.text, self.at = text, at

    def __repr__(self):
        return repr(self.text)


class Orca:
    """Orca 43 on the bus's session, speaking through a speech-dispatcher of its own; stopped
    by PID when the case ends, like every process the harness starts.

    What it says is read from its debug log, which also tells which events it handled; with
    debug_log=False Orca keeps no log, which costs it time of its own for every event, and
    what it says is read from the messages that speech-dispatcher logs."""

    def __init__(self, bus, debug_log=True, timeout=30):
        self.bus = bus
        self.server = bus.server
        self.debug_log = debug_log
        self.timeout = timeout
        self.folder = os.path.join(self.server.tmp, "orca")
        self.log = os.path.join(self.folder, "debug.log")
        self.speechd_log = os.path.join(self.folder, "speech-dispatcher.log")
        self.output = os.path.join(self.folder, "orca.out")
        self._terminal = None
        self._text = []
        self._lock = threading.Lock()

    def __enter__(self):
        for tool, package in (("orca", "orca"), ("speech-dispatcher", "speech-dispatcher")):
            if not shutil.which(tool):
                raise Unavailable(f"{tool} is not installed (package {package})")
        os.makedirs(os.path.join(self.folder, "speechd", "modules"))
        self._start_speech_dispatcher()
        prefs = os.path.join(self.folder, "prefs")
        os.makedirs(prefs)
        # Orca starts no second instance for a user, and with --replace it kills every other
        # one by name; in a PID namespace of its own it sees none, and kills none.
        argv = ["orca", "-u", prefs]
        if _runs_in_own_pid_namespace():
            argv = ["unshare", "--user", "--map-current-user", "--pid", "--fork", "--mount-proc",
                    "--kill-child"] + argv
        if self.debug_log:
            # Orca writes its debug log through a buffer, which a file or a pipe holds until it
            # is full; to a terminal it writes each line as it ends. So the log goes to a
            # pseudo-terminal, read here as Orca writes. Its end here stays open as long as the
            # case lasts: with no end open, the other one reads as closed.
            try:
                master, self._terminal = os.openpty()
            except OSError as error:
                raise Unavailable(f"no pseudo-terminal for Orca's debug log: {error}")
            tty.setraw(self._terminal)
            threading.Thread(target=self._read_log, args=(master,), daemon=True).start()
            argv.append(f"--debug-file={os.ttyname(self._terminal)}")
        with open(self.output, "w") as out:
            self.process = spawn(argv, env=self.server.env(), stdin=subprocess.DEVNULL,
                                 stdout=out, stderr=subprocess.STDOUT)

        def started():
            if self.process.poll() is not None:
                raise Unavailable(f"orca ended ({self.process.returncode}) as it started:\n"
                                  f"{_tail(self.output)}")
            return self.spoken()

        if not wait_until(started, self.timeout, interval=0.1):
            raise Unavailable(f"orca said nothing within {self.timeout} s of its start:\n"
                              f"{_tail(self.output)}")
        return self

    def __exit__(self, *exc):
        if self._terminal is not None:
            os.close(self._terminal)
            self._terminal = None
        return False

    def _start_speech_dispatcher(self):
        conf = os.path.join(self.folder, "speechd")
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(level=1 if self.debug_log else 5))
        # The module takes its defaults; its configuration must exist all the same.
        open(os.path.join(conf, "modules", "espeak-ng.conf"), "w").close()
        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speechd.sock")
        out_path = os.path.join(self.folder, "speechd.out")
        # Started here rather than by Orca's client library, so that it runs in the foreground,
        # with no timeout of its own, and is stopped by its PID.
        with open(out_path, "w") as out:
            speechd = spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                             "--config-dir", conf, "--communication-method", "unix_socket",
                             "--socket-path", socket, "--log-dir", self.folder,
                             "--pid-file", os.path.join(self.folder, "speechd.pid")],
                            env=self.server.env(), stdin=subprocess.DEVNULL, stdout=out,
                            stderr=subprocess.STDOUT)

        def listening():
            if speechd.poll() is not None:
                raise Unavailable(f"speech-dispatcher ended ({speechd.returncode}) as it "
                                  f"started:\n{_tail(out_path)}")
            return os.path.exists(socket)

        if not wait_until(listening, 10):
            raise Unavailable("speech-dispatcher did not listen within 10 s")
        os.environ["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"

    def _read_log(self, master):
        with open(self.log, "wb") as log:
            while True:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    # EIO: every writer of the terminal has gone.
                    break
                if not chunk:
                    break
                log.write(chunk)
                with self._lock:
                    self._text.append(chunk)
        os.close(master)

    def _lines(self):
        if not self.debug_log:
            try:
                with open(self.speechd_log, encoding="utf-8", errors="replace") as f:
                    return f.read().splitlines()
            except FileNotFoundError:
                return []
        with self._lock:
            data = b"".join(self._text)
        return data.decode("utf-8", errors="replace").splitlines()

    def spoken(self):
        """Everything Orca has said so far, in order."""
        phrases = []
        for line in self._lines():
            if self.debug_log:
                match = ORCA_SPOKE.match(line)
                if match:
                    hours, minutes, seconds, text = match.group(1, 2, 3, 4)
                    at = int(hours) * 3600 + int(minutes) * 60 + float(seconds)
                    phrases.append(Spoken(text, at))
                continue
            match = SPEECHD_SPOKE.match(line)
            if match:
                hours, minutes, seconds, micro, ssml = match.group(1, 2, 3, 4, 5)
                text = html.unescape(re.sub(r"<[^>]*>", "", ssml))
                at = int(hours) * 3600 + int(minutes) * 60 + int(seconds) + int(micro) / 1e6
                phrases.append(Spoken(text, at))
        return phrases

    def pid(self):
        """Orca's own process: the one started, or the one that it started in its namespace."""
        try:
            with open(f"/proc/{self.process.pid}/task/{self.process.pid}/children") as f:
                children = [int(p) for p in f.read().split()]
        except OSError:
            children = []
        return children[0] if children else self.process.pid

    def said_since(self, since):
        return [spoken.text for spoken in self.spoken()[since:]]

    def logged(self, text):
        """How many lines of Orca's debug log hold text: Orca's notes on what it handled."""
        if not self.debug_log:
            raise ValueError("Orca runs without its debug log")
        return sum(text in line for line in self._lines())


def _runs_in_own_pid_namespace():
    """Whether this user may start a program in a PID namespace of its own (user namespaces
    let anyone do it where the kernel allows them)."""
    if not shutil.which("unshare"):
        return False
    done = subprocess.run(["unshare", "--user", "--map-current-user", "--pid", "--fork",
                           "--mount-proc", "true"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    return done.returncode == 0


def _tail(path, lines=20):
    try:
        with open(path, errors="replace") as f:
            return "".join(f.readlines()[-lines:])
    except OSError:
        return ""
