// Event files for benchmarks and scenario tests: a header and `count` records, the same
// bytes for the same count and seed on every machine.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kiv::bench {

// The mix of a long-used file: mostly yearly dates (birthdays, anniversaries, renewals),
// then one-off appointments, monthly bills, a few daily and whole-month or whole-year
// reminders, and some records freed by deletion. Early notice 0 to 14 days; one-off
// events fall in the years 2020 to 2030.
std::vector<std::uint8_t> GenerateEventFile(std::int32_t count, std::uint32_t seed);

// Writes GenerateEventFile(count, seed) to the path. False when it could not be written.
bool WriteGeneratedEventFile(const std::string& path, std::int32_t count, std::uint32_t seed);

// A temporary folder holding GenerateEventFile(count, seed) as "kiv.d8a", removed with the
// object. Throws when the folder or the file cannot be made.
class GeneratedEventFolder {
public:
    GeneratedEventFolder(std::int32_t count, std::uint32_t seed);
    ~GeneratedEventFolder();
    GeneratedEventFolder(const GeneratedEventFolder&) = delete;
    GeneratedEventFolder& operator=(const GeneratedEventFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace kiv::bench
