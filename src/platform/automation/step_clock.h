// The time of a run that keeps time by its script's `wait` steps: what has passed, and the
// fake clock moved on with it in whole seconds; and which timer fires next.
#pragma once

#include <algorithm>

#include "platform/clock.h"

namespace kiv {

struct StepClock {
    long long elapsedMs = 0;  // time moved by `wait` steps
    long long movedMs = 0;    // of it, what the clock has been moved by

    // The time is ms now: the fake clock (if any) moves on by the whole seconds passed.
    void MoveTo(long long ms, FakeClock* clock) {
        elapsedMs = ms;
        long long seconds = (elapsedMs - movedMs) / 1000;
        if (clock && seconds > 0) clock->Advance(seconds);
        movedMs += seconds * 1000;
    }
};

// The timer (each with `due`) due first if it is due by `until`, else timers.end().
template <typename Timers>
auto NextDueTimer(Timers& timers, long long until) {
    auto next = std::min_element(timers.begin(), timers.end(),
                                 [](const auto& a, const auto& b) { return a.due < b.due; });
    return next != timers.end() && next->due <= until ? next : timers.end();
}

}  // namespace kiv
