// The desktop's regional date and time formats, read from [intl] of the desktop profile.
#pragma once

#include <cstdint>
#include <string_view>

namespace kiv {

struct Program;

// Codes of DateOrder: the order of the parts of a short date.
inline constexpr std::int16_t MonthDayYear = 1;
inline constexpr std::int16_t MonthYearDay = 2;
inline constexpr std::int16_t DayMonthYear = 3;
inline constexpr std::int16_t DayYearMonth = 4;
inline constexpr std::int16_t YearDayMonth = 5;
inline constexpr std::int16_t YearMonthDay = 6;

// Sets DateOrder, DateSeparator, TimeFormat and TimeSeparator from sShortDate, sDate, iTime
// and sTime.
void ReadLocaleFormats(Program& kiv);

// The DateOrder code of a short-date format such as "dd.MM.yyyy" with its separator: only
// the first 9 characters count, case does not, and each part is known by its first letter.
// MonthDayYear whenever the format does not show three known parts.
std::int16_t DateOrderFromShortDate(std::string_view format, char separator);

}  // namespace kiv
