/*
 * Turns the text of a script into a list of steps, or into the first error with its line number
 * and source. ParseScript cuts the text into lines, Tokenize splits a line into words and quoted
 * strings, and ReadStep picks by the first word which tokens to take from a StepReader and which
 * fields of the Step to fill. Whatever cannot be read throws BadStep from any depth, and
 * ParseScript catches it, so the readers in between pass no error codes. QuoteText goes the other
 * way and writes a text in the string form that Tokenize reads.
 */
#include "platform/automation/script_parser.h"

#include "platform/faulty_files.h"

#include "platform/clock.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>

namespace kiv::script {
namespace {

struct Token {
    std::string value;
    // Keeps a string apart from a bare word with the same characters: "12" in quotes is never
    // taken as a number, and an empty string still counts as a token.
    bool quoted = false;
};

// A step that cannot be read; the parser turns it into ParseResult's error.
struct BadStep : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives 0 to 15, or -1 for any other character, which the caller must test before it calculates
// with the result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The character an escape in a string stands for; `at` is just after the backslash and is
// moved past the escape.
char Unescape(const std::string& line, std::size_t& at) {
    // Reads without a bounds check: the caller must make sure that a character follows the
    // backslash, as Tokenize does.
    char c = line[at++];
    switch (c) {
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    case 'b': return '\b';
    case '"': return '"';
    case '\\': return '\\';
    case 'x': {
        // A missing digit counts as a bad one, so a line that breaks off after "\x4" ends in the
        // error below and not in a read past its end.
        int high = at < line.size() ? HexDigit(line[at]) : -1;
        int low = at + 1 < line.size() ? HexDigit(line[at + 1]) : -1;
        if (high < 0 || low < 0) throw BadStep("\\x needs two hex digits");
        at += 2;
        // Example: \x41 gives 4 * 16 + 1 = 65, the letter A. A value above 127, such as \xE9
        // (233), becomes that single byte.
        return static_cast<char>(high * 16 + low);
    }
    default: throw BadStep(std::string("unknown escape \\") + c);
    }
}

// Splits a line into words and quoted strings; "#" outside a string ends the line.
std::vector<Token> Tokenize(const std::string& line, std::string& source) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    std::size_t end = 0;
    while (i < line.size()) {
        char c = line[i];
        // The carriage return counts as a blank because ParseScript cuts lines at the newline
        // alone; without it, a script with CRLF line ends would carry the return into its last
        // word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#') break;
        Token token;
        if (c == '"') {
            token.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\') {
                    // A backslash as the line's last character escapes nothing; leaving the loop
                    // here with closed still false reports the string as not closed.
                    if (i >= line.size()) break;
                    token.value += Unescape(line, i);
                } else {
                    token.value += d;
                }
            }
            if (!closed) throw BadStep("a string is not closed");
        } else {
            // A quote or "#" ends a word just as a blank does, so caption"A" gives two tokens and
            // ok#note gives only ok. The first character has already been checked, so a word is
            // never empty.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '"' &&
                   line[i] != '#')
                token.value += line[i++];
        }
        end = i;
        tokens.push_back(std::move(token));
    }
    // The source runs from the first token to the end of the last, without the indent, trailing
    // blanks and comment. When a string or escape above throws, this is not reached and the source
    // stays as the caller passed it.
    source = line.substr(0, end);
    std::size_t first = source.find_first_not_of(" \t");
    source = first == std::string::npos ? "" : source.substr(first);
    return tokens;
}

// Walks once through the tokens of one step. Each reading method takes the next token if it has
// the wanted form and moves on, or else throws BadStep; the phrase passed as what completes the
// message "expected ...".
class StepReader {
public:
    explicit StepReader(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    bool AtEnd() const { return pos_ >= tokens_.size(); }
    std::string Word(const char* what) {
        if (AtEnd() || tokens_[pos_].quoted) throw BadStep(std::string("expected ") + what);
        return tokens_[pos_++].value;
    }
    std::string Text(const char* what) {
        if (AtEnd() || !tokens_[pos_].quoted) throw BadStep(std::string("expected ") + what + " in double quotes");
        return tokens_[pos_++].value;
    }
    bool NextIsText() const { return !AtEnd() && tokens_[pos_].quoted; }
    // The rest of the step as one line, a quoted word back in its quotes.
    std::string Rest() {
        // Puts one space between tokens, however many blanks the script had. The loop leaves the
        // position at the end, so the End check that follows passes.
        std::string line;
        for (; pos_ < tokens_.size(); ++pos_) {
            const Token& token = tokens_[pos_];
            if (!line.empty()) line += ' ';
            line += token.quoted ? "\"" + token.value + "\"" : token.value;
        }
        return line;
    }
    // Looks at the next word without taking it. An empty result means the end or a quoted string,
    // and cannot be confused with a word, since words are never empty.
    std::string Peek() const { return AtEnd() || tokens_[pos_].quoted ? "" : tokens_[pos_].value; }
    long Number(const char* what) { return ParseNumber(Word(what), what); }
    // Reads ID or ID@N. Example: 12@2 gives id 12 and ordinal 2, while a plain 12 leaves the
    // ordinal at its default. A missing number on either side of the "@" is an error, as
    // ParseNumber refuses an empty word.
    ControlName Control() {
        std::string word = Word("a control id");
        ControlName name;
        std::size_t at = word.find('@');
        name.id = static_cast<int>(ParseNumber(word.substr(0, at), "a control id"));
        if (at != std::string::npos) {
            long ordinal = ParseNumber(word.substr(at + 1), "a control number after @");
            if (ordinal < 1) throw BadStep("controls after @ count from 1");
            name.ordinal = static_cast<int>(ordinal);
        }
        return name;
    }
    // Refuses leftover tokens, so that a surplus word in a step is reported and not silently
    // ignored.
    void End() {
        if (!AtEnd()) throw BadStep("unexpected \"" + tokens_[pos_].value + "\" at the end");
    }

    // Static so that it can also read a number cut out of a longer word, as for ID@N and
    // durations.
    static long ParseNumber(const std::string& word, const char* what) {
        if (word.empty()) throw BadStep(std::string("expected ") + what);
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // otherwise refuse a good number.
        errno = 0;
        long value = std::strtol(word.c_str(), &end, 10);
        // The whole word must be used up: 12x stops at the x and is refused.
        if (*end != '\0') throw BadStep(std::string("expected ") + what + ", found \"" + word + "\"");
        // Every number a script gives is taken as an int: ids, lines, counts, codes and
        // the units of a duration.
        if (errno == ERANGE || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            throw BadStep(std::string("expected ") + what + " that fits in an int, found \"" + word + "\"");
        return value;
    }

private:
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
};

// Durations count in an int of units, so the milliseconds of the longest unit fit in a long.
static_assert(std::numeric_limits<long>::max() / 86400000L >= std::numeric_limits<int>::max());

// "15s", "5m", "2h" or "1d" in milliseconds.
long ParseDuration(const std::string& word) {
    // A duration needs at least one digit and its unit; the check also keeps back() away from an
    // empty word.
    if (word.size() < 2) throw BadStep("expected a duration like 15s, 5m, 2h or 1d");
    static const std::map<char, long> kUnits = {{'s', 1000L}, {'m', 60000L}, {'h', 3600000L}, {'d', 86400000L}};
    auto unit = kUnits.find(word.back());
    if (unit == kUnits.end()) throw BadStep("a duration ends in s, m, h or d: \"" + word + "\"");
    long count = StepReader::ParseNumber(word.substr(0, word.size() - 1), "a duration like 15s, 5m, 2h or 1d");
    if (count < 0) throw BadStep("a duration cannot be negative");
    // Example: 15m gives 15 * 60000 = 900000. The count has passed ParseNumber's int check, so by
    // the assertion above the product cannot overflow.
    return count * unit->second;
}

// The comparison is exact, including case. On a mismatch the message lists the choices joined by
// "|", as in: the answer must be ok|cancel|yes|no|retry, not "maybe".
void RequireOneOf(const std::string& word, std::initializer_list<const char*> allowed, const char* what) {
    for (const char* a : allowed)
        if (word == a) return;
    std::string list;
    for (const char* a : allowed) list += std::string(list.empty() ? "" : "|") + a;
    throw BadStep(std::string(what) + " must be " + list + ", not \"" + word + "\"");
}

void ReadMessage(StepReader& in, Step& step) {
    step.text = in.Text("the caption");
    step.text2 = in.Text("the text");
    // Icon and buttons may come in either order, and both may be left out, which leaves their
    // fields at the defaults. If one is repeated, the last wins.
    while (!in.AtEnd()) {
        std::string option = in.Word("icon or buttons");
        if (option == "icon") {
            step.word = in.Word("an icon");
            RequireOneOf(step.word, {"information", "exclamation", "question", "stop", "none"}, "the icon");
        } else if (option == "buttons") {
            step.buttons = in.Word("the buttons");
            RequireOneOf(step.buttons, {"ok", "okcancel", "yesno", "retrycancel"}, "the buttons");
        } else {
            throw BadStep("after the message's text come only icon and buttons, not \"" + option + "\"");
        }
    }
}

void ReadExpect(StepReader& in, Step& step) {
    // The caption form has no control id, so it must be recognised before Control() tries to read
    // the word as a number.
    if (in.Peek() == "caption") {
        in.Word("caption");
        step.expect = ExpectKind::Caption;
        step.text = in.Text("the caption");
        return;
    }
    step.control = in.Control();
    if (in.NextIsText()) {
        step.expect = ExpectKind::Text;
        step.text = in.Text("the text");
        return;
    }
    static const std::map<std::string, ExpectKind> kMarks = {
        {"checked", ExpectKind::Checked},   {"unchecked", ExpectKind::Unchecked}, {"enabled", ExpectKind::Enabled},
        {"disabled", ExpectKind::Disabled}, {"visible", ExpectKind::Visible},     {"hidden", ExpectKind::Hidden},
        {"focus", ExpectKind::Focus}};
    std::string what = in.Word("a text, a mark, lines, line or selected");
    if (auto mark = kMarks.find(what); mark != kMarks.end()) {
        step.expect = mark->second;
    } else if (what == "lines") {
        step.expect = ExpectKind::Lines;
        step.number = in.Number("the number of lines");
    } else if (what == "line") {
        step.expect = ExpectKind::Line;
        step.number = in.Number("the line number");
        step.text = in.Text("the line's text");
    } else if (what == "selected") {
        step.expect = ExpectKind::Selected;
        std::string k = in.Word("the selected line or none");
        // No selection is stored as -1.
        step.number = k == "none" ? -1 : StepReader::ParseNumber(k, "the selected line or none");
    } else {
        throw BadStep(
            "expect ID takes a text, checked, unchecked, enabled, disabled, visible, hidden, focus, lines, "
            "line or selected, not \"" +
            what + "\"");
    }
}

void ReadPrinter(StepReader& in, Step& step) {
    std::string what = in.Word("rows or fail");
    // One verb covers two kinds of step, so the kind is set here and not in ReadStep.
    if (what == "rows") {
        step.kind = StepKind::PrinterRows;
        step.number = in.Number("the number of rows");
        if (step.number < 1) throw BadStep("a page holds at least 1 row");
    } else if (what == "fail") {
        step.kind = StepKind::PrinterFail;
        step.word = in.Word("the escape");
        RequireOneOf(step.word, {"setabortproc", "startdoc", "newframe", "enddoc"}, "the escape");
        step.number = in.Number("the result");
    } else {
        throw BadStep("printer takes rows or fail, not \"" + what + "\"");
    }
}

// setdate refuse REFUSAL ["DETAIL"]: the next request to set the date is refused so.
void ReadSetDate(StepReader& in, Step& step) {
    std::string what = in.Word("refuse");
    if (what != "refuse") throw BadStep("setdate takes refuse, not \"" + what + "\"");
    step.kind = StepKind::SetDateRefuse;
    step.word = in.Word("a refusal");
    RequireOneOf(step.word, {"missing", "denied", "automatic", "failed"}, "the refusal");
    if (in.NextIsText()) step.text = in.Text("the service's words");
}

// Fills the step from its tokens by its first word. The same few fields serve many verbs, so what
// word, text, buttons or number holds depends on the kind; whoever runs a step must look at the
// kind first.
void ReadStep(StepReader& in, Step& step) {
    std::string verb = in.Word("a step");
    if (verb == "dialog") {
        step.kind = StepKind::Dialog;
        step.word = in.Word("a template name");
    } else if (verb == "message") {
        step.kind = StepKind::Message;
        ReadMessage(in, step);
    } else if (verb == "answer") {
        step.kind = StepKind::Answer;
        step.word = in.Word("an answer");
        RequireOneOf(step.word, {"ok", "cancel", "yes", "no", "retry"}, "the answer");
    } else if (verb == "expect") {
        step.kind = StepKind::Expect;
        ReadExpect(in, step);
    } else if (verb == "type") {
        step.kind = StepKind::Type;
        step.control = in.Control();
        step.text = in.Text("the text to type");
    } else if (verb == "click" || verb == "press") {
        step.kind = verb == "click" ? StepKind::Click : StepKind::Press;
        step.control = in.Control();
    } else if (verb == "select" || verb == "doubleclick") {
        step.kind = verb == "select" ? StepKind::Select : StepKind::DoubleClick;
        step.control = in.Control();
        step.number = in.Number("the line number");
    } else if (verb == "key") {
        step.kind = StepKind::Key;
        step.word = in.Word("a key");
        RequireOneOf(step.word, {"enter", "escape", "tab", "space", "up", "down", "left", "right"}, "the key");
    } else if (verb == "command") {
        step.kind = StepKind::Command;
        step.number = in.Number("a command number");
    } else if (verb == "menu" || verb == "screen" || verb == "close" || verb == "endsession") {
        step.kind = verb == "menu"   ? StepKind::Menu
                  : verb == "screen" ? StepKind::Screen
                  : verb == "close"  ? StepKind::Close
                                     : StepKind::EndSession;
    } else if (verb == "wait") {
        step.kind = StepKind::Wait;
        step.number = ParseDuration(in.Word("a duration"));
    } else if (verb == "tray") {
        step.word = in.Word("on, off, click or menu");
        RequireOneOf(step.word, {"on", "off", "click", "menu"}, "tray's word");
        // on and off share the kind TrayHost and differ in number, 1 or 0. Only menu takes a
        // further operand; anything after the other three words is refused by End() below.
        step.kind = step.word == "click" ? StepKind::TrayClick
                  : step.word == "menu"  ? StepKind::TrayMenu
                                         : StepKind::TrayHost;
        if (step.kind == StepKind::TrayMenu) step.number = in.Number("a command number");
        if (step.kind == StepKind::TrayHost) step.number = step.word == "on" ? 1 : 0;
    } else if (verb == "handover") {
        step.kind = StepKind::HandOver;
        step.number = ParseDuration(in.Word("a duration"));
    } else if (verb == "printer") {
        ReadPrinter(in, step);
    } else if (verb == "listbox") {
        std::string what = in.Word("capacity");
        if (what != "capacity") throw BadStep("listbox takes capacity, not \"" + what + "\"");
        step.kind = StepKind::ListCapacity;
        step.number = in.Number("the number of lines");
        if (step.number < 0) throw BadStep("a capacity cannot be negative");
    } else if (verb == "timers") {
        std::string what = in.Word("refuse");
        if (what != "refuse") throw BadStep("timers takes refuse, not \"" + what + "\"");
        step.kind = StepKind::TimersRefuse;
        step.number = in.Number("the number of timers to refuse");
    } else if (verb == "timechange") {
        step.kind = StepKind::TimeChange;
        step.text = in.Text("the new time");
        // The parsed time is dropped and the step keeps the text. Parsing it here reports a
        // malformed time with its script line while the script is being read.
        LocalTime time;
        if (!ParseClockText(step.text, time)) throw BadStep("the time must be \"YYYY-MM-DD HH:MM\"");
    } else if (verb == "files") {
        step.kind = StepKind::Files;
        // The rest of the line is taken whole, because its grammar belongs to FaultyFiles, which
        // checks it here and supplies the reason for a refusal.
        step.text = in.Rest();
        std::string error;
        if (!FaultyFiles::IsFaultLine(step.text, &error)) throw BadStep("files: " + error);
    } else if (verb == "setdate") {
        ReadSetDate(in, step);
    } else if (verb == "desktop") {
        step.kind = StepKind::Desktop;
        step.word = in.Word("the section");
        // The key goes into buttons because word already holds the section.
        step.buttons = in.Word("the key");
        step.text = in.Text("the value");
    } else {
        throw BadStep("unknown step \"" + verb + "\"");
    }
    in.End();
}

}  // namespace

// Stops at the first bad line. The steps read before it stay in the result next to the error, so a
// caller must look at the error before using them.
ParseResult ParseScript(const std::string& text) {
    ParseResult result;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line needs no newline. When there is one, start reaches the end of the text and
        // no extra empty line is counted: "a\nb\n" has 2 lines.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Blank and comment lines count too, so the numbers agree with those an editor shows, from
        // 1.
        ++lineNumber;
        result.lines = lineNumber;
        start = end + 1;
        Step step;
        step.line = lineNumber;
        try {
            std::vector<Token> tokens = Tokenize(line, step.source);
            // A line that is blank or only a comment gives no step.
            if (tokens.empty()) continue;
            StepReader reader(std::move(tokens));
            ReadStep(reader, step);
        } catch (const BadStep& bad) {
            result.errorLine = lineNumber;
            // The source is still empty when Tokenize itself threw; the whole line is shown then.
            result.errorSource = step.source.empty() ? line : step.source;
            result.error = bad.what();
            return result;
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

// Escapes quotes, backslashes and control characters, so that the result stays on one line and
// Tokenize reads it back as the same bytes.
std::string QuoteText(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        default: {
            // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the test
            // below 0x20. As unsigned it is left as it is, and accented text stays readable.
            auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F) {
                const char* hex = "0123456789ABCDEF";
                out += "\\x";
                // Writes exactly the two digits that Unescape takes, so a hex digit that follows
                // in the text is not drawn in. Example: byte 27 gives 27 >> 4 = 1 and 27 & 15 =
                // 11, written as \x1B.
                out += hex[byte >> 4];
                out += hex[byte & 0xF];
            } else {
                out += c;
            }
        }
        }
    }
    return out + "\"";
}

}  // namespace kiv::script
