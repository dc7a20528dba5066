// A whole sync of the event file with the user's CalDAV calendar, and its set-up: the
// settings in the [Sync] section of kiv.ini (never a password), the password from the
// Secret Service or the user's own command, the modules loaded, both sides read, the merge
// planned, the server written first and then the event file and the sync state in one hold
// of the data folder's lock. A run cut short anywhere leaves both sides consistent with the
// state: the next run completes it, with no duplicate and nothing lost.
#pragma once

#include <string>

namespace kiv {

struct Program;

struct SyncSettings {
    std::string url, user, passwordCommand, caFile;
};

SyncSettings ReadSyncSettings(Program& kiv);

struct SyncRunOptions {
    bool dryRun = false;
    long timeoutMs = 60000;  // for each exchange with the server
};

// Exit codes as the verbs have them: 0 done, 1 the server or a file failed, 2 a wrong
// argument or choice. The report goes to err, each line ending in a line end.
int RunSync(Program& kiv, const SyncRunOptions& options, std::string& err);

int SetUpSync(Program& kiv, const SyncSettings& given, std::string& err);

}  // namespace kiv
