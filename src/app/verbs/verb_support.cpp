#include "app/verbs/verb_support.h"

#include <cstdio>

#include "app/program.h"
#include "platform/files.h"
#include "platform/ui/ansi_text.h"
#include "store/category.h"
#include "store/event_list.h"

namespace kiv {

// ---- The verbs' own options ------------------------------------------------------------------

bool VerbArguments::Has(const std::string& flag) const {
    for (const std::string& f : flags)
        if (f == flag) return true;
    return false;
}

const std::string* VerbArguments::Value(const std::string& name) const {
    auto found = values.find(name);
    return found == values.end() ? nullptr : &found->second;
}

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
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
            read.words.push_back(argument);
            continue;
        }
        std::string name = argument.substr(2), value;
        std::size_t eq = name.find('=');
        bool hasValue = eq != std::string::npos;
        if (hasValue) value = name.substr(eq + 1), name = name.substr(0, eq);
        if (known(flagOptions, name) && !hasValue) {
            read.flags.push_back(name);
        } else if (known(valueOptions, name)) {
            if (!hasValue) {
                if (at + 1 >= arguments.size()) {
                    read.error = "option '--" + name + "' requires a value";
                    return read;
                }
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

std::string JsonArray(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ",\n " : "") + items[i];
    return out + "]\n";
}

std::string IsoDate(const Date& date) {
    // Written digit by digit: a listing of thousands of events spends its time here otherwise.
    if (date.year < 0 || date.year > 9999 || date.month < 0 || date.month > 99 || date.day < 0 || date.day > 99) {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
        return text;
    }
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

std::string EventJsonFields(const EventRecord& e) {
    return "\"notice\":" + JsonString(e.notice) + ",\"month\":" + std::to_string(e.month) +
           ",\"day\":" + std::to_string(e.day) + ",\"year\":" + std::to_string(e.year < 1 ? 0 : e.year) +
           ",\"earlyDays\":" + std::to_string(e.earlyDays) +
           ",\"category\":" + JsonString(EventCategoryLabel(e.category)) + ",\"priority\":" + std::to_string(e.priority);
}

std::string Line(std::string_view ansi) { return Utf8WithoutControls(AnsiToUtf8(ansi)) + "\n"; }

// ---- Input -------------------------------------------------------------------------------------

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

std::optional<Date> ParseIsoDate(const std::string& text) {
    int year = 0, month = 0, day = 0;
    char end = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3) return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || day < 1) return std::nullopt;
    int length = month == 2 ? (IsGregorianLeapYear(year) ? 29 : 28) : PlainMonthLength(month);
    if (day > length) return std::nullopt;
    return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
}

// ---- The event files ---------------------------------------------------------------------------

std::vector<std::pair<std::int32_t, EventRecord>> EventsOf(Program& kiv, EventFileKind which) {
    std::vector<std::pair<std::int32_t, EventRecord>> events;
    EventScan scan(kiv, which);
    for (std::int32_t n; scan.Next(n);)
        if (kiv.store.CurrentEvent.inUse != 0) events.emplace_back(n, kiv.store.CurrentEvent);
    return events;
}

bool StoreNew(Program& kiv, const EventRecord& event) {
    auto lock = kiv.files().LockFolder();
    if (!lock) return false;
    kiv.store.CurrentEvent = event;
    return kiv.settings.Options.SaveEventOrder != 0 ? AppendEvent(kiv) : WriteEvent(kiv, 0);
}

}  // namespace kiv
