// The calendar module kiv-ical.so: the iCalendar code with libical (and ICU behind it), loaded
// only by the runs that read or write a calendar. Its one entry point hands out a table of C
// functions that pass records as their 61 bytes and texts as bytes, so the program and the
// module share no C++ objects (the program carries its own C++ run-time).
#pragma once

#include <cstddef>

extern "C" {

// Bytes the module allocated; the program gives them back through KivIcalFunctions::release.
struct KivIcalBytes {
    char* data;
    std::size_t size;
};

struct KivIcalCounts {
    int imported;
    int changed;
    int skipped;
    int readable;  // 0 when the text held no calendar at all
};

struct KivIcalFunctions {
    int version;  // kKivIcalVersion
    // records: count records of 61 bytes. Fills calendar (the .ics text) and report (lines
    // ending in '\n'); returns the number of events written.
    int (*exportEvents)(const unsigned char* records, std::size_t count, const char* stampUtc, KivIcalBytes* calendar,
                        KivIcalBytes* report);
    // existing: count records of 61 bytes already in the file. Fills records (61 bytes each),
    // report and counts.
    void (*importEvents)(const char* text, std::size_t size, const unsigned char* existing, std::size_t count,
                         KivIcalBytes* records, KivIcalBytes* report, KivIcalCounts* counts);
    void (*release)(KivIcalBytes* bytes);
    // One calendar object of a CalDAV collection (ical/ical_sync.h). readObject fills record
    // (61 bytes) and returns 1 when the object holds an event Kiv keeps, else 0; report as
    // above.
    int (*readObject)(const char* text, std::size_t size, unsigned char* record, KivIcalBytes* report);
    void (*newObject)(const unsigned char* record, const char* uid, const char* stampUtc, KivIcalBytes* object);
    // 1 with the edited object, 0 when the text holds no event to edit.
    int (*updateObject)(const char* text, std::size_t size, const unsigned char* agreed, const unsigned char* changed,
                        const char* stampUtc, KivIcalBytes* object);
};

using KivIcalEntry = const KivIcalFunctions* (*)();
}

namespace kiv {

inline constexpr int kKivIcalVersion = 2;
inline constexpr const char* kIcalModuleFile = "kiv-ical.so";
inline constexpr const char* kIcalModuleEntry = "kiv_ical_functions";

}  // namespace kiv
