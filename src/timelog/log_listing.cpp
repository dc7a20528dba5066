#include "resources/caption.h"
#include "timelog/log_listing.h"

#include <string>
#include <vector>

#include "app/program.h"
#include "platform/profile.h"
#include "platform/ui/ui.h"
#include "store/data_files.h"
#include "timelog/client_file.h"
#include "timelog/log_lines.h"
#include "timelog/timelog_commands.h"

namespace kiv {

namespace {

// The clock's 12/24-hour switch and separator are read afresh every time: the desktop may
// have changed them since the start.
LogFormats ReadLogFormats(Program& kiv) {
    LogFormats formats;
    formats.dateOrder = kiv.settings.DateOrder;
    formats.dateSeparator = kiv.settings.DateSeparator;
    formats.timeFormat = kiv.desktopProfile().GetInt("intl", "iTime", 0);
    formats.timeSeparator = kiv.desktopProfile().GetString("intl", "sTime", ":", 2);
    return formats;
}

bool ListsWorkLog(const Program& kiv) { return kiv.app.OperationMode == ModeListWorkLog; }

std::string LogFileName(const Program& kiv) {
    return ListsWorkLog(kiv) ? ClientLogName(kiv.timelog.LoggedOnClient.number) : kComputerLogFileName;
}

// False when the list box ran out of room (the user was told).
bool AddLines(Program& kiv, WindowHandle dialog, const std::vector<std::string>& lines) {
    Ui& ui = kiv.ui();
    for (const std::string& line : lines) {
        if (ui.ListAddString(dialog, kLogListBox, line) != LB_ERRSPACE) continue;
        ui.MessageBox(dialog, "Out Of Memory", kKivCaption, MbIcon::Stop, MbButtons::Ok);
        return false;
    }
    return true;
}

// A log that does not open (no work yet for a new client) leaves the list empty, without
// a total.
bool OnLogListInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    LogFormats formats = ReadLogFormats(kiv);
    ui.SetWindowText(dialog, ListsWorkLog(kiv) ? kiv.timelog.LoggedOnClient.name : "Computer Time");
    // The heading in the lines' own fixed-pitch font, so that each of its words stands over its column.
    ui.SetDlgItemFont(dialog, kLogListHeading, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetDlgItemFont(dialog, kLogListBox, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetCursor(CursorKind::Hourglass);
    std::vector<TimeLogRecord> records;
    bool filled = true;
    if (ReadTimeLog(kiv.files(), LogFileName(kiv), records))
        filled = AddLines(kiv, dialog, BuildLogLines(records, formats, !ListsWorkLog(kiv)));
    ui.SetCursor(CursorKind::Arrow);
    ui.SetDlgItemFocus(dialog, IDOK);
    if (!filled) ui.EndDialog(dialog, IDOK);
    return false;
}

}  // namespace

bool LOGLISTPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnLogListInit(kiv, dialog);
    case WM_COMMAND:
        if (wParam == IDOK) kiv.ui().EndDialog(dialog, IDOK);
        return true;
    default: return false;
    }
}

void RunLogListDialog(Program& kiv, WindowHandle owner) {
    RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, "DLG_LOGLIST", owner,
                     [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                         return LOGLISTPROC(kiv, dialog, message, wParam, lParam);
                     });
}

void OnListComputerLog(Program& kiv, WindowHandle mainWindow) {
    kiv.app.OperationMode = ModeListComputerLog;
    RunLogListDialog(kiv, mainWindow);
    kiv.app.OperationMode = ModeNone;
}

void OnListWorkLog(Program& kiv, WindowHandle mainWindow) {
    if (kiv.timelog.ClientLoggedOn == 0) return;
    kiv.app.OperationMode = ModeListWorkLog;
    RunLogListDialog(kiv, mainWindow);
    kiv.app.OperationMode = ModeNone;
}

}  // namespace kiv
