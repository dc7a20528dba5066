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

// A calendar being written (IcalWriter), and a calendar read (IcalReading).
struct KivIcalWriter;
struct KivIcalReading;

struct KivIcalFunctions {
    int version;  // kKivIcalVersion
    // A calendar written one event at a time: head holds its first lines.
    KivIcalWriter* (*openWriter)(const char* stampUtc, KivIcalBytes* head);
    // One record of 61 bytes: its VEVENT text (empty when it is left out) and report lines
    // ending in '\n'.
    void (*writeEvent)(KivIcalWriter* writer, const unsigned char* record, KivIcalBytes* text, KivIcalBytes* report);
    // The calendar's last lines; frees the writer and returns the number of events written.
    int (*closeWriter)(KivIcalWriter* writer, KivIcalBytes* tail);
    // Reads every component of a calendar text; freed by freeReading.
    KivIcalReading* (*readCalendar)(const char* text, std::size_t size);
    // The reading's events against the count records of 61 bytes already in the file:
    // records (61 bytes each), changed (one byte per record, 1 when taken in the nearest
    // form), report lines, refusal (why the whole file was refused, or empty) and counts.
    void (*sortOut)(const KivIcalReading* reading, const unsigned char* existing, std::size_t count,
                    KivIcalBytes* records, KivIcalBytes* changed, KivIcalBytes* report, KivIcalBytes* refusal,
                    KivIcalCounts* counts);
    void (*freeReading)(KivIcalReading* reading);
    void (*release)(KivIcalBytes* bytes);
};

using KivIcalEntry = const KivIcalFunctions* (*)();
}

namespace kiv {

inline constexpr int kKivIcalVersion = 2;
inline constexpr const char* kIcalModuleFile = "kiv-ical.so";
inline constexpr const char* kIcalModuleEntry = "kiv_ical_functions";

}  // namespace kiv
