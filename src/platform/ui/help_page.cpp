/*
 * Turns plain help text into one HTML page in two passes over the same list of lines. The first
 * pass collects the numbers of the sections that have a heading and the wording the contents list
 * gives them; it has to finish before any output, because the contents list and early paragraphs
 * link to headings further down. The second pass walks the lines with a single cursor, which each
 * block writer moves past whatever it consumed. Text is escaped before links are put in, so the
 * tags added for links stay markup.
 */
#include "platform/ui/help_page.h"

#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kiv {

namespace {

// Accepts both "\n" and "\r\n" endings. Empty lines at the end are dropped, so empty text gives no
// lines at all; a last line holding only spaces stays.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }
bool IsIndented(const std::string& line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

// A line of at least three of the character and nothing else: the underline of a heading.
bool IsRule(const std::string& line, char c) {
    return line.size() >= 3 && line.find_first_not_of(c) == std::string::npos;
}

// Works byte by byte, so an "&" already in the text becomes "&amp;" once, and UTF-8 sequences pass
// through unchanged because none of their bytes equals one of the four ASCII characters.
std::string Escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

struct NumberedLine {
    int number;
    std::string text;
};

// "N. Text" or "  N.  Text": the number and the text after it.
std::optional<NumberedLine> Numbered(const std::string& line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[at]))) return std::nullopt;
    std::size_t digits = at;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
    // At most three digits, which also keeps std::stoi below from overflowing.
    if (digits - at > 3 || digits >= line.size() || line[digits] != '.') return std::nullopt;
    std::size_t text = line.find_first_not_of(" \t", digits + 1);
    // A blank must follow the dot: "12.  Lists" gives 12 and "Lists", while "1.5 mm" is not a
    // numbered line.
    if (text == std::string::npos || text == digits + 1) return std::nullopt;
    return NumberedLine{std::stoi(line.substr(at, digits - at)), line.substr(text)};
}

// The underline is the line after, so the last line of the text is never a heading. An indented
// line is not one either, which keeps underlined table headers inside their preformatted block.
bool IsHeading(const std::vector<std::string>& lines, std::size_t i, char rule) {
    return i + 1 < lines.size() && !IsBlank(lines[i]) && !IsIndented(lines[i]) && IsRule(lines[i + 1], rule);
}

bool StartsHeading(const std::vector<std::string>& lines, std::size_t i) {
    return IsHeading(lines, i, '=') || IsHeading(lines, i, '-');
}

bool IsContentsHeading(const std::string& line) { return line == "Contents"; }

// What the page links to: the sections that have a heading, and the words the contents
// list gives each.
struct Outline {
    std::set<int> sections;
    std::map<int, std::string> contents;
};

Outline ReadOutline(const std::vector<std::string>& lines) {
    Outline outline;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (IsHeading(lines, i, '=')) {
            if (auto numbered = Numbered(lines[i])) outline.sections.insert(numbered->number);
        } else if (IsHeading(lines, i, '-') && IsContentsHeading(lines[i])) {
            // Skips the heading and its underline, then the blank lines before the list; the first
            // blank line after an entry ends it. When a number occurs twice, the later entry's
            // words win.
            std::size_t j = i + 2;
            while (j < lines.size() && IsBlank(lines[j])) ++j;
            for (; j < lines.size() && !IsBlank(lines[j]); ++j)
                if (auto entry = Numbered(lines[j])) outline.contents[entry->number] = entry->text;
        }
    }
    return outline;
}

// "section N" links to the section's heading when the page has it.
std::string Linked(const std::string& escaped, const Outline& outline) {
    static constexpr std::string_view kWord = "section ";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = escaped.find(kWord); at != std::string::npos; at = escaped.find(kWord, at + 1)) {
        std::size_t digits = at + kWord.size();
        std::size_t end = digits;
        while (end < escaped.size() && std::isdigit(static_cast<unsigned char>(escaped[end]))) ++end;
        bool wordStart = at == 0 || !std::isalpha(static_cast<unsigned char>(escaped[at - 1]));
        // Leaves "subsection 3" alone, as well as "section" without a number or with more than
        // three digits.
        if (end == digits || end - digits > 3 || !wordStart) continue;
        int number = std::stoi(escaped.substr(digits, end - digits));
        if (!outline.sections.count(number)) continue;
        out += escaped.substr(from, at - from);
        out += "<a href=\"#" + HelpSectionAnchor(number) + "\">" + escaped.substr(at, end - at) + "</a>";
        from = end;
        // The loop resumes at at + 1, which is the first character after the link.
        at = end - 1;
    }
    return out + escaped.substr(from);
}

// Keeps only a reference to the lines, so they must outlive the writer. One writer makes one page,
// since Write does not set the cursor back.
class PageWriter {
public:
    PageWriter(const std::vector<std::string>& lines, Outline outline) : lines_(lines), outline_(std::move(outline)) {}

    std::string Write() {
        html_ = "<html><head><meta charset=\"utf-8\"></head><body>\n";
        while (at_ < lines_.size()) {
            if (IsBlank(lines_[at_])) ++at_;
            else if (IsHeading(lines_, at_, '=')) Heading();
            else if (IsHeading(lines_, at_, '-')) SubHeading();
            else Block();
        }
        return html_ + "</body></html>\n";
    }

private:
    void Heading() {
        const std::string& line = lines_[at_];
        at_ += 2;
        std::optional<NumberedLine> numbered = Numbered(line);
        if (numbered && outline_.sections.count(numbered->number)) {
            // With "2. LISTS" as the heading and "2.  Lists" in the contents, the page shows "2.
            // Lists"; without an entry the heading's own words are used.
            auto named = outline_.contents.find(numbered->number);
            std::string title = named != outline_.contents.end() ? named->second : numbered->text;
            html_ += "<h2><a name=\"" + HelpSectionAnchor(numbered->number) + "\"></a>" +
                     std::to_string(numbered->number) + ". " + Escape(title) + "</h2>\n";
        } else {
            html_ += (titled_ ? "<h2>" : "<h1>") + Escape(line) + (titled_ ? "</h2>\n" : "</h1>\n");
        }
        // Set by numbered headings too, so an unnumbered heading becomes the h1 title only when it
        // is the first heading underlined with "=".
        titled_ = true;
    }

    void SubHeading() {
        const std::string& line = lines_[at_];
        at_ += 2;
        if (!IsContentsHeading(line)) {
            html_ += "<h3>" + Linked(Escape(line), outline_) + "</h3>\n";
            return;
        }
        html_ += "<h2>" + Escape(line) + "</h2>\n<ul>\n";
        while (at_ < lines_.size() && IsBlank(lines_[at_])) ++at_;
        // Stops at a heading as well as at a blank line, so a heading directly below the list is
        // not swallowed as an entry.
        for (; at_ < lines_.size() && !IsBlank(lines_[at_]) && !StartsHeading(lines_, at_); ++at_) {
            std::optional<NumberedLine> entry = Numbered(lines_[at_]);
            if (!entry) {
                html_ += "<li>" + Escape(lines_[at_]) + "</li>\n";
                continue;
            }
            std::string text = std::to_string(entry->number) + ". " + Escape(entry->text);
            // An entry whose section has no heading stays plain text, so no link points to a
            // missing anchor.
            if (outline_.sections.count(entry->number))
                text = "<a href=\"#" + HelpSectionAnchor(entry->number) + "\">" + text + "</a>";
            html_ += "<li>" + text + "</li>\n";
        }
        html_ += "</ul>\n";
    }

    // Lines up to a blank line or a heading: unindented runs are paragraphs, indented runs
    // keep their lines.
    void Block() {
        while (at_ < lines_.size() && !IsBlank(lines_[at_]) && !StartsHeading(lines_, at_)) {
            // The outer loop starts a new run whenever the indentation changes, so a table
            // directly under a paragraph gets its own pre without a blank line between them.
            bool indented = IsIndented(lines_[at_]);
            std::string run;
            for (; at_ < lines_.size() && !IsBlank(lines_[at_]) && !StartsHeading(lines_, at_) &&
                   IsIndented(lines_[at_]) == indented;
                 ++at_) {
                if (!run.empty()) run += indented ? "\n" : " ";
                run += Escape(lines_[at_]);
            }
            // Linked after joining, so "section" at the end of one paragraph line and "3" at the
            // start of the next still form a link. In an indented run the line break between them
            // prevents that.
            run = Linked(run, outline_);
            html_ += indented ? "<pre>" + run + "</pre>\n" : "<p>" + run + "</p>\n";
        }
    }

    const std::vector<std::string>& lines_;
    Outline outline_;
    std::string html_;
    std::size_t at_ = 0;
    bool titled_ = false;
};

}  // namespace

// Both the heading's anchor name and the links to it are built here, so they agree: 3 gives
// "section-3".
std::string HelpSectionAnchor(int number) { return "section-" + std::to_string(number); }

std::string HelpTextToHtml(std::string_view text) {
    std::vector<std::string> lines = SplitLines(text);
    Outline outline = ReadOutline(lines);
    return PageWriter(lines, std::move(outline)).Write();
}

}  // namespace kiv
