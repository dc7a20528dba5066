// kiv find: the events whose notice holds a text, in any case, as list --search lists them.
#include <array>

#include "app/program.h"
#include "app/verbs/verb_table.h"

namespace kiv {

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
