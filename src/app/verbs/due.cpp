// kiv due: what today's check would show on a day, then that day's ticklers.
#include <array>
#include <map>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "events/todays_check.h"
#include "platform/files.h"
#include "store/due_rules.h"
#include "store/event_list.h"
#include "ticklers/tickler_file.h"
#include "ticklers/tickler_format.h"

namespace kiv {

int RunDueVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 1> values = {"date"};
    constexpr std::array<std::string_view, 1> flags = {"json"};
    VerbArguments args = ReadArguments(arguments, values, flags);
    if (!args.error.empty() || !args.words.empty()) return c.Refuse("due", ArgumentRefusal(args));
    Date day = ReadToday(c.kiv);
    if (const std::string* given = args.Value("date")) {
        auto parsed = ParseIsoDate(*given);
        if (!parsed) return c.Refuse("due", "'" + *given + "' is no date of the form YYYY-MM-DD");
        day = *parsed;
    }
    if (!c.kiv.files().Exists(kEventFileName)) return c.Fail("due", "there is no event file kiv.d8a here");
    bool json = args.Has("json");
    // The scan keeps the events it lists, so none is read a second time.
    std::vector<std::pair<std::int32_t, EventRecord>> listed;
    DueScan scan = CollectDueEventsOn(c.kiv, day, &listed);
    std::map<std::int32_t, const EventRecord*> byNumber;
    for (const auto& [n, e] : listed) byNumber.emplace(n, &e);
    std::vector<std::string> items;
    for (std::int32_t n = NextListedEvent(c.kiv); n != -1; n = NextListedEvent(c.kiv)) {
        const EventRecord& e = *byNumber.at(n);
        bool due = CheckEventDueOn(c.kiv.store, e, day) == kDueToday;
        std::string date = IsoDate(c.kiv.store.NoticeWindow[0]);
        if (json)
            items.push_back("{\"kind\":\"event\",\"record\":" + std::to_string(n) + ",\"date\":\"" + date +
                            "\",\"state\":\"" + (due ? "due" : "pending") + "\"," + EventJsonFields(e) + "}");
        else c.out += date + (due ? "  due      " : "  pending  ") + Line(e.notice);
    }
    FreeEventList(c.kiv);
    if (!scan.complete) return c.Fail("due", "too many events to list");
    std::vector<TicklerRecord> ticklers;
    ReadAllTicklers(c.kiv, ticklers);
    int weekday = WeekdayOfDate(c.kiv, day.year, day.month, day.day);
    for (const TicklerRecord& t : ticklers) {
        if (t.weekday != weekday) continue;
        if (json)
            items.push_back("{\"kind\":\"tickler\",\"weekday\":" + std::to_string(t.weekday) +
                            ",\"text\":" + JsonString(t.text) + "}");
        else c.out += "tickler  " + Line(t.text);
    }
    if (json) c.out += JsonArray(items);
    return kVerbDone;
}

}  // namespace kiv
