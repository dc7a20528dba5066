// kiv due: what today's check would show on a day, then that day's ticklers.
#include <array>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "events/todays_items.h"
#include "platform/files.h"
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
    TodaysItems today = CollectTodaysItems(c.kiv, day);
    std::vector<std::string> items;
    for (const TodaysEvent& item : today.events) {
        std::string date = IsoDate(item.date);
        if (json)
            items.push_back("{\"kind\":\"event\",\"record\":" + std::to_string(item.record) + ",\"date\":\"" + date +
                            "\",\"state\":\"" + (item.due ? "due" : "pending") + "\"," + EventJsonFields(item.event) +
                            "}");
        else c.out += date + (item.due ? "  due      " : "  pending  ") + Line(item.event.notice);
    }
    if (!today.complete) return c.Fail("due", "too many events to list");
    int weekday = WeekdayOfDate(c.kiv, day.year, day.month, day.day);
    for (const std::string& text : today.ticklers) {
        if (json)
            items.push_back("{\"kind\":\"tickler\",\"weekday\":" + std::to_string(weekday) +
                            ",\"text\":" + JsonString(text) + "}");
        else c.out += "tickler  " + Line(text);
    }
    if (json) c.out += JsonArray(items);
    return kVerbDone;
}

}  // namespace kiv
