// The script parser of the script backend over any text: the lines it counts, the steps
// it keeps, each step read again from its own source, and any text quoted and read back.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/automation/script_parser.h"
#include "support/fuzz_check.h"

namespace kiv::fuzz {
namespace {

using script::ParseResult;
using script::ParseScript;
using script::Step;

bool SameStep(const Step& a, const Step& b) {
    return a.kind == b.kind && a.word == b.word && a.text == b.text && a.text2 == b.text2 && a.buttons == b.buttons &&
           a.control.id == b.control.id && a.control.ordinal == b.control.ordinal && a.expect == b.expect &&
           a.number == b.number && a.source == b.source;
}

// A last line without a newline still counts, while a closing newline starts no further line:
// "a\nb" and "a\nb\n" both give 2. The empty text returns first because back() needs a character.
int LineCount(const std::string& text) {
    if (text.empty()) return 0;
    return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + (text.back() == '\n' ? 0 : 1);
}

// Checks the result of one parse against itself and against a second parse of each step. The line
// count is compared with LineCount only when the whole text was read, since a wrong line ends the
// reading and is the last one counted.
void CheckParse(const std::string& text) {
    const ParseResult parsed = ParseScript(text);
    if (parsed.errorLine) {
        Require(*parsed.errorLine >= 1 && *parsed.errorLine == parsed.lines, "reading stops at the wrong line");
        Require(!parsed.error.empty(), "a wrong line says why");
    } else {
        Require(parsed.lines == LineCount(text), "every line is counted");
    }
    // Starting from 0 with a strict comparison means that line numbers begin at 1 and that no two
    // steps share a line. Lines that give no step leave gaps.
    int previous = 0;
    for (const Step& step : parsed.steps) {
        Require(step.line > previous && step.line <= parsed.lines, "steps keep their lines in order");
        Require(!parsed.errorLine || step.line < *parsed.errorLine, "only steps before a wrong line are kept");
        previous = step.line;
        const ParseResult again = ParseScript(step.source);
        Require(!again.errorLine && again.steps.size() == 1, "a step's source reads as one step");
        Step reread = again.steps[0];
        reread.line = step.line;
        Require(SameStep(reread, step), "a step's source reads as the same step");
    }
}

// A script saved with CRLF line endings reads as the same script.
void CheckCrlf(const std::string& text) {
    std::string crlf;
    for (char c : text) {
        // The carriage return is added even where the text already has one, so "\r\n" becomes
        // "\r\r\n" and must still read the same.
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    const ParseResult lf = ParseScript(text);
    const ParseResult cr = ParseScript(crlf);
    Require(cr.lines == lf.lines && cr.errorLine == lf.errorLine, "CRLF lines read as LF lines");
    // The sizes are compared first because std::equal takes no end for the second list and would
    // run past a shorter one.
    Require(cr.steps.size() == lf.steps.size() && std::equal(cr.steps.begin(), cr.steps.end(), lf.steps.begin(), SameStep),
            "CRLF lines give the same steps");
}

// Puts the quoted text where a step takes its string. Whatever the text holds, even quotes or
// newlines, the result must stay one step whose text equals the input byte for byte.
void CheckQuote(const std::string& text) {
    const ParseResult parsed = ParseScript("type 101 " + script::QuoteText(text));
    Require(!parsed.errorLine && parsed.steps.size() == 1, "a quoted text reads as one string");
    Require(parsed.steps[0].text == text, "a quoted text reads back as it was");
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(kiv::fuzz::AsText(data, size));
    // The whole input is the script, without a settings byte, and the same text goes through all
    // three checks.
    kiv::fuzz::CheckParse(text);
    kiv::fuzz::CheckCrlf(text);
    kiv::fuzz::CheckQuote(text);
    return 0;
}
