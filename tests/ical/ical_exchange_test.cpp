/*
 * Exercises the iCalendar exchange from both sides: Kiv's own events are exported and read back,
 * and calendars from elsewhere are imported and compared with the events, counts and report lines
 * expected. Export results are also parsed with libical directly, so they are judged by a reader
 * other than Kiv's import. The round-trip tests share one generated event list, while foreign
 * input comes from small text builders or from fixture files. Import takes the calendar text and
 * the events already stored, and the second argument decides what counts as a duplicate. Wherever
 * a local time appears in an expected line, the time zone has to be set before the import runs.
 */
#include "ical/ical_exchange.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "../support/event_records.h"
#include "store/due_rules.h"
#include "store/store_state.h"

namespace kiv {
namespace {

using testing::Event;

// One fixed stamp in iCalendar's UTC date-time form, passed to the exports so that no test reads
// the clock.
constexpr const char* kStamp = "20261220T080000Z";

// The local time zone of the process while it lives; the one before comes back after.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        // The value is copied into a string before setenv runs, because getenv returns a pointer
        // into the environment which a later setenv may invalidate. The flag is needed beside the
        // string, as a TZ that was set but empty differs from one that was not set.
        if (const char* was = std::getenv("TZ")) old_ = was, hadOld_ = true;
        setenv("TZ", zone, 1);
        // The C library keeps the zone it worked out earlier, so changing the variable takes
        // reliable effect only after tzset. The destructor needs the same call for the same
        // reason.
        tzset();
    }
    ~LocalZone() {
        // A variable that was absent is removed again rather than set to empty text, which C
        // libraries may read as UTC instead of the system's default zone.
        if (hadOld_) setenv("TZ", old_.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::string old_;
    bool hadOld_ = false;
};

// Every kind of open date, every early notice, category and priority, and texts that need
// escaping or cannot travel as UTF-8.
std::vector<EventRecord> EveryKindOfEvent() {
    // Each row is month, day, year, in the order Event takes them, and a 0 leaves that part open.
    // So {2, 29, 0} is 29 February of any year, and {0, 15, 2027} is the 15th of each month of
    // 2027.
    const int dates[][3] = {{12, 25, 2026}, {2, 29, 0},   {0, 31, 0}, {0, 15, 2027}, {4, 0, 0},
                            {6, 0, 2026},   {0, 0, 2028}, {0, 0, 0},  {2, 29, 2028}, {0, 30, -1}};
    // Notices are single-byte text, not UTF-8: 0xe9 is one character here but two bytes in a
    // calendar. The comma, semicolon and backslash are the characters iCalendar text has to
    // escape. A hex escape runs on over any hex digits that follow, so the blanks after \xe9, \x80
    // and \x81 also end those escapes.
    const char* notices[] = {"Dentist",  "Caf\xe9 \x80 5; a, b\\c", "",
                             "Rent due", "\x81 odd byte",           "Exactly forty-two characters long, no mor"};
    std::vector<EventRecord> events;
    int i = 0;
    for (const auto& d : dates) {
        // Ten dates times five early values give 50 events, and i steps the other fields at
        // different rates so that their values mix. For i = 7 the date is {2, 29, 0}, early is 2,
        // the notice is the second one, the category 7 and the priority 1.
        for (int early : {0, 1, 2, 7, 14}) {
            EventRecord e = Event(notices[i % 6], d[0], d[1], d[2], early, i % 11, i % 6);
            // The first reserved byte cycles through 0, 1 and 2, so records with something other
            // than zero there make the trip too.
            e.reserved = {static_cast<std::uint8_t>(i % 3), 0, 0};
            events.push_back(e);
            ++i;
        }
    }
    events.push_back(events.front());  // the same event twice stays twice
    return events;
}

TEST(IcalRoundTrip, ExportThenImportGivesTheSameEventsFieldForFieldInOrder) {
    std::vector<EventRecord> events = EveryKindOfEvent();
    IcalExport out = ExportEvents(events, kStamp);
    EXPECT_TRUE(out.report.empty());
    // An empty list of stored events means nothing can be skipped as already in the event file.
    IcalImport in = ImportEvents(out.text, {});
    // The streamed message is evaluated only when the expectation fails, that is when the report
    // has a line, so front() is not called on an empty report.
    EXPECT_TRUE(in.report.empty()) << in.report.front();
    // This has to be the stopping ASSERT form: the loop below indexes in.events by the size of the
    // other list and would read past its end if fewer came back.
    ASSERT_EQ(in.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_EQ(in.events[i], events[i]) << "event " << i;
    // The total is 51, the 50 generated events and the repeated one. The repeat must be counted as
    // imported, not dropped as a copy.
    EXPECT_EQ(ImportCounts(in), "Imported " + std::to_string(events.size()) + ", changed 0, skipped 0");
}

TEST(IcalRoundTrip, ImportingTheSameCalendarAgainAddsNothing) {
    std::vector<EventRecord> events = EveryKindOfEvent();
    IcalImport again = ImportEvents(ExportEvents(events, kStamp).text, events);
    EXPECT_TRUE(again.events.empty());
    // The repeated event is skipped both times because the stored list holds it twice as well.
    // With a single stored copy the outcome differs, as the test on duplicates.ics further down
    // shows.
    EXPECT_EQ(again.skipped, static_cast<int>(events.size()));
    EXPECT_NE(again.report.front().find("skipped: it is in the event file already"), std::string::npos);
}

// What strict readers ask of a file: CRLF lines, a UID and DTSTAMP on every event, a
// DESCRIPTION on every display alarm, unique UIDs, and no error from libical's own checks.
TEST(IcalExportFile, PassesLibicalsRestrictionCheckAndHasWhatStrictReadersNeed) {
    std::vector<EventRecord> events = EveryKindOfEvent();
    std::string text = ExportEvents(events, kStamp).text;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_EQ(text[at - 1], '\r') << "a line ends in a bare LF at " << at;
    // libical does not give up on a line it cannot read but keeps an error property in its place,
    // so a non-null result alone proves little. The error count below is what shows that every
    // line was understood.
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    ASSERT_NE(calendar, nullptr);
    // The check returns 1 when the components keep the standard's restrictions. It records what it
    // finds as error properties in the tree, so counting the errors afterwards covers its findings
    // as well as the parser's.
    EXPECT_EQ(icalrestriction_check(calendar), 1);
    EXPECT_EQ(icalcomponent_count_errors(calendar), 0);
    // A set drops repeats, so its size matches the number of events only if no UID occurs twice.
    // Since the list holds one event twice, this also demands that equal events get different
    // UIDs.
    std::set<std::string> uids;
    int count = 0;
    // libical keeps the position of a first/next walk inside the parent component. The walk over
    // alarms below uses the event as its parent, so it does not disturb this walk over the
    // calendar.
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT), ++count) {
        ASSERT_NE(icalcomponent_get_uid(e), nullptr);
        uids.insert(icalcomponent_get_uid(e));
        EXPECT_NE(icalcomponent_get_first_property(e, ICAL_DTSTAMP_PROPERTY), nullptr);
        EXPECT_TRUE(icalcomponent_get_dtstart(e).is_date) << "all-day dates never shift with a time zone";
        for (icalcomponent* a = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(e, ICAL_VALARM_COMPONENT))
            EXPECT_NE(icalcomponent_get_first_property(a, ICAL_DESCRIPTION_PROPERTY), nullptr);
    }
    EXPECT_EQ(count, static_cast<int>(events.size()));
    EXPECT_EQ(uids.size(), events.size());
    icalcomponent_free(calendar);
}

TEST(IcalExportFile, AnEventWhoseDateNeverComesIsLeftOutAndSaidSo) {
    // Two different reasons for leaving an event out are covered: 31 April is no date in any year,
    // while 8 February 4054 is a real date beyond the year limit. 31 December 3000 sits exactly on
    // that limit and must still be written, which makes two exported with the New Year event.
    IcalExport out = ExportEvents({Event("April 31", 4, 31, 0), Event("Free", 1, 1, 2026), Event("Far off", 2, 8, 4054),
                                   Event("Last", 12, 31, 3000)},
                                  kStamp);
    EXPECT_EQ(out.exported, 2);
    EXPECT_EQ(out.report, (std::vector<std::string>{
                              "\"April 31\": left out: its date can never come due",
                              "\"Far off\": left out: its year 4054 is past 3000, the last one libical writes"}));
    // Eight zeros are what a date with year, month and day all zero looks like in iCalendar form.
    // Finding none shows that an event left out did not leave an empty date behind.
    EXPECT_EQ(out.text.find("00000000"), std::string::npos);
}

// The days another calendar shows an exported event on are the days Kiv's own rule finds it
// due, every day of three years, leap day and month ends included.
class IcalSameDaysTest : public ::testing::TestWithParam<EventRecord> {};

std::set<std::string> IcalDays(const EventRecord& event, int fromYear, int toYear) {
    // The event goes through export and is then expanded by libical alone. Kiv's import is kept
    // out of it, since a mistake shared by export and import would otherwise cancel itself out.
    std::string text = ExportEvents({event}, kStamp).text;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
    std::set<std::string> days;
    icaltimetype start = icalcomponent_get_dtstart(e), from = icaltime_null_date(), to = icaltime_null_date();
    from.year = fromYear, from.month = 1, from.day = 1;
    // The upper bound is exclusive: for 2026 to 2028 it is 1 January 2029, so 31 December 2028
    // still counts.
    to.year = toYear + 1, to.month = 1, to.day = 1;
    // The string libical returns lives in a buffer it reuses, so inserting it into the set, which
    // makes a copy, has to happen at once.
    auto add = [&](const icaltimetype& t) {
        if (icaltime_compare_date_only(t, from) >= 0 && icaltime_compare_date_only(t, to) < 0)
            days.insert(icaltime_as_ical_string(t));
    };
    // An event without a rule happens once, on its start date. With a rule, the days come from the
    // iterator alone.
    icalproperty* rrule = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY);
    if (!rrule) {
        add(start);
    } else {
        icalrecur_iterator* it = icalrecur_iterator_new(icalproperty_get_rrule(rrule), start);
        for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t); t = icalrecur_iterator_next(it)) {
            // Occurrences come in ascending order, so the first one past the range ends the
            // search. Without this break a rule with no end, such as the daily one, would run far
            // beyond the years compared.
            if (icaltime_compare_date_only(t, to) >= 0) break;
            add(t);
        }
        icalrecur_iterator_free(it);
    }
    icalcomponent_free(calendar);
    return days;
}

// Asks Kiv's due rule about each day in turn, 1096 questions for 2026 to 2028. The days are
// printed by the same libical call as in IcalDays, so the two sets can be compared as plain
// strings.
std::set<std::string> KivDays(const EventRecord& event, int fromYear, int toYear) {
    StoreState store;
    std::set<std::string> days;
    icaltimetype day = icaltime_null_date();
    day.year = fromYear, day.month = 1, day.day = 1;
    while (day.year <= toYear) {
        Date today{static_cast<std::int16_t>(day.year), static_cast<std::int8_t>(day.month),
                   static_cast<std::int8_t>(day.day)};
        if (CheckEventDueOn(store, event, today) == kDueToday) days.insert(icaltime_as_ical_string(day));
        // Moves on by one day and carries into the next month and year, leap days included. After
        // 31 December of the last year the year passes toYear and the loop ends.
        icaltime_adjust(&day, 1, 0, 0, 0);
    }
    return days;
}

TEST_P(IcalSameDaysTest, AnotherCalendarShowsTheEventOnTheDaysKivFindsItDue) {
    // For the event on every 31st both sides should hold 21 days, seven months with a 31st in each
    // of three years. Comparing whole sets catches a day too many as well as a day missing.
    EXPECT_EQ(IcalDays(GetParam(), 2026, 2028), KivDays(GetParam(), 2026, 2028));
}

INSTANTIATE_TEST_SUITE_P(EveryOpenDate, IcalSameDaysTest,
                         ::testing::Values(Event("once", 3, 15, 2027), Event("yearly", 3, 15, 0),
                                           Event("leap day", 2, 29, 0), Event("every 31st", 0, 31, 0),
                                           Event("every 30th", 0, 30, 0), Event("31st of 2027", 0, 31, 2027),
                                           Event("all of April", 4, 0, 0), Event("December 2026", 12, 0, 2026),
                                           Event("all of 2027", 0, 0, 2027), Event("every day", 0, 0, 0)),
                         [](const ::testing::TestParamInfo<EventRecord>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ within the suite. The notice is reduced
                             // to its letters and digits, so "every 31st" becomes "every31st", and
                             // two notices must not reduce to the same name.
                             std::string name;
                             for (char c : info.param.notice)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

// ---- Calendars from elsewhere ----------------------------------------------------------------

std::string Calendar(const std::string& body) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

std::string VEvent(const std::string& lines) {
    return "BEGIN:VEVENT\r\nDTSTAMP:20260101T000000Z\r\n" + lines + "END:VEVENT\r\n";
}

TEST(IcalImportForeign, WhatKivCannotHoldWholeIsCarriedNearestOrSkippedEachWithALine) {
    // The expected lines quote local times. Under UTC the 09:30Z of the Standup event stays 09:30
    // on any machine.
    LocalZone utc("UTC");
    std::string text = Calendar(
        VEvent("UID:a\r\nDTSTART;VALUE=DATE:20270704\r\nSUMMARY:Holiday\r\nRRULE:FREQ=YEARLY\r\n"
               "PRIORITY:1\r\nCATEGORIES:Birthday,Family\r\n") +
        VEvent("UID:b\r\nDTSTART:20270105T093000Z\r\nDTEND:20270105T103000Z\r\nSUMMARY:Standup\r\n"
               "RRULE:FREQ=WEEKLY;BYDAY=TU\r\n") +
        VEvent("UID:c\r\nDTSTART;VALUE=DATE:20270810\r\nDTEND;VALUE=DATE:20270814\r\nSUMMARY:Trip\r\n"
               "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Trip\r\nTRIGGER:-P1W\r\nEND:VALARM\r\n") +
        VEvent("UID:d\r\nDTSTART;VALUE=DATE:20270301\r\n"
               "SUMMARY:A summary that is far longer than forty-two characters\r\n") +
        VEvent("UID:e\r\nDTSTART;VALUE=DATE:20270302\r\nSUMMARY:\xe6\x9c\x88\xe6\x9b\x9c Caf\xc3\xa9\r\n") +
        VEvent("UID:f\r\nSUMMARY:No start\r\n") +
        "BEGIN:VTODO\r\nUID:g\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Buy milk\r\nEND:VTODO\r\n");
    IcalImport in = ImportEvents(text, {});
    // Lines come in the order of the components, and one event can have several. For the Trip,
    // DTEND is exclusive in iCalendar, so an end of 14 August is reported as lasting until the
    // 13th.
    std::vector<std::string> expected = {
        "\"Holiday\": changed: its category \"Family\" has no match in Kiv and was left out",
        "\"Standup\": changed: its time of day was dropped: kept as 2027-01-05, from 09:30 local time",
        "\"Standup\": changed: a rule Kiv has no form for (FREQ=WEEKLY;BYDAY=TU); only its first date 2027-01-05 "
        "was kept",
        "\"Trip\": changed: it lasts until 2027-08-13; only its first day was kept",
        "\"A summary that is far longer than forty-tw\": changed: its text was cut to 42 characters",
        "\"\xe6\x9c\x88\xe6\x9b\x9c Caf\xc3\xa9\": changed: 2 character(s) Kiv cannot hold were left out of its text",
        "\"No start\": skipped: it has no start date Kiv can read",
        "\"Buy milk\": skipped: a to-do has no form in Kiv",
    };
    EXPECT_EQ(in.report, expected);
    // The counts are per component, not per line: eight lines belong to seven components, because
    // Standup has two lines but is one changed event.
    EXPECT_EQ(ImportCounts(in), "Imported 0, changed 5, skipped 2");
    ASSERT_EQ(in.events.size(), 5u);
    EXPECT_EQ(in.events[0], Event("Holiday", 7, 4, 0, 0, 2, 5));
    EXPECT_EQ(in.events[1], Event("Standup", 1, 5, 2027));
    EXPECT_EQ(in.events[2], Event("Trip", 8, 10, 2027, 8));  // a week before: the date and 7 days before it
    EXPECT_EQ(in.events[3].notice, "A summary that is far longer than forty-tw");
    // The two characters left out took three bytes each in UTF-8, while the blank after them stays
    // at the front. The last letter shrinks from the bytes c3 a9 to the single byte e9.
    EXPECT_EQ(in.events[4].notice, " Caf\xe9");
}

TEST(IcalImportForeign, PriorityRunsTheOtherWayAndEveryRuleKivHasComesBackAsItsForm) {
    struct Case {
        std::string lines;
        EventRecord expected;
    };
    // In iCalendar 1 is the highest priority and 9 the lowest, with 0 for none, while in Kiv 5 is
    // the highest: 9 becomes 1, 5 becomes 3 and 3 becomes 4. A daily rule over exactly one
    // calendar year becomes that year with month and day open. The rule with COUNT=3 has no such
    // form, so only its first date, 1 January 2027, is kept.
    const Case cases[] = {
        {"DTSTART;VALUE=DATE:20270115\r\nRRULE:FREQ=MONTHLY\r\nPRIORITY:9\r\n", Event("x", 0, 15, 0, 0, 0, 1)},
        {"DTSTART;VALUE=DATE:20270601\r\nRRULE:FREQ=DAILY;BYMONTH=6\r\nPRIORITY:5\r\n", Event("x", 6, 0, 0, 0, 0, 3)},
        {"DTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=DAILY;UNTIL=20271231\r\nPRIORITY:3\r\n",
         Event("x", 0, 0, 2027, 0, 0, 4)},
        {"DTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=DAILY\r\nPRIORITY:0\r\n", Event("x", 0, 0, 0)},
        {"DTSTART;VALUE=DATE:20270101\r\nRRULE:FREQ=YEARLY;COUNT=3\r\n", Event("x", 1, 1, 2027)},
    };
    for (const Case& c : cases) {
        // Each case is imported as a calendar of its own, so no case can be taken for a copy of
        // another.
        IcalImport in = ImportEvents(Calendar(VEvent("UID:u\r\nSUMMARY:x\r\n" + c.lines)), {});
        ASSERT_EQ(in.events.size(), 1u) << c.lines;
        EXPECT_EQ(in.events[0], c.expected) << c.lines;
    }
}

TEST(IcalImportForeign, TextThatIsNoCalendarIsSaidToBeUnreadable) {
    IcalImport in = ImportEvents("this is not a calendar", {});
    EXPECT_TRUE(in.events.empty());
    // Unreadable text is told apart from a proper calendar without events, which further down is
    // expected to be readable and to carry a report line.
    EXPECT_FALSE(in.readable);
}

// ---- Calendars as other programs write them, and as they should not ---------------------------

std::string Fixture(const std::string& name) {
    // Binary mode keeps the CRLF line ends and control bytes as they are on disk. A file that
    // cannot be opened gives an empty string here, so the problem shows only in the caller's
    // expectations.
    std::ifstream in(std::string(KIV_SOURCE_DIR) + "/tests/ical/fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One fixture with the zone it is read in and the outcome expected. Report lines and events are
// compared in order, so both lists must follow the order of the import.
struct FixtureCase {
    const char* file;
    const char* zone;
    std::vector<std::string> report;
    std::string counts;
    std::vector<EventRecord> events;
};

class IcalFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(IcalFixtureTest, EveryComponentIsReadAndEveryChangeOrSkipIsSaid) {
    const FixtureCase& c = GetParam();
    // The object needs a name: an unnamed temporary would put the old zone back before the import
    // runs. The zone decides the day kept, as 23:30 UTC on 1 May is 08:30 on 2 May in Tokyo but
    // 16:30 on 1 May in Los Angeles.
    LocalZone zone(c.zone);
    IcalImport in = ImportEvents(Fixture(c.file), {});
    EXPECT_TRUE(in.readable);
    EXPECT_EQ(in.report, c.report);
    EXPECT_EQ(ImportCounts(in), c.counts);
    EXPECT_EQ(in.events, c.events);
}

// The moved occurrence becomes a second event beside the series, which stays unchanged and so
// still counts as imported.
const char* const kMoved =
    "\"Book club\": changed: it moves the occurrence of 2026-03-10 of a series: kept as an event of its own, the "
    "series keeps that day";

// The same near-midnight file runs under three zones: its floating time stays at 23:30 on 1 May in
// each, while the other two follow the zone. In the alarm cases the early value is the number of
// whole days before plus one for the day itself: the same morning gives 1, an evening before is
// rounded up to one day and gives 2, and three days before give 4.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, IcalFixtureTest,
    ::testing::Values(
        FixtureCase{"two-calendars.ics",
                    "UTC",
                    {},
                    "Imported 2, changed 0, skipped 0",
                    {Event("From the first calendar", 3, 10, 2026), Event("From the second calendar", 3, 11, 2026)}},
        FixtureCase{"trailing-components.ics",
                    "UTC",
                    {"\"A to-do after it\": skipped: a to-do has no form in Kiv",
                     "UID notes@example: skipped: a component of an unknown kind has no form in Kiv"},
                    "Imported 2, changed 0, skipped 2",
                    {Event("Inside the calendar", 4, 1, 2026), Event("After the calendar", 4, 2, 2026)}},
        FixtureCase{"bare-events.ics",
                    "UTC",
                    {},
                    "Imported 2, changed 0, skipped 0",
                    {Event("Bare one", 5, 1, 0), Event("Bare two", 5, 2, 2026)}},
        FixtureCase{"near-midnight.ics",
                    "UTC",
                    {"\"Late in UTC\": changed: its time of day was dropped: kept as 2026-05-01, from 23:30 local time",
                     "\"Evening in New York\": changed: its time of day was dropped: kept as 2026-05-02, from 00:00 "
                     "local time",
                     "\"Floating late\": changed: its time of day was dropped: kept as 2026-05-01, from 23:30 local "
                     "time"},
                    "Imported 0, changed 3, skipped 0",
                    {Event("Late in UTC", 5, 1, 2026), Event("Evening in New York", 5, 2, 2026),
                     Event("Floating late", 5, 1, 2026)}},
        FixtureCase{"near-midnight.ics",
                    "Asia/Tokyo",
                    {"\"Late in UTC\": changed: its time of day was dropped: kept as 2026-05-02, from 08:30 local time",
                     "\"Evening in New York\": changed: its time of day was dropped: kept as 2026-05-02, from 09:00 "
                     "local time",
                     "\"Floating late\": changed: its time of day was dropped: kept as 2026-05-01, from 23:30 local "
                     "time"},
                    "Imported 0, changed 3, skipped 0",
                    {Event("Late in UTC", 5, 2, 2026), Event("Evening in New York", 5, 2, 2026),
                     Event("Floating late", 5, 1, 2026)}},
        FixtureCase{"near-midnight.ics",
                    "America/Los_Angeles",
                    {"\"Late in UTC\": changed: its time of day was dropped: kept as 2026-05-01, from 16:30 local time",
                     "\"Evening in New York\": changed: its time of day was dropped: kept as 2026-05-01, from 17:00 "
                     "local time",
                     "\"Floating late\": changed: its time of day was dropped: kept as 2026-05-01, from 23:30 local "
                     "time"},
                    "Imported 0, changed 3, skipped 0",
                    {Event("Late in UTC", 5, 1, 2026), Event("Evening in New York", 5, 1, 2026),
                     Event("Floating late", 5, 1, 2026)}},
        FixtureCase{"missing-vtimezone.ics",
                    "UTC",
                    {"\"Just after midnight in Berlin\": changed: its time of day was dropped: kept as 2026-04-30, "
                     "from 22:30 local time",
                     "\"On Mars\": changed: its time zone \"Mars/Olympus_Mons\" could not be found; its time was "
                     "taken as local time",
                     "\"On Mars\": changed: its time of day was dropped: kept as 2026-05-01, from 00:30 local time"},
                    "Imported 0, changed 2, skipped 0",
                    {Event("Just after midnight in Berlin", 4, 30, 2026), Event("On Mars", 5, 1, 2026)}},
        FixtureCase{"blank-summaries.ics",
                    "UTC",
                    {"UID no-summary@example: skipped: its text has no character Kiv can keep",
                     "UID blank@example: skipped: its text has no character Kiv can keep",
                     "\"\xe6\x98\xa5\xe8\x8a\x82\": skipped: its text has no character Kiv can keep",
                     "\"\xe4\xb8\xad\xe7\xa7\x8b Mid-Autumn\": changed: 2 character(s) Kiv cannot hold were left out "
                     "of its text"},
                    "Imported 0, changed 1, skipped 3",
                    {Event(" Mid-Autumn", 6, 4, 2026)}},
        FixtureCase{"rscale.ics",
                    "UTC",
                    {"\"Chinese New Year\": skipped: its rule counts in the CHINESE calendar (RSCALE), which Kiv does "
                     "not keep",
                     "\"Last day of the month\": changed: its rule's SKIP=BACKWARD was left out: a day a month does "
                     "not have shows nothing"},
                    "Imported 0, changed 1, skipped 1",
                    {Event("Last day of the month", 0, 31, 0)}},
        FixtureCase{"invalid-rrule.ics",
                    "UTC",
                    {"\"Garden club\": changed: its rule could not be read, kept as its first date"},
                    "Imported 0, changed 1, skipped 0",
                    {Event("Garden club", 7, 5, 2026)}},
        FixtureCase{"recurrence-id.ics",
                    "UTC",
                    {kMoved},
                    "Imported 1, changed 1, skipped 0",
                    {Event("Book club", 0, 10, 0), Event("Book club", 3, 12, 2026)}},
        FixtureCase{"duplicates.ics",
                    "UTC",
                    {"\"Said twice\": skipped: it is in this calendar already",
                     "\"Said twice\": skipped: it is in this calendar already"},
                    "Imported 2, changed 0, skipped 2",
                    {Event("Said twice", 8, 1, 2026), Event("Said twice", 8, 1, 2026)}},
        FixtureCase{"control-bytes.ics",
                    "UTC",
                    {"\"Red  [31malert    2J done\": changed: 4 control character(s) in its text became blanks",
                     "\"A summary of well over forty-two character\": changed: 2 control character(s) in its text "
                     "became blanks",
                     "\"A summary of well over forty-two character\": changed: its text was cut to 42 characters"},
                    "Imported 0, changed 2, skipped 0",
                    {Event("Red  [31malert    2J done", 9, 1, 2026),
                     Event("A summary of well over forty-two character", 9, 2, 2026)}},
        FixtureCase{"alarms.ics",
                    "UTC",
                    {"\"Alarm the same morning\": changed: its time of day was dropped: kept as 2026-10-05, from 10:00 "
                     "local time",
                     "\"Alarm the evening before\": changed: an alarm of part of a day was rounded up to whole days",
                     "\"Alarm three days before\": changed: its time of day was dropped: kept as 2026-10-07, from "
                     "09:00 local time"},
                    "Imported 0, changed 3, skipped 0",
                    {Event("Alarm the same morning", 10, 5, 2026, 1), Event("Alarm the evening before", 10, 6, 2026, 2),
                     Event("Alarm three days before", 10, 7, 2026, 4)}}),
    [](const ::testing::TestParamInfo<FixtureCase>& info) {
        // The file name up to its first dot is joined with the zone, because near-midnight.ics
        // appears three times and the file alone would give the same name each time. For Tokyo the
        // result is "nearmidnightAsiaTokyo".
        std::string name;
        for (const char* p = info.param.file; *p && *p != '.'; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        for (const char* p = info.param.zone; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST(IcalImportForeign, ACopyOfAnEventInTheFileIsSkippedOnceAndTheRestOfTheCopiesInTheCalendarToo) {
    std::string twice = Fixture("duplicates.ics");
    // With nothing stored, this fixture gives two imports and two skips. The one stored copy
    // accounts for just one of those imports, which leaves one import and three skips.
    IcalImport in = ImportEvents(twice, {Event("Said twice", 8, 1, 2026)});
    EXPECT_EQ(in.report, (std::vector<std::string>{"\"Said twice\": skipped: it is in the event file already",
                                                   "\"Said twice\": skipped: it is in this calendar already",
                                                   "\"Said twice\": skipped: it is in this calendar already"}));
    EXPECT_EQ(ImportCounts(in), "Imported 1, changed 0, skipped 3");
}

// A calendar that passes itself off as Kiv's own cannot bring control bytes in either.
TEST(IcalImportForeign, ControlBytesInARecordsOwnFieldsBecomeBlanksToo) {
    // The second notice travels as bytes (0x81 has no character), the first as its SUMMARY.
    std::string own = ExportEvents({Event("Caf\xe9 \x1b[2J\x7f", 5, 1, 0), Event("\x81 \x1b]0;x\x07", 5, 2, 0)}, kStamp).text;
    IcalImport in = ImportEvents(own, {});
    ASSERT_EQ(in.events.size(), 2u);
    // Each control byte is replaced by one blank, here the escape and the delete byte, so the
    // notice keeps its length and the printable rest of the sequence stays as text.
    EXPECT_EQ(in.events[0].notice, "Caf\xe9  [2J ");
    EXPECT_EQ(in.events[1].notice, "\x81  ]0;x ");
    // The byte 0x81 is kept in the notice and not counted as a control character. As it has no
    // character to show, the report line, which is UTF-8, carries the replacement character ef bf
    // bd in its place.
    EXPECT_EQ(in.report, (std::vector<std::string>{
                             "\"Caf\xc3\xa9  [2J \": changed: 2 control character(s) in its text became blanks",
                             "\"\xef\xbf\xbd  ]0;x \": changed: 2 control character(s) in its text became blanks"}));
}

TEST(IcalImportForeign, TwoCalendarsCatenatedGiveEveryEventOfBoth) {
    // The first text appears again at the end, so its two events are met a second time: two and
    // two are imported, then two are skipped. Copies are therefore looked for across all the
    // calendars in the text, not within each one.
    std::string one = Fixture("two-calendars.ics"), both = one + Fixture("bare-events.ics") + one;
    IcalImport in = ImportEvents(both, {});
    EXPECT_EQ(ImportCounts(in), "Imported 4, changed 0, skipped 2");
    EXPECT_EQ(in.report.back(), "\"From the second calendar\": skipped: it is in this calendar already");
}

TEST(IcalImportForeign, ACalendarCutOffInsideAnEventStillGivesWhatCameBefore) {
    std::string text = Fixture("two-calendars.ics");
    // The inner search finds the second event's UID, so the END:VEVENT found after it is that
    // event's and not the first one's. The text then stops with the event and its calendar both
    // open, and the count of 2 shows that the unclosed event is still imported.
    text.resize(text.find("END:VEVENT", text.find("second@example")));
    IcalImport in = ImportEvents(text, {});
    EXPECT_EQ(ImportCounts(in), "Imported 2, changed 0, skipped 0");
}

// libical has no name for a kind it does not know, or for a broken BEGIN line.
TEST(IcalImportForeign, AComponentOfAKindWithoutANameIsSkippedAsUnknown) {
    IcalImport in = ImportEvents(
        "BEGIN:VC\r\nUID:x\r\nBEGIN:VEVENT\r\nUID:y\r\nSUMMARY:Inside\r\n"
        "DTSTART;VALUE=DATE:20260101\r\nEND:VEVENT\r\nEND:VC\r\n",
        {});
    // The report has this single line: the event nested inside the unknown component is passed
    // over with it and gets no line of its own.
    EXPECT_EQ(in.report, (std::vector<std::string>{"UID x: skipped: a component of an unknown kind has no form in Kiv"}));
}

TEST(IcalImportForeign, AFileWithoutEventsSaysWhyNothingCameIn) {
    IcalImport in = ImportEvents(Calendar(""), {});
    EXPECT_TRUE(in.readable);
    EXPECT_EQ(in.report, (std::vector<std::string>{"the calendar holds no event or other component Kiv could read"}));
}

// A line of more than a megabyte, as written or once unfolded, refuses the whole file at once:
// nothing of it is imported, and the line is named.
TEST(IcalImportForeign, ALineOverAMegabyteRefusesTheFileAndNamesTheLine) {
    // The value alone fills the limit, so the eight characters of "SUMMARY:" before it take the
    // line over.
    std::string megabyte(kIcalLineLimit, 'x'), folded = "SUMMARY:";
    // Every line as written is short, 78 characters at most, and only unfolding, which removes the
    // CRLF and the blank after it, joins them into one long line. The division rounds down, so the
    // extra round ensures that the y's alone exceed the limit.
    for (std::size_t i = 0; i < kIcalLineLimit / 70 + 1; ++i) folded += std::string(70, 'y') + "\r\n ";
    std::string head = "UID:a\r\nDTSTART;VALUE=DATE:20260101\r\n";  // the event's SUMMARY is line 8
    struct Case {
        std::string text;
        std::string refusal;
    } cases[] = {
        {Calendar(VEvent(head + "SUMMARY:" + megabyte + "\r\n")), "line 8 is longer than 1 MB"},
        {Calendar(VEvent(head + folded + "z\r\n")), "line 8 is longer than 1 MB"},
        {"BEGIN:VCALENDAR\r\nSUMMARY:" + megabyte, "line 2 is longer than 1 MB"},
    };
    for (const Case& c : cases) {
        IcalImport in = ImportEvents(c.text, {});
        EXPECT_EQ(in.refusal, c.refusal);
        EXPECT_TRUE(in.events.empty());
        EXPECT_TRUE(in.report.empty());
    }
}

TEST(IcalExportFile, WrittenAnEventAtATimeItIsTheSameCalendarAsOneText) {
    std::vector<EventRecord> events = EveryKindOfEvent();
    // This event adds a report line but no component, so 52 events go in and 51 should be written.
    events.push_back(Event("April 31", 4, 31, 0));
    IcalWriter writer(kStamp);
    std::vector<std::string> report;
    // The pieces make a calendar only in this order: the head once, then the events, then the tail
    // once.
    std::string text = writer.Head();
    for (const EventRecord& e : events) text += writer.Event(e, report);
    text += writer.Tail();
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    ASSERT_NE(calendar, nullptr);
    // libical wraps several top-level components in a root of another kind. Getting a VCALENDAR
    // back shows that the joined pieces form one calendar with nothing beside it.
    EXPECT_EQ(icalcomponent_isa(calendar), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(icalcomponent_count_components(calendar, ICAL_VEVENT_COMPONENT), writer.exported());
    icalcomponent_free(calendar);
    EXPECT_EQ(report, (std::vector<std::string>{"\"April 31\": left out: its date can never come due"}));
    EXPECT_EQ(ImportEvents(text, {}).events.size(), events.size() - 1);
}

}  // namespace
}  // namespace kiv
