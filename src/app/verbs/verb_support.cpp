/*
 * Holds what the command-line verbs share: splitting arguments, reporting errors, shaping output,
 * reading dates and opening the event files. A verb first calls ReadArguments, then turns a
 * problem into an exit code through Refuse or Fail, which add their message to the context's err.
 * CheckEventFileFor comes before any reading of events, since it reports an unusable file and can
 * make missing ones. ListEvents joins these steps for the listing verbs, passing the records of
 * EventsOf through a ListFilter into text or JSON. Stored notices are in the ANSI code page, so
 * they are converted to UTF-8 on output and search text is converted the other way. Scanning and
 * storing both go through the program's one CurrentEvent, which they overwrite.
 */
#include "app/verbs/verb_support.h"

#include <cstdio>

#include "app/program.h"
#include "events/event_list.h"
#include "events/events_state.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/ui/ansi_text.h"
#include "platform/xdg_folders.h"
#include "settings/options.h"
#include "store/category.h"
#include "store/data_files.h"
#include "store/event_list.h"

namespace kiv {

// ---- The verbs' own options ------------------------------------------------------------------

bool VerbArguments::Has(const std::string& flag) const {
    for (const std::string& f : flags)
        if (f == flag) return true;
    return false;
}

// Null means the option was not given; an option given as "--search=" yields a pointer to an empty
// string instead. The pointer leads into this object's map, so it must not outlive the
// VerbArguments.
const std::string* VerbArguments::Value(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

// Reading stops at the first bad option, leaving what was read before it in place, so callers look
// at error before anything else. Words and options may come in any order, and a repeated value
// option keeps its last value.
VerbArguments ReadArguments(std::span<const std::string> arguments, std::span<const std::string_view> valueOptions,
                            std::span<const std::string_view> flagOptions) {
    VerbArguments read;
    auto known = [](std::span<const std::string_view> list, std::string_view name) {
        for (std::string_view n : list)
            if (n == name) return true;
        return false;
    };
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        // "-" must stay a word because verbs take it for standard input or output. A bare "--" is
        // also just a word and does not end the options, and so is anything with a single dash,
        // such as "-3".
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
            read.words.push_back(argument);
            continue;
        }
        std::string name = argument.substr(2), value;
        std::size_t eq = name.find('=');
        bool hasValue = eq != std::string::npos;
        // The value is cut out before name is shortened, as both come from the same string. Only
        // the first '=' divides them: "--search=a=b" gives the name "search" and the value "a=b".
        if (hasValue) value = name.substr(eq + 1), name = name.substr(0, eq);
        // A flag written with a value, such as "--json=1", does not match here and ends as an
        // unknown option.
        if (known(flagOptions, name) && !hasValue) {
            read.flags.push_back(name);
        } else if (known(valueOptions, name)) {
            if (!hasValue) {
                if (at + 1 >= arguments.size()) {
                    read.error = "option '--" + name + "' requires a value";
                    return read;
                }
                // The next argument is taken whatever it looks like, even if it begins with "--";
                // advancing at keeps the loop from reading it again as a word or option.
                value = arguments[++at];
            }
            read.values[name] = value;
        } else {
            read.error = "unknown option '" + argument + "'";
            return read;
        }
    }
    return read;
}

// Call this only when error is set or at least one word was given: with neither, front() would be
// called on an empty vector.
std::string ArgumentRefusal(const VerbArguments& args) {
    return args.error.empty() ? "unexpected '" + args.words.front() + "'" : args.error;
}

int VerbContext::Refuse(std::string_view verb, const std::string& why) {
    err += "kiv " + std::string(verb) + ": " + why + "\n";
    return kVerbRefused;
}

int VerbContext::Fail(std::string_view verb, const std::string& why) {
    err += "kiv " + std::string(verb) + ": " + why + "\n";
    return kVerbFailed;
}

// ---- Output ------------------------------------------------------------------------------------

std::string JsonString(std::string_view ansi) {
    std::string text = AnsiToUtf8(ansi), out = "\"";
    // The bytes must be unsigned: where char is signed, the bytes of a multi-byte UTF-8 character
    // would be negative and pass the test for control characters below.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The items must be finished JSON texts, as nothing is quoted here. No items give "[]", so a
// listing that finds nothing is still valid JSON.
std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n " : "") + items[i];
    return out + "]\n";
}

// The fields are ready-made "name":value pairs joined by commas. At least one is needed, because a
// comma always follows the version.
std::string JsonObject(const std::string& fields) {
    return "{\"version\":" + std::to_string(kJsonVersion) + "," + fields + "}";
}

std::string IsoDate(const Date& date) {
    // Written digit by digit: a listing of thousands of events spends its time here otherwise.
    if (date.year < 0 || date.year > 9999 || date.month < 0 || date.month > 99 || date.day < 0 || date.day > 99) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
        return text;
    }
    // Each division drops the digits to the right and the remainder drops those to the left: for
    // 2024, 2024 / 100 is 20, which gives '0'. This holds only for numbers that are not negative,
    // hence the range test above.
    auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
    return {digit(date.year / 1000),
            digit(date.year / 100),
            digit(date.year / 10),
            digit(date.year),
            '-',
            digit(date.month / 10),
            digit(date.month),
            '-',
            digit(date.day / 10),
            digit(date.day)};
}

std::string DatePattern(const EventRecord& e) {
    char year[8] = "????", month[4] = "??", day[4] = "??";
    if (e.year >= 1) std::snprintf(year, sizeof year, "%04d", e.year);
    if (e.month >= 1) std::snprintf(month, sizeof month, "%02d", e.month);
    if (e.day >= 1) std::snprintf(day, sizeof day, "%02d", e.day);
    return std::string(year) + "-" + month + "-" + day;
}

// Returns the pairs without braces, so that a caller can put its own first, as ListEvents does
// with the record number. Any year below 1 is written as 0, while month and day go out as stored.
std::string EventJsonFields(const EventRecord& e) {
    return "\"notice\":" + JsonString(e.notice) + ",\"month\":" + std::to_string(e.month) +
           ",\"day\":" + std::to_string(e.day) + ",\"year\":" + std::to_string(e.year < 1 ? 0 : e.year) +
           ",\"earlyDays\":" + std::to_string(e.earlyDays) +
           ",\"category\":" + JsonString(EventCategoryLabel(e.category)) + ",\"priority\":" + std::to_string(e.priority);
}

std::string Line(std::string_view ansi) { return Utf8WithoutControls(AnsiToUtf8(ansi)) + "\n"; }

// The number is padded to four columns, and a longer one pushes the rest to the right. The line's
// newline comes from Line.
std::string ListLine(std::int32_t n, const EventRecord& e) {
    char head[64];
    std::snprintf(head, sizeof head, "%4d  %s  early %2d  ", n, DatePattern(e).c_str(), e.earlyDays);
    return head + Line(e.notice);
}

// ---- Input -------------------------------------------------------------------------------------

bool AllDigits(const std::string& text) {
    // Without this an empty string would pass, and callers go on to convert the text to a number.
    // Length is not limited here, so callers also bound the size before converting.
    if (text.empty()) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

namespace {

// Expects digits only, and few enough for an int; the callers check both first.
int Digits(std::string_view text) {
    int value = 0;
    for (char ch : text) value = value * 10 + (ch - '0');
    return value;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return lower;
}

// Windows-1252's letters in one case: ASCII, and the accented capitals 0xC0-0xDE but 0xD7.
std::string LoweredAnsi(std::string_view text) {
    std::string lower(text);
    for (char& ch : lower) {
        auto byte = static_cast<unsigned char>(ch);
        // Adding 0x20 turns 0xC9 (É) into 0xE9 (é). 0xD7 is the multiplication sign, which would
        // otherwise become 0xF7, the division sign.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
            ch = static_cast<char>(byte + 0x20);
    }
    return lower;
}

// Keeps day counts within the years ParseIsoDate can return, so that DateOfDays never has to
// squeeze a larger year into 16 bits.
bool InYears(long days) { return days >= DaysSinceEpoch({1, 1, 1}) && days <= DaysSinceEpoch({9999, 12, 31}); }

}  // namespace

std::optional<Date> ParseIsoDate(const std::string& text) {
    // The exact length is checked first, so the fixed positions and the substr calls below stay
    // within the text. "2024-1-5" is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    std::string_view all(text);
    if (!AllDigits(text.substr(0, 4)) || !AllDigits(text.substr(5, 2)) || !AllDigits(text.substr(8, 2)))
        return std::nullopt;
    int year = Digits(all.substr(0, 4)), month = Digits(all.substr(5, 2)), day = Digits(all.substr(8, 2));
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    // The month is known to be 1 to 12 by now, as PlainMonthLength is asked about it. 2024-02-29
    // is accepted and 2023-02-29 is not.
    int length = month == 2 ? (IsGregorianLeapYear(year) ? 29 : 28) : PlainMonthLength(month);
    if (day > length) return std::nullopt;
    return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
}

// The proleptic Gregorian calendar's day count, by whole eras of 400 years.
long DaysSinceEpoch(const Date& date) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end. 1 January 1970 counts in 1969: era 4, year 369, day 306 of that
    // year, which gives 584388 + 135080 - 719468 = 0.
    long year = date.year - (date.month <= 2 ? 1 : 0);
    // C++ division rounds toward zero, so negative years are shifted first: year -1 must fall in
    // era -1, not 0, to keep yearOfEra between 0 and 399.
    long era = (year >= 0 ? year : year - 399) / 400;
    long yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    long dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// The inverse of DaysSinceEpoch, undoing its steps in reverse order. The result is narrowed
// without a check, so the caller makes sure the year fits, as ParseDateWord does with InYears.
Date DateOfDays(long days) {
    days += 719468;
    long era = (days >= 0 ? days : days - 146096) / 146097;
    long dayOfEra = days - era * 146097;
    // Leap days are taken out before dividing by 365. Day 1460 is the leap day that ends year 3:
    // 1460 / 365 would give 4, but (1460 - 1) / 365 gives 3.
    long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Finds the month counted from March: day 306 gives 1532 / 153 = 10, which is January, and the
    // next line makes it day 1.
    long shifted = (5 * dayOfYear + 2) / 153;
    long day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    long month = shifted < 10 ? shifted + 3 : shifted - 9;
    long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
}

// Accepts an ISO date, today, tomorrow, yesterday, a signed number of days such as "+7", or a
// weekday in full or by its first three letters, in any ASCII case. An impossible ISO date matches
// none of the words and so yields nothing.
std::optional<Date> ParseDateWord(const std::string& text, const Date& today) {
    if (std::optional<Date> date = ParseIsoDate(text)) return date;
    const long base = DaysSinceEpoch(today);
    std::optional<long> days;
    std::string word = Lowered(text);
    if (word == "today") days = base;
    else if (word == "tomorrow") days = base + 1;
    else if (word == "yesterday") days = base - 1;
    else if (word.size() >= 2 && word.size() <= 6 && (word[0] == '+' || word[0] == '-') && AllDigits(word.substr(1)))
        days = base + (word[0] == '-' ? -1 : 1) * Digits(std::string_view(word).substr(1));
    constexpr std::string_view kWeekdays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                              "thursday", "friday", "saturday"};
    // 1 January 1970 was a Thursday.
    const long todayWeekday = ((base % 7) + 7 + 4) % 7;
    // Skipped when an earlier form matched. The result is the next such day, counting today: on a
    // Friday (5), "monday" (1) is (1 - 5 + 7) % 7 = 3 days ahead, and "friday" is today itself.
    for (long weekday = 0; weekday < 7 && !days; ++weekday) {
        std::string_view name = kWeekdays[weekday];
        if (word == name || (word.size() == 3 && word == name.substr(0, 3)))
            days = base + (weekday - todayWeekday + 7) % 7;
    }
    if (!days || !InYears(*days)) return std::nullopt;
    return DateOfDays(*days);
}

bool NoticeHolds(std::string_view notice, const std::string& text) {
    int rejected = 0;
    std::string wanted = LoweredAnsi(Utf8ToAnsi(text, &rejected));
    // A character the ANSI code page lacks cannot occur in a stored notice, so the answer is no,
    // rather than a match on whatever the conversion put in its place. An empty text is held by
    // every notice.
    if (rejected > 0) return false;
    return LoweredAnsi(notice).find(wanted) != std::string::npos;
}

// ---- The event files ---------------------------------------------------------------------------

std::vector<std::pair<std::int32_t, EventRecord>> EventsOf(Program& kiv, EventFileKind which) {
    // The records are copied out because each step of the scan reuses CurrentEvent; whatever the
    // caller had there is lost. Each copy keeps its record number, since records not in use are
    // skipped and positions in the list would not match.
    std::vector<std::pair<std::int32_t, EventRecord>> events;
    EventScan scan(kiv, which);
    for (std::int32_t n; scan.Next(n);)
        if (kiv.store.CurrentEvent.inUse != 0) events.emplace_back(n, kiv.store.CurrentEvent);
    return events;
}

bool StoreNew(Program& kiv, const EventRecord& event) {
    // Held until the function returns, so the write happens under the lock. False covers both a
    // lock not obtained and a failed write.
    auto lock = kiv.files().LockFolder();
    if (!lock) return false;
    kiv.store.CurrentEvent = event;
    return kiv.settings.Options.SaveEventOrder != 0 ? AppendEvent(kiv) : WriteEvent(kiv, 0);
}

std::string ShownFolder(const std::string& folder) {
    std::string home = HomeFolder();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // The character after the home folder must be a slash or the end: with home /home/ann,
    // /home/ann/kiv becomes ~/kiv but /home/annex stays whole. A home of "/" or an empty one
    // shortens nothing.
    if (home.size() > 1 && folder.compare(0, home.size(), home) == 0 &&
        (folder.size() == home.size() || folder[home.size()] == '/'))
        return "~" + folder.substr(home.size());
    return folder;
}

std::string FileInFolder(const VerbContext& c, const char* name) { return std::string(name) + " in " + c.dataFolder; }

namespace {

// The record files as a first start makes them, without its questions: the event file, the
// old-event and companion files under the lock, then the first start's options, unless the
// profile holds options already (it is the user's, for every data folder: a new folder
// must not reset what the user chose).
bool MakeRecordFiles(VerbContext& c) {
    Files& files = c.kiv.files();
    {
        // The lock lasts for this inner block only and is released before the options are saved.
        std::unique_ptr<FolderLock> lock = files.LockFolder();
        if (!lock) return false;
        // Another copy may have made them meanwhile: its file is used.
        if (!FileOpens(files, kEventFileName) && !CreateEventFile(files)) return false;
        CreateCompanionFiles(files);
    }
    // An empty Display entry is the sign that the profile holds no options yet. A failure to save
    // them is only reported, since the record files exist by then and the verb can go on.
    if (c.kiv.privateProfile().GetString("kiv", "Display", "", 32).empty()) {
        SetFirstRunOptions(c.kiv);
        if (SaveOptions(c.kiv, kNoWindow) != 1) c.err += "Kiv: the first start's options could not be saved\n";
    }
    c.err += "Kiv: made the record files in " + c.dataFolder + "\n";
    return true;
}

std::string UnusableReason(VerbContext& c, const char* name, const EventFileCheck& check) {
    std::string file = FileInFolder(c, name);
    switch (check.state) {
    case EventFileState::Unopenable: return file + " cannot be read: it is not a regular file, or Kiv may not read it";
    case EventFileState::Empty: return file + " is empty: it holds not even the header of an event file";
    case EventFileState::Short: return file + " is too short to be an event file";
    case EventFileState::OldFormat:
        return file + " is of the older format " + std::to_string(check.format) +
               ": convert it with 'kiv convert', or start Kiv and answer OK to its question";
    case EventFileState::Foreign: return file + " is no event file of Kiv's: its header names no format Kiv knows";
    // CheckEventFileFor deals with these two states before calling here; they are listed so that
    // the switch names them, and would fall to the general message.
    case EventFileState::Usable:
    case EventFileState::Missing: break;
    }
    return file + " cannot be used";
}

}  // namespace

// No value means the verb may go on; a number is the exit code to return, with the message already
// written.
std::optional<int> CheckEventFileFor(VerbContext& c, std::string_view verb, EventFileKind which, WhenMissing missing) {
    const char* name = EventFileName(which);
    EventFileCheck check = CheckEventFile(c.kiv.files(), name);
    if (check.state == EventFileState::Usable) return std::nullopt;
    if (check.state != EventFileState::Missing)
        return c.Fail(verb, UnusableReason(c, name, check) + "; nothing was changed");
    // A missing old-event file counts as a new data folder only if the event file is missing too.
    // Beside an existing event file it is an error, whatever the caller asked for in missing.
    bool noFiles = which == EventFileKind::Events || !c.kiv.files().Exists(kEventFileName);
    if (!noFiles) return c.Fail(verb, "there is no " + FileInFolder(c, name));
    // The verb goes on without a file, so the caller must cope with its absence, as import's dry
    // run does.
    if (missing == WhenMissing::NoEvents) return std::nullopt;
    if (missing == WhenMissing::Fail)
        return c.Fail(verb, "there are no record files in " + c.dataFolder +
                                " yet: begin with 'kiv add --notice TEXT ...' or by starting Kiv");
    if (!MakeRecordFiles(c)) {
        if (!c.kiv.files().FolderWritable()) return c.Fail(verb, "The Data Folder Cannot Be Written: " + c.dataFolder);
        return c.Fail(verb, "the record files could not be made in " + c.dataFolder);
    }
    // Looks again at what was made, this time with Fail, so a file still missing ends in a message
    // instead of another attempt to make it.
    return CheckEventFileFor(c, verb, which, WhenMissing::Fail);
}

// Meant for use after a failed save: it tests the folder at that moment, and blames the event file
// only if the folder can be written.
std::string NotSavedReason(VerbContext& c) {
    if (!c.kiv.files().FolderWritable()) return "The Data Folder Cannot Be Written: " + c.dataFolder;
    return "Your Event Was NOT Saved: " + FileInFolder(c, kEventFileName) + " could not be written";
}

// Month 0 and a null text each mean no such limit; when both are set, an event must pass both.
bool ListFilter::Shows(const EventRecord& e) const {
    if (month != 0 && !MatchesSearch(ScopeMonth, month, e)) return false;
    return !text || NoticeHolds(e.notice, *text);
}

int ListEvents(VerbContext& c, std::string_view verb, const VerbArguments& args, const ListFilter& filter) {
    EventFileKind which = args.Has("old") ? EventFileKind::Saved : EventFileKind::Events;
    if (std::optional<int> refused = CheckEventFileFor(c, verb, which)) return *refused;
    bool json = args.Has("json");
    // JSON objects are gathered first because JsonArray puts the commas between them, while text
    // lines go straight to out. With no matching event the text output is empty, and the verb
    // still succeeds.
    std::vector<std::string> items;
    for (const auto& [n, e] : EventsOf(c.kiv, which)) {
        if (!filter.Shows(e)) continue;
        if (json) {
            items.push_back(JsonObject("\"record\":" + std::to_string(n) + "," + EventJsonFields(e)));
            continue;
        }
        c.out += ListLine(n, e);
    }
    if (json) c.out += JsonArray(items);
    return kVerbDone;
}

}  // namespace kiv
