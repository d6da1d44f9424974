// Polling for a state, with the failure that names it.
#include "Wait.h"

#include <chrono>
#include <thread>

::testing::AssertionResult PollUntil(const std::function<bool()>& holds, const std::string& what,
                                     int ms, const std::function<void()>& beforeEach) {
    // The steady clock keeps a change of the system time from shortening or stretching the wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        if (beforeEach)
            beforeEach();
        // Checked before the deadline, so even ms = 0 polls once and a state reached during the
        // last sleep still succeeds.
        if (holds())
            return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() > end)
            return ::testing::AssertionFailure() << "waited " << ms << " ms for " << what;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
