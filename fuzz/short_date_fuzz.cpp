// The DateOrder of any short-date format with any separator. Input: the separator, then
// the format.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/locale_formats.h"
#include "support/fuzz_check.h"

namespace kiv::fuzz {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string Raised(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    const char separator = size > 0 ? static_cast<char>(data[0]) : '/';
    const std::string_view format = size > 0 ? fuzz::AsText(data + 1, size - 1) : std::string_view();

    const std::int16_t order = DateOrderFromShortDate(format, separator);
    fuzz::Require(order >= MonthDayYear && order <= YearMonthDay, "the order is one of the six codes");
    fuzz::Require(DateOrderFromShortDate(format.substr(0, 9), separator) == order, "only the first 9 characters count");
    // A letter as the separator meets the letters of the parts, so only other separators
    // show that case does not count.
    if (!fuzz::IsLetter(separator)) {
        fuzz::Require(DateOrderFromShortDate(fuzz::Raised(format), separator) == order, "case does not count");
    }
    return 0;
}
