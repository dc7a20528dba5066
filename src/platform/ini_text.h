// The text of an INI file, read and edited as the old desktop's private profiles were:
// "[section]" lines open sections, "key=value" lines hold values, lines beginning ";"
// are comments. Everything here works on the whole text in memory, so a profile can
// re-read its file on every call and replace it in one step on every write.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// The value of key in section, with the blanks (spaces, tabs) around it dropped, or
// nullopt when the key is missing. Names match without regard to case; when a section or
// a key appears twice, the first one counts. Lines without "=" are ignored, and so are
// keys before the first section. CRLF and LF lines are both read.
std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key);

// The text with key set to value; every other line is kept byte for byte. An existing
// key line is rewritten in place (keeping the file's spelling of the key); a new key goes
// after the last key line of its section; a missing section is appended at the end, after
// one blank line. New lines end as the text's first line does (LF for an empty text).
std::string IniWithValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// False when the names or the value cannot be written without changing the file's
// structure: an empty section or key name, a line break or a zero byte anywhere, "]" in
// the section name, "=" in the key or a key line that would read as a comment or a section
// ("[x" with the value "]" would).
bool IniCanHold(std::string_view section, std::string_view key, std::string_view value);

// The number at the start of text, read as atol reads it: leading white space, an optional
// sign, then digits up to the first other character; 0 when there are none. Values past
// the range of int are held at its ends.
int IniNumber(std::string_view text);

// A profile's GetString over INI text: the value, or the default when the key is missing,
// cut to bufferSize - 1 characters ("" for a buffer of size 0).
std::string IniGetString(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::size_t bufferSize);
// A profile's GetInt over INI text: IniNumber of the value, or the default when missing.
int IniGetInt(std::string_view text, std::string_view section, std::string_view key, int defaultValue);

}  // namespace kiv
