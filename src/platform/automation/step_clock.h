// The time of a run that keeps time by its script's `wait` steps: what has passed, and the
// fake clock moved on with it in whole seconds; and the timers that fire as it passes.
#pragma once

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

// Time passes on the clock until `until`: each timer (of a TimerTable) that falls due
// meanwhile fires in turn, `fire(window, id)` sending its WM_TIMER and letting the program
// handle what follows.
template <typename Timers, typename Fire>
void RunTimersUntil(Timers& timers, StepClock& clock, FakeClock* fake, long long until, Fire fire) {
    while (auto* next = timers.NextDue(until)) {
        clock.MoveTo(next->due, fake);
        next->due += next->interval;
        fire(next->window, next->id);
    }
    clock.MoveTo(until, fake);
}

}  // namespace kiv
