// What the verbs share: their own options, the context they run in, the output forms (lines
// and JSON) and the reading and adding of events.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/verbs/verbs.h"
#include "store/calendar.h"
#include "store/event_file.h"
#include "store/event_record.h"

namespace kiv {

class Files;

// --name VALUE, --name=VALUE and bare --flag words, and the words that are no option.
struct VerbArguments {
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    std::vector<std::string> words;
    std::string error;

    bool Has(const std::string& flag) const;
    const std::string* Value(const std::string& name) const;
};

VerbArguments ReadArguments(std::span<const std::string> arguments, std::span<const std::string_view> valueOptions,
                            std::span<const std::string_view> flagOptions);

// Where a verb runs: the program on the data folder, the folder the command was given in
// (for the calendar files it names), and its two output streams.
struct VerbContext {
    Program& kiv;
    Files& callerFiles;
    std::string& out;
    std::string& err;

    int Refuse(std::string_view verb, const std::string& why);
    int Fail(std::string_view verb, const std::string& why);
};

// The refusal of a verb's arguments: the reader's error, else the first word it did not expect.
std::string ArgumentRefusal(const VerbArguments& args);

// ---- Output ----

std::string JsonString(std::string_view ansi);
// Items as one JSON array, an item a line.
std::string JsonArray(const std::vector<std::string>& items);
std::string IsoDate(const Date& date);
// An event's date with its open parts as question marks: "????-12-25", "2027-??-15".
std::string DatePattern(const EventRecord& e);
std::string EventJsonFields(const EventRecord& e);
// An ANSI text as a UTF-8 line of the terminal, its control characters as blanks so that no
// text of a record can send the terminal an escape sequence.
std::string Line(std::string_view ansi);

// ---- Input ----

bool AllDigits(const std::string& text);
std::optional<Date> ParseIsoDate(const std::string& text);

// ---- The event files ----

// The events in use of the file, with their record numbers, in file order.
std::vector<std::pair<std::int32_t, EventRecord>> EventsOf(Program& kiv, EventFileKind which);

// Adds the event as Add Event does: after the last record when SaveEventOrder is on, else
// in the first free record; under the data folder's lock.
bool StoreNew(Program& kiv, const EventRecord& event);

}  // namespace kiv
