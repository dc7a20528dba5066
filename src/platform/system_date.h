// Setting the system date. On a real clock Kiv asks the system's time service
// (org.freedesktop.timedate1 on the system bus) to move the clock, interactively, so that
// the desktop's authentication agent asks the user for the rights: Kiv never runs as root
// and never asks for a password itself. On the fake clock (KIV_CLOCK) the fake clock's
// date is set instead. Either way the time of day stays as it was.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

class Clock;
class FakeClock;

// Why a date was not set.
enum class DateRefusal {
    None,            // the date was set
    NoSuchDate,      // the calendar has no such day (2023-02-29)
    ServiceMissing,  // no time service answers (no system bus, nothing owns the name)
    RightsDenied,    // the user may not set the clock, or no one could be asked
    AutomaticSync,   // the clock is synchronised from the network and may not be set by hand
    Failed,          // any other answer; detail holds the service's words
};

struct DateAnswer {
    DateRefusal refusal = DateRefusal::None;
    std::string detail;  // Windows-1252: what the service said, when it said anything

    bool Set() const { return refusal == DateRefusal::None; }
};

// Called over and over while the time service has not answered yet (its password prompt
// may be up for minutes), so that the program keeps its windows painted meanwhile.
using WhileWaiting = std::function<void()>;

class SystemDate {
public:
    virtual ~SystemDate() = default;
    // Moves the clock to the date, keeping the local time of day.
    virtual DateAnswer SetDate(int year, int month, int day, const WhileWaiting& whileWaiting) = 0;
};

// Sets the fake clock's date.
std::unique_ptr<SystemDate> MakeFakeClockDate(FakeClock& clock);
// Asks the time service on the bus at busAddress (a D-Bus address), or on the system bus
// when busAddress is empty.
std::unique_ptr<SystemDate> MakeTimeServiceDate(std::string busAddress);
// The fake clock's date when clock is a FakeClock; else the time service, on the bus
// KIV_TIME_BUS names or on the system bus.
std::unique_ptr<SystemDate> MakeSystemDate(Clock& clock);

// The move, in seconds, that takes the clock from now to the same local time of day on
// the date (in the process's time zone). Where that time happens twice on the date (the
// hour the clocks go back) the first of the two is taken; where it does not happen at all
// (the hour the clocks go forward) the time moves on by the gap, as a wall clock would.
// Nothing when the date cannot be represented.
std::optional<std::int64_t> SecondsToSameTimeOn(std::time_t now, int year, int month, int day);

// How a D-Bus error of the time service reads as a refusal: matched by its name, since
// several different refusals share one error number.
DateRefusal RefusalOfBusError(std::string_view errorName);

// The word of a refusal in scripts and transcripts ("denied"), and back; nothing for a
// word that names none. None has the word "set".
std::string_view RefusalWord(DateRefusal refusal);
std::optional<DateRefusal> RefusalOfWord(std::string_view word);

}  // namespace kiv
