// The set-date dialog DLG_ENTERDATE: the user types a date, Kiv checks it and asks the
// platform to set it, keeping the time of day. (SetSystemDateDialog, its runner, is in
// calendar_commands.h.)
#pragma once

#include <cstdint>
#include <string>

#include "events/event_entry_rules.h"
#include "platform/system_date.h"
#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Control ids of DLG_ENTERDATE: the fields top to bottom, their labels (each the field's
// id minus 397), "OK" and "Cancel" (the default: Enter cancels).
inline constexpr int kDateFieldTop = 501;
inline constexpr int kDateFieldMiddle = 502;
inline constexpr int kDateFieldBottom = 503;
inline constexpr int kDateLabelOffset = 397;
inline constexpr int kSetDateOk = 1;
inline constexpr int kSetDateCancel = 2;

// The caption of every message of the dialog.
inline constexpr const char* kSetDateCaption = "System Date NOT Changed";

// Which field holds which part, by DateOrder.
DateFieldLayout SetDateFieldLayout(std::int16_t dateOrder);

// What the user typed, by part.
struct TypedDate {
    std::string day;
    std::string month;
    std::string year;
};
struct CheckedDate {
    int year = 0;
    int month = 0;
    int day = 0;
};
// Checks the day, the month and the year in that order, whatever the order of the
// fields, then that the month has the day. nullptr when the date is good (then out holds
// it, a year 91..99 made 1991..1999); otherwise the message to show.
const char* CheckTypedDate(const TypedDate& typed, CheckedDate& out);

// What the user is told when the date was not set (Windows-1252).
std::string DateRefusalMessage(const DateAnswer& answer);

// What one DLG_ENTERDATE keeps while it is open: whether it waits for the platform's
// answer (the user's buttons do nothing meanwhile).
struct SetDateState {
    bool waiting = false;
};

// The dialog procedure of DLG_ENTERDATE.
bool SYSDATEPROC(Program& kiv, SetDateState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
