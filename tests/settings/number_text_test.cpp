/*
 * Pins down how text becomes a number and how a typed year becomes a full one, with tables of
 * input and expected result.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace kiv {
namespace {

TEST(ReadNumberTest, ReadsLikeAtol) {
    struct Case {
        std::string text;
        long value;
    };
    // Numbers beyond the range of long stop at LONG_MAX or LONG_MIN. The "\xff" and "5" are
    // separate literals because a hex escape would otherwise take the 5 as one more digit.
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"42", 42},
        {"0042", 42},
        {"  42", 42},
        {"\t\n-17", -17},
        {"+5", 5},
        {"-0", 0},
        {"12abc", 12},
        {"12 34", 12},
        {"1e5", 1},
        {"abc12", 0},
        {"- 5", 0},
        {"--5", 0},
        {"+-5", 0},
        {"+", 0},
        {"-", 0},
        {std::string("\xff"
                     "5",
                     2),
         0},
        {std::string("7\0"
                     "9",
                     3),
         7},
        {"9223372036854775807", LONG_MAX},
        {"-9223372036854775808", LONG_MIN},
        {"9223372036854775808", LONG_MAX},
        {"-9223372036854775809", LONG_MIN},
        {"99999999999999999999999999999999", LONG_MAX},
        {"-99999999999999999999999999999999", LONG_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(ReadNumber(c.text), c.value);
    }
}

// No zero byte follows the 3, so reading on past the view would give 123456.
TEST(ReadNumberTest, StopsAtTheEndOfTheView) {
    const std::string digits = "123456";
    EXPECT_EQ(ReadNumber(std::string_view(digits).substr(0, 3)), 123);
}

TEST(FullYearTest, OnlyNinetyOneToNinetyNineGainTheCentury) {
    struct Case {
        long typed;
        int year;
    };
    // 91 becomes 1991 while 90 and 100 stay as typed; values too large for int are clamped to its
    // limits.
    const Case cases[] = {
        {90, 90}, {91, 1991}, {95, 1995},   {99, 1999},   {100, 100},          {0, 0},
        {5, 5},   {-95, -95}, {1995, 1995}, {2024, 2024}, {LONG_MAX, INT_MAX}, {LONG_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(FullYear(c.typed), c.year);
    }
}

}  // namespace
}  // namespace kiv
