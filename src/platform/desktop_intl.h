// The desktop's regional formats ([intl] of the desktop profile), derived from the
// date and time formats of the user's LC_TIME locale.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

struct DesktopIntl {
    std::string sShortDate = "M/d/yy";
    std::string sDate = "/";
    std::string iTime = "1";
    std::string sTime = ":";
};

// The [intl] values for a locale whose date format is dateFormat and whose time format is
// timeFormat, both strftime formats in UTF-8 (as nl_langinfo's D_FMT and T_FMT give them).
DesktopIntl DesktopIntlFromFormats(std::string_view dateFormat, std::string_view timeFormat);

// The [intl] values of the LC_TIME locale the environment names ("C" when it names one that
// is not installed). The program's own locale is not changed.
DesktopIntl DesktopIntlFromLocale();

// The desktop profile's text for the given values: [intl] and an empty [windows] device.
std::string DesktopProfileText(const DesktopIntl& intl);

}  // namespace kiv
