// kiv delete: one event freed as Delete Only does, or first copied to the old-event file as
// Delete && Save does; confirmed by the user, and never another event than the one shown.
#include <array>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "events/event_changes.h"
#include "events/events_state.h"
#include "platform/files.h"
#include "platform/ui/ansi_text.h"
#include "store/event_file.h"

namespace kiv {

namespace {

// Record numbers run from 1 (record 0 is the header); nine digits reach past any file.
std::int32_t RecordNumber(const std::string& word) {
    // Nine digits reach 999,999,999, which fits 32 bits, while ten might not. Both bad words and
    // "0" give 0, which the caller refuses as below 1.
    if (!AllDigits(word) || word.size() > 9) return 0;
    return static_cast<std::int32_t>(std::stol(word));
}

std::string OutcomeText(VerbContext& c, DeleteOutcome outcome) {
    switch (outcome) {
    case DeleteOutcome::FolderBusy:
        // The lock fails in the same way for a folder that cannot be written and for one in use,
        // so the folder is tested to name the right cause.
        if (!c.kiv.files().FolderWritable()) return "The Data Folder Cannot Be Written: " + c.dataFolder;
        return std::string("Another Copy Of Kiv Is Using Your Data Files: ") + kNotDeletedText;
    case DeleteOutcome::NotCopied: return std::string(kNotCopiedText) + ": nothing was deleted";
    case DeleteOutcome::NotDeleted: return std::string(kNotDeletedText) + ": " + FileInFolder(c, kEventFileName);
    case DeleteOutcome::ChangedElsewhere: return std::string(kChangedElsewhereText) + ": nothing was deleted";
    // Deleted has no failure text; the caller asks for one only after another outcome.
    case DeleteOutcome::Deleted: break;
    }
    return "";
}

}  // namespace

// Works from checks that change nothing towards the deletion: arguments, files, the record itself,
// the expected notice, then the user's consent. Each step returns on failure, so DeleteEventRecord
// is reached only when all have passed.
int RunDeleteVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 1> values = {"expect-notice"};
    constexpr std::array<std::string_view, 2> flags = {"save", "yes"};
    VerbArguments args = ReadArguments(arguments, values, flags);
    if (!args.error.empty()) return c.Refuse("delete", args.error);
    if (args.words.size() != 1) return c.Refuse("delete", "name one record number, as kiv list shows it");
    const std::int32_t n = RecordNumber(args.words.front());
    if (n < 1) return c.Refuse("delete", "'" + args.words.front() + "' is no record number (1 or more)");
    const bool save = args.Has("save");
    if (std::optional<int> refused = CheckEventFileFor(c, "delete", EventFileKind::Events)) return *refused;
    // The old-event file matters only with --save, and it is checked before the question, so the
    // user is not asked to confirm a save that this check would refuse.
    if (save)
        if (std::optional<int> refused = CheckEventFileFor(c, "delete", EventFileKind::Saved)) return *refused;

    if (ReadEvent(c.kiv, n) != 1)
        return c.Fail("delete", "there is no record " + std::to_string(n) + " in " + FileInFolder(c, kEventFileName));
    // A copy, because CurrentEvent is shared state. The same copy serves the question, the notice
    // comparison and the deletion, which keeps all three about one event.
    const EventRecord shown = c.kiv.store.CurrentEvent;
    if (shown.inUse == 0)
        return c.Fail("delete", "record " + std::to_string(n) + " of " + FileInFolder(c, kEventFileName) +
                                    " is free: there is no event to delete");
    // Built once while the event still exists, since the success message prints it after the
    // record is gone.
    const std::string line = ListLine(n, shown);
    // Record numbers change when another copy of Kiv compresses the file: a script names the
    // event it means to delete.
    if (const std::string* expected = args.Value("expect-notice"); expected && AnsiToUtf8(shown.notice) != *expected)
        return c.Fail("delete", "record " + std::to_string(n) + " holds \"" + AnsiToUtf8(shown.notice) + "\", not \"" +
                                    *expected + "\": nothing was deleted");
    if (!args.Has("yes")) {
        // Three results are kept apart: yes goes on, no ends below as a normal finish, and no
        // value means nobody could be asked. A missing ask function counts as the last, so a
        // script without --yes deletes nothing.
        std::optional<bool> answer = c.ask ? c.ask(line + (save ? "Delete it and save it in the old events? [y/N] "
                                                                : "Delete it? [y/N] "))
                                           : std::nullopt;
        if (!answer) {
            c.err += line;
            return c.Refuse("delete", "there is no terminal to ask on: add --yes to delete it");
        }
        if (!*answer) {
            c.err += "Nothing was deleted.\n";
            // Declining is a valid answer, not an error, so the verb reports success.
            return kVerbDone;
        }
    }
    // Whether to save is not among the arguments of DeleteEventRecord; it is left in the shared
    // event state, and so must be set before the call.
    c.kiv.events.DeleteChoice = save ? DeleteChoiceSave : DeleteChoiceDelete;
    c.kiv.store.CurrentEvent = shown;
    // The event as shown goes along with its number, so that a record altered since it was read
    // ends as ChangedElsewhere instead of being deleted.
    DeleteOutcome outcome = DeleteEventRecord(c.kiv, n, shown);
    if (outcome != DeleteOutcome::Deleted) return c.Fail("delete", OutcomeText(c, outcome));
    c.out += std::string(save ? "Deleted and saved in the old events: " : "Deleted: ") + line;
    return kVerbDone;
}

}  // namespace kiv
