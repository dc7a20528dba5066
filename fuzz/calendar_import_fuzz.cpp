// The calendar reader over any text, against the promises of an import: the counts add up
// to the components read, and every event it gives is one a record can hold and a terminal
// can show: a notice of at most 42 characters without control bytes, a date that can come.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ical/ical_exchange.h"
#include "support/fuzz_check.h"

namespace kiv::fuzz {
namespace {

bool HasControlByte(const std::string& notice) {
    for (char c : notice)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    using namespace kiv::fuzz;
    IcalReading reading = ReadCalendar(AsText(data, size));
    IcalImport in = SortOutReading(reading, {});
    if (!in.refusal.empty()) {
        Require(in.events.empty() && in.report.empty(), "a refused file gives nothing");
        return 0;
    }
    Require(static_cast<std::size_t>(in.imported + in.changed + in.skipped) == reading.components.size(),
            "the counts add up to the components read");
    Require(in.events.size() == in.eventChanged.size(), "every event says whether it was changed");
    for (const EventRecord& e : in.events) {
        Require(e.notice.size() <= kNoticeMaxLength, "a notice fits its record");
        Require(!HasControlByte(e.notice), "no control byte is stored");
        Require(e.inUse == 1, "every event is in use");
    }
    for (const std::string& line : in.report)
        for (char c : line) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "a report line is printable");
    // What was read goes out again and reads back as the same events (those of a year
    // iCalendar can be written with).
    std::vector<EventRecord> writable;
    for (const EventRecord& e : in.events)
        if (e.year <= kLastIcalYear) writable.push_back(e);
    IcalImport again = ImportEvents(ExportEvents(writable, "20260101T000000Z").text, {});
    Require(again.events == writable, "the events read go out and come back as they were");
    return 0;
}
