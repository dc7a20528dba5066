/*
 * Converts text between Windows-1252 and UTF-8 one character at a time, and makes UTF-8 fit for a
 * terminal or for markup. Whatever reads UTF-8 here goes through one strict decoder, which moves
 * its position on by at least one byte even when it fails, so the loops over it end. Bad input
 * does not stop a conversion: it is dropped and counted, or replaced by U+FFFD.
 */
#include "platform/ui/ansi_text.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace kiv {
namespace {

// Unicode code points of the bytes 0x80..0x9F; 0 marks the five the code page leaves out.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F a byte's value is its code point already; inside, the table decides, so 0x80
// gives U+20AC.
char32_t AnsiToCodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        char32_t mapped = kHighControls[byte - 0x80];
        return mapped == 0 ? 0xFFFD : mapped;
    }
    return byte;
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The Windows-1252 byte of a code point; -1 when the code page has none.
int CodePointToAnsi(char32_t c) {
    // U+0080..U+009F are left to the table search, which does not find them, so they give -1
    // rather than the byte of the same number.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == c) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns -1 for an invalid one.
long DecodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char first = byte(pos);
    int length = first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, costs one byte
    // only; what follows is decoded afresh.
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return -1;
    }
    // The mask keeps the lead byte's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    long c = length == 1 ? first : first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it, so C3 41 gives one error and then
            // a plain "A".
            pos += i;
            return -1;
        }
        c = (c << 6) | (next & 0x3F);
    }
    pos += length;
    // Refuses a value written in more bytes than it needs: C0 80 decodes to 0, below the 0x80 a
    // two-byte sequence must reach. The position is already past the sequence, so it counts as one
    // error.
    constexpr long kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return c;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    // Plain ASCII reads the same in UTF-8, and most texts are: long listings spend their
    // time here otherwise.
    if (std::all_of(ansi.begin(), ansi.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(ansi);
    std::string out;
    out.reserve(ansi.size());
    for (char byte : ansi) AppendUtf8(out, AnsiToCodePoint(static_cast<unsigned char>(byte)));
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8, int* rejected) {
    std::string out;
    int dropped = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        long c = DecodeUtf8(utf8, pos);
        int ansi = c < 0 ? -1 : CodePointToAnsi(static_cast<char32_t>(c));
        if (ansi < 0) {
            ++dropped;
            continue;
        }
        out += static_cast<char>(ansi);
    }
    if (rejected) *rejected = dropped;
    return out;
}

std::string Utf8WithoutControls(std::string_view utf8, int* replaced) {
    std::string out;
    out.reserve(utf8.size());
    int blanks = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // The test is on the decoded character, not on bytes, because 0x80..0x9F are also ordinary
        // continuation bytes inside letters.
        long c = DecodeUtf8(utf8, pos);
        if (c < 0) {
            AppendUtf8(out, 0xFFFD);
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            out += ' ';
            ++blanks;
        } else {
            AppendUtf8(out, static_cast<char32_t>(c));
        }
    }
    if (replaced) *replaced = blanks;
    return out;
}

std::string Utf8Prefix(std::string_view utf8, std::size_t count) {
    std::size_t pos = 0;
    // An invalid sequence counts as one character and its bytes are kept; a valid one is never cut
    // in two.
    for (std::size_t n = 0; n < count && pos < utf8.size(); ++n) DecodeUtf8(utf8, pos);
    return std::string(utf8.substr(0, pos));
}

std::string EscapeMarkupText(std::string_view text) {
    std::string out;
    // Going byte by byte is enough, as every byte of a multi-byte UTF-8 character is 0x80 or
    // above.
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace kiv
