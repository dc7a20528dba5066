// Files that a killed copy of Kiv can leave in the data folder, and their removal.
#pragma once

namespace kiv {

class Files;

// Removes the temporary files "kiv.tmp.XXXXXX" (and an older version's "kiv.tmp") that a
// whole-file rewrite leaves when it is killed before its rename. Only under the data
// folder's lock, which every writer of them holds: a file found then is no other copy's
// work in progress. When another copy holds the lock, the files stay for a later start.
void RemoveLeftoverTempFile(Files& files);

}  // namespace kiv
