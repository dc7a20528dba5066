// kiv sync: the event file and the user's CalDAV calendar made the same, both ways; with
// --setup, the calendar checked and the settings saved.
#include <array>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "sync/sync_run.h"

namespace kiv {

int RunSyncVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 4> values = {"setup", "user", "password-command", "ca-file"};
    constexpr std::array<std::string_view, 1> flags = {"dry-run"};
    VerbArguments args = ReadArguments(arguments, values, flags);
    if (!args.error.empty() || !args.words.empty()) return c.Refuse("sync", ArgumentRefusal(args));
    const std::string* setup = args.Value("setup");
    if (!setup) {
        for (const char* name : {"user", "password-command", "ca-file"})
            if (args.Value(name)) return c.Refuse("sync", std::string("--") + name + " goes with --setup URL");
        SyncRunOptions options;
        options.dryRun = args.Has("dry-run");
        // A first sync on a new computer makes the record files, as an import does.
        WhenMissing missing = options.dryRun ? WhenMissing::Fail : WhenMissing::MakeFiles;
        if (std::optional<int> refused = CheckEventFileFor(c, "sync", EventFileKind::Events, missing)) return *refused;
        return RunSync(c.kiv, options, c.err);
    }
    if (args.Has("dry-run")) return c.Refuse("sync", "--dry-run does not go with --setup");
    SyncSettings given;
    given.url = *setup;
    if (const std::string* user = args.Value("user")) given.user = *user;
    if (const std::string* command = args.Value("password-command")) given.passwordCommand = *command;
    // The CA file is named from the folder the command was given in, and kept by its whole
    // path: a sync runs in the data folder.
    if (const std::string* ca = args.Value("ca-file")) {
        given.caFile = *ca;
        if (!ca->empty() && ca->front() != '/' && !c.callerFolder.empty()) given.caFile = c.callerFolder + "/" + *ca;
        if (!c.callerFiles.Exists(*ca)) return c.Refuse("sync", "there is no CA file " + *ca);
    }
    return SetUpSync(c.kiv, given, c.err);
}

}  // namespace kiv
