# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""program_life.py: the program's life on real X servers, start to exit, and its display switch."""

import contextlib
import ctypes
import os
import re
import shutil
import socket
import subprocess
import signal
import sys
import time

from board_look import BLACK, START, SWITCHED, TITLE, WHITE, start_and_check_window
from xharness import (XORG_DUMMY_CONFIG, Program, Unavailable, XServer, case, expect, main, spawn,
                      wait_until)

# The root window's record of the configuration that the first switching copy found.
RECORD = "_CROSSWORD_SAVED_DISPLAY"


def end_and_check_restore(program, server, how):
    code = program.wait_exit()
    expect(f"exit code after {how}", code, 0)
    expect(f"screen size after {how}", server.screen_size(), START)


@case
def switches_and_restores_on_close_request(crossword, sendclose):
    with XServer("xorg") as server:
        expect("screen size before start", server.screen_size(), START)
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.request_close(window, sendclose)
            end_and_check_restore(program, server, "a close request")
        print(f"window mapped {program.mapped * 1000:.0f} ms after start")


def started_with_default_signals(crossword, server, *names, env=None):
    """The program with the named signals at their default action: a background job of a
    non-interactive shell (as CTest may run) would otherwise inherit SIGINT and SIGQUIT
    ignored."""
    defaults = ",".join(name.removeprefix("SIG") for name in names)
    return Program("env", server, env=env, args=[f"--default-signal={defaults}", crossword])


@case(name=["SIGTERM", "SIGINT", "SIGHUP", "SIGQUIT", "SIGUSR1", "SIGUSR2", "SIGALRM"])
def switches_and_restores_on_signal(crossword, name):
    with XServer("xorg") as server:
        with started_with_default_signals(crossword, server, name) as program:
            start_and_check_window(program, server, SWITCHED)
            watcher = watcher_of(program)
            program.send_signal(getattr(signal, name))
            end_and_check_restore(program, server, name)
            # A program that exits waits for its watcher: none is left, not even a dead one.
            expect(f"the watcher {watcher} is reaped by the program's exit",
                   os.path.exists(f"/proc/{watcher}"), False)
            expect("the root window's record after the end", record_on_root(server), None)


# The moments of the start at which a signal comes: as soon as the handlers stand (the first
# line of main), and as soon as the watcher runs, which the display's hold starts right before
# the switch.
START_MOMENTS = {"handlers_stand": lambda pid: _catches(pid, signal.SIGUSR1),
                 "display_held": lambda pid: _watchers(pid)}


@case(moment=list(START_MOMENTS))
def a_signal_before_the_window_exists_ends_the_start(crossword, moment):
    """A signal that comes while the program is still starting ends it at once, with the
    display as it was found: switched or not yet, it comes back."""
    with XServer("xorg") as server:
        with started_with_default_signals(crossword, server, "SIGUSR1") as program:
            expect(f"the start has come so far ({moment})",
                   bool(wait_until(lambda: START_MOMENTS[moment](program.process.pid), 5,
                                   interval=0.001)), True)
            program.send_signal(signal.SIGUSR1)
            expect(f"exit code after SIGUSR1 at the start ({moment})", program.wait_exit(), 0)
            # A signal taken while the program grabs the server for its switch holds up the
            # watcher's restore until the program has ended; the watcher removes the record
            # after it has put the display back.
            expect(f"screen size after SIGUSR1 at the start ({moment})",
                   wait_until(lambda size: size == START, 5, read=server.screen_size), START)
        expect("the root window's record after the end",
               wait_until(lambda record: record is None, 5, read=lambda: record_on_root(server)),
               None)


@case
def sigpipe_ends_nothing(crossword):
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            start_and_check_window(program, server, SWITCHED)
            program.send_signal(signal.SIGPIPE)
            expect("the program has ended after SIGPIPE",
                   wait_until(lambda: program.process.poll() is not None, 0.5), False)
            expect("screen size after SIGPIPE", server.screen_size(), SWITCHED)
            program.send_signal(signal.SIGTERM)
            end_and_check_restore(program, server, "SIGTERM")


def _executable(pid):
    try:
        return os.readlink(f"/proc/{pid}/exe")
    except OSError:
        return None


def _children(pid):
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as f:
            return [int(child) for child in f.read().split()]
    except FileNotFoundError:
        return []


def _watchers(pid):
    """The running watchers of the program pid: its children that run the display-watch beside
    its own executable, or that executable itself, as a copy of the program made to watch
    would (a child that has ended and waits to be reaped runs none)."""
    program = _executable(pid)
    if not program:
        return []
    watcher = os.path.join(os.path.dirname(program), "display-watch")
    return [child for child in _children(pid) if _executable(child) in (watcher, program)]


def _catches(pid, sig):
    """True when the process pid has a handler of its own for sig."""
    try:
        with open(f"/proc/{pid}/status") as f:
            caught = next(line for line in f if line.startswith("SigCgt:"))
    except (FileNotFoundError, StopIteration):
        return False
    return bool(int(caught.split()[1], 16) >> (sig - 1) & 1)


def watcher_of(program):
    """The process id of the watcher that the program started."""
    watchers = wait_until(lambda found: len(found) == 1, 5,
                          read=lambda: _watchers(program.process.pid))
    expect("watcher processes of the program", len(watchers), 1)
    return watchers[0]


def _command_name(pid):
    try:
        with open(f"/proc/{pid}/comm") as f:
            return f.read().strip()
    except FileNotFoundError:
        return None


def _has_ended(pid):
    """True when pid is gone or has ended and only waits to be reaped: a watcher orphaned by a
    killed program is reaped by init, which in a container may never come."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rpartition(")")[2].split()[0] == "Z"
    except FileNotFoundError:
        return True


def expect_watcher_gone(watcher):
    expect(f"the watcher {watcher} has ended with the program",
           wait_until(lambda: _has_ended(watcher), 5), True)


def record_on_root(server):
    """The values of the root window's record, or None when there is none."""
    text = server.run(["xprop", "-root", RECORD]).stdout
    match = re.search(r"=\s*(.*)", text)
    return match.group(1) if match else None


def display_configuration(server):
    """What xrandr reports of the screen and the primary output: the screen's size, the
    output's area, its panning if any, and its current mode with that mode's rate."""
    lines = server.run(["xrandr"]).stdout.splitlines()
    screen = re.search(r"current (\d+) x (\d+)", lines[0]).groups()
    output = next(line for line in lines if line.startswith("DUMMY0 "))
    panning = re.search(r"panning (\S+)", output)
    mode = next((fields[0], rate.rstrip("*+")) for fields in map(str.split, lines)
                for rate in fields[1:] if "*" in rate)
    return {"screen": screen, "area": output.split()[3],
            "panning": panning.group(1) if panning else None, "mode": mode}


# How the platform reports each end that no handler of the program sees: the signal's own
# status, and Qt's exit code 1 when the X connection breaks.
UNHANDLED_ENDS = {"SIGABRT": -signal.SIGABRT, "SIGSEGV": -signal.SIGSEGV,
                  "SIGKILL": -signal.SIGKILL, "windowkill": 1}


def unhandled_end(program, server, window, end):
    if end == "windowkill":
        # Breaks the program's X connection, as xkill does.
        server.run(["xdotool", "windowkill", str(window)])
    else:
        program.send_signal(getattr(signal, end))
    expect(f"exit status after {end}", program.wait_exit(), UNHANDLED_ENDS[end])


def crashable(crossword, server, own_group=False):
    """The program started so that a crash leaves no core file behind, and a SIGSEGV takes its
    default action also when the program is built with AddressSanitizer."""
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS"), "handle_segv=0"]))
    return Program("prlimit", server, env={"ASAN_OPTIONS": asan},
                   args=["--core=0", crossword], own_group=own_group)


@case(end=list(UNHANDLED_ENDS))
def the_watcher_restores_after_an_end_that_no_handler_sees(crossword, end):
    with XServer("xorg") as server:
        with crashable(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            watcher = watcher_of(program)
            unhandled_end(program, server, window, end)
            expect(f"screen size after {end}",
                   wait_until(lambda size: size == START, 5, read=server.screen_size), START)
            expect_watcher_gone(watcher)
            expect(f"the root window's record after {end}", record_on_root(server), None)


# A refresh rate that a choice by size alone would not return to: the 85 Hz mode of the same
# size is the output's preferred one.
TWO_RATES_CONFIG = (
    XORG_DUMMY_CONFIG
    .replace("HorizSync 28.0-80.0", "HorizSync 28.0-100.0")
    .replace("VertRefresh 48.0-75.0", "VertRefresh 48.0-90.0")
    .replace('    Modeline "1280x1024" 108.00',
             '    Modeline "1280x1024_85" 157.50 1280 1344 1504 1728 1024 1025 1028 1072'
             ' +hsync +vsync\n    Modeline "1280x1024" 108.00')
    .replace('Modes "1280x1024"', 'Modes "1280x1024_85" "1280x1024"'))

CONFIGURATIONS = {
    "panned": (XORG_DUMMY_CONFIG,
               [["xrandr", "--output", "DUMMY0", "--mode", "1280x1024", "--panning", "1600x1200"]]),
    "60_hz_beside_85_hz": (TWO_RATES_CONFIG,
                           [["xrandr", "--output", "DUMMY0", "--mode", "1280x1024"]]),
    "root_larger_than_the_mode": (XORG_DUMMY_CONFIG, [["xrandr", "--fb", "1600x1200"]]),
}


@case(configuration=list(CONFIGURATIONS))
def the_configuration_comes_back_exactly(crossword, configuration):
    """Mode (by its rate too), panning and screen size return, after a normal end and after
    one that only the watcher sees."""
    config, commands = CONFIGURATIONS[configuration]
    with XServer("xorg", config=config) as server:
        for command in commands:
            server.run(command)
        before = display_configuration(server)
        for end in ("Esc", "SIGKILL"):
            with crashable(crossword, server) as program:
                window = start_and_check_window(program, server, SWITCHED)
                if end == "Esc":
                    program.end_with_escape(window)
                else:
                    unhandled_end(program, server, window, end)
                expect(f"display configuration after {end}",
                       wait_until(lambda seen: seen == before, 5,
                                  read=lambda: display_configuration(server)), before)


# The order in which the copies end, each copy named by its place in the order of the starts.
END_ORDERS = {"two_the_first_first": [0, 1], "two_the_second_first": [1, 0],
              "three_the_middle_first": [1, 0, 2], "three_the_last_first": [2, 1, 0]}


@case(order=list(END_ORDERS))
def copies_keep_the_display_switched_until_the_last_ends(crossword, order):
    """Copies started while the first has switched keep the display switched as long as any
    of them runs; the last to end returns to the configuration that the first one found."""
    ends = END_ORDERS[order]
    with XServer("xorg") as server, contextlib.ExitStack() as stack:
        copies = []
        for n in range(len(ends)):
            copies.append(stack.enter_context(Program(crossword, server)))
            expect(f"windows of the {n + 1} copies", len(wait_windows(server, n + 1)), n + 1)
            expect(f"screen size with {n + 1} copies running", server.screen_size(), SWITCHED)
        for place, copy in enumerate(copies[k] for k in ends):
            last = place == len(ends) - 1
            copy.send_signal(signal.SIGTERM)
            expect(f"exit code of the copy that ends {place + 1}.", copy.wait_exit(), 0)
            expected = START if last else SWITCHED
            expect(f"screen size after {place + 1} of {len(ends)} copies ended",
                   wait_until(lambda size: size == expected, 3, read=server.screen_size),
                   expected)
            if not last:
                expect("the root window's record while a copy runs",
                       record_on_root(server) is not None, True)
        expect("the root window's record after every end", record_on_root(server), None)


@case
def copies_killed_together_bring_the_display_back(crossword):
    """pkill -9 of the name ends every copy at once: the watchers of both, each finding the
    other copy gone too, leave the display as the first copy found it."""
    with XServer("xorg") as server, contextlib.ExitStack() as stack:
        copies = []
        for n in range(2):
            copies.append(stack.enter_context(crashable(crossword, server)))
            expect(f"windows of the {n + 1} copies", len(wait_windows(server, n + 1)), n + 1)
        watchers = [watcher_of(copy) for copy in copies]
        ours = {copy.process.pid for copy in copies}
        for pid in processes_named("crossword") & ours:
            os.kill(pid, signal.SIGKILL)
        for copy in copies:
            expect("exit status after the kill", copy.wait_exit(), -signal.SIGKILL)
        expect("screen size after both copies were killed",
               wait_until(lambda size: size == START, 5, read=server.screen_size), START)
        for watcher in watchers:
            expect_watcher_gone(watcher)
        expect("the root window's record after the kill", record_on_root(server), None)


def wait_windows(server, count):
    return wait_until(lambda ids: len(ids) == count, 10,
                      read=lambda: server.visible_windows(TITLE))


@case
def a_record_left_by_a_copy_that_is_gone_is_ignored(crossword):
    """A copy killed together with its watcher leaves its record on the root window; a later
    copy returns to what it found itself, not to that record."""
    with XServer("xorg") as server:
        killed_with_its_watcher(crossword, server)
        server.run(["xrandr", "-s", "800x600"])
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.end_with_escape(window)
        expect("screen size after the later copy's end", server.screen_size(), (800, 600))
        expect("the root window's record after the later copy's end", record_on_root(server), None)


# Kills that leave no handler of the program to run: every process that `pkill -9 crossword`
# would end, the program's whole process group as a terminal's job control ends it, and the
# program and its watcher both.
KILLS = ["by_name", "process_group", "program_and_watcher"]


def processes_named(pattern):
    """What pkill would match with pattern: pgrep matches the names in the same way."""
    result = subprocess.run(["pgrep", pattern], capture_output=True, text=True, timeout=10)
    return {int(pid) for pid in result.stdout.split()}


@case(kill=KILLS)
def the_display_comes_back_however_the_program_is_killed(crossword, kill):
    with XServer("xorg") as server:
        with crashable(crossword, server, own_group=True) as program:
            start_and_check_window(program, server, SWITCHED)
            pid = program.process.pid
            watcher = watcher_of(program)
            if kill == "by_name":
                # Only this case's own processes: other programs of the name may run here.
                matched = processes_named("crossword") & {pid, watcher}
                expect("the program is among the processes of its name", pid in matched, True)
                for match in matched:
                    os.kill(match, signal.SIGKILL)
            elif kill == "process_group":
                os.killpg(pid, signal.SIGKILL)
            else:
                kill_with_its_watcher(program)
            expect(f"exit status after the kill {kill}", program.wait_exit(), -signal.SIGKILL)
        if kill == "program_and_watcher":
            # Nothing is left to put the display back; the next copy finds it as the killed
            # copy left it and returns to what that copy found.
            expect("screen size after both were killed", server.screen_size(), SWITCHED)
            with Program(crossword, server) as later:
                window = start_and_check_window(later, server, SWITCHED)
                later.end_with_escape(window)
        expect(f"screen size after the kill {kill}",
               wait_until(lambda size: size == START, 5, read=server.screen_size), START)
        expect(f"the root window's record after the kill {kill}", record_on_root(server), None)


@case
def a_program_whose_watcher_is_killed_starts_another(crossword):
    with XServer("xorg") as server:
        with crashable(crossword, server) as program:
            start_and_check_window(program, server, SWITCHED)
            first = watcher_of(program)
            os.kill(first, signal.SIGKILL)
            others = wait_until(lambda found: found and first not in found, 5,
                                read=lambda: _watchers(program.process.pid))
            expect("watchers of the program once the first was killed", len(others), 1)
            program.send_signal(signal.SIGKILL)
            expect("exit status after SIGKILL", program.wait_exit(), -signal.SIGKILL)
            expect("screen size after SIGKILL",
                   wait_until(lambda size: size == START, 5, read=server.screen_size), START)
            expect_watcher_gone(others[0])
            expect("the root window's record after SIGKILL", record_on_root(server), None)


# Screens that need no switch: an Xvfb of 1024 x 768, and Xorg set to it before the start.
NO_SWITCH = {"xvfb": ("xvfb", []), "xorg": ("xorg", [["xrandr", "-s", "1024x768"]])}


@case(server_kind=list(NO_SWITCH))
def no_watcher_runs_where_the_display_needs_no_switch(crossword, server_kind):
    """A display that already stands at 1024 x 768 has nothing to be put back: the program
    starts no watcher, and runs and ends as anywhere else."""
    kind, commands = NO_SWITCH[server_kind]
    with XServer(kind, *SWITCHED) as server:
        for command in commands:
            server.run(command)
        with Program(crossword, server, env=session_env(server)) as program:
            window = start_and_check_window(program, server, SWITCHED)
            # The display is held, or not, before the window is made; the program has handled
            # all that came before the window's pings.
            program.handled(window)
            expect("watchers of the program", _watchers(program.process.pid), [])
            program.end_with_escape(window)
        expect("screen size after Esc", server.screen_size(), SWITCHED)
        expect("the root window's record after Esc", record_on_root(server), None)
        with open(program.output) as f:
            expect("what the program said", f.read(), "")


@case
def without_its_watcher_the_program_says_so_and_switches_all_the_same(crossword):
    """A crossword whose folder lacks display-watch switches and restores as ever, and says in
    one line that a kill would leave the display switched."""
    with XServer("xorg") as server:
        folder = os.path.join(server.tmp, "alone")
        os.mkdir(folder)
        alone = shutil.copy(crossword, os.path.join(folder, "crossword"))
        with Program(alone, server, env=session_env(server)) as program:
            window = start_and_check_window(program, server, SWITCHED)
            expect("watchers of the program", _watchers(program.process.pid), [])
            program.end_with_escape(window)
        expect("screen size after Esc", server.screen_size(), START)
        expect("the root window's record after Esc", record_on_root(server), None)
        with open(program.output) as f:
            said = f.read().splitlines()
        expect(f"lines the program said {said}", len(said), 1)
        expect(f'the line names the watcher that is missing: "{said[0]}"',
               said[0].startswith("crossword: ") and os.path.join(folder, "display-watch")
               in said[0], True)


# A mode of 1280 x 1024 that a user added, beside the one that the server's configuration has.
ADDED_MODE = ["1280x1024_added", "109.00", "1280", "1328", "1440", "1688", "1024", "1025", "1028",
              "1066", "+hsync", "+vsync"]


@case(end=["Esc", "SIGKILL"])
def a_saved_mode_deleted_meanwhile_gives_way_to_another_of_its_size(crossword, end):
    """The added mode that the display had is taken off the output while the program runs: the
    display comes back to the other mode of that size, whoever puts it back."""
    with XServer("xorg") as server:
        server.run(["xrandr", "--newmode", *ADDED_MODE])
        server.run(["xrandr", "--addmode", "DUMMY0", ADDED_MODE[0]])
        server.run(["xrandr", "--output", "DUMMY0", "--mode", ADDED_MODE[0]])
        with crashable(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            server.run(["xrandr", "--delmode", "DUMMY0", ADDED_MODE[0]])
            if end == "Esc":
                program.end_with_escape(window)
            else:
                unhandled_end(program, server, window, end)
            expect(f"screen size after {end}",
                   wait_until(lambda size: size == START, 5, read=server.screen_size), START)
            expect(f"the mode after {end}", display_configuration(server)["mode"],
                   ("1280x1024", "60.02"))
            expect(f"the root window's record after {end}", record_on_root(server), None)


def session_env(server):
    """A session's own runtime folder, so that Qt has nothing of its own to say."""
    runtime = os.path.join(server.tmp, "runtime")
    os.makedirs(runtime, 0o700, exist_ok=True)
    return {"XDG_RUNTIME_DIR": runtime}


def kill_with_its_watcher(program):
    """The program and its watcher killed together: the program is stopped first, so that it
    cannot start another watcher in between."""
    watcher = watcher_of(program)
    program.send_signal(signal.SIGSTOP)
    os.kill(watcher, signal.SIGKILL)
    program.send_signal(signal.SIGKILL)


def killed_with_its_watcher(crossword, server):
    """A copy and its watcher killed together, which leaves the copy's record behind."""
    with crashable(crossword, server) as program:
        start_and_check_window(program, server, SWITCHED)
        kill_with_its_watcher(program)
        expect("exit status after SIGKILL", program.wait_exit(), -signal.SIGKILL)
    if record_on_root(server) is None:
        raise AssertionError("the killed copy left no record behind to test with")


@case
def a_window_id_handed_out_again_keeps_no_record_alive(crossword, holdwindows):
    """X hands the killed copy's client slot, and with it its window ids, to the next client:
    one that takes them makes nothing of the killed copy's live again."""
    with XServer("xorg") as server:
        killed_with_its_watcher(crossword, server)
        server.run(["xrandr", "-s", "800x600"])
        holder = spawn([holdwindows, "4096"], env=server.env(), stdin=subprocess.PIPE,
                       stdout=subprocess.PIPE, text=True)
        expect("the window holder's first line", holder.stdout.readline(), "ready\n")
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.end_with_escape(window)
        expect("screen size after the later copy's end", server.screen_size(), (800, 600))
        expect("the root window's record after the later copy's end", record_on_root(server), None)


# The record's layout: a version, the size the copy switched to, the CRTC's configuration (CRTC,
# mode, position, rotation, outputs, panning), the screen's size in pixels and millimetres, and
# the size the copy found.
RECORD_FIELDS = {"version": 0, "crtc": 3, "mode": 4, "rotation": 7, "output_count": 8,
                 "first_output": 9, "screen_width": 29}

# Records that another client wrote, each a killed copy's record with one value changed into
# one that the server cannot take.
FOREIGN_RECORDS = {"crtc_missing": ("crtc", 0x7777), "mode_missing": ("mode", 0x7777),
                   "output_missing": ("first_output", 0x7777), "no_outputs": ("output_count", 0),
                   "rotation_out_of_range": ("rotation", 0x4000),
                   "screen_out_of_range": ("screen_width", 0x7FFFFFFF),
                   "another_version": ("version", 1)}


def record_values(server):
    return [int(value, 0) for value in record_on_root(server).split(",")]


def write_record(server, values):
    server.run(["xprop", "-root", "-f", RECORD, "32" + "c" * len(values), "-set", RECORD,
                ",".join(str(v) for v in values)])


@case(record=list(FOREIGN_RECORDS))
def a_record_that_does_not_fit_the_server_is_ignored_with_one_line(crossword, record):
    """A record that no copy of this server could have written is not restored to: the copy
    says so in one line and returns to what it found itself."""
    field, value = FOREIGN_RECORDS[record]
    with XServer("xorg") as server:
        killed_with_its_watcher(crossword, server)
        values = record_values(server)
        values[RECORD_FIELDS[field]] = value
        write_record(server, values)
        expect("the record as written", record_values(server), values)
        before = display_configuration(server)
        with Program(crossword, server, env=session_env(server)) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.end_with_escape(window)
        expect(f"display configuration after the end", display_configuration(server), before)
        expect("the root window's record after the end", record_on_root(server), None)
        with open(program.output) as f:
            said = f.read().splitlines()
        expect(f"lines the program said {said}", len(said), 1)
        expect(f'the line says the record is ignored: "{said[0]}"',
               "ignored" in said[0] and "record" in said[0], True)


def destroy_selection_owner(server, selection):
    """Destroys, from a client of its own, the window that owns the selection; its id."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(server.display.encode())
    if not display:
        raise AssertionError(f"cannot open {server.display}")
    try:
        owner = x11.XGetSelectionOwner(display, x11.XInternAtom(display, selection.encode(), 0))
        if owner:
            x11.XDestroyWindow(display, owner)
        x11.XSync(display, 0)
        return owner
    finally:
        x11.XCloseDisplay(display)


@case
def a_copy_whose_window_another_client_destroys_still_counts(crossword):
    """Another client destroys the window by which the first copy holds the display; a second
    copy then takes the display as the first found it, and the first one's end does not put
    it back while the second runs."""
    with XServer("xorg") as server:
        with Program(crossword, server) as first:
            start_and_check_window(first, server, SWITCHED)
            expect("a window held the first copy's place",
                   destroy_selection_owner(server, "_CROSSWORD_DISPLAY_COPY_0") != 0, True)
            with Program(crossword, server) as second:
                expect("windows of the two copies", len(wait_windows(server, 2)), 2)
                first.send_signal(signal.SIGTERM)
                expect("exit code of the first copy", first.wait_exit(), 0)
                expect("screen size while the second copy runs", server.screen_size(), SWITCHED)
                second.send_signal(signal.SIGTERM)
                expect("exit code of the second copy", second.wait_exit(), 0)
                expect("screen size after both ends", server.screen_size(), START)
        expect("the root window's record after both ends", record_on_root(server), None)


def silent_socket(folder, name="silent"):
    """A socket that takes connections and never answers, as a stopped bus does."""
    path = os.path.join(folder, name)
    listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    listener.bind(path)
    listener.listen(16)
    return listener, path


def stopped_bus(folder):
    """A session bus daemon that has stopped: it is there, and answers nothing."""
    path = os.path.join(folder, "stopped-bus")
    daemon = spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                    f"--address=unix:path={path}", "--print-address=1"],
                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, text=True)
    expect("the bus daemon's address", daemon.stdout.readline().startswith("unix:path="), True)
    daemon.send_signal(signal.SIGSTOP)
    return daemon, path


SILENT_BUSES = ["stopped_session_bus", "silent_session_bus", "silent_runtime_bus",
                "silent_accessibility_bus"]


@contextlib.contextmanager
def silent_bus(server, bus):
    """The environment of a session whose bus of the named kind never answers."""
    env = dict(session_env(server), DBUS_SESSION_BUS_ADDRESS=None, AT_SPI_BUS_ADDRESS=None)
    runtime = env["XDG_RUNTIME_DIR"]
    listener = daemon = None
    try:
        if bus == "stopped_session_bus":
            daemon, path = stopped_bus(server.tmp)
            env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={path}"
        elif bus == "silent_session_bus":
            listener, path = silent_socket(server.tmp)
            env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={path}"
        elif bus == "silent_runtime_bus":
            listener, _ = silent_socket(runtime, "bus")
        else:
            listener, path = silent_socket(server.tmp)
            env["AT_SPI_BUS_ADDRESS"] = f"unix:path={path}"
        yield env
    finally:
        if listener:
            listener.close()
        if daemon:
            daemon.send_signal(signal.SIGCONT)


@case(bus=SILENT_BUSES)
def a_bus_that_never_answers_holds_the_start_about_a_second(crossword, bus):
    with XServer("xorg") as server, silent_bus(server, bus) as env:
        with Program(crossword, server, env=env) as program:
            window = start_and_check_window(program, server, SWITCHED)
            print(f"window mapped {program.mapped * 1000:.0f} ms after start")
            program.end_with_escape(window)
        expect("screen size after Esc", server.screen_size(), START)
        with open(program.output) as f:
            said = f.read().splitlines()
        expect(f"lines the program said {said}", len(said), 1)
        expect(f'the line says the screen reader is left out: "{said[0]}"',
               "screen reader" in said[0], True)


@case(name=["SIGTERM", "SIGINT"])
def a_signal_ends_a_start_that_a_silent_bus_holds(crossword, name):
    with XServer("xorg") as server, silent_bus(server, "silent_session_bus") as env:
        with started_with_default_signals(crossword, server, name, env=env) as program:
            expect("the handlers stand",
                   wait_until(lambda: _catches(program.process.pid, getattr(signal, name)), 5,
                              interval=0.001), True)
            program.send_signal(getattr(signal, name))
            end_and_check_restore(program, server, f"{name} during the start")
        expect("the root window's record after the end", record_on_root(server), None)


def _sockets(pid):
    """How many sockets the process pid holds open: a server's listening ones and one for
    each client."""
    folder = f"/proc/{pid}/fd"
    count = 0
    for fd in os.listdir(folder):
        try:
            count += os.readlink(os.path.join(folder, fd)).startswith("socket:")
        except OSError:
            pass
    return count


@case
def the_start_keeps_a_server_that_ends_with_its_last_client(crossword):
    """An X server that ends with its last client ends when the program's first look at it
    closes its connection, unless Qt's connection is made first."""
    with XServer("xvfb", *START, ends_with_last_client=True) as server:
        listening = _sockets(server.process.pid)
        with Program(crossword, server) as program:
            # No other client may come first: its end would end the server.
            expect("the program's connection to the server",
                   wait_until(lambda: _sockets(server.process.pid) > listening, 10,
                              interval=0.001), True)
            start_and_check_window(program, server, START)
            program.send_signal(signal.SIGTERM)
            expect("exit code after SIGTERM", program.wait_exit(), 0)


@case
def without_a_usable_font_one_line_and_exit_1(crossword):
    with XServer("xorg") as server:
        config = os.path.join(server.tmp, "fonts.conf")
        with open(config, "w") as f:
            f.write('<?xml version="1.0"?>\n<fontconfig></fontconfig>\n')
        env = dict(session_env(server), FONTCONFIG_FILE=config)
        with Program(crossword, server, env=env) as program:
            expect("exit code without a font", program.wait_exit(), 1)
        with open(program.output) as f:
            said = f.read().splitlines()
        expect(f"lines the program said {said}", len(said), 1)
        expect(f'the line says that no font is there: "{said[0]}"', "font" in said[0], True)
        expect("screen size after the refusal", server.screen_size(), START)
        expect("the root window's record after the refusal", record_on_root(server), None)


# What the program sets for Qt alone, which nothing that it starts may inherit.
PROGRAMS_OWN_SETTINGS = ["QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR", "QT_FONT_DPI",
                         "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"]


def environment_of(pid):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            entries = f.read().split(b"\0")
    except OSError:
        return None
    return dict(entry.decode(errors="replace").partition("=")[::2] for entry in entries if entry)


@case
def a_bus_that_the_program_launches_inherits_none_of_its_settings(crossword):
    """Without a session bus, the screen reader's bridge has libdbus launch one for the
    display; that daemon outlives the program and starts every later service."""
    if subprocess.run(["sh", "-c", "command -v dbus-launch"], capture_output=True).returncode:
        raise Unavailable("dbus-launch is not installed")
    with XServer("xvfb", *START) as server:
        # The daemons launched for this case's program carry this case's own folder: others
        # launched for programs of other cases may outlive their servers for a while.
        # dbus-launch keeps the launched bus's address in the home folder, which a package
        # build's suite may not write: the session gets a home of its own.
        home = os.path.join(server.tmp, "home")
        os.makedirs(home, 0o700)
        env = dict(session_env(server), HOME=home, DBUS_SESSION_BUS_ADDRESS=None,
                   QT_QPA_PLATFORM=None)
        daemons = []
        try:
            with Program(crossword, server, env=env) as program:
                start_and_check_window(program, server, START)

                def launched():
                    daemons[:] = [pid for pid in processes_named("^dbus-daemon$")
                                  if (environment_of(pid) or {}).get("XDG_RUNTIME_DIR")
                                  == env["XDG_RUNTIME_DIR"]]
                    return daemons

                # Qt may ask for the bus from two threads at once, and libdbus then launches two.
                expect("bus daemons launched for the display", bool(wait_until(launched, 5)),
                       True)
                program.send_signal(signal.SIGTERM)
                expect("exit code after SIGTERM", program.wait_exit(), 0)
            for daemon in daemons:
                inherited = environment_of(daemon) or {}
                expect(f"the program's settings in the environment of the bus daemon {daemon}",
                       {name: inherited[name] for name in PROGRAMS_OWN_SETTINGS
                        if name in inherited}, {})
        finally:
            for pid in daemons:
                os.kill(pid, signal.SIGTERM)


@case(server_kind=["xvfb", "xorg"])
def a_screen_of_8_bits_per_pixel_is_refused_with_one_line(crossword, server_kind):
    """Qt has nothing to paint with on an 8-bit screen: the program says so and ends before
    it switches the display."""
    with XServer(server_kind, *START, depth=8) as server:
        runtime = os.path.join(server.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        # A session's own runtime folder, so that Qt has nothing of its own to say.
        with Program(crossword, server, env={"XDG_RUNTIME_DIR": runtime}) as program:
            expect("exit code on an 8-bit screen", program.wait_exit(), 1)
            with open(program.output) as f:
                output = f.read()
            expect("the program's output", output,
                   "crossword: the screen has 8 bits per pixel; the crossword needs at least 15\n")
        expect("screen size after the refusal", server.screen_size(), START)


@case
def refused_switch_keeps_the_screen_and_still_ends_cleanly(crossword, sendclose):
    with XServer("xvfb", *START) as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, START)
            program.request_close(window, sendclose)
            end_and_check_restore(program, server, "a close request")


@case
def refused_switch_shows_the_white_shape_beside_the_picture(crossword):
    with XServer("xvfb", *START) as server:
        with Program(crossword, server) as program:
            start_and_check_window(program, server, START)
            # The background keeps its 1012 x 756 at window 4, 4 (screen 6, 6); right of it and
            # below it the white shape shows, its black outline on the window's outermost
            # pixels: screen x 2 and 1277, y 2 and 1021.
            points = [
                ("left outline", (2, 600), BLACK),
                ("top outline right of the picture", (1100, 2), BLACK),
                ("right outline", (1277, 600), BLACK),
                ("bottom outline", (1100, 1021), BLACK),
                ("white inside the right outline", (1276, 600), WHITE),
                ("white right of the picture", (1200, 300), WHITE),
                ("white below the picture", (600, 900), WHITE),
            ]
            # The first paint may follow the mapping by a few milliseconds; the screen behind
            # the window is black, so an unpainted window shows no white.
            def pixels():
                picture = server.screenshot(os.path.join(server.tmp, "refused.png"))
                return [picture.pixel(*point) for _, point, _ in points]

            seen = wait_until(lambda seen: seen == [colour for _, _, colour in points], 3,
                              read=pixels, interval=0.1)
            for (name, point, colour), pixel in zip(points, seen):
                expect(f"pixel {point} ({name})", pixel, colour)
            program.send_signal(signal.SIGTERM)
            expect("exit code after SIGTERM", program.wait_exit(), 0)


@case
def a_screen_too_small_still_takes_the_window_and_esc(crossword):
    """At 1024 x 600, where the switch is refused, the window is cut to the screen: the buttons
    at top 695 lie outside it, and Esc still ends the program."""
    with XServer("xvfb", 1024, 600) as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, (1024, 600))
            program.end_with_escape(window)
            expect("screen size after Esc", server.screen_size(), (1024, 600))


@case
def escape_ends_the_program_and_restores(crossword):
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.focus(window)
            server.key("Escape")
            end_and_check_restore(program, server, "Esc")


@case
def someone_elses_switch_is_undone_to_the_start_size(crossword, sendclose):
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            server.run(["xrandr", "-s", "800x600"])
            expect("screen size after another client's switch", server.screen_size(), (800, 600))
            program.request_close(window, sendclose)
            end_and_check_restore(program, server, "a close request")


@case(how=["close_request", "SIGTERM"])
def ends_and_restores_while_the_hint_dialog_is_up(crossword, how, sendclose):
    """A close request from outside ends the run also while the modal dialog blocks the window."""
    with XServer("xorg") as server:
        with Program(crossword, server) as program:
            window = start_and_check_window(program, server, SWITCHED)
            program.focus(window)
            # The hint button, client 632..731 x 695..720, in the window at 2, 2.
            server.click(2 + 681, 2 + 707)
            program.find_window("Подсказка")
            if how == "close_request":
                program.request_close(window, sendclose)
            else:
                program.send_signal(getattr(signal, how))
            end_and_check_restore(program, server, f"{how} with the dialog up")


@case
def window_covers_a_primary_screen_away_from_the_corner(crossword, sendclose):
    """With another monitor left of or above the primary one, the primary screen does not
    start at 0, 0; the window covers that screen, not the desktop's corner."""
    with XServer("xorg") as server:
        # A second monitor, made primary, right of the first one.
        server.run(["xrandr", "--addmode", "DUMMY1", "1024x768"])
        server.run(["xrandr", "--fb", "2304x1024", "--output", "DUMMY1", "--mode", "1024x768",
                    "--pos", "1280x0", "--primary"])
        # A full query makes the dummy driver probe its outputs, as a desktop's own tools
        # do; until then the server's current configuration still shows the old layout.
        server.run(["xrandr"])
        with Program(crossword, server) as program:
            window = program.find_window(TITLE)
            expected = (1282, 2, 1020, 764)
            expect("window geometry (x, y, width, height)",
                   program.wait_geometry(window, expected), expected)
            program.request_close(window, sendclose)
            expect("exit code after a close request", program.wait_exit(), 0)


@case(server_kind=["switching", "fixed", "offscreen"])
def backend(server_kind, displaysettings_test):
    # "switching" cases run on Xorg, "fixed" on Xvfb; "offscreen" runs Qt offscreen while the
    # Xorg server is in DISPLAY, which the library must leave untouched.
    kind = {"switching": "xorg", "fixed": "xvfb", "offscreen": "xorg"}[server_kind]
    with XServer(kind, *START) as server:
        started = time.monotonic()
        result = server.run([displaysettings_test, server_kind], check=False, timeout=30)
        elapsed = time.monotonic() - started
        sys.stdout.write(result.stdout + result.stderr)
        expect("displaysettings_test exit code", result.returncode, 0)
        expect("screen size after the backend test", server.screen_size(), START)
        print(f"backend cases took {elapsed * 1000:.0f} ms in all")


if __name__ == "__main__":
    sys.exit(main())
