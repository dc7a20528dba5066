// The dates the verbs take: the ISO form with nothing around it, and the words counted from
// today.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/verbs/verb_support.h"

namespace kiv {
namespace {

std::string Shown(const std::optional<Date>& date) { return date ? IsoDate(*date) : "refused"; }

TEST(VerbDatesTest, WordsAreCountedFromToday) {
    const Date friday{2027, 1, 1};  // a Friday
    struct Case {
        const char* word;
        const char* date;
    };
    const Case cases[] = {
        {"2026-03-12", "2026-03-12"},
        {"2028-02-29", "2028-02-29"},
        {"today", "2027-01-01"},
        {"TODAY", "2027-01-01"},
        {"tomorrow", "2027-01-02"},
        {"yesterday", "2026-12-31"},
        {"+0", "2027-01-01"},
        {"+3", "2027-01-04"},
        {"-1", "2026-12-31"},
        {"+365", "2028-01-01"},
        {"-366", "2025-12-31"},
        // A weekday is the next such day, today included.
        {"friday", "2027-01-01"},
        {"Fri", "2027-01-01"},
        {"saturday", "2027-01-02"},
        {"thursday", "2027-01-07"},
        {"sun", "2027-01-03"},
        // Refused: a year of fewer digits, anything around the date, a day the month lacks.
        {"26-1-1", "refused"},
        {"2026-3-12", "refused"},
        {" 2026-03-12", "refused"},
        {"2026-03-12 ", "refused"},
        {"2026-03-12x", "refused"},
        {"2027-02-29", "refused"},
        {"2026-13-01", "refused"},
        {"0000-01-01", "refused"},
        {"+", "refused"},
        {"+3d", "refused"},
        {"3", "refused"},
        {"fr", "refused"},
        {"fridays", "refused"},
        {"", "refused"},
        {"+9999999", "refused"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shown(ParseDateWord(c.word, friday)), c.date) << "'" << c.word << "'";
}

TEST(VerbDatesTest, DaysCountTheSameBothWaysAcrossTheYears) {
    for (const Date& date :
         {Date{1, 1, 1}, Date{1600, 2, 29}, Date{1970, 1, 1}, Date{1999, 12, 31}, Date{2000, 3, 1}, Date{9999, 12, 31}})
        EXPECT_EQ(IsoDate(DateOfDays(DaysSinceEpoch(date))), IsoDate(date));
    EXPECT_EQ(DaysSinceEpoch({1970, 1, 1}), 0);
    EXPECT_EQ(DaysSinceEpoch({2000, 3, 1}) - DaysSinceEpoch({2000, 2, 28}), 2);
    EXPECT_EQ(DaysSinceEpoch({1900, 3, 1}) - DaysSinceEpoch({1900, 2, 28}), 1);
    // The years stop at 1 and 9999.
    EXPECT_EQ(Shown(ParseDateWord("-1", Date{1, 1, 1})), "refused");
    EXPECT_EQ(Shown(ParseDateWord("tomorrow", Date{9999, 12, 31})), "refused");
}

TEST(VerbDatesTest, ASearchMatchesTheNoticeInAnyCase) {
    EXPECT_TRUE(NoticeHolds("Pay the RENT", "rent"));
    EXPECT_TRUE(NoticeHolds("Caf\xc9 crawl", "caf\xc3\xa9"));  // É in the file, é typed
    EXPECT_TRUE(NoticeHolds("anything", ""));
    EXPECT_FALSE(NoticeHolds("Dentist", "rent"));
    EXPECT_FALSE(NoticeHolds("Dentist", "\xe6\x9c\x88"));  // a text no notice can hold
}

}  // namespace
}  // namespace kiv
