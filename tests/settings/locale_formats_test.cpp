/*
 * Checks how a short date pattern and its separator become a date order, and how the "intl"
 * section of the desktop profile becomes the date and time settings. A table of patterns drives
 * DateOrderFromShortDate directly. For the settings, a fixture points a Program at an in-memory
 * profile, the test stores keys there and calls ReadLocaleFormats, then looks at kiv.settings and,
 * in one test, at the keys the profile recorded.
 */
#include "settings/locale_formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "fake_profile.h"

namespace kiv {
namespace {

using testing::FakeProfile;

// The format is a std::string built with an explicit length where needed, so a row can carry a
// zero byte inside the pattern. The name becomes the suffix of the test's name and must be unique.
struct ShortDateCase {
    const char* name;
    std::string format;
    char separator;
    std::int16_t order;
};

class ShortDateTest : public ::testing::TestWithParam<ShortDateCase> {};

TEST_P(ShortDateTest, FormatGivesDateOrder) {
    EXPECT_EQ(DateOrderFromShortDate(GetParam().format, GetParam().separator), GetParam().order);
}

// Only the first nine characters of a pattern count. "ddddd/M/y" is exactly nine long and gives
// DayMonthYear; "dddddd/M/y" is cut after its second separator, which leaves the third part empty
// and gives the default, MonthDayYear.
const ShortDateCase kShortDateCases[] = {
    {"M_d_yy", "M/d/yy", '/', MonthDayYear},
    {"dd_MM_yyyy_cut_to_nine", "dd.MM.yyyy", '.', DayMonthYear},
    {"yyyy_MM_dd", "yyyy-MM-dd", '-', YearMonthDay},
    {"dd_yyyy_MM", "dd/yyyy/MM", '/', DayYearMonth},
    {"MM_yy_dd", "MM/yy/dd", '/', MonthYearDay},
    {"yy_dd_MM", "yy/dd/MM", '/', YearDayMonth},
    {"upper_and_lower_case", "D/m/Y", '/', DayMonthYear},
    {"separator_differs", "M/d/yy", '.', MonthDayYear},
    {"two_parts", "dd/MM", '/', MonthDayYear},
    {"one_part", "ddMMyy", '/', MonthDayYear},
    {"empty", "", '/', MonthDayYear},
    {"same_letter_twice", "M/M/yy", '/', MonthDayYear},
    {"day_day_third_ignored", "d/d/M", '/', MonthDayYear},
    {"third_part_not_a_letter", "d/M/x", '/', MonthDayYear},
    {"first_part_not_a_letter", "x/d/y", '/', MonthDayYear},
    {"separator_at_end", "d/M/", '/', MonthDayYear},
    {"separator_first", "/d/M/y", '/', MonthDayYear},
    {"doubled_separator", "d//M/y", '/', MonthDayYear},
    {"third_part_beyond_nine_characters", "ddddddd/M/y", '/', MonthDayYear},
    {"second_separator_is_ninth_character", "dddddd/M/y", '/', MonthDayYear},
    {"three_parts_within_nine", "ddddd/M/y", '/', DayMonthYear},
    {"zero_separator", "M/d/y", '\0', MonthDayYear},
    {"zero_byte_ends_format", std::string("d\0/M/y", 6), '/', MonthDayYear},
    {"binary_garbage", std::string("\xff\x01/\x80/\xfe", 6), '/', MonthDayYear},
    {"far_too_long", "y.M.d" + std::string(1000, '.'), '.', YearMonthDay},
};

INSTANTIATE_TEST_SUITE_P(Formats, ShortDateTest, ::testing::ValuesIn(kShortDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ReadLocaleFormatsTest : public ::testing::Test {
protected:
    ReadLocaleFormatsTest() { kiv.platform.desktopProfile = &desktop; }
    void SetIntl(const std::string& key, const std::string& value) { desktop.Set("intl", key, value); }

    // Declared before kiv, so it is destroyed after it and the pointer in kiv.platform stays valid
    // for as long as kiv lives.
    FakeProfile desktop;
    Program kiv;
};

TEST_F(ReadLocaleFormatsTest, MissingKeysGiveTheDefaults) {
    // None of these is a default, so a field the read left alone would show up.
    kiv.settings.DateOrder = YearMonthDay;
    kiv.settings.DateSeparator = '.';
    kiv.settings.TimeFormat = 1;
    kiv.settings.TimeSeparator = '.';
    ReadLocaleFormats(kiv);
    EXPECT_EQ(kiv.settings.DateOrder, MonthDayYear);
    EXPECT_EQ(kiv.settings.DateSeparator, '/');
    EXPECT_EQ(kiv.settings.TimeFormat, 0);
    EXPECT_EQ(kiv.settings.TimeSeparator, ':');
    EXPECT_EQ(desktop.reads, (std::vector<std::string>{"sDate", "sShortDate", "iTime", "sTime"}));
}

TEST_F(ReadLocaleFormatsTest, KeysGiveTheFormats) {
    SetIntl("sShortDate", "dd.MM.yyyy");
    SetIntl("sDate", ".");
    SetIntl("iTime", "1");
    SetIntl("sTime", ".");
    ReadLocaleFormats(kiv);
    EXPECT_EQ(kiv.settings.DateOrder, DayMonthYear);
    EXPECT_EQ(kiv.settings.DateSeparator, '.');
    EXPECT_EQ(kiv.settings.TimeFormat, 1);
    EXPECT_EQ(kiv.settings.TimeSeparator, '.');
}

TEST_F(ReadLocaleFormatsTest, OnlyTheFirstCharacterOfASeparatorCounts) {
    SetIntl("sShortDate", "yyyy-MM-dd");
    SetIntl("sDate", "-/");
    SetIntl("sTime", "h:");
    ReadLocaleFormats(kiv);
    EXPECT_EQ(kiv.settings.DateSeparator, '-');
    EXPECT_EQ(kiv.settings.DateOrder, YearMonthDay);
    EXPECT_EQ(kiv.settings.TimeSeparator, 'h');
}

// An empty value is not a missing key: the profile returns the empty text instead of the caller's
// default, so ReadLocaleFormats itself has to fall back.
TEST_F(ReadLocaleFormatsTest, EmptySeparatorsFallBackToTheDefaults) {
    SetIntl("sShortDate", "dd/MM/yy");
    SetIntl("sDate", "");
    SetIntl("sTime", "");
    ReadLocaleFormats(kiv);
    EXPECT_EQ(kiv.settings.DateSeparator, '/');
    EXPECT_EQ(kiv.settings.DateOrder, DayMonthYear);
    EXPECT_EQ(kiv.settings.TimeSeparator, ':');
}

TEST_F(ReadLocaleFormatsTest, TimeFormatOtherThanOneIsTheTwelveHourClock) {
    // "garbage" makes the fake's std::stoi throw and yields the caller's default; the others
    // arrive as numbers other than 1.
    for (const char* value : {"0", "2", "-1", "24", "garbage"}) {
        SCOPED_TRACE(value);
        SetIntl("iTime", value);
        ReadLocaleFormats(kiv);
        EXPECT_EQ(kiv.settings.TimeFormat, 0);
    }
}

}  // namespace
}  // namespace kiv
