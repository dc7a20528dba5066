// The options and the desktop's regional formats.
#pragma once

#include <cstdint>

namespace kiv {

// Values of Options.Display.
inline constexpr std::int16_t CheckThenQuit = 0;
inline constexpr std::int16_t Minimized = 1;
inline constexpr std::int16_t Standard = 2;
// Values of Options.Task.
inline constexpr std::int16_t TaskEvents = 1;
inline constexpr std::int16_t TaskJob = 2;

// One 16-bit field per profile key of [kiv], each named after its key.
struct OptionsRecord {
    std::int16_t Display = Standard;
    std::int16_t Notice = 1;
    std::int16_t AskForMonth = 0;
    std::int16_t AskForPrint = 0;
    std::int16_t SaveEventOrder = 0;
    std::int16_t MultiEvent = 0;
    std::int16_t Task = TaskEvents;
    std::int16_t ComputerLog = 0;
    std::int16_t AutoClientLogoff = 0;
    std::int16_t AutoComputerLogoff = 0;
    std::int16_t Search = 0;
    std::int16_t SortByDate = 0;
    std::int16_t Weekend[7] = {0, 0, 0, 0, 0, 0, 0};  // 0 Sunday .. 6 Saturday
};

struct SettingsState {
    OptionsRecord Options;
    // The desktop's regional formats.
    std::int16_t DateOrder = 1;  // 3 day-month-year, 6 year-month-day, else month-day-year
    char DateSeparator = '/';
    std::int16_t TimeFormat = 0;  // 0 twelve-hour, 1 twenty-four-hour clock
    char TimeSeparator = ':';

    // The weekend dialog edits this copy of Options.Weekend and commits it on "Save".
    std::int16_t WeekendWorkingCopy[7] = {0, 0, 0, 0, 0, 0, 0};
    // What the weekend dialog returned when it last ran (0 before it first ran).
    int LastWeekendResult = 0;
};

}  // namespace kiv
