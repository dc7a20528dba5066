#include "ical/ical_exchange.h"

#include <libical/ical.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <set>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

#include "platform/ui/ansi_text.h"
#include "store/category.h"

namespace kiv {
namespace {

// ---- Small owners of libical's objects ---------------------------------------------------------

struct ComponentFree {
    // Freeing a component frees the components and properties inside it, so only a root may be
    // held by this owner; a child held this way would be freed twice.
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

// Takes over a string from one of libical's _r functions, which hand the caller a buffer to free.
// The text is copied before the buffer goes, and null becomes an empty string.
std::string TakeString(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

// ---- The date of an event ---------------------------------------------------------------------

// Open-year events start in 2000: a leap year, so that 29 February and the 31st of every long
// month fall inside it.
constexpr int kOpenYearStart = 2000;

int RealMonthLength(int month, int year) {
    if (month == 2) return IsGregorianLeapYear(year) ? 29 : 28;
    return PlainMonthLength(month);
}

// The month is tested before RealMonthLength is called with it, so the order of the conditions
// matters. 2023-02-29 fails because 29 > 28; 2024-02-29 passes.
bool IsRealDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= RealMonthLength(month, year);
}

struct DateRule {
    // A full calendar date even when the record leaves parts open; the rule then tells how the
    // days go on from it.
    Date start;
    std::string rrule;  // empty for a single date
};

// The date form that UNTIL takes: 2025, 2, 28 gives 20250228. The zero padding keeps each part at
// its fixed width.
std::string Ymd(int year, int month, int day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
    return text;
}

// The first month of the year, from `month` on, that has the given day.
int FirstMonthWithDay(int year, int day, int month = 1) {
    for (; month <= 12; ++month)
        if (day <= RealMonthLength(month, year)) return month;
    // Not reached when the search starts in January with a day up to 31, since January has all of
    // them.
    return 0;
}

// The start and the rule that give the days on which Kiv's due rule shows the event; none
// when the record's date can never come due (a day the month does not have, or a field out
// of range).
std::optional<DateRule> RuleOf(const EventRecord& event) {
    int m = event.month, d = event.day, y = event.year;
    bool hasM = m >= 1, hasD = d >= 1, hasY = y >= 1;
    // Zero means an open part. A negative month or day is refused, while a negative year passes
    // and counts as open, like 0.
    if (m > 12 || d > 31 || y > 9999 || m < 0 || d < 0) return std::nullopt;
    auto at = [](int year, int month, int day) {
        return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
    };
    // The cases run from the most parts given to the fewest, and each relies on the earlier ones
    // having returned. When the test for day and year is reached, for example, the month is known
    // to be open.
    if (hasM && hasD && hasY) {
        if (!IsRealDate(y, m, d)) return std::nullopt;
        return DateRule{at(y, m, d), ""};
    }
    if (hasM && hasD) {
        // 29 February passes because 2000 has it, and 30 February is refused. The year is open, so
        // no single year's calendar may decide this.
        if (d > RealMonthLength(m, kOpenYearStart)) return std::nullopt;
        return DateRule{at(kOpenYearStart, m, d), "FREQ=YEARLY"};
    }
    if (hasD && hasY) {
        // RuleOf has limited the day to 31, so the month found is January. Day 31 of 2025 gives
        // the start 2025-01-31 and a rule until 20251231; BYMONTHDAY=31 passes over the months
        // that have no such day.
        int first = FirstMonthWithDay(y, d);
        return DateRule{at(y, first, d), "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(d) + ";UNTIL=" + Ymd(y, 12, 31)};
    }
    if (hasD) {
        return DateRule{at(kOpenYearStart, FirstMonthWithDay(kOpenYearStart, d), d),
                        "FREQ=MONTHLY;BYMONTHDAY=" + std::to_string(d)};
    }
    // An open day means every day of that month: February 2025 starts on 2025-02-01 and runs daily
    // until 20250228.
    if (hasM && hasY) return DateRule{at(y, m, 1), "FREQ=DAILY;UNTIL=" + Ymd(y, m, RealMonthLength(m, y))};
    // With the year open too there is no last day; BYMONTH confines the daily rule to the same
    // month of each year.
    if (hasM) return DateRule{at(kOpenYearStart, m, 1), "FREQ=DAILY;BYMONTH=" + std::to_string(m)};
    if (hasY) return DateRule{at(y, 1, 1), "FREQ=DAILY;UNTIL=" + Ymd(y, 12, 31)};
    return DateRule{at(kOpenYearStart, 1, 1), "FREQ=DAILY"};
}

// ---- The record's own fields ------------------------------------------------------------------

constexpr const char* kRecordProperty = "X-KIV-RECORD";

std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned: with a signed char, a byte from 0x80 up would shift to a negative index
    // into the digits.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::optional<std::string> FromHex(std::string_view hex) {
    // An odd length is refused here, which keeps hex[i + 1] inside the text in the loop. An empty
    // text is no failure and gives an empty string.
    if (hex.size() % 2 != 0) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        auto nibble = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // The first digit is the high half: "4F" gives 4 * 16 + 15 = 79. Lower-case digits are
        // taken too, although Hex writes capitals.
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Whether SUMMARY brings the notice back byte for byte: not when a byte has no character,
// and not with blanks at either end, which readers (libical among them) drop.
bool SummaryCarries(const std::string& notice) {
    if (!notice.empty() && (notice.front() == ' ' || notice.back() == ' ')) return false;
    return Utf8ToAnsi(AnsiToUtf8(notice)) == notice;
}

// month=..;day=..;year=..;early=..;category=..;priority=..;reserved=HEX[;notice=HEX]. The
// notice travels as hex only when SUMMARY cannot carry its bytes back unchanged.
std::string RecordFields(const EventRecord& e) {
    std::string reserved(e.reserved.begin(), e.reserved.end());
    std::string text = "month=" + std::to_string(e.month) + ";day=" + std::to_string(e.day) +
                       ";year=" + std::to_string(e.year) + ";early=" + std::to_string(e.earlyDays) +
                       ";category=" + std::to_string(e.category) + ";priority=" + std::to_string(e.priority) +
                       ";reserved=" + Hex(reserved);
    if (!SummaryCarries(e.notice)) text += ";notice=" + Hex(e.notice);
    return text;
}

std::map<std::string, std::string> SplitFields(std::string_view text) {
    std::map<std::string, std::string> fields;
    std::size_t at = 0;
    // The end of the text closes the last part as a semicolon would, and moving on to end + 1 then
    // ends the loop. A part without an equals sign is dropped, and of a repeated key the last
    // value stays.
    while (at <= text.size()) {
        std::size_t end = text.find(';', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view part = text.substr(at, end - at);
        std::size_t eq = part.find('=');
        if (eq != std::string_view::npos) fields[std::string(part.substr(0, eq))] = std::string(part.substr(eq + 1));
        at = end + 1;
    }
    return fields;
}

std::optional<long> WholeNumber(const std::map<std::string, std::string>& fields, const char* key, long low, long high) {
    auto found = fields.find(key);
    if (found == fields.end() || found->second.empty()) return std::nullopt;
    char* end = nullptr;
    long value = std::strtol(found->second.c_str(), &end, 10);
    // The whole value must be a number, so "12x" is refused. strtol gives the largest or smallest
    // long on overflow, which lies outside the ranges used here and is refused as well.
    if (*end != '\0' || value < low || value > high) return std::nullopt;
    return value;
}

// The record an X-KIV-RECORD value describes, with the given notice; none when a field is
// missing or out of its type's range.
std::optional<EventRecord> RecordFromFields(std::string_view text, const std::string& notice) {
    auto fields = SplitFields(text);
    auto month = WholeNumber(fields, "month", -128, 127), day = WholeNumber(fields, "day", -128, 127);
    auto year = WholeNumber(fields, "year", -32768, 32767), early = WholeNumber(fields, "early", -128, 127);
    auto category = WholeNumber(fields, "category", 0, 65535), priority = WholeNumber(fields, "priority", -32768, 32767);
    // A missing reserved field is read as empty hex, gives no bytes and so fails the length test
    // of 3 below. That test also covers the copy into e.reserved.
    auto reserved = FromHex(fields.count("reserved") ? fields["reserved"] : "");
    if (!month || !day || !year || !early || !category || !priority || !reserved || reserved->size() != 3)
        return std::nullopt;
    EventRecord e;
    // Whatever the property does not carry, such as the record number, keeps the value ClearEvent
    // gives it.
    ClearEvent(e);
    e.inUse = 1;
    e.notice = notice;
    if (fields.count("notice")) {
        auto raw = FromHex(fields["notice"]);
        // A notice that is too long makes the whole property unusable rather than being cut, since
        // this path is meant to restore a record exactly.
        if (!raw || raw->size() > kNoticeMaxLength) return std::nullopt;
        e.notice = *raw;
    }
    // The casts cannot lose anything: WholeNumber has held each value to the range of its field's
    // type.
    e.month = static_cast<std::int8_t>(*month);
    e.day = static_cast<std::int8_t>(*day);
    e.year = static_cast<std::int16_t>(*year);
    e.earlyDays = static_cast<std::int8_t>(*early);
    e.category = static_cast<std::uint16_t>(*category);
    e.priority = static_cast<std::int16_t>(*priority);
    std::copy(reserved->begin(), reserved->end(), e.reserved.begin());
    return e;
}

// ---- Priority and category ----------------------------------------------------------------

// Kiv counts 1 (lowest) to 5 (highest); iCalendar 1 (highest) to 9 (lowest), 0 undefined.
int IcalPriority(int kivPriority) {
    switch (kivPriority) {
    case 5: return 1;
    case 4: return 3;
    case 3: return 5;
    case 2: return 7;
    case 1: return 9;
    default: return 0;
    }
}

// Undoes IcalPriority for the values it writes (4 goes out as 3 and comes back as 4) and puts the
// numbers between them into the nearest higher Kiv step: 2 becomes 5, 4 becomes 4, 6 becomes 2 and
// 8 becomes 1. Undefined or out-of-range values give 0.
int KivPriority(int icalPriority) {
    if (icalPriority <= 0 || icalPriority > 9) return 0;
    if (icalPriority <= 2) return 5;
    if (icalPriority <= 4) return 4;
    if (icalPriority == 5) return 3;
    if (icalPriority <= 7) return 2;
    return 1;
}

// ---- Writing --------------------------------------------------------------------------------

void AddX(icalcomponent* event, const char* name, const std::string& value) {
    icalproperty* property = icalproperty_new_x(value.c_str());
    icalproperty_set_x_name(property, name);
    icalcomponent_add_property(event, property);
}

icaltimetype DateValue(const Date& date) {
    // Starting from the null date, not the null time, marks the value as a date without a time of
    // day. KivsOwnEvent insists on that mark when the event is read back.
    icaltimetype t = icaltime_null_date();
    t.year = date.year;
    t.month = date.month;
    t.day = date.day;
    return t;
}

// The component returned has no owner yet: the caller must add it to a calendar, which then frees
// it. The properties and the alarm added here belong to it in the same way.
icalcomponent* EventComponent(const EventRecord& e, const DateRule& rule, const std::string& uid,
                              const icaltimetype& stamp) {
    std::string summary = AnsiToUtf8(e.notice);
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid.c_str()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(DateValue(rule.start)));
    if (!rule.rrule.empty())
        icalcomponent_add_property(event, icalproperty_new_rrule(icalrecurrencetype_from_string(rule.rrule.c_str())));
    // An empty SUMMARY is no valid property: an event without text has none.
    if (!summary.empty()) icalcomponent_add_property(event, icalproperty_new_summary(summary.c_str()));
    // Every day of the event is free time for other calendars: a reminder, not a meeting.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    std::string_view label = EventCategoryLabel(e.category);
    if (!label.empty()) icalcomponent_add_property(event, icalproperty_new_categories(std::string(label).c_str()));
    if (int priority = IcalPriority(e.priority); priority != 0)
        icalcomponent_add_property(event, icalproperty_new_priority(priority));
    AddX(event, kRecordProperty, RecordFields(e));
    // An early notice of n days shows the event on the n - 1 days before its date too.
    int early = std::min<int>(e.earlyDays, static_cast<int>(kNoticeWindowSize));
    if (early >= 2) {
        icalcomponent* alarm = icalcomponent_new_valarm();
        icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icalcomponent_add_property(alarm, icalproperty_new_description(summary.empty() ? "Kiv" : summary.c_str()));
        icalcomponent_add_property(alarm, icalproperty_new_trigger(icaltriggertype_from_int(-(early - 1) * 86400)));
        icalcomponent_add_component(event, alarm);
    }
    return event;
}

std::string Describe(const EventRecord& e) { return "\"" + Utf8WithoutControls(AnsiToUtf8(e.notice)) + "\""; }

}  // namespace

// FNV-1a over the fields that make an event what it is (an open year counts as 0 however it
// is stored), so equal events get equal UIDs and nothing else does, in practice.
std::string EventUid(const EventRecord& e) {
    std::uint64_t hash = 1469598103934665603ull;
    // Takes the value's bytes from the lowest up by shifting, so the hash does not depend on the
    // byte order of the machine.
    auto mix = [&](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            hash ^= (value >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    for (unsigned char c : e.notice) mix(c, 1);
    // A zero byte marks the end of the notice, so that its last characters and the month after it
    // are not taken for one longer text.
    mix(0, 1);
    mix(static_cast<std::uint8_t>(e.month), 1);
    mix(static_cast<std::uint8_t>(e.day), 1);
    // Zero and negative years both mean an open year, so they must hash alike. The record number
    // and the reserved bytes are not mixed in at all.
    mix(static_cast<std::uint16_t>(e.year < 1 ? 0 : e.year), 2);
    mix(static_cast<std::uint8_t>(e.earlyDays), 1);
    mix(e.category, 2);
    mix(static_cast<std::uint16_t>(e.priority), 2);
    char text[40];
    std::snprintf(text, sizeof text, "%016llx@kiv", static_cast<unsigned long long>(hash));
    return text;
}

IcalWriter::IcalWriter(const std::string& stampUtc) : stamp_(stampUtc) {}

std::string IcalWriter::Head() const {
    Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Kiv//Kiv date reminder//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    std::string text = TakeString(icalcomponent_as_ical_string_r(calendar.get()));
    // The calendar without its END line, which Tail() writes after the events.
    return text.substr(0, text.rfind("END:VCALENDAR"));
}

std::string IcalWriter::Event(const EventRecord& e, std::vector<std::string>& report) {
    if (e.inUse == 0) return "";
    auto rule = RuleOf(e);
    if (!rule) {
        report.push_back(Describe(e) + ": left out: its date can never come due");
        return "";
    }
    if (rule->start.year > kLastIcalYear) {
        report.push_back(Describe(e) + ": left out: its year " + std::to_string(rule->start.year) + " is past " +
                         std::to_string(kLastIcalYear) + ", the last one libical writes");
        return "";
    }
    std::string uid = EventUid(e);
    if (int copies = ++seen_[uid]; copies > 1) uid.insert(uid.find('@'), "-" + std::to_string(copies));
    Component event(EventComponent(e, *rule, uid, icaltime_from_string(stamp_.c_str())));
    ++exported_;
    return TakeString(icalcomponent_as_ical_string_r(event.get()));
}

std::string IcalWriter::Tail() const { return "END:VCALENDAR\r\n"; }

IcalExport ExportEvents(const std::vector<EventRecord>& events, const std::string& stampUtc) {
    IcalExport result;
    IcalWriter writer(stampUtc);
    result.text = writer.Head();
    for (const EventRecord& e : events) result.text += writer.Event(e, result.report);
    result.text += writer.Tail();
    result.exported = writer.exported();
    return result;
}

namespace {

// ---- Reading ---------------------------------------------------------------------------------

struct Reading {
    EventRecord event;
    // Phrases for the report, which ImportEvents puts after the event's name. An empty list means
    // the event came in unchanged, and it is counted that way.
    std::vector<std::string> changes;
};

// libical ends a shorter list in these fixed arrays with the value ICAL_RECURRENCE_ARRAY_MAX, so
// finding it in first place means the rule has no such part.
bool Empty(const short* list) { return list[0] == ICAL_RECURRENCE_ARRAY_MAX; }
int Count(const short* list, int size) {
    // The size bounds the search for the end mark, as a full list has none.
    int n = 0;
    while (n < size && list[n] != ICAL_RECURRENCE_ARRAY_MAX) ++n;
    return n;
}

std::string DateText(const icaltimetype& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    return text;
}

std::string ClockText(const icaltimetype& t) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

bool IsLastOfMonth(const icaltimetype& t) { return t.day == RealMonthLength(t.month, t.year); }

// A text of the calendar as a report line shows it: without control characters, and at
// most as long as a notice.
std::string ShownText(std::string_view utf8) { return Utf8Prefix(Utf8WithoutControls(utf8), kNoticeMaxLength); }

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// ---- Times ---------------------------------------------------------------------------------

// The time as the user's own clock shows it: a UTC time, and one of a named zone, becomes
// the local time of the TZ zone (else the system's); a floating time and a date stay as they
// are. The date is taken only after that, so 23:30 UTC is the next day east of Greenwich.
icaltimetype LocalTime(const icaltimetype& t) {
    if (t.is_date || icaltime_is_null_time(t) || !t.zone) return t;
    std::time_t when = icaltime_as_timet_with_zone(t, t.zone);
    std::tm local{};
    if (!localtime_r(&when, &local)) return t;
    icaltimetype out = icaltime_null_time();
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    return out;
}

// A start or end time of the event in local time; says so when its TZID names a zone that
// neither the calendar nor libical knows, which is then taken as local time.
icaltimetype LocalTimeOf(icalcomponent* c, icalproperty_kind kind, Reading& in) {
    icaltimetype t = kind == ICAL_DTSTART_PROPERTY ? icalcomponent_get_dtstart(c) : icalcomponent_get_dtend(c);
    icalproperty* p = icalcomponent_get_first_property(c, kind);
    icalparameter* tzid = p ? icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER) : nullptr;
    if (tzid && !t.is_date && !t.zone && !icaltime_is_null_time(t)) {
        const char* name = icalparameter_get_tzid(tzid);
        in.changes.push_back("its time zone \"" + ShownText(name ? name : "") +
                             "\" could not be found; its time was taken as local time");
    }
    return LocalTime(t);
}

// Whole days from one date to a later one.
int DaysBetween(icaltimetype from, icaltimetype to) {
    from.is_date = to.is_date = 1;
    from.zone = to.zone = nullptr;
    return static_cast<int>((icaltime_as_timet(to) - icaltime_as_timet(from)) / 86400);
}

// ---- Rules ---------------------------------------------------------------------------------

// Why a rule cannot be carried at all: one of another calendar scale counts its months and
// days in that calendar, and read as Gregorian would give other days altogether.
std::optional<std::string> ForeignScale(const icalrecurrencetype& r) {
    if (!r.rscale || !*r.rscale) return std::nullopt;
    std::string scale = r.rscale;
    for (char& ch : scale) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (scale == "GREGORIAN") return std::nullopt;
    return "its rule counts in the " + ShownText(r.rscale) + " calendar (RSCALE), which Kiv does not keep";
}

// The open parts of the date from the rule, for the forms Kiv has; anything else keeps the
// first date alone and says what was lost.
void ApplyRule(const icalrecurrencetype& r, const icaltimetype& start, Reading& in) {
    EventRecord& e = in.event;
    if (r.skip != ICAL_SKIP_OMIT)
        in.changes.push_back(std::string("its rule's SKIP=") + icalrecur_skip_to_string(r.skip) +
                             " was left out: a day a month does not have shows nothing");
    bool plain = r.interval <= 1 && Empty(r.by_day) && Empty(r.by_year_day) && Empty(r.by_week_no) &&
                 Empty(r.by_set_pos) && Empty(r.by_hour) && Empty(r.by_minute) && Empty(r.by_second);
    int months = Count(r.by_month, ICAL_BY_MONTH_SIZE), monthDays = Count(r.by_month_day, ICAL_BY_MONTHDAY_SIZE);
    bool hasUntil = !icaltime_is_null_time(r.until);
    bool endless = !hasUntil && r.count == 0;
    icaltimetype until = LocalTime(r.until);
    bool untilYearEnd = hasUntil && until.year == start.year && until.month == 12 && until.day == 31;
    auto keepFirstDate = [&](const std::string& why) {
        in.changes.push_back(why + "; only its first date " + DateText(start) + " was kept");
    };
    if (!plain)
        return keepFirstDate("a rule Kiv has no form for (" +
                             TakeString(icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype*>(&r))) + ")");
    switch (r.freq) {
    case ICAL_YEARLY_RECURRENCE:
        if (months <= 1 && monthDays <= 1 && (months == 0 || r.by_month[0] == start.month) &&
            (monthDays == 0 || r.by_month_day[0] == start.day) && endless) {
            e.year = 0;
            return;
        }
        break;
    case ICAL_MONTHLY_RECURRENCE:
        if (months == 0 && monthDays <= 1 && (monthDays == 0 || r.by_month_day[0] == start.day)) {
            if (endless) {
                e.month = 0, e.year = 0;
                return;
            }
            if (untilYearEnd && start.month == FirstMonthWithDay(start.year, start.day)) {
                e.month = 0;
                return;
            }
        }
        break;
    case ICAL_DAILY_RECURRENCE:
        if (monthDays != 0) break;
        if (months == 0 && endless) {
            e.month = 0, e.day = 0, e.year = 0;
            return;
        }
        if (months == 0 && untilYearEnd && start.month == 1 && start.day == 1) {
            e.month = 0, e.day = 0;
            return;
        }
        if (months == 0 && hasUntil && start.day == 1 && until.year == start.year && until.month == start.month &&
            IsLastOfMonth(until)) {
            e.day = 0;
            return;
        }
        if (months == 1 && r.by_month[0] == start.month && start.day == 1 && endless) {
            e.day = 0, e.year = 0;
            return;
        }
        break;
    default: break;
    }
    keepFirstDate("a rule Kiv has no form for (" +
                  TakeString(icalrecurrencetype_as_string_r(const_cast<icalrecurrencetype*>(&r))) + ")");
}

// Whether libical left out an RRULE it could not read (it says so in an X-LIC-ERROR).
bool HasUnreadableRule(icalcomponent* c) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(p);
        if (text && std::strstr(text, "RRULE")) return true;
    }
    return false;
}

// ---- Text, category and alarms ----------------------------------------------------------------

void ReadSummary(icalcomponent* c, Reading& in) {
    const char* summary = icalcomponent_get_summary(c);
    std::string text = summary ? summary : "";
    int breaks = 0, controls = 0;
    for (char ch : text)
        if (ch == '\r' || ch == '\n' || ch == '\t') ++breaks;
    text = Utf8WithoutControls(text, &controls);
    if (breaks > 0) in.changes.push_back("line breaks in its text became blanks");
    if (controls > breaks)
        in.changes.push_back(std::to_string(controls - breaks) + " control character(s) in its text became blanks");
    int rejected = 0;
    std::string ansi = Utf8ToAnsi(text, &rejected);
    if (rejected > 0)
        in.changes.push_back(std::to_string(rejected) + " character(s) Kiv cannot hold were left out of its text");
    if (ansi.size() > kNoticeMaxLength) {
        ansi.resize(kNoticeMaxLength);
        in.changes.push_back("its text was cut to " + std::to_string(kNoticeMaxLength) + " characters");
    }
    in.event.notice = ansi;
}

// The bytes of a notice that came as bytes: a control byte a record holds is as unwelcome
// on a terminal as one of a SUMMARY.
void BlankControlBytes(std::string& notice, Reading& in) {
    int controls = 0;
    for (char& ch : notice)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = ' ', ++controls;
    if (controls > 0)
        in.changes.push_back(std::to_string(controls) + " control character(s) in its text became blanks");
}

void ReadCategories(icalcomponent* c, Reading& in) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_CATEGORIES_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_CATEGORIES_PROPERTY)) {
        const char* name = icalproperty_get_categories(p);
        if (!name) continue;
        if (std::uint16_t code = EventCategoryNamed(name); code != CategoryNone) {
            if (in.event.category == CategoryNone) in.event.category = code;
            continue;
        }
        in.changes.push_back("its category \"" + ShownText(name) + "\" has no match in Kiv and was left out");
    }
}

// The earliest alarm before the start gives the early notice: the days from the local date
// the alarm falls on to the event's own, plus the day itself. An alarm minutes or hours
// before a timed event on its own day is early notice 1, the day itself. Alarms of any other
// kind cannot be held.
void ReadAlarms(icalcomponent* c, const icaltimetype& start, Reading& in) {
    int bestDays = -1, alarms = 0;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
        ++alarms;
        icalproperty* trigger = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (!trigger) continue;
        icaltriggertype t = icalproperty_get_trigger(trigger);
        icalparameter* related = icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER);
        if (!icaltime_is_null_time(t.time) || (related && icalparameter_get_related(related) == ICAL_RELATED_END)) {
            in.changes.push_back("an alarm at a fixed time or after the end was left out");
            continue;
        }
        int seconds = -icaldurationtype_as_int(t.duration);
        if (seconds < 0) {
            in.changes.push_back("an alarm after the start was left out");
            continue;
        }
        icaltimetype at = start;
        at.is_date = 0;  // an all-day event starts at midnight
        icaltime_adjust(&at, 0, 0, 0, -seconds);
        int days = DaysBetween(at, start);
        if (days > 0 && seconds % 86400 != 0)
            in.changes.push_back("an alarm of part of a day was rounded up to whole days");
        bestDays = std::max(bestDays, days);
    }
    if (bestDays < 0) return;
    if (alarms > 1) in.changes.push_back("only its earliest alarm was kept");
    int early = bestDays + 1;
    if (early > static_cast<int>(kNoticeWindowSize)) {
        in.changes.push_back("its alarm " + std::to_string(bestDays) + " days before was brought to 13 days");
        early = static_cast<int>(kNoticeWindowSize);
    }
    in.event.earlyDays = static_cast<std::int8_t>(early);
}

// ---- Kiv's own events ---------------------------------------------------------------------------

std::optional<std::string> RecordProperty(icalcomponent* c) {
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        const char* name = icalproperty_get_x_name(p);
        if (name && std::strcmp(name, kRecordProperty) == 0) {
            const char* value = icalproperty_get_x(p);
            // A property without a value gives an empty string, not nullopt. RecordFromFields then
            // refuses it because its fields are missing.
            return std::string(value ? value : "");
        }
    }
    return std::nullopt;
}

std::string RuleText(icalcomponent* c) {
    icalproperty* p = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (!p) return "";
    icalrecurrencetype r = icalproperty_get_rrule(p);
    // Written out by libical rather than taken from the file, so that KivsOwnEvent compares two
    // texts made by the same writer.
    return TakeString(icalrecurrencetype_as_string_r(&r));
}

// A VEVENT that Kiv wrote comes back exactly, as long as its days were not changed by
// another calendar since: the days its fields give must still be the days it shows.
std::optional<EventRecord> KivsOwnEvent(icalcomponent* c, const std::string& notice) {
    auto fields = RecordProperty(c);
    if (!fields) return std::nullopt;
    auto record = RecordFromFields(*fields, notice);
    if (!record) return std::nullopt;
    auto rule = RuleOf(*record);
    // A record whose date can never come due has no days to compare, so its property is not used
    // and the standard properties decide.
    if (!rule) return std::nullopt;
    icaltimetype start = icalcomponent_get_dtstart(c);
    if (!start.is_date || start.year != rule->start.year || start.month != rule->start.month ||
        start.day != rule->start.day)
        return std::nullopt;
    std::string expected;
    if (!rule->rrule.empty()) {
        // The expected rule is parsed and written again by libical, as RuleText does with the
        // file's; a different order of parts then does not count as a change. Without a rule, both
        // sides are empty.
        icalrecurrencetype r = icalrecurrencetype_from_string(rule->rrule.c_str());
        expected = TakeString(icalrecurrencetype_as_string_r(&r));
    }
    if (RuleText(c) != expected) return std::nullopt;
    return record;
}

// ---- One event ----------------------------------------------------------------------------

std::optional<Reading> ReadEvent(icalcomponent* c, std::string& skipReason) {
    Reading in;
    ClearEvent(in.event);
    in.event.inUse = 1;
    ReadSummary(c, in);
    if (auto own = KivsOwnEvent(c, in.event.notice)) {
        // A notice carried as bytes is the record's own; the text's changes then do not apply.
        if (own->notice != in.event.notice) {
            in.changes.clear();
            BlankControlBytes(own->notice, in);
        }
        in.event = *own;
        return in;
    }
    if (IsBlank(in.event.notice)) {
        skipReason = "its text has no character Kiv can keep";
        return std::nullopt;
    }
    icalproperty* rrule = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (rrule) {
        if (auto foreign = ForeignScale(icalproperty_get_rrule(rrule))) {
            skipReason = *foreign;
            return std::nullopt;
        }
    }
    icaltimetype start = LocalTimeOf(c, ICAL_DTSTART_PROPERTY, in);
    if (icaltime_is_null_time(start)) {
        skipReason = "it has no start date Kiv can read";
        return std::nullopt;
    }
    if (!IsRealDate(start.year, start.month, start.day)) {
        skipReason = "its start date is outside the years Kiv keeps";
        return std::nullopt;
    }
    in.event.year = static_cast<std::int16_t>(start.year);
    in.event.month = static_cast<std::int8_t>(start.month);
    in.event.day = static_cast<std::int8_t>(start.day);
    if (!start.is_date)
        in.changes.push_back("its time of day was dropped: kept as " + DateText(start) + ", from " + ClockText(start) +
                             " local time");
    if (icalproperty* moved = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY)) {
        icaltimetype was = LocalTime(icalproperty_get_recurrenceid(moved));
        in.changes.push_back("it moves the occurrence of " + DateText(was) +
                             " of a series: kept as an event of its own, the series keeps that day");
    }
    icaltimetype end = LocalTimeOf(c, ICAL_DTEND_PROPERTY, in);
    if (!icaltime_is_null_time(end)) {
        icaltimetype lastDay = end;
        // An all-day end is the day after the last one; a timed end is on its last day.
        if (end.is_date) icaltime_adjust(&lastDay, -1, 0, 0, 0);
        if (icaltime_compare_date_only(lastDay, start) > 0)
            in.changes.push_back("it lasts until " + DateText(lastDay) + "; only its first day was kept");
    }
    if (rrule) {
        ApplyRule(icalproperty_get_rrule(rrule), start, in);
        // The component's property cursor is shared by every kind: start over for the count.
        if (icalcomponent_count_properties(c, ICAL_RRULE_PROPERTY) > 1)
            in.changes.push_back("its second rule was left out");
    } else if (HasUnreadableRule(c)) {
        in.changes.push_back("its rule could not be read, kept as its first date");
    }
    if (icalcomponent_get_first_property(c, ICAL_EXDATE_PROPERTY) ||
        icalcomponent_get_first_property(c, ICAL_RDATE_PROPERTY))
        in.changes.push_back("its added or removed dates (RDATE, EXDATE) were left out");
    ReadAlarms(c, start, in);
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_PRIORITY_PROPERTY))
        in.event.priority = static_cast<std::int16_t>(KivPriority(icalproperty_get_priority(p)));
    ReadCategories(c, in);
    return in;
}

// The component as the report names it: its summary, else its UID.
std::string Describe(icalcomponent* c) {
    const char* summary = icalcomponent_get_summary(c);
    if (summary && !IsBlank(ShownText(summary))) return "\"" + ShownText(summary) + "\"";
    const char* uid = icalcomponent_get_uid(c);
    if (uid && *uid) return "UID " + ShownText(uid);
    return "a component without summary";
}

std::string KindOf(icalcomponent* c) {
    switch (icalcomponent_isa(c)) {
    case ICAL_VTODO_COMPONENT: return "a to-do";
    case ICAL_VJOURNAL_COMPONENT: return "a journal entry";
    case ICAL_VFREEBUSY_COMPONENT: return "free/busy time";
    default: break;
    }
    // libical names the kinds of the standards; X- and broken components have no name.
    icalcomponent_kind kind = icalcomponent_isa(c);
    const char* name = kind == ICAL_X_COMPONENT || kind == ICAL_XLICINVALID_COMPONENT
                         ? nullptr
                         : icalcomponent_kind_to_string(kind);
    return name && *name ? std::string("a component of the kind ") + name : "a component of an unknown kind";
}

IcalComponentReading ReadComponent(icalcomponent* c) {
    IcalComponentReading read;
    read.label = Describe(c);
    if (const char* uid = icalcomponent_get_uid(c)) read.uid = uid;
    if (icalcomponent_isa(c) != ICAL_VEVENT_COMPONENT) {
        read.skipReason = KindOf(c) + " has no form in Kiv";
        return read;
    }
    if (auto reading = ReadEvent(c, read.skipReason)) {
        read.event = reading->event;
        read.changes = std::move(reading->changes);
    }
    return read;
}

// Components that describe others, and are read along with them rather than on their own.
bool IsHelperComponent(icalcomponent* c) {
    icalcomponent_kind kind = icalcomponent_isa(c);
    return kind == ICAL_VTIMEZONE_COMPONENT || kind == ICAL_VALARM_COMPONENT;
}

// A component the parser handed over whole: a VCALENDAR with its components, or a
// component on its own.
void ReadTopLevel(icalcomponent* top, IcalReading& reading) {
    if (icalcomponent_isa(top) != ICAL_VCALENDAR_COMPONENT) {
        if (!IsHelperComponent(top)) reading.components.push_back(ReadComponent(top));
        return;
    }
    for (icalcomponent* c = icalcomponent_get_first_component(top, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(top, ICAL_ANY_COMPONENT))
        if (!IsHelperComponent(c)) reading.components.push_back(ReadComponent(c));
}

// The text of the file as libical's parser asks for it, a piece of a line at a time, with
// every line's length checked as it goes: as it stands, and with the lines folded into it.
class LineSource {
public:
    explicit LineSource(std::string_view text) : text_(text) {}

    static char* Next(char* into, std::size_t size, void* self) {
        return static_cast<LineSource*>(self)->Give(into, size);
    }
    const std::string& refusal() const { return refusal_; }

private:
    char* Give(char* into, std::size_t size) {
        if (at_ >= text_.size() || !refusal_.empty() || size < 2) return nullptr;
        std::size_t n = 0;
        while (n + 1 < size && at_ < text_.size()) {
            char ch = text_[at_++];
            if (lineLength_ == 0) StartLine(ch);
            ++lineLength_, ++unfoldedLength_;
            if (lineLength_ > kIcalLineLimit || unfoldedLength_ > kIcalLineLimit) {
                refusal_ = "line " + std::to_string(unfoldedLength_ > kIcalLineLimit ? unfoldedStart_ : lineNumber_) +
                           " is longer than 1 MB";
                return nullptr;
            }
            // A NUL would end the piece early for the parser; it is a control like any other.
            into[n++] = ch == '\0' ? ' ' : ch;
            if (ch == '\n') {
                lineLength_ = 0;
                break;
            }
        }
        into[n] = '\0';
        return into;
    }

    void StartLine(char first) {
        ++lineNumber_;
        if (first != ' ' && first != '\t') unfoldedLength_ = 0, unfoldedStart_ = lineNumber_;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::size_t lineLength_ = 0, unfoldedLength_ = 0;
    std::size_t lineNumber_ = 0, unfoldedStart_ = 1;
    std::string refusal_;
};

struct ParserFree {
    void operator()(icalparser* p) const { icalparser_free(p); }
};

// Equal events, matched one for one: an event that is in the file twice may come in twice.
class ExistingEvents {
public:
    explicit ExistingEvents(const std::vector<EventRecord>& events) {
        for (const EventRecord& e : events)
            if (e.inUse != 0) ++count_[EventUid(e)];
    }
    // Compares by the UID worked out from the record's fields, not the UID in the calendar. Each
    // match uses up one copy: with one equal event in the file and two in the calendar, the first
    // is skipped and the second comes in.
    bool Take(const EventRecord& e) {
        auto found = count_.find(EventUid(e));
        if (found == count_.end() || found->second == 0) return false;
        --found->second;
        return true;
    }

private:
    std::map<std::string, int> count_;
};

}  // namespace

// libical's parser reads a stream of components: every VCALENDAR of a file in turn, and
// components without one. Each is read and freed as soon as it is whole.
IcalReading ReadCalendar(std::string_view text) {
    IcalReading reading;
    LineSource source(text);
    std::unique_ptr<icalparser, ParserFree> parser(icalparser_new());
    icalparser_set_gen_data(parser.get(), &source);
    bool anyComponent = false;
    for (;;) {
        char* line = icalparser_get_line(parser.get(), &LineSource::Next);
        Component top(icalparser_add_line(parser.get(), line));
        if (top && source.refusal().empty()) {
            anyComponent = true;
            ReadTopLevel(top.get(), reading);
        }
        if (!line) break;
        std::free(line);
    }
    // A file that ends inside a component: what it holds so far is read all the same. The
    // parser keeps what it hands back here, and frees it with itself.
    if (icalcomponent* rest = icalparser_clean(parser.get()); rest && source.refusal().empty()) {
        anyComponent = true;
        ReadTopLevel(rest, reading);
    }
    if (!source.refusal().empty()) {
        reading.components.clear();
        reading.refusal = source.refusal();
    }
    reading.readable = anyComponent || !reading.refusal.empty();
    return reading;
}

IcalImport SortOutReading(const IcalReading& reading, const std::vector<EventRecord>& existing) {
    IcalImport result;
    result.readable = reading.readable;
    result.refusal = reading.refusal;
    if (!reading.refusal.empty()) return result;
    if (!reading.readable) {
        result.report.push_back("no calendar could be read");
        return result;
    }
    ExistingEvents already(existing);
    std::set<std::string> seen;  // the events of this calendar so far, with their UIDs
    auto skip = [&](const IcalComponentReading& c, const std::string& why) {
        result.report.push_back(c.label + ": skipped: " + why);
        ++result.skipped;
    };
    for (const IcalComponentReading& c : reading.components) {
        if (!c.event) {
            skip(c, c.skipReason);
            continue;
        }
        if (!seen.insert(EventUid(*c.event) + "\n" + c.uid).second) {
            skip(c, "it is in this calendar already");
        } else if (already.Take(*c.event)) {
            skip(c, "it is in the event file already");
        } else {
            for (const std::string& change : c.changes) result.report.push_back(c.label + ": changed: " + change);
            ++(c.changes.empty() ? result.imported : result.changed);
            result.events.push_back(*c.event);
            result.eventChanged.push_back(!c.changes.empty());
        }
    }
    if (reading.components.empty() && reading.refusal.empty())
        result.report.push_back("the calendar holds no event or other component Kiv could read");
    return result;
}

IcalImport ImportEvents(std::string_view text, const std::vector<EventRecord>& existing) {
    return SortOutReading(ReadCalendar(text), existing);
}

}  // namespace kiv
