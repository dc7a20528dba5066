// INI text, line by line. A line is classified from its content without its line ending;
// edits splice new bytes between existing lines, so untouched lines never change.
#include "platform/ini_text.h"

#include <climits>
#include <vector>

namespace kiv {
namespace {

enum class LineKind { Blank, Comment, Section, Key, Other };

struct Line {
    std::size_t begin = 0;  // first byte
    std::size_t end = 0;    // end of the content, before any "\r\n" or "\n"
    std::size_t next = 0;   // first byte of the next line
    LineKind kind = LineKind::Other;
    std::string_view name;   // the section's or key's name, blanks dropped
    std::string_view value;  // a key's value, blanks dropped
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

void Classify(std::string_view content, Line& line) {
    std::string_view rest = Trim(content);
    if (rest.empty()) {
        line.kind = LineKind::Blank;
    } else if (rest.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (rest.front() == '[' && rest.find(']') != std::string_view::npos) {
        line.kind = LineKind::Section;
        line.name = Trim(rest.substr(1, rest.find(']') - 1));
    } else if (std::size_t eq = rest.find('='); eq != std::string_view::npos) {
        line.kind = LineKind::Key;
        line.name = Trim(rest.substr(0, eq));
        line.value = Trim(rest.substr(eq + 1));
    }
}

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        Line line;
        line.begin = pos;
        std::size_t newline = text.find('\n', pos);
        line.next = newline == std::string_view::npos ? text.size() : newline + 1;
        line.end = newline == std::string_view::npos ? text.size() : newline;
        if (line.end > line.begin && text[line.end - 1] == '\r') --line.end;
        Classify(text.substr(line.begin, line.end - line.begin), line);
        lines.push_back(line);
        pos = line.next;
    }
    return lines;
}

// Where a section's lines are: its header and the line after its last line.
struct SectionSpan {
    std::size_t header;
    std::size_t stop;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !SameName(lines[i].name, section)) continue;
        std::size_t stop = i + 1;
        while (stop < lines.size() && lines[stop].kind != LineKind::Section) ++stop;
        return SectionSpan{i, stop};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionSpan span, std::string_view key) {
    for (std::size_t i = span.header + 1; i < span.stop; ++i) {
        if (lines[i].kind == LineKind::Key && SameName(lines[i].name, key)) return i;
    }
    return std::nullopt;
}

std::string_view LineEnding(std::string_view text) {
    std::size_t newline = text.find('\n');
    return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

// Inserts whole lines at pos, ending the line before them first when it has no ending. A
// last line that stops at a lone "\r" is read without it, so only "\n" completes its
// ending: a whole eol after it would leave "\r" in that line's value.
std::string InsertLines(std::string_view text, std::size_t pos, std::string_view eol, const std::string& lines) {
    std::string out(text.substr(0, pos));
    if (!out.empty() && out.back() == '\r') out += '\n';
    else if (!out.empty() && out.back() != '\n') out += eol;
    out += lines;
    out += text.substr(pos);
    return out;
}

std::string AppendSection(std::string_view text, const std::vector<Line>& lines, std::string_view eol,
                          std::string_view section, const std::string& keyLine) {
    std::string added;
    if (!lines.empty() && lines.back().kind != LineKind::Blank) added += eol;
    added += "[" + std::string(section) + "]" + std::string(eol) + keyLine;
    return InsertLines(text, text.size(), eol, added);
}

}  // namespace

std::optional<std::string> IniValue(std::string_view text, std::string_view section, std::string_view key) {
    std::vector<Line> lines = SplitLines(text);
    std::optional<SectionSpan> span = FindSection(lines, Trim(section));
    if (!span) return std::nullopt;
    std::optional<std::size_t> found = FindKey(lines, *span, Trim(key));
    if (!found) return std::nullopt;
    return std::string(lines[*found].value);
}

std::string IniWithValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    // The value is written as given, trailing blanks included ("SU SA " for the weekend):
    // only reading drops the blanks around a value.
    std::vector<Line> lines = SplitLines(text);
    std::string_view eol = LineEnding(text);
    std::optional<SectionSpan> span = FindSection(lines, section);
    if (!span)
        return AppendSection(text, lines, eol, section, std::string(key) + "=" + std::string(value) + std::string(eol));

    if (std::optional<std::size_t> found = FindKey(lines, *span, key)) {
        const Line& line = lines[*found];
        std::string out(text.substr(0, line.begin));
        out += line.name;
        out += '=';
        out += value;
        out += text.substr(line.end);
        return out;
    }
    std::size_t after = span->header;
    for (std::size_t i = span->header + 1; i < span->stop; ++i) {
        if (lines[i].kind == LineKind::Key) after = i;
    }
    return InsertLines(text, lines[after].next, eol, std::string(key) + "=" + std::string(value) + std::string(eol));
}

bool IniCanHold(std::string_view section, std::string_view key, std::string_view value) {
    auto breaksLine = [](std::string_view s) {
        return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
    };
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || key.empty()) return false;
    if (breaksLine(section) || breaksLine(key) || breaksLine(value)) return false;
    if (section.find(']') != std::string_view::npos) return false;
    if (key.find('=') != std::string_view::npos || key.front() == ';') return false;
    // A line that opens with "[" reads as a section whenever a "]" follows, in the key or in
    // the value.
    if (key.front() != '[') return true;
    return key.find(']') == std::string_view::npos && value.find(']') == std::string_view::npos;
}

int IniNumber(std::string_view text) {
    std::size_t i = 0;
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < text.size() && space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    long long number = negative ? -magnitude : magnitude;
    if (number > INT_MAX) return INT_MAX;
    return static_cast<int>(number);
}

std::string IniGetString(std::string_view text, std::string_view section, std::string_view key,
                         std::string_view defaultValue, std::size_t bufferSize) {
    if (bufferSize == 0) return "";
    std::string value = IniValue(text, section, key).value_or(std::string(defaultValue));
    if (value.size() > bufferSize - 1) value.resize(bufferSize - 1);
    return value;
}

int IniGetInt(std::string_view text, std::string_view section, std::string_view key, int defaultValue) {
    std::optional<std::string> value = IniValue(text, section, key);
    return value ? IniNumber(*value) : defaultValue;
}

}  // namespace kiv
