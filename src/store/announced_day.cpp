/*
 * Keeps the last announced day as a line of text and does each compare-and-write of it under the
 * data folder's lock. ClaimDay comes first and hands out the earlier day; a caller whose sending
 * fails passes that day to GiveBackDay, which restores it. ReadAnnouncedDay itself takes no lock.
 */
#include "store/announced_day.h"

#include <cstdio>
#include <string>

#include "platform/files.h"

namespace kiv {
namespace {

constexpr const char* kTemporaryName = "kiv.tmp";

std::string DayText(const Date& day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d\n", day.year, day.month, day.day);
    return text;
}

std::optional<Date> ParseDay(const char* text) {
    int year = 0, month = 0, day = 0;
    if (std::sscanf(text, "%4d-%2d-%2d", &year, &month, &day) != 3) return std::nullopt;
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return Date{static_cast<std::int16_t>(year), static_cast<std::int8_t>(month), static_cast<std::int8_t>(day)};
}

bool WriteDay(Files& files, const std::optional<Date>& day) {
    // No day is stored as no file, so a file that is already absent counts as success.
    if (!day) return !files.Exists(kAnnouncedDayFileName) || files.Remove(kAnnouncedDayFileName);
    std::string text = DayText(*day);
    return WriteWholeFile(files, kAnnouncedDayFileName, kTemporaryName, text.data(), text.size(),
                          WholeFileTarget::ReplaceOld);
}

}  // namespace

std::optional<Date> ReadAnnouncedDay(Files& files) {
    FileHandle file = files.Open(kAnnouncedDayFileName, OpenMode::Read);
    if (file == kFileError) return std::nullopt;
    char text[32] = {};
    // One byte less than the zeroed buffer is read, so the text still ends in a zero for sscanf.
    std::int64_t got = files.Read(file, text, sizeof text - 1);
    files.Close(file);
    if (got <= 0) return std::nullopt;
    return ParseDay(text);
}

DayClaim ClaimDay(Files& files, const Date& today, std::optional<Date>* previous) {
    auto lock = files.LockFolder();
    if (!lock) return DayClaim::Busy;
    // Read with the lock held, so that two copies cannot both see the old day and both claim
    // today.
    std::optional<Date> before = ReadAnnouncedDay(files);
    if (previous) *previous = before;
    if (before == today) return DayClaim::Announced;
    return WriteDay(files, today) ? DayClaim::Claimed : DayClaim::Failed;
}

void GiveBackDay(Files& files, const Date& today, const std::optional<Date>& previous) {
    auto lock = files.LockFolder();
    if (!lock || ReadAnnouncedDay(files) != today) return;
    WriteDay(files, previous);
}

}  // namespace kiv
