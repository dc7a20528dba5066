// kiv list: every event of the event file, or of the old-event file.
#include <array>
#include <cstdio>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "platform/files.h"

namespace kiv {

int RunListVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 2> flags = {"old", "json"};
    VerbArguments args = ReadArguments(arguments, {}, flags);
    if (!args.error.empty() || !args.words.empty()) return c.Refuse("list", ArgumentRefusal(args));
    EventFileKind which = args.Has("old") ? EventFileKind::Saved : EventFileKind::Events;
    if (!c.kiv.files().Exists(EventFileName(which)))
        return c.Fail("list", std::string("there is no file ") + EventFileName(which) + " here");
    bool json = args.Has("json");
    std::vector<std::string> items;
    for (const auto& [n, e] : EventsOf(c.kiv, which)) {
        if (json) {
            items.push_back("{\"record\":" + std::to_string(n) + "," + EventJsonFields(e) + "}");
            continue;
        }
        char head[64];
        std::snprintf(head, sizeof head, "%4d  %s  early %2d  ", n, DatePattern(e).c_str(), e.earlyDays);
        c.out += head + Line(e.notice);
    }
    if (json) c.out += JsonArray(items);
    return kVerbDone;
}

}  // namespace kiv
