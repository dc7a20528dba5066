// The day's notification as composed from today's items, for each thing the service can
// show; and the day announced last, claimed once and given back after a failed send.
#include "events/day_notification.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "platform/files.h"
#include "store/announced_day.h"
#include "store/category.h"

namespace kiv {
namespace {

// Composes day notifications from lists of events and ticklers built in memory, under two sets of
// service capabilities, and compares the summary, body, urgency, icon and actions. Nothing is
// sent: the composer returns an optional, empty when there is nothing to say. The later tests run
// claim, read and give-back on a temporary directory, where the state carried between calls is the
// date in kiv.ntf. A claim also reports the day it replaced, and the give-back needs that value to
// restore the file, so the two calls share one variable.
TodaysEvent Event(const char* notice, bool due, int daysAhead, std::uint16_t category, std::int16_t priority) {
    TodaysEvent item;
    item.event.notice = notice;
    item.event.category = category;
    item.event.priority = priority;
    item.due = due;
    item.daysAhead = daysAhead;
    return item;
}

// The two sets differ in the first and third flags. Under kEverything the tests below expect
// escaped markup and two actions, under kPlain neither.
const NotifyCapabilities kEverything{true, true, true};
const NotifyCapabilities kPlain{false, true, false};

TEST(DayNotification, NothingToSayIsNoNotification) {
    // An empty day yields no notification, yet DaySummary still has a sentence for it, so the text
    // can be asked for on its own.
    EXPECT_FALSE(ComposeDayNotification({}, kEverything));
    EXPECT_EQ(DaySummary({}), "Kiv: nothing due today");
}

struct SummaryCase {
    std::size_t events, ticklers;
    const char* summary;
};

// The noun follows its own count, and "today" stands after the first group named: 3 and 2 give "3
// events today and 2 ticklers", while 0 and 2 drop the events and give "2 ticklers today".
TEST(DayNotification, SummaryCountsEventsAndTicklers) {
    const SummaryCase cases[] = {
        {1, 0, "Kiv: 1 event today"},
        {2, 0, "Kiv: 2 events today"},
        {1, 1, "Kiv: 1 event today and 1 tickler"},
        {3, 2, "Kiv: 3 events today and 2 ticklers"},
        {0, 2, "Kiv: 2 ticklers today"},
    };
    for (const SummaryCase& c : cases) {
        TodaysItems items;
        for (std::size_t i = 0; i < c.events; ++i) items.events.push_back(Event("x", true, 0, CategoryNone, 1));
        items.ticklers.assign(c.ticklers, "t");
        auto n = ComposeDayNotification(items, kEverything);
        // Reading through an empty optional is undefined, so the test has to stop here if nothing
        // was composed.
        ASSERT_TRUE(n);
        EXPECT_EQ(n->summary, c.summary);
    }
}

TEST(DayNotification, BodyIsOneLinePerItemInTheCheckOrder) {
    TodaysItems items;
    // Anna, 3 days ahead, stands before Car, 1 day ahead, to show that the body keeps the given
    // order and does not sort by date. The ticklers come last and have no day prefix.
    items.events = {Event("Rent", true, 0, CategoryBill, 2), Event("Anna", false, 3, CategoryBirthday, 2),
                    Event("Car", false, 1, CategoryVehicle, 2)};
    items.ticklers = {"Water the plants"};
    auto n = ComposeDayNotification(items, kPlain);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->body, "today: Rent\nin 3 days: Anna\nin 1 day: Car\nWater the plants");
    EXPECT_EQ(n->appName, "Kiv");
    EXPECT_EQ(n->desktopEntry, "io.github.kiv.Kiv");
}

// Windows-1252 notices become UTF-8; markup is escaped only where the service reads it.
TEST(DayNotification, MarkupIsEscapedOnlyForAServiceThatTakesIt) {
    TodaysItems items;
    // One input byte E9 becomes the two bytes C3 A9. The ampersand between the Bs becomes &amp;,
    // but those that belong to &lt; and &gt; must not be escaped again. The blank after each
    // accented letter also ends the hex escape in the literal.
    items.events = {Event("Caf\xE9 <B&B>", true, 0, CategoryNone, 0)};
    EXPECT_EQ(ComposeDayNotification(items, kEverything)->body, "today: Caf\xC3\xA9 &lt;B&amp;B&gt;");
    EXPECT_EQ(ComposeDayNotification(items, kPlain)->body, "today: Caf\xC3\xA9 <B&B>");
}

TEST(DayNotification, ActionsOnlyWhereTheServiceShowsThem) {
    TodaysItems items;
    items.ticklers = {"t"};
    auto with = ComposeDayNotification(items, kEverything);
    // The size must hold before the elements are indexed below.
    ASSERT_EQ(with->actions.size(), 2u);
    EXPECT_EQ(with->actions[0].first, kShowAction);
    EXPECT_EQ(with->actions[0].second, "Show");
    EXPECT_EQ(with->actions[1].second, "Dismiss");
    EXPECT_TRUE(ComposeDayNotification(items, kPlain)->actions.empty());
}

struct Shown {
    std::int16_t priority;
    std::uint16_t category;
};

struct UrgencyCase {
    std::vector<Shown> events;  // in the check's order, with a tickler after them
    std::uint8_t urgency;
    const char* icon;
};

// 5 is critical, 3 and 4 normal, the rest low; the icon is the category of the first event
// of the highest priority; ticklers alone have Kiv's own.
TEST(DayNotification, UrgencyAndIconFollowTheHighestPriority) {
    // In the third row 3 is the highest priority and two events have it. Legal comes first, so its
    // icon stays: a later event of equal priority must not replace it.
    const UrgencyCase cases[] = {
        {{{5, CategoryMeeting}}, kUrgencyCritical, "io.github.kiv.Kiv-meeting"},
        {{{1, CategoryBill}, {4, CategoryMedical}}, kUrgencyNormal, "io.github.kiv.Kiv-medical"},
        {{{2, CategoryBill}, {3, CategoryLegal}, {3, CategorySports}}, kUrgencyNormal, "io.github.kiv.Kiv-law"},
        {{{2, CategoryGeneral}}, kUrgencyLow, "io.github.kiv.Kiv-notepad"},
        {{{0, CategoryNone}}, kUrgencyLow, "io.github.kiv.Kiv"},
        {{}, kUrgencyLow, "io.github.kiv.Kiv"},
    };
    for (const UrgencyCase& c : cases) {
        TodaysItems items;
        for (const Shown& e : c.events) items.events.push_back(Event("x", true, 0, e.category, e.priority));
        // With a tickler in every row, the row without events still makes a notification, and the
        // other rows show that a tickler changes neither urgency nor icon.
        items.ticklers = {"t"};
        auto n = ComposeDayNotification(items, kEverything);
        ASSERT_TRUE(n);
        EXPECT_EQ(n->urgency, c.urgency) << c.icon;
        EXPECT_EQ(n->icon, c.icon);
    }
}

// ---- The day announced last ---------------------------------------------------------------

constexpr Date kTenth{2027, 3, 10};
constexpr Date kEleventh{2027, 3, 11};

TEST(AnnouncedDay, EachDayIsClaimedOnce) {
    testing::TempDir dir;
    auto files = MakePosixFiles(dir.path().string());
    // Starts with a day on purpose: a first claim has to reset it to none, and an untouched
    // variable would fail the check below.
    std::optional<Date> previous{kEleventh};
    EXPECT_EQ(ClaimDay(*files, kTenth, &previous), DayClaim::Claimed);
    EXPECT_EQ(previous, std::nullopt);
    // The file already holds the tenth, so a second claim of that day is turned down.
    EXPECT_EQ(ClaimDay(*files, kTenth, &previous), DayClaim::Announced);
    EXPECT_EQ(ReadAnnouncedDay(*files), kTenth);
    EXPECT_EQ(dir.ReadText("kiv.ntf"), "2027-03-10\n");
    EXPECT_EQ(ClaimDay(*files, kEleventh, &previous), DayClaim::Claimed);
    EXPECT_EQ(previous, kTenth);
}

TEST(AnnouncedDay, AFailedSendGivesTheDayBackUnlessAnotherWasClaimedSince) {
    testing::TempDir dir;
    auto files = MakePosixFiles(dir.path().string());
    std::optional<Date> previous;
    ClaimDay(*files, kTenth, &previous);
    ClaimDay(*files, kEleventh, &previous);
    // The file holds the eleventh, the day given back, so the day before it, the tenth, is written
    // again.
    GiveBackDay(*files, kEleventh, previous);
    EXPECT_EQ(ReadAnnouncedDay(*files), kTenth);
    // Nothing was announced before: the file goes.
    ClaimDay(*files, kEleventh, &previous);
    GiveBackDay(*files, kTenth, std::nullopt);  // not the day the file holds: left alone
    EXPECT_EQ(ReadAnnouncedDay(*files), kEleventh);
    testing::TempDir fresh;
    auto other = MakePosixFiles(fresh.path().string());
    // Until this call previous holds the tenth, left from the first directory. Claiming where no
    // file exists sets it to none, and giving back with none removes the file.
    ClaimDay(*other, kTenth, &previous);
    GiveBackDay(*other, kTenth, previous);
    EXPECT_FALSE(other->Exists("kiv.ntf"));
}

TEST(AnnouncedDay, AFileThatHoldsNoDayCountsAsNone) {
    testing::TempDir dir;
    auto files = MakePosixFiles(dir.path().string());
    // An empty file, plain text, month 13 and a date without its day: the shape and the range of
    // the parts both have to be right.
    for (const char* text : {"", "garbage\n", "2027-13-01\n", "2027-03\n"}) {
        dir.WriteText("kiv.ntf", text);
        EXPECT_EQ(ReadAnnouncedDay(*files), std::nullopt) << text;
    }
}

}  // namespace
}  // namespace kiv
