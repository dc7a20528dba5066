#include "resources/caption.h"
#include "timelog/computer_log.h"

#include "app/program.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ui/ui.h"
#include "settings/options.h"
#include "store/data_files.h"
#include "store/whole_file.h"
#include "timelog/job_menu.h"
#include "timelog/time_log_record.h"
#include "timelog/timelog_commands.h"

namespace kiv {

namespace {

// Another copy of Kiv may change the log between the look at its state and the write;
// the state is then looked at again, this many times at most.
constexpr int kStateLooks = 3;

enum class Asking { Allowed, Never };

// A repeated action is written only when the user forces it. With Asking::Never the
// answer is no.
bool ForcedOrNotRepeated(Program& kiv, WindowHandle window, std::int16_t state, std::int16_t action, Asking asking) {
    const char* question = nullptr;
    if (state == ActionLogOn && action == ActionLogOn) question = "Computer is logged on. Force another log-on?";
    if (state == ActionLogOff && action == ActionLogOff) question = "Computer is logged off. Force another log-off?";
    if (!question) return true;
    if (asking == Asking::Never) return false;
    return kiv.ui().MessageBox(window, question, kKivCaption, MbIcon::Question, MbButtons::YesNo) == IDYES;
}

enum class Written { Yes, Declined, Failed };

Written AppendUnlessDeclined(Program& kiv, WindowHandle window, std::int16_t action, Asking asking) {
    for (int look = 1;; ++look) {
        std::int16_t state = ReadComputerState(kiv);
        kiv.timelog.ComputerState = state;
        if (!ForcedOrNotRepeated(kiv, window, state, action, asking)) return Written::Declined;
        kiv.timelog.ComputerState = action;
        std::unique_ptr<FolderLock> lock = kiv.files().LockFolder();
        if (!lock) return Written::Failed;
        if (look < kStateLooks && ReadComputerState(kiv) != state) continue;
        TimeLogRecord record = StampTimeLog(kiv.clock().Now(), action);
        return AppendTimeLog(kiv.files(), kComputerLogFileName, record, false) ? Written::Yes : Written::Failed;
    }
}

bool LogComputerAsking(Program& kiv, WindowHandle window, std::int16_t action, Asking asking) {
    Written written = AppendUnlessDeclined(kiv, window, action, asking);
    if (written != Written::Failed) return written == Written::Yes;
    kiv.timelog.ComputerState = ReadComputerState(kiv);
    TellTimeNotLogged(kiv, window);
    return false;
}

// The options changed: the menu, the profile and the status line follow.
void AfterOptionChange(Program& kiv, WindowHandle window) {
    RefreshJobMenu(kiv, window);
    SaveOptions(kiv, window);
    RefreshComputerLine(kiv, window);
}

}  // namespace

std::int16_t ReadComputerState(Program& kiv) { return LastLogAction(kiv.files(), kComputerLogFileName); }

bool LogComputer(Program& kiv, WindowHandle window, std::int16_t action) {
    return LogComputerAsking(kiv, window, action, Asking::Allowed);
}

bool ReplaceWithNewComputerLog(Program& kiv) {
    std::unique_ptr<FolderLock> lock = kiv.files().LockFolder();
    if (!lock) return false;
    TimeLogRecord empty;
    ClearTimeLogRecord(empty);
    TimeLogBytes bytes = EncodeTimeLog(empty);
    return ReplaceWholeFile(kiv.files(), kComputerLogFileName, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// ---- The Job menu ---------------------------------------------------------------------

// A log-on is written only from the state "logged off" and a log-off only from "logged
// on", so switching never asks; a new log (state 0) waits for the first log-on by hand.
void OnSaveComputerTime(Program& kiv, WindowHandle mainWindow) {
    OptionsRecord& o = kiv.settings.Options;
    std::int16_t state = ReadComputerState(kiv);
    kiv.timelog.ComputerState = state;
    if (o.ComputerLog == 0) {
        o.ComputerLog = 1;
        if (state == ActionLogOff) LogComputer(kiv, mainWindow, ActionLogOn);
    } else {
        o.ComputerLog = 0;
        if (state == ActionLogOn) LogComputer(kiv, mainWindow, ActionLogOff);
    }
    if (o.ComputerLog == 0) o.AutoComputerLogoff = 0;
    AfterOptionChange(kiv, mainWindow);
}

void OnComputerLogOn(Program& kiv, WindowHandle mainWindow) {
    if (kiv.settings.Options.ComputerLog == 0) return;
    LogComputer(kiv, mainWindow, ActionLogOn);
    RefreshJobMenu(kiv, mainWindow);
    RefreshComputerLine(kiv, mainWindow);
}

void OnComputerLogOff(Program& kiv, WindowHandle mainWindow) {
    if (kiv.settings.Options.ComputerLog == 0) return;
    LogComputer(kiv, mainWindow, ActionLogOff);
    RefreshJobMenu(kiv, mainWindow);
    RefreshComputerLine(kiv, mainWindow);
}

void OnAutoComputerLogOff(Program& kiv, WindowHandle mainWindow) {
    std::int16_t& option = kiv.settings.Options.AutoComputerLogoff;
    option = option == 0 ? 1 : 0;
    AfterOptionChange(kiv, mainWindow);
}

void OnDeleteComputerLog(Program& kiv, WindowHandle mainWindow) {
    Ui& ui = kiv.ui();
    if (ui.MessageBox(mainWindow, "If you continue, you will delete the computer log", "kiv", MbIcon::Information,
                      MbButtons::OkCancel, 2) != IDOK)
        return;
    ui.SetCursor(CursorKind::Hourglass);
    bool replaced = ReplaceWithNewComputerLog(kiv);
    ui.SetCursor(CursorKind::Arrow);
    if (!replaced) {
        ui.MessageBox(mainWindow, "Your Computer Log Was NOT Deleted", kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
        RefreshJobMenu(kiv, mainWindow);
        RefreshComputerLine(kiv, mainWindow);
        return;
    }
    OptionsRecord& o = kiv.settings.Options;
    kiv.timelog.ComputerState = 0;
    o.AutoComputerLogoff = 0;
    o.ComputerLog = 0;
    AfterOptionChange(kiv, mainWindow);
}

// ---- Start-up and close -------------------------------------------------------------------

// The log-on at start-up and the log-off at close never ask: a repeated action is simply
// not written. Without the computer log the state is neither shown nor used (turning the
// log on reads it afresh), so the hooks leave the file alone.
void ComputerLogOnStartup(Program& kiv, WindowHandle mainWindow) {
    const OptionsRecord& o = kiv.settings.Options;
    if (o.ComputerLog == 0) return;
    std::int16_t state = ReadComputerState(kiv);
    kiv.timelog.ComputerState = state;
    if (o.AutoComputerLogoff != 0 && state == ActionLogOff)
        LogComputerAsking(kiv, mainWindow, ActionLogOn, Asking::Never);
}

// A new log (state 0) does get a log-off at close, so that the next start logs on.
void ComputerLogOnClose(Program& kiv, WindowHandle mainWindow) {
    const OptionsRecord& o = kiv.settings.Options;
    if (o.ComputerLog == 0) return;
    std::int16_t state = ReadComputerState(kiv);
    kiv.timelog.ComputerState = state;
    if (state != ActionLogOff && o.AutoComputerLogoff != 0)
        LogComputerAsking(kiv, mainWindow, ActionLogOff, Asking::Never);
}

}  // namespace kiv
