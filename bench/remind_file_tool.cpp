// remind_file_tool COUNT SEED OUTFILE [YYYY-MM-DD]: writes the reminders of the event file
// that generate_events_tool makes from COUNT and SEED as a file for the remind program, one
// REM line per event in use, for timing the two side by side. With a date it also prints,
// to standard error, how many events Kiv finds due or pending on that day.
//
// The open parts of a date map to remind's: month and day give a yearly reminder, a day
// alone a monthly one, nothing a daily one, a month or a year alone every day of it. Kiv's n
// days of early notice are the date and the n - 1 days before it: remind's +(n - 1).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "store/due_rules.h"
#include "store/event_record.h"
#include "store/store_state.h"
#include "support/event_file_generator.h"

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool ParseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

// remind reads "%" and "[" in a message as its own.
std::string RemindText(const std::string& notice) {
    std::string text;
    for (char c : notice) {
        if (c == '%') text += "%%";
        else if (c == '[') text += "[\"[\"]";
        else text += c;
    }
    return text;
}

std::string RemindLine(const kiv::EventRecord& record) {
    std::string line = "REM";
    if (record.day > 0) line += " " + std::to_string(record.day);
    if (record.month > 0) line += std::string(" ") + kMonths[record.month - 1];
    if (record.year > 0) line += " " + std::to_string(record.year);
    if (record.earlyDays > 1) line += " +" + std::to_string(record.earlyDays - 1);
    return line + " MSG " + RemindText(record.notice) + "\n";
}

}  // namespace

int main(int argc, char** argv) {
    long count = 0;
    long seed = 0;
    int year = 0, month = 0, day = 0;
    if ((argc != 4 && argc != 5) || !ParseNumber(argv[1], 0, 1000000, count) ||
        !ParseNumber(argv[2], 0, 4294967295L, seed) ||
        (argc == 5 && std::sscanf(argv[4], "%d-%d-%d", &year, &month, &day) != 3)) {
        std::fprintf(stderr, "usage: remind_file_tool COUNT SEED OUTFILE [YYYY-MM-DD]\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes = kiv::bench::GenerateEventFile(static_cast<std::int32_t>(count),
                                                                    static_cast<std::uint32_t>(seed));
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    kiv::StoreState store;
    const kiv::Date today{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month),
                          static_cast<std::int8_t>(day)};
    long found = 0;
    for (std::size_t at = kiv::kEventRecordSize; at + kiv::kEventRecordSize <= bytes.size(); at += kiv::kEventRecordSize) {
        kiv::EventRecord record;
        kiv::DecodeEvent(bytes.data() + at, record);
        if (record.inUse == 0) continue;
        out << RemindLine(record);
        if (argc == 5 && kiv::CheckEventDueOn(store, record, today) != kiv::kNotDue) ++found;
    }
    if (!out.flush()) {
        std::fprintf(stderr, "remind_file_tool: cannot write %s\n", argv[3]);
        return 1;
    }
    if (argc == 5) std::fprintf(stderr, "%ld\n", found);
    return 0;
}
