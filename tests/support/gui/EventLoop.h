// Running the toolkit's events from a test: the test process's application object is the
// program's own (so that every window shares its one context), with start-up left to the
// tests; simulated input, paints and timers need the events run for a while.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

class wxWindow;

// How long a test waits for a state before it fails: far more than any state takes, so that
// a loaded machine or the sanitizer build never fails a test that would pass.
constexpr int kStateDeadlineMs = 10000;

// Runs the toolkit's events for at least ms milliseconds (simulated input goes through the
// X server and comes back asynchronously). Only for checks that something does not happen:
// wait for a state with PumpUntil wherever there is one.
void Pump(int ms = 40);

// Runs the toolkit's events until done() holds, for at most deadlineMs: success when it
// held, otherwise a failure that says "waited <deadlineMs> ms for <what>". what names the
// state waited for, as the failure should read ("the canvas's first paint").
::testing::AssertionResult PumpUntil(const std::function<bool()>& done, const std::string& what,
                                     int deadlineMs = kStateDeadlineMs);

// Runs what is queued for the program: every X event the server has sent so far (after a
// round trip, so that input made by the simulator or another client is in the queue), the
// pending toolkit events and idle processing, and window's requested repaint, if any, until
// nothing is left.
void Settle(wxWindow* window = nullptr);

// Whether a top-level window has been deleted (its idle-time deletion done); the pointer is
// only compared.
bool IsDeleted(wxWindow* window);
// Destroys a top-level window and runs the idle processing that really deletes it.
void DestroyNow(wxWindow* window);
