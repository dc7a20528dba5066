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
#include <vector>

#include "platform/ini_text.h"
#include "support/fuzz_check.h"

namespace kiv::fuzz {
namespace {

// Only spaces and tabs count as blanks, so a carriage return stays. The result points into the
// caller's text, and a text of blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Names match without regard to blanks around them or to the case of A to Z, so " Main" equals
// "MAIN". Other bytes must be identical, and passing both ends to std::equal makes names of
// different length unequal.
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
    // strtoll skips leading white space, stops at the first character that does not fit, and gives
    // 0 when there are no digits. Numbers too large for long long stop at its ends, so the clamp
    // still lands on the right side: "99999999999x" gives 2147483647.
    long long number = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
}

// Looks the key up once with IniValue and requires the other two readers to agree with that
// answer, whether the key is there or not.
void CheckReads(const std::string& text, const std::string& section, const std::string& key, const std::string& fallback) {
    const std::optional<std::string> value = IniValue(text, section, key);
    if (value) {
        Require(TrimBlanks(*value).size() == value->size(), "a value comes without blanks around it");
        Require(value->find('\n') == std::string::npos, "a value ends with its line");
    }
    // The buffer size counts a closing zero, so a size of 5 leaves four characters and "window"
    // becomes "wind". Sizes 0 and 1 both leave nothing; 0 is handled apart because buffer - 1
    // would wrap round to a huge number.
    for (std::size_t buffer : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{30}}) {
        const std::string got = IniGetString(text, section, key, fallback, buffer);
        const std::string whole = value.value_or(fallback);
        Require(got == whole.substr(0, buffer == 0 ? 0 : buffer - 1), "GetString cuts to its buffer");
    }
    Require(IniGetInt(text, section, key, -7) == (value ? IniNumber(*value) : -7), "GetInt reads the value's number");
}

struct KeyName {
    std::string section;
    std::string key;
};

// The section and key names of the text's "key=value" lines, found as plainly as can be:
// a line is what lies between "\n"s, a "[" line names the section of the lines after it.
// At most limit of them, so that long texts stay quick.
std::vector<KeyName> KeyLines(std::string_view text, std::size_t limit) {
    // Lines before the first section line are listed under an empty section name.
    std::vector<KeyName> names;
    std::string section;
    while (!text.empty() && names.size() < limit) {
        const std::size_t newline = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        const std::size_t close = line.find(']');
        // A line that opens with "[" but has no "]" is not a section; if it holds "=", it is taken
        // as a key line, so "[a=b" gives the key "[a".
        if (!line.empty() && line.front() == '[' && close != std::string_view::npos) {
            section = std::string(line.substr(1, close - 1));
        } else if (const std::size_t eq = line.find('='); eq != std::string_view::npos && line.front() != ';') {
            // Names keep their inner blanks as written, since SameName trims before it compares.
            // Lines starting with ";" are passed over.
            names.push_back({section, std::string(line.substr(0, eq))});
        }
    }
    return names;
}

// Compares the optional values, so a key that was absent before must still be absent and not
// merely empty.
bool Unchanged(const std::string& before, const std::string& after, const std::string& section, const std::string& key) {
    return IniValue(after, section, key) == IniValue(before, section, key);
}

// Writes one value, reads it back, and then checks that the other keys read as they did before the
// write.
void CheckWrite(const std::string& text, const std::string& section, const std::string& key, const std::string& value,
                const std::string& otherSection, const std::string& otherKey) {
    // Names or values that IniCanHold turns down are outside what a write promises, so nothing is
    // checked for them.
    if (!IniCanHold(section, key, value)) return;
    const std::string written = IniWithValue(text, section, key, value);
    // Reading strips the blanks around a value, so " 5 " is expected back as "5".
    Require(IniValue(written, section, key) == std::string(TrimBlanks(value)), "a written value reads back");
    auto isWrittenKey = [&](const std::string& s, const std::string& k) {
        return SameName(section, s) && SameName(key, k);
    };
    // The second pair may name the key just written in another case or with blanks around it; its
    // value may then change, so it is left out.
    if (!isWrittenKey(otherSection, otherKey))
        Require(Unchanged(text, written, otherSection, otherKey), "a write changes no other key");
    for (const KeyName& name : KeyLines(text, 64)) {
        if (!isWrittenKey(name.section, name.key))
            Require(Unchanged(text, written, name.section, name.key), "a write changes no key the text held");
    }
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    // The six parts are used by position: two pairs of names with the value between them, and the
    // INI text last.
    const auto parts = fuzz::SplitInput(fuzz::AsText(data, size), 6);
    const std::string& section = parts[0];
    const std::string& key = parts[1];
    const std::string& value = parts[2];
    const std::string& text = parts[5];
    // The value serves three times: as the fallback of both reads, as a number, and as the text to
    // write.
    fuzz::CheckReads(text, section, key, value);
    fuzz::CheckReads(text, parts[3], parts[4], value);
    fuzz::Require(IniNumber(value) == fuzz::LibraryNumber(value), "IniNumber reads as atol does");
    fuzz::Require(IniNumber(text) == fuzz::LibraryNumber(text), "IniNumber reads as atol does");
    fuzz::CheckWrite(text, section, key, value, parts[3], parts[4]);
    return 0;
}
