// Which day's notification was sent last, kept in "kiv.ntf" of the data folder, so that
// each day is announced once, whichever copy of Kiv (the window program or a daily check)
// announces it. The file holds one line, the day as YYYY-MM-DD.
#pragma once

#include <optional>

#include "store/calendar.h"

namespace kiv {

class Files;

inline constexpr const char* kAnnouncedDayFileName = "kiv.ntf";

enum class DayClaim {
    Claimed,    // the day is marked announced now: this caller sends its notification
    Announced,  // it was announced already
    Busy,       // the data folder's lock could not be had (another copy keeps it)
    Failed,     // the file could not be written
};

// The day announced last; nothing when none was, or the file holds no day.
std::optional<Date> ReadAnnouncedDay(Files& files);

// Under the data folder's lock: marks today announced unless it was. previous receives the
// day announced before, for GiveBackDay.
DayClaim ClaimDay(Files& files, const Date& today, std::optional<Date>* previous);

// A notification that could not be sent: under the lock, the day announced before is
// written back, unless another copy has announced a day meanwhile.
void GiveBackDay(Files& files, const Date& today, const std::optional<Date>& previous);

}  // namespace kiv
