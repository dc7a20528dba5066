// The Weekend value of kiv.ini over any text: the flags it gives, and the value written
// from them reads back to the same flags.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/options.h"
#include "support/fuzz_check.h"

namespace kiv::fuzz {
namespace {

bool SameFlags(const std::int16_t (&a)[7], const std::int16_t (&b)[7]) {
    for (int day = 0; day < 7; ++day) {
        if (a[day] != b[day]) return false;
    }
    return true;
}

std::string Lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    const std::string value(fuzz::AsText(data, size));
    std::int16_t flags[7];
    for (std::int16_t& flag : flags) flag = 9;
    ParseWeekend(value, flags);
    for (std::int16_t flag : flags) fuzz::Require(flag == 0 || flag == 1, "every flag is 0 or 1");

    std::int16_t lowered[7];
    ParseWeekend(fuzz::Lowered(value), lowered);
    fuzz::Require(fuzz::SameFlags(flags, lowered), "case does not count");

    const std::string written = FormatWeekend(flags);
    fuzz::Require(written.size() <= 21, "the value written fits seven codes");
    std::int16_t reread[7];
    ParseWeekend(written, reread);
    fuzz::Require(fuzz::SameFlags(flags, reread), "the value written reads back to the same flags");
    return 0;
}
