/*
 * Runs two modal dialogs that change the options held in kiv.settings. Each runner wraps its
 * dialog procedure in a lambda that carries the Program, and the procedure passes WM_INITDIALOG to
 * an init function and WM_COMMAND to a table of handlers keyed by control id. The options dialog
 * edits the live record and undoes the edits unless they are saved, while the weekend dialog edits
 * WeekendWorkingCopy and copies it over only on Save. A dialog ends with 1 for save and 0 for
 * cancel.
 */
#include "settings/option_dialogs.h"

#include <cstdint>
#include <span>

#include "app/program.h"
#include "platform/profile.h"
#include "platform/ui/ui.h"
#include "settings/options.h"

namespace kiv {

namespace {

// ---- Program Options ---------------------------------------------------------------------

constexpr int kSave = 1;
constexpr int kCancel = 2;

// Clears the three display marks and marks the button of Display; a value the dialog has no
// button for marks none.
void MarkDisplayButton(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    for (int button : kOptionsDisplayButtons) ui.CheckDlgButton(dialog, button, false);
    const std::int16_t display = kiv.settings.Options.Display;
    // Display doubles as the index into the button array, so this test keeps an odd value from
    // reading outside it; 1 (Minimized) marks button 702.
    if (display >= CheckThenQuit && display <= Standard)
        ui.CheckDlgButton(dialog, kOptionsDisplayButtons[display], true);
}

bool OnOptionsInit(Program& kiv, WindowHandle dialog) {
    MarkDisplayButton(kiv, dialog);
    kiv.ui().CheckDlgButton(dialog, kOptionsNoticeSwitch, kiv.settings.Options.Notice == 1);
    return true;
}

// The mark moves only when the posted refresh arrives, after this handler has returned.
void OnDisplayClicked(Program& kiv, WindowHandle dialog, int button) {
    // The button ids run in step with the Display values, so the distance from the first button is
    // the value: 703 - 701 = 2, Standard. Ids with gaps or in another order would store wrong
    // values.
    kiv.settings.Options.Display = static_cast<std::int16_t>(button - kOptionsDisplayButtons[0]);
    kiv.ui().PostMessage(dialog, WM_COMMAND, kOptionsRefreshMarks, 0);
}

void OnRefreshMarks(Program& kiv, WindowHandle dialog, int) { MarkDisplayButton(kiv, dialog); }

// A Notice other than 0 or 1 is left as it is; the switch then shows clear.
void OnNoticeClicked(Program& kiv, WindowHandle dialog, int) {
    std::int16_t& notice = kiv.settings.Options.Notice;
    if (notice == 0 || notice == 1) notice = static_cast<std::int16_t>(1 - notice);
    kiv.ui().CheckDlgButton(dialog, kOptionsNoticeSwitch, notice == 1);
}

void OnEndWithSave(Program& kiv, WindowHandle dialog, int) { kiv.ui().EndDialog(dialog, 1); }
void OnEndWithCancel(Program& kiv, WindowHandle dialog, int) { kiv.ui().EndDialog(dialog, 0); }

struct CommandRow {
    int id;
    void (*handler)(Program& kiv, WindowHandle dialog, int id);
};

// A new control needs a row here: for an id without one DispatchCommand returns false, and so does
// OPTIONSPROC.
constexpr CommandRow kOptionsCommands[] = {
    {701, OnDisplayClicked},
    {702, OnDisplayClicked},
    {703, OnDisplayClicked},
    {kOptionsRefreshMarks, OnRefreshMarks},
    {kOptionsNoticeSwitch, OnNoticeClicked},
    {kSave, OnEndWithSave},
    {kCancel, OnEndWithCancel},
};

// Runs the row of the command; false when the table has none.
bool DispatchCommand(std::span<const CommandRow> table, Program& kiv, WindowHandle dialog, int id) {
    for (const CommandRow& row : table) {
        if (row.id != id) continue;
        row.handler(kiv, dialog, id);
        return true;
    }
    return false;
}

// ---- Weekend Days ------------------------------------------------------------------------

int BoxOfDay(int day) { return day == 0 ? kWeekendSundayBox : kWeekendMondayBox - 1 + day; }
// Undoes BoxOfDay: box 107 gives 0 (Sunday) and box 101 gives 101 - 100 = 1 (Monday). The result
// indexes seven flags, so only ids 101 to 107 may come in, as kWeekendCommands ensures.
int DayOfBox(int box) { return box == kWeekendSundayBox ? 0 : box - (kWeekendMondayBox - 1); }

// Refills the working copy each time the dialog opens, which drops clicks left over from a
// cancelled run.
bool OnWeekendInit(Program& kiv, WindowHandle dialog) {
    SettingsState& settings = kiv.settings;
    for (int day = 0; day < 7; ++day) {
        settings.WeekendWorkingCopy[day] = settings.Options.Weekend[day];
        kiv.ui().CheckDlgButton(dialog, BoxOfDay(day), settings.Options.Weekend[day] != 0);
    }
    return true;
}

void OnDayClicked(Program& kiv, WindowHandle dialog, int box) {
    std::int16_t& flag = kiv.settings.WeekendWorkingCopy[DayOfBox(box)];
    flag = flag == 0 ? 1 : 0;
    kiv.ui().CheckDlgButton(dialog, box, flag == 1);
}

// The copy is committed before the dialog ends, so a caller that sees 1 already finds the new
// flags in Options.Weekend.
void OnWeekendSave(Program& kiv, WindowHandle dialog, int) {
    SettingsState& settings = kiv.settings;
    for (int day = 0; day < 7; ++day) settings.Options.Weekend[day] = settings.WeekendWorkingCopy[day];
    kiv.ui().EndDialog(dialog, 1);
}

constexpr CommandRow kWeekendCommands[] = {
    {101, OnDayClicked}, {102, OnDayClicked}, {103, OnDayClicked},    {104, OnDayClicked},        {105, OnDayClicked},
    {106, OnDayClicked}, {107, OnDayClicked}, {kSave, OnWeekendSave}, {kCancel, OnEndWithCancel},
};

}  // namespace

int OptionsDialog(Program& kiv, WindowHandle owner) {
    OptionsRecord& options = kiv.settings.Options;
    // Taken before the dialog runs, because its handlers write straight into the live record.
    // Display and Notice are the only options those handlers change.
    const std::int16_t display = options.Display;
    const std::int16_t notice = options.Notice;
    DialogProc proc = [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
        return OPTIONSPROC(kiv, dialog, message, wParam, lParam);
    };
    // kiv.ini is read afresh from here on: the user may have changed it since it was read.
    kiv.privateProfile().Reread();
    // The procedure edits the live options; anything but "Save" puts them back.
    if (RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_SETOPTIONS", owner, proc) == 1)
        return SaveOptions(kiv, owner);
    options.Display = display;
    options.Notice = notice;
    return 0;
}

bool OPTIONSPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) return OnOptionsInit(kiv, dialog);
    if (message == WM_COMMAND) return DispatchCommand(kOptionsCommands, kiv, dialog, wParam);
    return false;
}

int WeekendDialog(Program& kiv, WindowHandle owner) {
    DialogProc proc = [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
        return WEEKENDPROC(kiv, dialog, message, wParam, lParam);
    };
    kiv.privateProfile().Reread();
    int& last = kiv.settings.LastWeekendResult;
    // The earlier result is passed in as the answer for a taken slot, so storing the return value
    // then leaves LastWeekendResult as it was.
    last = RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::WeekendOrDayList, "DLG_WEEKEND", owner, proc, last);
    return last;
}

bool WEEKENDPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    if (message == WM_INITDIALOG) return OnWeekendInit(kiv, dialog);
    if (message == WM_COMMAND) return DispatchCommand(kWeekendCommands, kiv, dialog, wParam);
    return false;
}

}  // namespace kiv
