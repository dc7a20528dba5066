// The entry point of the calendar module kiv-ical.so (see ical/ical_module.h): the C table
// over the iCalendar functions.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ical/ical_exchange.h"
#include "ical/ical_module.h"

// Puts the iCalendar export and import behind a plain C table, which kiv_ical_functions returns.
// An export runs OpenWriter, WriteEvent for each event, then CloseWriter, which also frees the
// writer; an import runs ReadCalendar, SortOut, then FreeReading. Texts and records leave in
// KivIcalBytes filled by Give, and the caller returns each through Release, since Give overwrites
// the fields without freeing what they held.
struct KivIcalWriter {
    kiv::IcalWriter writer;
};

struct KivIcalReading {
    kiv::IcalReading reading;
};

namespace {

using kiv::EventRecord;

// Records lie back to back, record i at i * kEventRecordSize, so bytes must hold count whole
// records; with a count of 0 it is not read.
std::vector<EventRecord> Decode(const unsigned char* bytes, std::size_t count) {
    std::vector<EventRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) kiv::DecodeEvent(bytes + i * kiv::kEventRecordSize, records[i]);
    return records;
}

// The extra byte holds a closing NUL that size leaves out: "abc" gives size 3 in 4 bytes. Empty
// text still gets a buffer, so null data means the allocation failed.
void Give(const std::string& text, KivIcalBytes* out) {
    out->size = text.size();
    out->data = static_cast<char*>(std::malloc(text.size() + 1));
    if (!out->data) {
        out->size = 0;
        return;
    }
    std::memcpy(out->data, text.data(), text.size());
    out->data[text.size()] = '\0';
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

KivIcalWriter* OpenWriter(const char* stampUtc, KivIcalBytes* head) {
    auto* writer = new KivIcalWriter{kiv::IcalWriter(stampUtc)};
    Give(writer->writer.Head(), head);
    return writer;
}

void WriteEvent(KivIcalWriter* writer, const unsigned char* record, KivIcalBytes* text, KivIcalBytes* report) {
    EventRecord event;
    kiv::DecodeEvent(record, event);
    std::vector<std::string> lines;
    Give(writer->writer.Event(event, lines), text);
    Give(Joined(lines), report);
}

int CloseWriter(KivIcalWriter* writer, KivIcalBytes* tail) {
    Give(writer->writer.Tail(), tail);
    // Read before the delete; the handle is dead once this function returns.
    int exported = writer->writer.exported();
    delete writer;
    return exported;
}

KivIcalReading* ReadCalendar(const char* text, std::size_t size) {
    return new KivIcalReading{kiv::ReadCalendar(std::string_view(text, size))};
}

void SortOut(const KivIcalReading* reading, const unsigned char* existing, std::size_t count, KivIcalBytes* records,
             KivIcalBytes* changed, KivIcalBytes* report, KivIcalBytes* refusal, KivIcalCounts* counts) {
    kiv::IcalImport result = kiv::SortOutReading(reading->reading, Decode(existing, count));
    std::string bytes, flags;
    for (std::size_t i = 0; i < result.events.size(); ++i) {
        kiv::EventBytes b = kiv::EncodeEvent(result.events[i]);
        bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
        // One byte per event, in the order of the records. Unchanged events add a zero byte, so
        // the length must come from size, not from a search for the NUL.
        flags += result.eventChanged[i] ? '\1' : '\0';
    }
    Give(bytes, records);
    Give(flags, changed);
    Give(Joined(result.report), report);
    Give(result.refusal, refusal);
    *counts = KivIcalCounts{result.imported, result.changed, result.skipped, result.readable ? 1 : 0};
}

void FreeReading(KivIcalReading* reading) { delete reading; }

void Release(KivIcalBytes* bytes) {
    std::free(bytes->data);
    // Cleared so that a second Release of the same struct frees only a null pointer.
    bytes->data = nullptr;
    bytes->size = 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const KivIcalFunctions* kiv_ical_functions() {
    // Filled by position: the order must match the fields of KivIcalFunctions.
    static const KivIcalFunctions functions{kiv::kKivIcalVersion, &OpenWriter, &WriteEvent,  &CloseWriter,
                                            &ReadCalendar,        &SortOut,    &FreeReading, &Release};
    return &functions;
}
