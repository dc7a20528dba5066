// kiv list: every event of the event file, or of the old-event file, narrowed to a month or
// to the notices that hold a text; kiv find: the events whose notice holds a text.
#include <array>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "events/event_list.h"
#include "events/events_state.h"
#include "platform/files.h"

namespace kiv {

namespace {

// Which events a list shows: a month as the lists' month search takes it (that month only,
// not the events of every month), and a text the notice holds in any case.
struct ListFilter {
    long month = 0;  // 0: any
    const std::string* text = nullptr;

    bool Shows(const EventRecord& e) const {
        if (month != 0 && !MatchesSearch(ScopeMonth, month, e)) return false;
        return !text || NoticeHolds(e.notice, *text);
    }
};

int ListEvents(VerbContext& c, std::string_view verb, const VerbArguments& args, const ListFilter& filter) {
    EventFileKind which = args.Has("old") ? EventFileKind::Saved : EventFileKind::Events;
    if (std::optional<int> refused = CheckEventFileFor(c, verb, which)) return *refused;
    bool json = args.Has("json");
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

}  // namespace

int RunListVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 2> values = {"month", "search"};
    constexpr std::array<std::string_view, 2> flags = {"old", "json"};
    VerbArguments args = ReadArguments(arguments, values, flags);
    if (!args.error.empty() || !args.words.empty()) return c.Refuse("list", ArgumentRefusal(args));
    ListFilter filter;
    if (const std::string* month = args.Value("month")) {
        filter.month = AllDigits(*month) && month->size() <= 2 ? std::stol(*month) : 0;
        if (filter.month < 1 || filter.month > 12) return c.Refuse("list", "--month takes a month from 1 to 12");
    }
    filter.text = args.Value("search");
    return ListEvents(c, "list", args, filter);
}

int RunFindVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 2> flags = {"old", "json"};
    VerbArguments args = ReadArguments(arguments, {}, flags);
    if (!args.error.empty()) return c.Refuse("find", args.error);
    if (args.words.size() != 1) return c.Refuse("find", "name one text to look for in the notices");
    ListFilter filter;
    filter.text = &args.words.front();
    return ListEvents(c, "find", args, filter);
}

}  // namespace kiv
