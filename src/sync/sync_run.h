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
    long boundMs = 0;        // for the whole run's exchanges; 0: no bound
};

// Exit codes as the verbs have them: 0 done, 1 the server or a file failed, 2 a wrong
// argument or choice. The report goes to err, each line ending in a line end.
int RunSync(Program& kiv, const SyncRunOptions& options, std::string& err);

int SetUpSync(Program& kiv, const SyncSettings& given, std::string& err);

// The sync before a check of the day (the daily notification, the window program's start),
// when sync is set up: bounded to boundMs as a whole, and quiet: one line on err, naming
// why, when it could not be done (offline, say); the check then goes on with the events
// as they are.
void SyncBeforeTheDay(Program& kiv, long boundMs, std::string& err);
// A few seconds: a start or a daily check is not held up by a slow server.
inline constexpr long kSyncBeforeTheDayMs = 4000;

}  // namespace kiv
