// SPDX-FileCopyrightText: 2026 Crossword developers
// SPDX-License-Identifier: GPL-3.0-or-later
// sessionbus.h: the buses that Qt's screen-reader bridge connects to, named so that the
// search for one fails at once where none can be found or where one does not answer.
#pragma once

// Before the reading ahead starts (it reads the environment): where the session names no bus
// and none can be found or launched, names one that no transport takes, so that Qt's
// screen-reader bridge fails at once instead of trying to launch one.
void NameNoBusWhereNoneCanBeFound();

// Before the reading ahead starts: the session bus (the one the session names, or the one in
// the user's runtime folder) and the accessibility bus that the session names are each given
// about a second to answer. Where one does not, the bridge is given no bus at all, said in one
// line on standard error: a bus that takes a connection and never answers would otherwise hold
// the start for good, as the bridge connects while the first form is built.
void LeaveOutBusesThatDoNotAnswer();

// Once Qt runs, before GiveBackTheEnvironment: where the bus is named by an address that no
// transport takes, the bridge is made now, while it still reads that address.
void MakeTheBridgeWhereNoBusIsNamed();
