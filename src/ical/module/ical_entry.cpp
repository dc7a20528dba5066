// The entry point of the calendar module kiv-ical.so (see ical/ical_module.h): the C table
// over the iCalendar functions.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ical/ical_exchange.h"
#include "ical/ical_module.h"

namespace {

using kiv::EventRecord;

std::vector<EventRecord> Decode(const unsigned char* bytes, std::size_t count) {
    std::vector<EventRecord> records(count);
    for (std::size_t i = 0; i < count; ++i) kiv::DecodeEvent(bytes + i * kiv::kEventRecordSize, records[i]);
    return records;
}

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

int ExportEvents(const unsigned char* records, std::size_t count, const char* stampUtc, KivIcalBytes* calendar,
                 KivIcalBytes* report) {
    kiv::IcalExport result = kiv::ExportEvents(Decode(records, count), stampUtc);
    Give(result.text, calendar);
    Give(Joined(result.report), report);
    return result.exported;
}

void ImportEvents(const char* text, std::size_t size, const unsigned char* existing, std::size_t count,
                  KivIcalBytes* records, KivIcalBytes* report, KivIcalCounts* counts) {
    kiv::IcalImport result = kiv::ImportEvents(std::string_view(text, size), Decode(existing, count));
    std::string bytes;
    for (const EventRecord& e : result.events) {
        kiv::EventBytes b = kiv::EncodeEvent(e);
        bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    Give(bytes, records);
    Give(Joined(result.report), report);
    *counts = KivIcalCounts{result.imported, result.changed, result.skipped, result.readable ? 1 : 0};
}

void Release(KivIcalBytes* bytes) {
    std::free(bytes->data);
    bytes->data = nullptr;
    bytes->size = 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const KivIcalFunctions* kiv_ical_functions() {
    static const KivIcalFunctions functions{kiv::kKivIcalVersion, &ExportEvents, &ImportEvents, &Release};
    return &functions;
}
