// Waiting for a state outside the test's own event loop (another thread, another process, the
// X server): polled every few milliseconds until it holds or the time is up. A wait that ends
// without its state says what it waited for.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

// Success when holds() held within ms; otherwise a failure that says "waited <ms> ms for
// <what>". what names the state as the failure should read ("the pool's workers to leave").
// beforeEach, when given, runs before every poll (flushing a connection, for instance).
::testing::AssertionResult PollUntil(const std::function<bool()>& holds, const std::string& what,
                                     int ms, const std::function<void()>& beforeEach = {});
