// The event files as wholes: the event file and its companion files as a first start
// creates them, the conversion of event files of the two older formats, and the
// compression of the event file. Every whole-file rewrite builds "kiv.tmp", flushes it to
// the disk and then renames it over the old file in one step, so that at any moment the old
// or the new file is complete under its own name. Nothing here asks or tells the user: each
// operation answers what happened, and the command that runs it speaks to the user.
#pragma once

#include <cstdint>

#include "store/store.h"
#include "store/whole_file.h"

namespace kiv {

inline constexpr const char* kClientFileName = "kiv.cli";
inline constexpr const char* kComputerLogFileName = "kiv.cot";
// The format the event file's header names; older files name 1 or 2.
inline constexpr int kCurrentEventFormat = 7;

// Whether the named file is there and opens for reading.
bool FileOpens(Files& files, const char* name);

// Puts a new "kiv.d8a" in place, holding only its header. False when the file could not be
// made whole; a file that exists under the name (even one that did not open) is kept.
bool CreateEventFile(Files& files);

// Creates each of "kiv.sav", "kiv.cli" and "kiv.cot" that does not open, with its empty
// first record; one that cannot be made is skipped.
void CreateCompanionFiles(Files& files);

// The number of event records after the header of "kiv.d8a"; 0 when it does not open.
std::int32_t CountEventRecords(Files& files);

// Whether Kiv converts event files of the format.
bool CanConvertFormat(int version);

// The format the header of the named event file names: the number its notice starts with.
// Only the notice is read, so the shorter header of an older format, even alone in its
// file, tells its format. 0 when the file is too short to hold a notice, -1 when it does
// not open.
int EventFileFormat(Files& files, const char* name);

// Converts one event file of format 1 or 2 to the current format in place. 1 when the
// converted file took the old one's place, else 0 (the old file is then as it was).
int ConvertEventFile(Files& files, const char* name, int version);

// Converts "kiv.d8a", then "kiv.sav", each by the format its own header names: a file of
// the current format is left as it is, and so is an old-event file of no format Kiv knows
// (or none at all). True when "kiv.d8a" is of the current format afterwards and no old
// file that was to be converted failed.
bool ConvertEventFiles(Files& files);

// What start-up needs to know of the data files, each of them opened once: whether
// "kiv.d8a" opens, its format and its number of records, the format of "kiv.sav" (-1 when
// it does not open) and whether "kiv.cli" and "kiv.cot" open.
struct DataFilesFound {
    bool eventsOpen = false;
    int eventsFormat = -1;
    std::int32_t eventRecords = 0;
    int savedFormat = -1;
    bool clientsOpen = false;
    bool computerLogOpens = false;

    // Whether either event file is of an older format Kiv converts, or "kiv.d8a" of any
    // format but the current one.
    bool NeedConverting() const;
    bool CompanionMissing() const { return savedFormat == -1 || !clientsOpen || !computerLogOpens; }
};
DataFilesFound FindDataFiles(Files& files);

// What a look at an event file finds before anything reads its records or writes it.
enum class EventFileState {
    Usable,      // the current format
    Missing,     // no file under the name
    Unopenable,  // a folder, a FIFO or a device under the name, or a file Kiv may not read
    Empty,       // 0 bytes
    Short,       // too short to hold a whole header
    OldFormat,   // an older format Kiv converts (format names which)
    Foreign,     // a header that names no format Kiv knows
};
struct EventFileCheck {
    EventFileState state = EventFileState::Missing;
    int format = 0;  // the format the header names, for OldFormat and Foreign
};

// Looks at the named event file as the start-up does, reading only its header.
EventFileCheck CheckEventFile(Files& files, const char* name);

// Rewrites "kiv.d8a" without its free records: the header, then every record in use, in
// order and unchanged (read through CurrentEvent). False when the header cannot be read or
// the new file could not take the old one's place (the old file is then as it was).
bool CompressEvents(Store store);

}  // namespace kiv
