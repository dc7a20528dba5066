/*
 * Turns typed text into numbers that stay in range: digits are gathered below zero and the sign is
 * settled at the end, while a year is narrowed to int separately.
 */
#include "common/number_text.h"

#include <climits>
#include <cstddef>

namespace kiv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

long ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, which reaches LONG_MIN without overflowing.
    long value = 0;
    const long limit = negative ? LONG_MIN : -LONG_MAX;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, since signed overflow is undefined: with a 32-bit long,
        // 214748364 followed by 8 gives -214748364 < -214748363, so the value stays at the limit
        // through later digits.
        if (value < (limit + digit) / 10) {
            value = limit;
            continue;
        }
        value = value * 10 - digit;
    }
    return negative ? value : -value;
}

int FullYear(long typed) {
    if (typed >= 91 && typed <= 99) return static_cast<int>(1900 + typed);
    if (typed > INT_MAX) return INT_MAX;
    if (typed < INT_MIN) return INT_MIN;
    return static_cast<int>(typed);
}

}  // namespace kiv
