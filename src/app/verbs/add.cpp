// kiv add: a new event, checked by the event dialog's own rules and messages.
#include <array>
#include <optional>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "events/event_entry_rules.h"
#include "platform/files.h"
#include "platform/ui/ansi_text.h"
#include "store/category.h"

namespace kiv {

namespace {

// The event as the event dialog would take it, or the dialog's own message.
std::optional<EventRecord> TypedEventOf(const VerbArguments& args, std::string& refusal) {
    // A missing notice becomes the empty string and is left for CheckTypedEvent to judge. The text
    // is converted from UTF-8 first, because the limit below applies to the converted text that
    // the record keeps, not to the bytes typed.
    const std::string* notice = args.Value("notice");
    int rejected = 0;
    TypedEvent typed;
    typed.notice = notice ? Utf8ToAnsi(*notice, &rejected) : "";
    if (rejected > 0) {
        refusal = "the notice holds characters Kiv cannot keep";
        return std::nullopt;
    }
    if (typed.notice.size() > kNoticeMaxLength) {
        refusal = "the notice holds at most " + std::to_string(kNoticeMaxLength) + " characters";
        return std::nullopt;
    }
    // The dialog's fields take digits only, and as many as they hold.
    struct Field {
        const char* option;
        std::string* into;
        std::size_t width;
        const char* message;
    } fields[] = {{"month", &typed.month, kDayMonthChars, "Illegal Month Was Entered"},
                  {"day", &typed.day, kDayMonthChars, "Illegal Day Was Entered"},
                  {"year", &typed.year, kYearChars, "Illegal Year Was Entered"},
                  {"early", &typed.earlyDays, kEarlyDaysChars, "Illegal Early Event (0-14) Entered"}};
    // An option left out keeps the value TypedEvent starts with, so CheckTypedEvent decides
    // whether the field may be missing. A value such as "-3" fails on its sign, and one longer
    // than its field is refused rather than cut.
    for (const Field& f : fields) {
        const std::string* value = args.Value(f.option);
        if (!value) continue;
        if (!AllDigits(*value) || value->size() > f.width) {
            refusal = f.message;
            return std::nullopt;
        }
        *f.into = *value;
    }
    EventRecord event;
    ClearEvent(event);
    // CheckTypedEvent returns null when the entry is accepted and otherwise the message to show.
    // It also fills the event from the typed text, so the record has to be cleared before this
    // call, not after it.
    if (const char* message = CheckTypedEvent(typed, event)) {
        refusal = message;
        return std::nullopt;
    }
    // A record with inUse 0 counts as free, and kiv delete would find no event in it.
    event.inUse = 1;
    return event;
}

// The category by name (General/Misc. when none is given, as the category dialog presets a
// new event), and the priority given or else the category's preset.
bool ChooseCategoryAndPriority(const VerbArguments& args, EventRecord& event, std::string& refusal) {
    event.category = CategoryGeneral;
    if (const std::string* name = args.Value("category")) {
        // An unknown name is refused, so a misspelt category never falls back to the general one.
        event.category = EventCategoryNamed(*name);
        if (event.category == CategoryNone) {
            refusal = "no category is named '" + *name + "'";
            return false;
        }
    }
    if (const std::string* priority = args.Value("priority")) {
        // One digit at most is taken, so comparing that character with '5' settles the range: "3"
        // is stored as 3, while "6" and "12" are refused.
        if (!AllDigits(*priority) || priority->size() > 1 || (*priority)[0] > '5') {
            refusal = "the priority is a number from 0 (none) to 5 (highest)";
            return false;
        }
        event.priority = static_cast<std::int16_t>((*priority)[0] - '0');
    } else if (const CategoryChoice* row = CategoryChoiceOf(event.category)) {
        // The preset belongs to the category settled above, so the category must be chosen first.
        // A category without a row leaves the priority as it came in.
        event.priority = row->presetPriority;
    }
    return true;
}

}  // namespace

// The arguments are judged in full before the event file is checked, so a mistyped command creates
// no files. TypedEventOf and ChooseCategoryAndPriority share one refusal text; the second runs
// only when the first gave an event, so the text belongs to whichever failed.
int RunAddVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 7> values = {"notice", "month",    "day",     "year",
                                                        "early",  "category", "priority"};
    VerbArguments args = ReadArguments(arguments, values, {});
    if (!args.error.empty() || !args.words.empty()) return c.Refuse("add", ArgumentRefusal(args));
    std::string refusal;
    std::optional<EventRecord> event = TypedEventOf(args, refusal);
    if (!event || !ChooseCategoryAndPriority(args, *event, refusal)) return c.Refuse("add", refusal);
    if (std::optional<int> refused = CheckEventFileFor(c, "add", EventFileKind::Events, WhenMissing::MakeFiles))
        return *refused;
    if (!StoreNew(c.kiv, *event)) return c.Fail("add", NotSavedReason(c));
    // The record number is known only once StoreNew has succeeded, and it is read from
    // CurrentEvent; nothing that loads another record may come between the two.
    c.out += "Added record " + std::to_string(c.kiv.store.CurrentEvent.recordNumber) + ": " + DatePattern(*event) +
             "  " + Line(event->notice);
    return kVerbDone;
}

}  // namespace kiv
