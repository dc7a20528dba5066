// The clock. The real one asks the system on every call; the fake one counts seconds of
// local time from 1970 and turns them into dates with the proleptic Gregorian calendar,
// so its dates and weekdays hold for any year a test picks.
#include "platform/clock.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>

namespace kiv {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month has to be 1 to 12, as it indexes the table; IsValidDate tests it before calling here.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

// Division rounding down, where C++ rounds toward zero. Second -1 falls on day -1 with 86399
// seconds into it; plain division would give day 0 and a negative time of day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Days from 1970-01-01 to the date. Counting in 400-year eras that start on 1 March puts
// the leap day at the end of each counted year, so it needs no special case.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // January and February count as the last months of the year before.
    year -= month <= 2;
    std::int64_t era = FloorDiv(year, 400);
    std::int64_t yearOfEra = year - era * 400;
    std::int64_t monthFromMarch = (month + 9) % 12;
    // The first term gives the days before a month counted from March: 0, 31, 61, 92 for March to
    // June.
    std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 is the count from 0000-03-01 to 1970-01-01. For
    // 1970-01-01 the year is 1969, so era 4, year 369, day 306: 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysFromCivil; it leaves the time of day and the weekday alone.
void CivilFromDays(std::int64_t days, LocalTime& out) {
    days += 719468;
    std::int64_t era = FloorDiv(days, 146097);
    std::int64_t dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365. On an era's last day, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the correction it would be 400, a year past the
    // era.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    out.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    out.month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    // January and February go back to the following calendar year, undoing the shift made on the
    // way in.
    out.year = static_cast<int>(yearOfEra + era * 400 + (out.month <= 2));
}

std::int64_t ToSeconds(const LocalTime& time) {
    return DaysFromCivil(time.year, time.month, time.day) * kSecondsPerDay + time.hour * 3600LL + time.minute * 60LL +
           time.second;
}

LocalTime FromSeconds(std::int64_t seconds) {
    LocalTime time;
    std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    std::int64_t ofDay = seconds - days * kSecondsPerDay;
    CivilFromDays(days, time);
    time.hour = static_cast<int>(ofDay / 3600);
    time.minute = static_cast<int>(ofDay / 60 % 60);
    time.second = static_cast<int>(ofDay % 60);
    // Sunday is 0, so day 0 gives 4. The second modulo keeps days before 1970 in range: day -5
    // gives -1, then 6, a Saturday.
    time.weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    return time;
}

class RealClock : public Clock {
public:
    LocalTime Now() override {
        std::time_t now = std::time(nullptr);
        std::tm parts{};
        localtime_r(&now, &parts);
        LocalTime time;
        time.year = parts.tm_year + 1900;
        // The C library counts months from 0 and years from 1900.
        time.month = parts.tm_mon + 1;
        time.day = parts.tm_mday;
        time.hour = parts.tm_hour;
        time.minute = parts.tm_min;
        time.second = parts.tm_sec;
        time.weekday = parts.tm_wday;
        return time;
    }

    // Needs the right to set the clock (CAP_SYS_TIME); without it the answer is false.
    bool SetDate(int year, int month, int day) override {
        if (!IsValidDate(year, month, day)) return false;
        timespec now{};
        if (clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
        std::tm parts{};
        localtime_r(&now.tv_sec, &parts);
        parts.tm_year = year - 1900;
        parts.tm_mon = month - 1;
        parts.tm_mday = day;
        // Lets mktime work out whether daylight saving applies on the new date. Today's flag could
        // move the time by an hour when the two dates differ in it.
        parts.tm_isdst = -1;
        std::time_t moved = std::mktime(&parts);
        if (moved == static_cast<std::time_t>(-1)) return false;
        // The fraction of the current second is carried over, so only the date is meant to change.
        timespec target{moved, now.tv_nsec};
        return clock_settime(CLOCK_REALTIME, &target) == 0;
    }
};

// The caller has to make sure the text reaches at + count. On failure out may hold the digits read
// so far.
bool ReadDigits(const std::string& text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

// The start's weekday is not used; Now works it out from the date.
FakeClock::FakeClock(LocalTime start) : seconds_(ToSeconds(start)) {}

LocalTime FakeClock::Now() { return FromSeconds(seconds_); }

bool FakeClock::SetDate(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) return false;
    // The time of day is kept across the change: at 23:30 the clock still reads 23:30 on the new
    // date.
    std::int64_t ofDay = seconds_ - FloorDiv(seconds_, kSecondsPerDay) * kSecondsPerDay;
    seconds_ = DaysFromCivil(year, month, day) * kSecondsPerDay + ofDay;
    return true;
}

void FakeClock::Set(const LocalTime& time) { seconds_ = ToSeconds(time); }

void FakeClock::Advance(std::int64_t seconds) { seconds_ += seconds; }

std::unique_ptr<Clock> MakeRealClock() { return std::make_unique<RealClock>(); }

// The fixed length is tested first, which makes the indexing below it valid. out is written only
// on success.
bool ParseClockText(const std::string& text, LocalTime& out) {
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':') return false;
    LocalTime time;
    if (!ReadDigits(text, 0, 4, time.year) || !ReadDigits(text, 5, 2, time.month) || !ReadDigits(text, 8, 2, time.day) ||
        !ReadDigits(text, 11, 2, time.hour) || !ReadDigits(text, 14, 2, time.minute)) {
        return false;
    }
    if (!IsValidDate(time.year, time.month, time.day) || time.hour > 23 || time.minute > 59) return false;
    // The round trip through seconds fills in the weekday, which the text does not give.
    out = FromSeconds(ToSeconds(time));
    return true;
}

// An unset or empty variable gives the real clock. Null means the text was malformed, so the
// caller has to tell it from a usable clock.
std::unique_ptr<Clock> MakeClockFromEnvironment() {
    const char* text = std::getenv("KIV_CLOCK");
    if (!text || !*text) return MakeRealClock();
    LocalTime start;
    if (!ParseClockText(text, start)) {
        std::fprintf(stderr, "kiv: KIV_CLOCK=\"%s\" is not a time written as YYYY-MM-DD HH:MM\n", text);
        return nullptr;
    }
    return std::make_unique<FakeClock>(start);
}

std::string IcalUtcStampNow() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[24];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace kiv
