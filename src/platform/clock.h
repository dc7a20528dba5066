// The clock: today's date and the time of day, real or fake, and setting the date.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kiv {

struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 Sunday .. 6 Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    // Read afresh on every call: nothing caches today.
    virtual LocalTime Now() = 0;
    // Sets the system date, keeping the time of day. False when refused or when the date
    // does not exist (2023-02-29).
    virtual bool SetDate(int year, int month, int day) = 0;
};

class FakeClock : public Clock {
public:
    explicit FakeClock(LocalTime start);
    LocalTime Now() override;
    bool SetDate(int year, int month, int day) override;
    void Set(const LocalTime& time);
    void Advance(std::int64_t seconds);
    // Seconds since 1970-01-01 00:00 of the fake local time.
    std::int64_t Seconds() const { return seconds_; }

private:
    std::int64_t seconds_;
};

std::unique_ptr<Clock> MakeRealClock();
// Parses "YYYY-MM-DD HH:MM" (KIV_CLOCK), exactly so: years 0001 to 9999, a day that exists
// in its month, hours 00 to 23, minutes 00 to 59. Fills in the weekday; the seconds are 0.
// False, with out untouched, when the text is not such a time.
bool ParseClockText(const std::string& text, LocalTime& out);

// The real time now in UTC as an iCalendar stamp ("20270101T120000Z"), for the DTSTAMP of
// what Kiv writes to calendars.
std::string IcalUtcStampNow();
// KIV_CLOCK's fake clock when set, else the real clock. When KIV_CLOCK is set but not a
// valid time, says so on standard error and returns nullptr: the program must refuse to
// start rather than run on a clock the user did not ask for.
std::unique_ptr<Clock> MakeClockFromEnvironment();

}  // namespace kiv
