// What the verbs share: their own options, the context they run in, the output forms (lines
// and JSON) and the reading and adding of events.
#pragma once

#include <cstdint>
#include <functional>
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
// (for the calendar files it names), its two output streams and the data folder as its
// messages name it.
struct VerbContext {
    Program& kiv;
    Files& callerFiles;
    std::string& out;
    std::string& err;
    std::string dataFolder;
    // Asks the user a yes-or-no question; std::nullopt when there is no one to ask.
    std::function<std::optional<bool>(const std::string& question)> ask;

    int Refuse(std::string_view verb, const std::string& why);
    int Fail(std::string_view verb, const std::string& why);
};

// The refusal of a verb's arguments: the reader's error, else the first word it did not expect.
std::string ArgumentRefusal(const VerbArguments& args);

// ---- Output ----

std::string JsonString(std::string_view ansi);
// Items as one JSON array, an item a line.
std::string JsonArray(const std::vector<std::string>& items);
// The version of the JSON that due and list print: every object of the array names it, and
// it grows only when a field changes its meaning or goes (a new field keeps it).
inline constexpr int kJsonVersion = 1;
// An object of that array: {"version":1,FIELDS}.
std::string JsonObject(const std::string& fields);
std::string IsoDate(const Date& date);
// An event's date with its open parts as question marks: "????-12-25", "2027-??-15".
std::string DatePattern(const EventRecord& e);
std::string EventJsonFields(const EventRecord& e);
// An ANSI text as a UTF-8 line of the terminal, its control characters as blanks so that no
// text of a record can send the terminal an escape sequence.
std::string Line(std::string_view ansi);
// An event's line in a list: its record number, date, days of early notice and notice.
std::string ListLine(std::int32_t n, const EventRecord& e);

// ---- Input ----

bool AllDigits(const std::string& text);
// YYYY-MM-DD with a four-digit year and nothing before or after it; a day of that month.
std::optional<Date> ParseIsoDate(const std::string& text);
// The day count from 1 January 1970 of a date, and back.
long DaysSinceEpoch(const Date& date);
Date DateOfDays(long days);
// A date as the verbs take it: YYYY-MM-DD, or a word counted from today: "today",
// "tomorrow", "yesterday", "+N" and "-N" days, a weekday's name ("friday" or "fri", in any
// case) for the next such day, today included. std::nullopt for anything else, or for a
// day outside the years 1 to 9999.
std::optional<Date> ParseDateWord(const std::string& text, const Date& today);
// The text of --help and of refusals for such a date.
inline constexpr const char* kDateForms = "YYYY-MM-DD, today, tomorrow, yesterday, +N, -N or a weekday";

// Whether the ANSI notice holds the text (UTF-8, as typed), in any case.
bool NoticeHolds(std::string_view notice, const std::string& text);

// ---- The event files ----

// The events in use of the file, with their record numbers, in file order.
std::vector<std::pair<std::int32_t, EventRecord>> EventsOf(Program& kiv, EventFileKind which);

// Adds the event as Add Event does: after the last record when SaveEventOrder is on, else
// in the first free record; under the data folder's lock.
bool StoreNew(Program& kiv, const EventRecord& event);

// A folder as messages name it: "~/.local/share/kiv" for one under the home folder.
std::string ShownFolder(const std::string& folder);

// A record file as messages name it: "kiv.d8a in ~/.local/share/kiv".
std::string FileInFolder(const VerbContext& c, const char* name);

// What a verb must do when the event file is missing: fail with how to begin (due, list),
// make the record files as a first start does (add, import), or go on as with no events (a
// dry run, which writes nothing).
enum class WhenMissing { Fail, MakeFiles, NoEvents };

// Checks the event file `which` as the start-up does, before the verb reads or writes it:
// std::nullopt when it is usable. Otherwise the verb's exit code after the reason was told
// (naming the file and its folder): an old format, an empty, short or foreign file, one
// that is not a regular file or cannot be read is never written. A missing one is made,
// with the other record files, under the data folder's lock when asked.
std::optional<int> CheckEventFileFor(VerbContext& c, std::string_view verb, EventFileKind which,
                                     WhenMissing missing = WhenMissing::Fail);

// Which events a list shows: a month as the lists' month search takes it (that month only,
// not the events of every month), and a text the notice holds in any case.
struct ListFilter {
    long month = 0;                     // 0: any
    const std::string* text = nullptr;  // null: any

    bool Shows(const EventRecord& e) const;
};

// The events of the event file (the old-event file with --old) that the filter shows, a
// line each or, with --json, a JSON object each.
int ListEvents(VerbContext& c, std::string_view verb, const VerbArguments& args, const ListFilter& filter);

// Why an event could not be stored: the folder cannot be written, or the file could not be.
std::string NotSavedReason(VerbContext& c);

}  // namespace kiv
