// The INI text functions over any text. Input: section, key, value, a second section and
// a second key, then the INI text, the first five separated by the byte 0x1F.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini_text.h"
#include "support/fuzz_check.h"

namespace kiv::fuzz {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool SameName(std::string_view a, std::string_view b) {
    a = TrimBlanks(a);
    b = TrimBlanks(b);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// atol as the C library reads it, held at the ends of int.
int LibraryNumber(const std::string& text) {
    long long number = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

void CheckReads(const std::string& text, const std::string& section, const std::string& key,
                const std::string& fallback) {
    const std::optional<std::string> value = IniValue(text, section, key);
    if (value) {
        Require(TrimBlanks(*value).size() == value->size(), "a value comes without blanks around it");
        Require(value->find('\n') == std::string::npos, "a value ends with its line");
    }
    for (std::size_t buffer : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{30}}) {
        const std::string got = IniGetString(text, section, key, fallback, buffer);
        const std::string whole = value.value_or(fallback);
        Require(got == whole.substr(0, buffer == 0 ? 0 : buffer - 1), "GetString cuts to its buffer");
    }
    Require(IniGetInt(text, section, key, -7) == (value ? IniNumber(*value) : -7), "GetInt reads the value's number");
}

void CheckWrite(const std::string& text, const std::string& section, const std::string& key, const std::string& value,
                const std::string& otherSection, const std::string& otherKey) {
    if (!IniCanHold(section, key, value)) return;
    const std::string written = IniWithValue(text, section, key, value);
    Require(IniValue(written, section, key) == std::string(TrimBlanks(value)), "a written value reads back");
    if (SameName(section, otherSection) && SameName(key, otherKey)) return;
    Require(IniValue(written, otherSection, otherKey) == IniValue(text, otherSection, otherKey),
            "a write changes no other key");
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    const auto parts = fuzz::SplitInput(fuzz::AsText(data, size), 6);
    const std::string& section = parts[0];
    const std::string& key = parts[1];
    const std::string& value = parts[2];
    const std::string& text = parts[5];
    fuzz::CheckReads(text, section, key, value);
    fuzz::CheckReads(text, parts[3], parts[4], value);
    fuzz::Require(IniNumber(value) == fuzz::LibraryNumber(value), "IniNumber reads as atol does");
    fuzz::Require(IniNumber(text) == fuzz::LibraryNumber(text), "IniNumber reads as atol does");
    fuzz::CheckWrite(text, section, key, value, parts[3], parts[4]);
    return 0;
}
