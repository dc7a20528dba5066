// Text at the boundary of the UI: Kiv keeps Windows-1252 ("ANSI") bytes in its records and
// profiles; the desktop, scripts and transcripts speak UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

// Every Windows-1252 byte as UTF-8. The five bytes that code page leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 as Windows-1252. A character that Windows-1252 cannot hold, and a byte that is not
// valid UTF-8, is left out; rejected counts them when given.
std::string Utf8ToAnsi(std::string_view utf8, int* rejected = nullptr);

// UTF-8 without any control character: every C0 character (line breaks and tabs too), DEL
// and the C1 range become blanks, and a byte that is not valid UTF-8 becomes U+FFFD, so the
// text can go to a terminal without carrying an escape sequence. replaced counts the
// control characters when given.
std::string Utf8WithoutControls(std::string_view utf8, int* replaced = nullptr);

// The first `count` characters of UTF-8 text (all of it when shorter).
std::string Utf8Prefix(std::string_view utf8, std::size_t count);

// Text with the characters markup gives a meaning to ("&", "<", ">") as their entities, for
// XML and for a notification body that takes markup.
std::string EscapeMarkupText(std::string_view text);

}  // namespace kiv
