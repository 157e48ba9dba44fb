# SPDX-FileCopyrightText: 2026 Crossword developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""start_ahead.py: the start's reading thread on a real X server: its rules, each checked in a
process of its own on Qt's xcb platform (tests/startahead/startahead_test.cpp), and a whole
start of the program, painted and closed, which under build-tsan is ThreadSanitizer's run."""

import sys

from board_look import SWITCHED, start_and_check_window
from xharness import Program, XServer, case, expect, main

RULES = ["TheReadingThreadIsNotTakenForQtsMainThread", "QtMovesNoEntryOfTheEnvironment",
         "QtSetsTheLocaleThatIsSetAlready", "QApplicationLeavesTheFontConfigurationUnread",
         "EditBoxesMadeInTheirFontLookUpNoOtherFace", "TheBackingStoreIsAnImageOfTheWindowsSize"]


@case(rule=RULES)
def each_rule_holds_on_xcb(startahead_test, rule):
    with XServer("xvfb", *SWITCHED) as server:
        result = server.run([startahead_test, f"--gtest_filter=StartAhead.{rule}"],
                            check=False, timeout=60)
        sys.stdout.write(result.stdout + result.stderr)
        expect(f"{rule} exit code", result.returncode, 0)
        expect(f"{rule} ran", "[  PASSED  ] 1 test" in result.stdout, True)


@case(timeout=120)
def a_whole_start_painted_and_closed(crossword):
    # Started as the desktop starts it, with a launch id for Qt to take.
    with XServer("xvfb", *SWITCHED) as server, \
            Program(crossword, server, env={"DESKTOP_STARTUP_ID": "start_ahead_TIME0"}) as program:
        window = start_and_check_window(program, server, SWITCHED)
        program.end_with_escape(window)
        with open(program.output, errors="replace") as f:
            output = f.read()
        expect("ThreadSanitizer's findings", "ThreadSanitizer" not in output, True)
        print(output[-2000:])


if __name__ == "__main__":
    sys.exit(main())
