#include "platform/system_date.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "scoped_env.h"

namespace kiv {
namespace {

// Central European time by its POSIX rule, so that no time zone database is needed:
// summer time from the last Sunday of March, 02:00, to the last Sunday of October, 03:00.
constexpr const char* kBerlinRule = "CET-1CEST,M3.5.0,M10.5.0/3";

std::time_t Utc(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

class InTimeZone : public ::testing::Test {
protected:
    void Use(const char* zone) {
        env_.emplace().Set("TZ", zone);
        tzset();
    }
    void TearDown() override {
        env_.reset();
        tzset();
    }

private:
    std::optional<testing::ScopedEnv> env_;
};

struct MoveRow {
    const char* name;
    std::time_t now;
    int year, month, day;
    std::time_t expected;  // the moment the clock is moved to
};

TEST_F(InTimeZone, TheTimeOfDayIsKeptAcrossSummerTimeAndTheDoubledHourIsTheFirst) {
    Use(kBerlinRule);
    const MoveRow rows[] = {
        // 10:00 CET in January to 10:00 CEST in July: not a whole number of days.
        {"winter to summer", Utc(2026, 1, 15, 9, 0), 2026, 7, 15, Utc(2026, 7, 15, 8, 0)},
        {"summer to winter", Utc(2026, 7, 15, 8, 0), 2026, 1, 15, Utc(2026, 1, 15, 9, 0)},
        {"the same day", Utc(2026, 7, 15, 8, 0), 2026, 7, 15, Utc(2026, 7, 15, 8, 0)},
        // 02:30 on 25 October happens twice: the first, still in summer time, is taken,
        // whether the clock reads winter or summer time now.
        {"doubled hour from winter", Utc(2026, 1, 10, 1, 30), 2026, 10, 25, Utc(2026, 10, 25, 0, 30)},
        {"doubled hour from summer", Utc(2026, 7, 1, 0, 30), 2026, 10, 25, Utc(2026, 10, 25, 0, 30)},
        // 02:30 on 29 March does not exist: the clock shows 03:30, as a wall clock would.
        {"skipped hour", Utc(2026, 1, 10, 1, 30), 2026, 3, 29, Utc(2026, 3, 29, 1, 30)},
        {"leap day", Utc(2027, 1, 1, 11, 0), 2028, 2, 29, Utc(2028, 2, 29, 11, 0)},
    };
    for (const MoveRow& row : rows) {
        // A mktime of the other season first: the answer must not depend on it.
        std::tm other{};
        other.tm_year = 126, other.tm_mon = 6, other.tm_mday = 1, other.tm_isdst = -1;
        std::mktime(&other);
        std::optional<std::int64_t> move = SecondsToSameTimeOn(row.now, row.year, row.month, row.day);
        ASSERT_TRUE(move.has_value()) << row.name;
        EXPECT_EQ(row.now + *move, row.expected) << row.name;
    }
}

TEST_F(InTimeZone, InUniversalTimeTheMoveIsWholeDays) {
    Use("UTC0");
    std::optional<std::int64_t> move = SecondsToSameTimeOn(Utc(1993, 9, 14, 8, 17), 1995, 3, 14);
    ASSERT_TRUE(move.has_value());
    EXPECT_EQ(*move, 546LL * 86400);
}

TEST(TimeServiceErrors, AreToldApartByName) {
    const std::pair<const char*, DateRefusal> rows[] = {
        {"org.freedesktop.timedate1.AutomaticTimeSyncEnabled", DateRefusal::AutomaticSync},
        {"org.freedesktop.DBus.Error.AccessDenied", DateRefusal::RightsDenied},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", DateRefusal::RightsDenied},
        {"org.freedesktop.DBus.Error.ServiceUnknown", DateRefusal::ServiceMissing},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", DateRefusal::ServiceMissing},
        {"org.freedesktop.DBus.Error.Spawn.ChildExited", DateRefusal::ServiceMissing},
        {"org.freedesktop.DBus.Error.InvalidArgs", DateRefusal::Failed},
        {"System.Error.EHOSTUNREACH", DateRefusal::Failed},
        {"org.freedesktop.DBus.Error.Timeout", DateRefusal::Failed},
    };
    for (const auto& [name, refusal] : rows) EXPECT_EQ(RefusalOfBusError(name), refusal) << name;
}

TEST(FakeClockDate, SetsTheFakeClocksDateKeepingTheTimeAndRefusesDaysThatDoNotExist) {
    FakeClock clock(LocalTime{1993, 9, 14, 8, 17, 30, 2});
    std::unique_ptr<SystemDate> date = MakeSystemDate(clock);
    EXPECT_TRUE(date->SetDate(1995, 3, 14, {}).Set());
    LocalTime now = clock.Now();
    EXPECT_EQ(now.year, 1995);
    EXPECT_EQ(now.month, 3);
    EXPECT_EQ(now.day, 14);
    EXPECT_EQ(now.hour * 3600 + now.minute * 60 + now.second, 8 * 3600 + 17 * 60 + 30);
    EXPECT_EQ(date->SetDate(1995, 2, 29, {}).refusal, DateRefusal::NoSuchDate);
    EXPECT_EQ(clock.Now().month, 3);
}

}  // namespace
}  // namespace kiv
