/*
 * Builds the bytes of an event file in memory, writes them to a path, or places them in a
 * temporary folder that lives as long as its object. One seeded engine passes through every
 * helper, so the order of draws is part of the result: one draw added, removed or moved changes
 * the records after it. Records are made one after another from that stream, so with the same seed
 * a shorter file is the beginning of a longer one.
 */
#include "support/event_file_generator.h"

#include <stdlib.h>

#include <array>
#include <fstream>
#include <stdexcept>
#include <random>
#include <string_view>

#include "store/event_file.h"
#include "store/event_record.h"

namespace kiv::bench {

namespace {

// std::mt19937 gives the same numbers everywhere; the standard distributions do not, so
// numbers are mapped into ranges here.
class Numbers {
public:
    explicit Numbers(std::uint32_t seed) : engine_(seed) {}
    int Between(int low, int high) {  // both inclusive
        // The remainder picks the offset: for 1 to 100, an engine value of 250 gives 250 % 100 =
        // 50, so 51. high must not be below low; high = low - 1 would divide by zero.
        return low + static_cast<int>(engine_() % static_cast<std::uint32_t>(high - low + 1));
    }
    bool Percent(int chance) { return Between(1, 100) <= chance; }

private:
    std::mt19937 engine_;
};

constexpr std::array<std::string_view, 12> kSubjects = {
    "Ann",      "Dentist",    "Car insurance",   "Rent",          "Team meeting", "Mother", "Tax return",
    "Passport", "Water bill", "Soccer practice", "Server backup", "Oil change"};
constexpr std::array<std::string_view, 8> kActions = {"birthday", "appointment", "due",     "renewal",
                                                      "call",     "check",       "payment", "reminder"};

std::string MakeNotice(Numbers& numbers) {
    std::string notice(kSubjects[static_cast<std::size_t>(numbers.Between(0, kSubjects.size() - 1))]);
    notice += ' ';
    notice += kActions[static_cast<std::size_t>(numbers.Between(0, kActions.size() - 1))];
    if (numbers.Percent(40)) notice += " - bring the papers along";
    return notice.substr(0, kNoticeMaxLength);
}

void FillDate(Numbers& numbers, EventRecord& record) {
    // All four numbers are drawn whatever the kind, in separate statements that fix their order.
    // Days stop at 28 so that each one exists in every month.
    int kind = numbers.Between(1, 100);
    int month = numbers.Between(1, 12);
    int day = numbers.Between(1, 28);
    int year = numbers.Between(2020, 2030);
    // The limits are cumulative: 45 in 100 yearly, 30 one-off, 17 monthly, 3 daily, 3 a whole
    // month, 2 a whole year.
    if (kind <= 45) {  // yearly: month and day
        record.month = static_cast<std::int8_t>(month);
        record.day = static_cast<std::int8_t>(day);
    } else if (kind <= 75) {  // one-off: all three
        record.month = static_cast<std::int8_t>(month);
        record.day = static_cast<std::int8_t>(day);
        record.year = static_cast<std::int16_t>(year);
    } else if (kind <= 92) {  // monthly: day only
        record.day = static_cast<std::int8_t>(day);
    } else if (kind <= 95) {  // daily: nothing given
    } else if (kind <= 98) {  // every day of a month
        record.month = static_cast<std::int8_t>(month);
    } else {  // every day of a year
        record.year = static_cast<std::int16_t>(year);
    }
}

EventRecord MakeRecord(Numbers& numbers, std::int32_t n) {
    EventRecord record;
    ClearEvent(record);
    if (numbers.Percent(5)) {  // deleted in place
        record.recordNumber = n;
        return record;
    }
    record.notice = MakeNotice(numbers);
    record.inUse = 1;
    // FillDate sets only the parts its kind has, so a part left open must already be 0.
    record.year = 0;
    FillDate(numbers, record);
    record.earlyDays = static_cast<std::int8_t>(numbers.Between(0, 14));
    record.recordNumber = numbers.Percent(90) ? n : 0;
    record.category = static_cast<std::uint16_t>(numbers.Between(0, 10));
    record.priority = static_cast<std::int16_t>(numbers.Between(0, 5));
    return record;
}

void Append(std::vector<std::uint8_t>& file, const EventRecord& record) {
    EventBytes bytes = EncodeEvent(record);
    file.insert(file.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::vector<std::uint8_t> GenerateEventFile(std::int32_t count, std::uint32_t seed) {
    Numbers numbers(seed);
    std::vector<std::uint8_t> file;
    // The extra one is the header; a negative count is taken as 0 and yields the header alone.
    file.reserve(kEventRecordSize * (static_cast<std::size_t>(count > 0 ? count : 0) + 1));
    EventRecord header;
    ClearEvent(header);
    header.notice = std::string(kEventFileVersion);
    Append(file, header);
    for (std::int32_t n = 1; n <= count; ++n) Append(file, MakeRecord(numbers, n));
    return file;
}

bool WriteGeneratedEventFile(const std::string& path, std::int32_t count, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes = GenerateEventFile(count, seed);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a late write error also gives false.
    out.close();
    return static_cast<bool>(out);
}

GeneratedEventFolder::GeneratedEventFolder(std::int32_t count, std::uint32_t seed) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kiv-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern holds the real name only
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (!WriteGeneratedEventFile((path_ / kEventFileName).string(), count, seed))
        throw std::runtime_error("cannot write the event file");
}

GeneratedEventFolder::~GeneratedEventFolder() {
    // With an error code remove_all reports failure without a filesystem exception, which must not
    // leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kiv::bench
