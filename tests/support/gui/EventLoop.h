// Running the toolkit's events from a test: the test process's application object is the
// program's own (so that every window shares its one context), with start-up left to the
// tests; simulated input, paints and timers need the events run for a while.
#pragma once

class wxWindow;

// Runs the toolkit's events for at least ms milliseconds (simulated input goes through the
// X server and comes back asynchronously).
void Pump(int ms = 40);

// Destroys a top-level window and runs the idle processing that really deletes it.
void DestroyNow(wxWindow* window);
