/*
 * Runs the tickler commands as chains of dialogs that pass their results on through shared state.
 * OperationMode, set first, decides the dialogs' captions and buttons; the list leaves its choice
 * in SelectedRecord; CurrentTickler holds the record being worked on. A chain goes on only while
 * each dialog returns 1, and the file is changed only at its end.
 */
#include "resources/caption.h"
#include "ticklers/tickler_commands.h"

#include <vector>

#include "platform/ui/ui.h"
#include "ticklers/tickler_dialogs.h"
#include "ticklers/tickler_file.h"
#include "ticklers/tickler_format.h"

namespace kiv {

namespace {

// A change that did not reach the disk whole is never lost without a word.
void ReportNotDone(Program& kiv, WindowHandle owner, const char* text) {
    kiv.ui().MessageBox(owner, text, kKivCaption, MbIcon::Exclamation, MbButtons::Ok);
}

void ReportNothingToday(Program& kiv, WindowHandle owner) {
    if (kiv.settings.Options.Notice == 0) return;
    kiv.ui().MessageBox(owner, "No Tickler Events Located", kKivCaption, MbIcon::Information, MbButtons::Ok);
}

// The tickler the list's line stands for, into CurrentTickler; false when another copy of
// Kiv took it away meanwhile.
bool ReadChosenTickler(Program& kiv) {
    return kiv.app.SelectedRecord >= 0 && ReadTickler(kiv, kiv.app.SelectedRecord) == 1;
}

}  // namespace

int TodaysTicklersList(Program& kiv, WindowHandle owner) {
    int today = WeekdayOfToday(kiv);
    std::vector<TicklerRecord> records;
    ReadAllTicklers(kiv, records);
    for (const TicklerRecord& tickler : records) {
        if (tickler.weekday != today) continue;
        // One match is enough, since the dialog reads the file again and picks out today's
        // ticklers itself. Its answer does not change the result.
        TicklerListDialog(kiv, owner);
        return 1;
    }
    ReportNothingToday(kiv, owner);
    return 0;
}

int TodaysTicklersOneByOne(Program& kiv, WindowHandle owner) {
    int today = WeekdayOfToday(kiv);
    std::vector<TicklerRecord> records;
    ReadAllTicklers(kiv, records);
    int shown = 0;
    for (const TicklerRecord& tickler : records) {
        if (tickler.weekday != today) continue;
        // The dialog shows CurrentTickler and nothing else, so each match is copied there before
        // it opens.
        kiv.ticklers.CurrentTickler = tickler;
        TicklerDialog(kiv, owner);
        shown = 1;
    }
    if (!shown) ReportNothingToday(kiv, owner);
    return shown;
}

void AddTicklerCommand(Program& kiv, WindowHandle mainWindow) {
    kiv.app.OperationMode = ModeAdd;
    // Clearing takes away the weekday and text of the last tickler handled; otherwise the weekday
    // dialog would open with that day chosen.
    ClearTickler(kiv.ticklers.CurrentTickler);
    if (WeekdayDialog(kiv, mainWindow) != 1 || TicklerTextDialog(kiv, mainWindow) != 1) return;
    if (!AppendTickler(kiv)) ReportNotDone(kiv, mainWindow, "Your Tickler Was NOT Saved");
}

void EditTicklerCommand(Program& kiv, WindowHandle mainWindow) {
    kiv.app.OperationMode = ModeEdit;
    if (TicklerListDialog(kiv, mainWindow) != 1 || !ReadChosenTickler(kiv)) return;
    // The dialogs below overwrite CurrentTickler, so the record is kept as it was read.
    // WriteTickler compares it with the file under the lock and refuses when record n has changed
    // meanwhile.
    const TicklerRecord asRead = kiv.ticklers.CurrentTickler;
    if (TicklerDialog(kiv, mainWindow) != 1 || WeekdayDialog(kiv, mainWindow) != 1 ||
        TicklerTextDialog(kiv, mainWindow) != 1)
        return;
    if (!WriteTickler(kiv, kiv.app.SelectedRecord, &asRead))
        ReportNotDone(kiv, mainWindow, "Your Tickler Was NOT Saved");
}

void DeleteTicklerCommand(Program& kiv, WindowHandle mainWindow) {
    kiv.app.OperationMode = ModeDelete;
    if (TicklerListDialog(kiv, mainWindow) != 1 || !ReadChosenTickler(kiv)) return;
    // Deleting a record moves the later ones up: if another copy of Kiv removes record 1, the old
    // record 3 becomes record 2. The comparison with asRead keeps this command from deleting a
    // different tickler that now stands at the chosen number.
    const TicklerRecord asRead = kiv.ticklers.CurrentTickler;
    if (TicklerDialog(kiv, mainWindow) != 1) return;
    kiv.ui().SetCursor(CursorKind::Hourglass);
    bool deleted = DeleteTickler(kiv, kiv.app.SelectedRecord, &asRead);
    kiv.ui().SetCursor(CursorKind::Arrow);
    if (!deleted) ReportNotDone(kiv, mainWindow, "Your Tickler Was NOT Deleted");
}

void ViewTicklersCommand(Program& kiv, WindowHandle mainWindow) {
    kiv.app.OperationMode = ModeView;
    TicklerListDialog(kiv, mainWindow);
}

}  // namespace kiv
