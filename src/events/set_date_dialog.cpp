/*
 * Lets the user type a date and has the platform set the system date to it. SetSystemDateDialog
 * runs the dialog and passes its messages to SYSDATEPROC, which labels the three fields on opening
 * and, on OK, reads them back by part through the same layout. CheckTypedDate turns the text into
 * numbers before the platform is asked, and a refusal from either leaves the dialog open. One
 * SetDateState per run blocks the buttons while the platform's answer is awaited.
 */
#include "events/set_date_dialog.h"

#include <array>

#include "app/program.h"
#include "common/number_text.h"
#include "events/calendar_commands.h"
#include "events/event_format.h"
#include "platform/ui/ui.h"
#include "store/calendar.h"

namespace kiv {

namespace {

constexpr std::array<int, 3> kDateFields{kDateFieldTop, kDateFieldMiddle, kDateFieldBottom};

// February of a leap year is the one case that differs from the plain table: month 2 of 2024 gives
// 29. CheckTypedDate calls this only once the month is known to be 1..12.
int MonthDays(int year, int month) { return month == 2 && IsGregorianLeapYear(year) ? 29 : PlainMonthLength(month); }

bool OnSetDateInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    DateFieldLayout layout = SetDateFieldLayout(kiv.settings.DateOrder);
    for (std::size_t k = 0; k < kDateFields.size(); ++k) {
        int field = kDateFields[k];
        // The label's id follows from the field's: 501 - 397 = 104 for the top one. The labels
        // array runs top to bottom, as kDateFields does.
        ui.SetDlgItemText(dialog, field - kDateLabelOffset, std::string(layout.labels[k]));
        ui.LimitDlgItemText(dialog, field, field == layout.year ? kYearChars : kDayMonthChars);
    }
    return true;
}

// The layout must come from the same DateOrder that labelled the fields, or a day would be read as
// a month.
TypedDate ReadTypedDate(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    DateFieldLayout layout = SetDateFieldLayout(kiv.settings.DateOrder);
    return TypedDate{ui.GetDlgItemText(dialog, layout.day, kDayMonthChars),
                     ui.GetDlgItemText(dialog, layout.month, kDayMonthChars),
                     ui.GetDlgItemText(dialog, layout.year, kYearChars)};
}

// The platform may take long to answer (the desktop asks the user for a password): the
// windows keep being painted meanwhile, and the dialog takes no input.
DateAnswer AskToSetDate(Program& kiv, SetDateState& state, const CheckedDate& date) {
    if (!kiv.platform.systemDate) return {DateRefusal::ServiceMissing, ""};
    Ui& ui = kiv.ui();
    ui.SetCursor(CursorKind::Hourglass);
    // Set before the wait because the callback below dispatches messages: a click on OK among them
    // would otherwise start a second request inside this one.
    state.waiting = true;
    // A bounded number of messages each time, so that the answer is still read when the
    // desktop keeps sending.
    DateAnswer answer = ui.SetSystemDate(*kiv.platform.systemDate, date.year, date.month, date.day, [&ui] {
        for (int k = 0; k < 64 && ui.PeekAndDispatchMessage(); ++k) {
        }
    });
    state.waiting = false;
    ui.SetCursor(CursorKind::Arrow);
    return answer;
}

// A date that fails a check, or that the platform refuses, leaves the dialog open with
// what was typed; only a date that was set closes it.
void OnSetDateOk(Program& kiv, SetDateState& state, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    CheckedDate date;
    // The date is filled in only when the check returns nullptr, so the code below this block
    // works with a complete date.
    if (const char* problem = CheckTypedDate(ReadTypedDate(kiv, dialog), date)) {
        ui.MessageBox(dialog, problem, kSetDateCaption, MbIcon::Question, MbButtons::Ok);
        return;
    }
    DateAnswer answer = AskToSetDate(kiv, state, date);
    if (!answer.Set()) {
        ui.MessageBox(dialog, DateRefusalMessage(answer), kSetDateCaption, MbIcon::Exclamation, MbButtons::Ok);
        return;
    }
    // Reached only after the platform reported the date as set; a cancelled or refused date leaves
    // the flag as it was.
    kiv.app.SystemDateChanged = 1;
    ui.EndDialog(dialog, 1);
}

bool OnSetDateCommand(Program& kiv, SetDateState& state, WindowHandle dialog, WParam id) {
    if (state.waiting) return true;
    if (id == kSetDateOk) OnSetDateOk(kiv, state, dialog);
    else if (id == kSetDateCancel) kiv.ui().EndDialog(dialog, 0);
    return true;
}

}  // namespace

// The initializers stand in the order month, day, year, then the labels from top to bottom. With
// the day first, the month is in field 502, the day in 501 and the year in 503.
DateFieldLayout SetDateFieldLayout(std::int16_t dateOrder) {
    switch (PartOrderOf(dateOrder)) {
    case PartOrder::DayMonthYear: return {kDateFieldMiddle, kDateFieldTop, kDateFieldBottom, {"Day", "Month", "Year"}};
    case PartOrder::YearMonthDay: return {kDateFieldMiddle, kDateFieldBottom, kDateFieldTop, {"Year", "Month", "Day"}};
    case PartOrder::MonthDayYear: break;
    }
    return {kDateFieldTop, kDateFieldMiddle, kDateFieldBottom, {"Month", "Day", "Year"}};
}

const char* CheckTypedDate(const TypedDate& typed, CheckedDate& out) {
    long day = ReadNumber(typed.day);
    long month = ReadNumber(typed.month);
    int year = FullYear(ReadNumber(typed.year));
    // The ranges are tested on the long values, before the casts to int, and the month is tested
    // before MonthDays uses it.
    if (day < 1 || day > 31) return "Illegal Day Was Entered";
    if (month < 1 || month > 12) return "Illegal Month Was Entered";
    // FullYear has run by now, so a typed 95 is compared as 1995; 1989 is the first year accepted.
    if (year <= 1988) return "Illegal Year Was Entered";
    // A day the month does not have (February 30) would never be set: it is refused as
    // the day check refuses any other day.
    if (day > MonthDays(year, static_cast<int>(month))) return "Illegal Day Was Entered";
    out = CheckedDate{year, static_cast<int>(month), static_cast<int>(day)};
    return nullptr;
}

std::string DateRefusalMessage(const DateAnswer& answer) {
    switch (answer.refusal) {
    case DateRefusal::None: return "";
    case DateRefusal::NoSuchDate: return "Illegal Day Was Entered";
    case DateRefusal::ServiceMissing: return "The System's Time Service Could Not Be Reached";
    case DateRefusal::RightsDenied: return "You Are Not Allowed To Set The System Date";
    case DateRefusal::AutomaticSync: return "The System Clock Is Set Automatically From The Network";
    case DateRefusal::Failed: break;
    }
    std::string message = "The Time Service Did Not Set The Date";
    return answer.detail.empty() ? message : message + ":\r\n" + answer.detail;
}

bool SYSDATEPROC(Program& kiv, SetDateState& state, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnSetDateInit(kiv, dialog);
    case WM_COMMAND: return OnSetDateCommand(kiv, state, dialog, wParam);
    default: return false;
    }
}

int SetSystemDateDialog(Program& kiv, WindowHandle mainWindow) {
    // The lambda holds this state by reference, so it has to live in this frame for as long as the
    // dialog runs.
    SetDateState state;
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_ENTERDATE", mainWindow,
                            [&kiv, &state](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return SYSDATEPROC(kiv, state, dialog, message, wParam, lParam);
                            });
}

}  // namespace kiv
