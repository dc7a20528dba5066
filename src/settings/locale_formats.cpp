#include "settings/locale_formats.h"

#include <cstddef>
#include <string>

#include "app/program.h"
#include "platform/profile.h"

namespace kiv {

namespace {

const std::string kIntl = "intl";
// The short date is read into a buffer of 10 bytes: 9 characters and the ending zero.
constexpr std::size_t kShortDateBuffer = 10;
// A separator is read into a buffer of two bytes: one character.
constexpr std::size_t kSeparatorBuffer = 2;

enum class DatePart { None, Month, Day, Year };

DatePart ClassifyPart(char c) {
    switch (c) {
    case 'M': return DatePart::Month;
    case 'D': return DatePart::Day;
    case 'Y': return DatePart::Year;
    default: return DatePart::None;
    }
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The part that starts right after the next separator at or after position from, and the
// position of that part; None at the end of the format.
DatePart NextPart(std::string_view format, char separator, std::size_t& position) {
    while (position < format.size() && format[position] != separator) ++position;
    if (position >= format.size()) return DatePart::None;
    ++position;
    if (position >= format.size()) return DatePart::None;
    return ClassifyPart(format[position]);
}

std::int16_t OrderOfPair(DatePart first, DatePart second) {
    if (first == DatePart::Month && second == DatePart::Day) return MonthDayYear;
    if (first == DatePart::Month && second == DatePart::Year) return MonthYearDay;
    if (first == DatePart::Day && second == DatePart::Month) return DayMonthYear;
    if (first == DatePart::Day && second == DatePart::Year) return DayYearMonth;
    if (first == DatePart::Year && second == DatePart::Day) return YearDayMonth;
    if (first == DatePart::Year && second == DatePart::Month) return YearMonthDay;
    return MonthDayYear;  // the same letter twice
}

// The first character of a separator key, or the fallback when the key holds nothing: an
// empty value must not make the zero byte a separator.
char ReadSeparator(Program& kiv, const std::string& key, const std::string& fallback) {
    const std::string value = kiv.desktopProfile().GetString(kIntl, key, fallback, kSeparatorBuffer);
    if (value.empty() || value[0] == '\0') return fallback[0];
    return value[0];
}

std::int16_t ReadTimeFormat(Program& kiv) {
    // Only 1 means a twenty-four-hour clock; anything else is read as the twelve-hour one.
    return kiv.desktopProfile().GetInt(kIntl, "iTime", 0) == 1 ? 1 : 0;
}

}  // namespace

std::int16_t DateOrderFromShortDate(std::string_view format, char separator) {
    std::string upper(format.substr(0, kShortDateBuffer - 1));
    const std::size_t zero = upper.find('\0');
    if (zero != std::string::npos) upper.resize(zero);
    for (char& c : upper) c = UpperAscii(c);
    if (upper.empty()) return MonthDayYear;

    const std::string_view text(upper);
    const DatePart first = ClassifyPart(text[0]);
    std::size_t position = 1;
    const DatePart second = NextPart(text, separator, position);
    if (second == DatePart::None) return MonthDayYear;
    ++position;
    const DatePart third = NextPart(text, separator, position);
    if (first == DatePart::None || third == DatePart::None) return MonthDayYear;
    return OrderOfPair(first, second);
}

void ReadLocaleFormats(Program& kiv) {
    SettingsState& settings = kiv.settings;
    settings.DateSeparator = ReadSeparator(kiv, "sDate", "/");
    const std::string shortDate = kiv.desktopProfile().GetString(kIntl, "sShortDate", "", kShortDateBuffer);
    settings.DateOrder = DateOrderFromShortDate(shortDate, settings.DateSeparator);
    settings.TimeFormat = ReadTimeFormat(kiv);
    settings.TimeSeparator = ReadSeparator(kiv, "sTime", ":");
}

}  // namespace kiv
