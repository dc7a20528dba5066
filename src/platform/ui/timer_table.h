// The timers of one Ui, as both backends keep them: each window's timers by id, with the
// interval and when each falls due next (on the step clock of a scripted run). Timer has
// at least `window`, `id`, `interval` and `due`; a backend adds what it needs to run one.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/ui/ui.h"

namespace kiv {

template <typename Timer>
class TimerTable {
public:
    // Sets the timer in place of the one the window had with the id, if any.
    Timer& Set(Timer timer) {
        Kill(timer.window, timer.id);
        timers_.push_back(std::move(timer));
        return timers_.back();
    }
    // False when the window had no timer with the id.
    bool Kill(WindowHandle window, unsigned id) {
        return std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
    }
    void KillAll(WindowHandle window) {
        std::erase_if(timers_, [&](const Timer& t) { return t.window == window; });
    }
    void Clear() { timers_.clear(); }
    // The timer due first, when it is due by `until`; null otherwise.
    Timer* NextDue(long long until) {
        auto next = std::min_element(timers_.begin(), timers_.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        return next != timers_.end() && next->due <= until ? &*next : nullptr;
    }

private:
    std::vector<Timer> timers_;
};

}  // namespace kiv
