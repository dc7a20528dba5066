// kiv list: every event of the event file, or of the old-event file, narrowed to a month or
// to the notices that hold a text.
#include <array>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "platform/files.h"

namespace kiv {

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

}  // namespace kiv
