// The event dialogs' shared state: the answer of the one-event dialog, the choices the
// category and priority dialogs carry back to the event dialog, and what the event list
// shows.
#pragma once

#include <cstdint>
#include <cstddef>
#include <string>

namespace kiv {

// Values of DeleteChoice: the user's answer in DLG_SHOWDATE.
inline constexpr std::int16_t DeleteChoiceKeep = 0;    // "Don't Delete"
inline constexpr std::int16_t DeleteChoiceDelete = 1;  // "Delete Only"
inline constexpr std::int16_t DeleteChoiceSave = 2;    // "Delete && Save"

// Values of SearchScope: which events the event list shows.
inline constexpr std::int16_t ScopeNone = 0;
inline constexpr std::int16_t ScopeAll = 1;
inline constexpr std::int16_t ScopeMonth = 2;
inline constexpr std::int16_t ScopeDay = 3;
inline constexpr std::int16_t ScopeYear = 4;

// SearchKey holds at most this many characters.
inline constexpr std::size_t kSearchKeyMax = 4;

struct EventsState {
    // Valid right after ShowEventDialog only.
    std::int16_t DeleteChoice = DeleteChoiceKeep;
    // Seeded by the caller of EditEventDialog (0 for a new event, the event's own values
    // for an edit), changed by the category and priority dialogs.
    std::uint16_t PendingCategory = 0;
    std::int16_t PendingPriority = 0;
    // Kept between uses; the event list is built from them when it opens.
    std::int16_t SearchScope = ScopeNone;
    std::string SearchKey;
    // The month and year the calendar shows, kept from one opening to the next, and the
    // day whose events its day list shows.
    std::string CalendarMonthText;
    std::string CalendarYearText;
    std::string CalendarDayText;
};

}  // namespace kiv
