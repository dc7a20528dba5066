/*
 * Checks the way from a calendar object's text to an event record and back. ReadCalendarObject
 * gives the record both sides agreed on; a test edits a copy, and UpdatedCalendarObject gets the
 * old text with both records, so that the difference between them decides what is rewritten. The
 * result is searched for the lines that had to change or stay, and in most tests read again. Tests
 * with a time of day set the local zone first, because the zone decides which day such an event
 * falls on.
 */
#include "ical/ical_sync.h"

#include <gtest/gtest.h>

#include <string>

#include "../support/local_zone.h"

namespace kiv {
namespace {

// An event another calendar made: a time of day in a zone, a description, a weekly rule,
// an attendee, a property of its own and a changed occurrence.
const char* const kPhoneEvent =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\n"
    "BEGIN:VEVENT\r\nUID:phone-42\r\nDTSTAMP:20261201T000000Z\r\n"
    "DTSTART;TZID=Europe/Berlin:20270110T093000\r\nDTEND;TZID=Europe/Berlin:20270110T103000\r\n"
    "RRULE:FREQ=WEEKLY;BYDAY=SU\r\nSUMMARY:Team call\r\nDESCRIPTION:Bring the notes\r\nLOCATION:Room 4\r\n"
    "ATTENDEE;CN=Bob:mailto:bob@example.org\r\nX-PHONE-COLOR:blue\r\nSEQUENCE:3\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:phone-42\r\nRECURRENCE-ID;TZID=Europe/Berlin:20270117T093000\r\n"
    "DTSTART;TZID=Europe/Berlin:20270117T110000\r\nSUMMARY:Team call (moved)\r\nDTSTAMP:20261201T000000Z\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

// A plain substring search: a value that merely begins with the wanted text matches too, unless
// the caller includes the line's end.
bool Has(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }

// Both VEVENTs share one UID; the one with a RECURRENCE-ID is a changed occurrence. The record
// must come from the other, hence the 10th and not the 17th.
TEST(CalendarObject, ReadsTheMainEventAsImportDoes) {
    testing::LocalZone berlin("Europe/Berlin");
    ObjectReading r = ReadCalendarObject(kPhoneEvent);
    ASSERT_TRUE(r.event);
    EXPECT_EQ(r.event->notice, "Team call");
    EXPECT_EQ(r.event->year, 2027);
    EXPECT_EQ(r.event->month, 1);
    EXPECT_EQ(r.event->day, 10);
    // The report is searched as a whole, so neither the order of its lines nor further lines
    // matter.
    bool timeLine = false, overrideLine = false;
    for (const std::string& line : r.report) {
        timeLine = timeLine || Has(line, "\"Team call\": changed: its time of day was dropped");
        overrideLine = overrideLine || Has(line, "changed single occurrences were left out");
    }
    EXPECT_TRUE(timeLine && overrideLine);
    // A calendar holding just a task gives a reading without an event.
    EXPECT_FALSE(
        ReadCalendarObject("BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n").event);
}

TEST(CalendarObject, ANewTextChangesTheSummaryAlone) {
    testing::LocalZone berlin("Europe/Berlin");
    EventRecord agreed = *ReadCalendarObject(kPhoneEvent).event, changed = agreed;
    changed.notice = "Team call with Anna";
    auto text = UpdatedCalendarObject(kPhoneEvent, agreed, changed, "20270101T120000Z");
    ASSERT_TRUE(text);
    // The RECURRENCE-ID in this list shows that the changed occurrence survives along with the
    // main event's own lines.
    for (const char* kept : {"UID:phone-42", "DTSTART;TZID=Europe/Berlin:20270110T093000",
                             "DTEND;TZID=Europe/Berlin:20270110T103000", "RRULE:FREQ=WEEKLY;BYDAY=SU",
                             "DESCRIPTION:Bring the notes", "LOCATION:Room 4", "ATTENDEE;CN=Bob:mailto:bob@example.org",
                             "X-PHONE-COLOR:blue", "RECURRENCE-ID;TZID=Europe/Berlin:20270117T093000"})
        EXPECT_TRUE(Has(*text, kept)) << kept << "\n" << *text;
    EXPECT_TRUE(Has(*text, "SUMMARY:Team call with Anna"));
    // The object came with SEQUENCE:3, and a change raises it by one.
    EXPECT_TRUE(Has(*text, "SEQUENCE:4"));
    EXPECT_FALSE(Has(*text, "X-KIV-RECORD"));
    EXPECT_EQ(ReadCalendarObject(*text).event->notice, "Team call with Anna");
}

TEST(CalendarObject, ANewDateMovesTheStartAndEndAndKeepsTheTimeAndAForeignRule) {
    testing::LocalZone berlin("Europe/Berlin");
    EventRecord agreed = *ReadCalendarObject(kPhoneEvent).event, changed = agreed;
    // From the 10th to the 12th is two days, so start and end both move by two and keep 09:30 and
    // 10:30.
    changed.day = 12;
    auto text = UpdatedCalendarObject(kPhoneEvent, agreed, changed, "20270101T120000Z");
    ASSERT_TRUE(text);
    EXPECT_TRUE(Has(*text, "DTSTART;TZID=Europe/Berlin:20270112T093000")) << *text;
    EXPECT_TRUE(Has(*text, "DTEND;TZID=Europe/Berlin:20270112T103000")) << *text;
    // The rule keeps naming Sunday although 12 January 2027 is a Tuesday: a foreign rule is
    // carried over as it stands.
    EXPECT_TRUE(Has(*text, "RRULE:FREQ=WEEKLY;BYDAY=SU"));
    // The line end matters here: without it the changed occurrence's "Team call (moved)" would
    // match as well.
    EXPECT_TRUE(Has(*text, "SUMMARY:Team call\r\n"));
}

TEST(CalendarObject, ANewDateOfAnEventLateInTheEveningElsewhereIsTheDayKivShows) {
    // 23:30 UTC is half past midnight in Berlin: Kiv shows the 11th, and moving it to the
    // 12th moves the object by one day.
    testing::LocalZone berlin("Europe/Berlin");
    const std::string late =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:late\r\n"
        "DTSTAMP:20261201T000000Z\r\nDTSTART:20270110T233000Z\r\nSUMMARY:Late call\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    EventRecord agreed = *ReadCalendarObject(late).event, changed = agreed;
    // The move is counted from this local day, 11 to 12, which is one day. Counted from the 10th
    // written in the object it would be two, and the result would show as the 13th.
    ASSERT_EQ(agreed.day, 11);
    changed.day = 12;
    auto text = UpdatedCalendarObject(late, agreed, changed, "20270101T120000Z");
    ASSERT_TRUE(text);
    // The start stays in UTC at 23:30; its date alone goes from the 10th to the 11th.
    EXPECT_TRUE(Has(*text, "DTSTART:20270111T233000Z")) << *text;
    EXPECT_EQ(ReadCalendarObject(*text).event->day, 12);
}

TEST(CalendarObject, KivsOwnEventChangesItsRuleWithItsOpenParts) {
    EventRecord birthday;
    ClearEvent(birthday);
    birthday.inUse = 1;
    birthday.notice = "Anna";
    // Year 0 leaves the year open, which the object expresses as a yearly rule.
    birthday.month = 3, birthday.day = 14, birthday.year = 0;
    std::string object = NewCalendarObject(birthday, "abc@kiv", "20270101T120000Z");
    EXPECT_TRUE(Has(object, "UID:abc@kiv"));
    EXPECT_TRUE(Has(object, "RRULE:FREQ=YEARLY"));
    // DTSTART has to carry some year, so reading must turn the yearly rule back into year 0 for
    // the records to be equal.
    EXPECT_EQ(ReadCalendarObject(object).event, birthday);
    // Every month on the 14th from now on: the rule follows, and Kiv reads its own event back.
    EventRecord monthly = birthday;
    // Now month and year are both open. Unlike the phone's weekly rule above, this rule stands for
    // the record's own open parts, so it has to be rewritten.
    monthly.month = 0;
    auto text = UpdatedCalendarObject(object, birthday, monthly, "20270101T120000Z");
    ASSERT_TRUE(text);
    EXPECT_TRUE(Has(*text, "FREQ=MONTHLY")) << *text;
    EXPECT_EQ(ReadCalendarObject(*text).event, monthly);
}

}  // namespace
}  // namespace kiv
