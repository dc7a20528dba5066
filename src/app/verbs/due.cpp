// kiv due: what today's check would show on a day, then that day's ticklers; or, with
// --days, the events due on each of several days.
#include <array>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "events/todays_check.h"
#include "platform/files.h"
#include "store/due_rules.h"
#include "store/event_list.h"
#include "ticklers/tickler_file.h"
#include "ticklers/tickler_format.h"

namespace kiv {

namespace {

// The most days --days lists: a year and a day, so that every yearly event shows once.
constexpr int kMostDays = 366;

std::string EventItem(std::int32_t n, const std::string& date, bool due, const EventRecord& e) {
    return JsonObject("\"kind\":\"event\",\"record\":" + std::to_string(n) + ",\"date\":\"" + date + "\",\"state\":\"" +
                      (due ? "due" : "pending") + "\"," + EventJsonFields(e));
}

// The day's ticklers, as lines or JSON items.
bool AddTicklers(VerbContext& c, const Date& day, bool json, std::vector<std::string>& items) {
    std::vector<TicklerRecord> ticklers;
    if (!ReadAllTicklers(c.kiv, ticklers) && c.kiv.files().Exists(kTicklerFileName)) {
        c.Fail("due", FileInFolder(c, kTicklerFileName) + " cannot be read");
        return false;
    }
    int weekday = WeekdayOfDate(c.kiv, day.year, day.month, day.day);
    for (const TicklerRecord& t : ticklers) {
        if (t.weekday != weekday) continue;
        if (json)
            items.push_back(JsonObject("\"kind\":\"tickler\",\"weekday\":" + std::to_string(t.weekday) +
                                       ",\"text\":" + JsonString(t.text)));
        else c.out += "tickler  " + Line(t.text);
    }
    return true;
}

// One day as today's check shows it: the due and pending events in its order, then the
// weekday's ticklers.
int DueOn(VerbContext& c, const Date& day, bool json) {
    // The scan keeps the events it lists, so none is read a second time.
    KeptEvents listed;
    DueScan scan = CollectDueEventsOn(c.kiv, day, &listed);
    std::vector<std::string> items;
    ForEachListedEvent(c.kiv, listed, [&](std::int32_t n, const EventRecord& e) {
        bool due = CheckEventDueOn(c.kiv.store, e, day) == kDueToday;
        std::string date = IsoDate(c.kiv.store.NoticeWindow[0]);
        if (json) items.push_back(EventItem(n, date, due, e));
        else c.out += date + (due ? "  due      " : "  pending  ") + Line(e.notice);
        return true;
    });
    FreeEventList(c.kiv);
    if (!scan.complete) return c.Fail("due", "too many events to list");
    if (!AddTicklers(c, day, json, items)) return kVerbFailed;
    if (json) c.out += JsonArray(items);
    return kVerbDone;
}

// The events due on each of `days` days from `first`, each day under its date; the file is
// read once.
int DueOnDays(VerbContext& c, const Date& first, int days, bool json) {
    std::vector<std::pair<std::int32_t, EventRecord>> events = EventsOf(c.kiv, EventFileKind::Events);
    std::vector<std::string> dayObjects;
    for (long at = DaysSinceEpoch(first), end = at + days; at < end; ++at) {
        Date day = DateOfDays(at);
        std::string date = IsoDate(day);
        std::vector<std::string> items;
        if (!json) c.out += date + "\n";
        for (const auto& [n, e] : events) {
            if (CheckEventDueOn(c.kiv.store, e, day) != kDueToday) continue;
            if (json) items.push_back(EventItem(n, date, true, e));
            else c.out += "  " + Line(e.notice);
        }
        if (json) {
            std::string list = JsonArray(items);
            list.pop_back();  // the line end after the array
            dayObjects.push_back(JsonObject("\"date\":\"" + date + "\",\"events\":" + list));
        }
    }
    if (json) c.out += JsonArray(dayObjects);
    return kVerbDone;
}

}  // namespace

int RunDueVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 2> values = {"date", "days"};
    constexpr std::array<std::string_view, 1> flags = {"json"};
    VerbArguments args = ReadArguments(arguments, values, flags);
    if (!args.error.empty() || !args.words.empty()) return c.Refuse("due", ArgumentRefusal(args));
    Date day = ReadToday(c.kiv);
    if (const std::string* given = args.Value("date")) {
        auto parsed = ParseDateWord(*given, day);
        if (!parsed) return c.Refuse("due", "'" + *given + "' is no date: write " + kDateForms);
        day = *parsed;
    }
    int days = 0;
    if (const std::string* given = args.Value("days")) {
        days = AllDigits(*given) && given->size() <= 3 ? std::stoi(*given) : 0;
        if (days < 1 || days > kMostDays)
            return c.Refuse("due", "--days takes a number of days from 1 to " + std::to_string(kMostDays));
        if (DaysSinceEpoch(day) + days - 1 > DaysSinceEpoch({9999, 12, 31}))
            return c.Refuse("due", "the days reach past the year 9999");
    }
    if (std::optional<int> refused = CheckEventFileFor(c, "due", EventFileKind::Events)) return *refused;
    bool json = args.Has("json");
    return days > 0 ? DueOnDays(c, day, days, json) : DueOn(c, day, json);
}

}  // namespace kiv
