/*
 * Runs the four tickler dialogs. Each runner pairs a template with a procedure that sends the
 * opening message to an init handler and button presses to a command handler. The handlers work
 * directly on CurrentTickler, OperationMode and SelectedRecord, so the caller sets the mode, and
 * the record where one is shown, before opening a dialog. What a handler gives to EndDialog is the
 * runner's answer. All four share one guard slot, so they are opened one after another, not one
 * inside another.
 */
#include "resources/caption.h"
#include "ticklers/tickler_dialogs.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "platform/ui/ui.h"
#include "ticklers/tickler_file.h"
#include "ticklers/tickler_format.h"

namespace kiv {

namespace {

// The weekday dialog's radio buttons, top to bottom, and the weekday each stands for.
struct WeekdayButton {
    int id;
    std::uint16_t weekday;
};
// The ids do not follow the weekdays all the way (908 is 6, but 910 is 0), so a weekday is looked
// up here and not computed from the id.
constexpr std::array<WeekdayButton, 7> kWeekdayButtons = {{
    {903, 1},
    {904, 2},
    {905, 3},
    {906, 4},
    {907, 5},
    {908, 6},
    {910, 0},
}};

// The procedures need kiv, which the dialog's callback does not pass, so the lambda adds it. A
// runner blocked by the guard answers 0, the same as Cancel, and the commands then stop.
int RunTicklerDialog(Program& kiv, std::string_view templateName, WindowHandle owner,
                     bool (*proc)(Program&, WindowHandle, Msg, WParam, LParam)) {
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::FirstLevel, templateName, owner,
                            [&kiv, proc](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return proc(kiv, dialog, message, wParam, lParam);
                            });
}

TicklerRecord& Current(Program& kiv) { return kiv.ticklers.CurrentTickler; }
std::int16_t Mode(const Program& kiv) { return kiv.app.OperationMode; }

// ---- The weekday dialog -----------------------------------------------------------------

const WeekdayButton* ButtonOfWeekday(std::uint16_t weekday) {
    // The weekday comes from the file unchecked, so a value outside 0 to 6 is possible. It finds
    // no button, just as kNoWeekday does, and the dialog then opens with no day marked.
    for (const WeekdayButton& button : kWeekdayButtons) {
        if (button.weekday == weekday) return &button;
    }
    return nullptr;
}

const WeekdayButton* ButtonWithId(WParam id) {
    // Null means that the command did not come from a day button, and OnWeekdayCommand goes on to
    // test for OK and Cancel.
    for (const WeekdayButton& button : kWeekdayButtons) {
        if (static_cast<WParam>(button.id) == id) return &button;
    }
    return nullptr;
}

// The comparison is by address, so chosen must point into kWeekdayButtons itself; a copy of an
// entry would mark nothing. Null clears all the buttons.
void MarkOnly(Ui& ui, WindowHandle dialog, const WeekdayButton* chosen) {
    for (const WeekdayButton& button : kWeekdayButtons) ui.CheckDlgButton(dialog, button.id, &button == chosen);
}

// A tickler being added has no day yet: "OK" waits until one is chosen.
bool OnWeekdayInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    const WeekdayButton* chosen = ButtonOfWeekday(Current(kiv).weekday);
    MarkOnly(ui, dialog, chosen);
    ui.EnableDlgItem(dialog, kTicklerOk, chosen != nullptr);
    // An init handler returns true to let the system place the focus, and false when it has placed
    // the focus itself, as below.
    if (chosen == nullptr) return true;
    ui.SetDlgItemFocus(dialog, chosen->id);
    return false;
}

bool OnWeekdayCommand(Program& kiv, WindowHandle dialog, WParam id) {
    Ui& ui = kiv.ui();
    if (const WeekdayButton* chosen = ButtonWithId(id)) {
        // The day goes into CurrentTickler at the click, not at OK, so OK has nothing left to
        // store.
        Current(kiv).weekday = chosen->weekday;
        MarkOnly(ui, dialog, chosen);
        ui.EnableDlgItem(dialog, kTicklerOk, true);
    } else if (id == kTicklerOk) {
        ui.EndDialog(dialog, 1);
    } else if (id == kTicklerCancel) {
        // The day may already have been overwritten by a click, and the old one is not kept here.
        // A caller that needs the record as it was must copy it before opening the dialog, as
        // EditTicklerCommand does.
        Current(kiv).weekday = kNoWeekday;
        ui.EndDialog(dialog, 0);
    }
    return true;
}

// ---- The text dialog --------------------------------------------------------------------

std::string TextDialogCaption(std::int16_t mode) {
    if (mode == ModeEdit) return "Edit Tickler";
    if (mode == ModeAdd) return "Add New Tickler";
    return "Error";
}

bool OnTextInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    // The day is only shown here, not asked for, so the weekday dialog has to come first.
    ui.SetDlgItemText(dialog, kTicklerWeekdayText, WeekdayName(Current(kiv).weekday));
    // The limit keeps typed text within what EncodeTickler stores; it cuts off anything longer.
    ui.LimitDlgItemText(dialog, kTicklerTextField, static_cast<int>(kTicklerTextMaxLength));
    ui.SetDlgItemText(dialog, kTicklerTextField, Current(kiv).text);
    ui.SetDlgItemText(dialog, kTicklerOk, "&Save");
    ui.SetDlgItemText(dialog, kTicklerCancel, "&Cancel");
    ui.SetWindowText(dialog, TextDialogCaption(Mode(kiv)));
    ui.SetDlgItemFocus(dialog, kTicklerTextField);
    return false;
}

bool OnTextCommand(Program& kiv, WindowHandle dialog, WParam id) {
    Ui& ui = kiv.ui();
    if (id == kTicklerOk) {
        Current(kiv).text = ui.GetDlgItemText(dialog, kTicklerTextField, kTicklerTextMaxLength);
        ui.EndDialog(dialog, 1);
    } else if (id == kTicklerCancel) {
        // Cancel drops the whole record, including the weekday chosen in the dialog before, so
        // CurrentTickler must not be saved after an answer of 0.
        ClearTickler(Current(kiv));
        ui.EndDialog(dialog, 0);
    }
    return true;
}

// ---- The one-tickler dialog -------------------------------------------------------------

// The focus starts on the second button, the default, so that Enter never edits or
// deletes by surprise.
bool OnOneTicklerInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    // Set before the switch because ModeToday replaces it with "Continue".
    ui.SetDlgItemText(dialog, kTicklerCancel, "&Cancel");
    switch (Mode(kiv)) {
    case ModeEdit: ui.SetDlgItemText(dialog, kTicklerOk, "&Edit"); break;
    case ModeDelete: ui.SetDlgItemText(dialog, kTicklerOk, "&Delete"); break;
    case ModeToday:
        ui.SetDlgItemText(dialog, kTicklerCancel, "&Continue");
        ui.SetDlgItemText(dialog, kTicklerOk, "");
        // Today's ticklers are only shown, so the action button is blank and cannot be pressed,
        // which leaves 0 as the answer.
        ui.EnableDlgItem(dialog, kTicklerOk, false);
        break;
    default: break;
    }
    ui.SetDlgItemText(dialog, kTicklerWeekdayText, WeekdayName(Current(kiv).weekday));
    ui.SetDlgItemText(dialog, kTicklerTextShown, Current(kiv).text);
    ui.SetDlgItemFocus(dialog, kTicklerCancel);
    return false;
}

// Shared by the one-tickler dialog and the list. It changes no record: the answer 1 only tells the
// command to go on.
bool OnButtonsCommand(Program& kiv, WindowHandle dialog, WParam id) {
    if (id == kTicklerOk) kiv.ui().EndDialog(dialog, 1);
    else if (id == kTicklerCancel) kiv.ui().EndDialog(dialog, 0);
    return true;
}

// ---- The tickler list -------------------------------------------------------------------

void SetListButtons(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    switch (Mode(kiv)) {
    case ModeEdit:
        ui.SetDlgItemText(dialog, kTicklerOk, "&Edit");
        ui.SetWindowText(dialog, "Edit Tickler");
        break;
    case ModeDelete:
        ui.SetDlgItemText(dialog, kTicklerOk, "&Delete");
        ui.SetWindowText(dialog, "Delete Tickler");
        break;
    case ModeView:
    case ModeToday:
        ui.SetDlgItemText(dialog, kTicklerOk, "");
        ui.SetWindowText(dialog, Mode(kiv) == ModeView ? "View Ticklers" : "Today's Ticklers");
        ui.SetDlgItemText(dialog, kTicklerCancel, "&Continue");
        break;
    default: break;
    }
    // Disabled in every mode at first, as no line is chosen yet. OnTicklerLineChosen enables it in
    // Edit and Delete, so an answer of 1 from the list means that SelectedRecord was set in this
    // dialog.
    ui.EnableDlgItem(dialog, kTicklerOk, false);
}

// Without a file the list has nothing to show: View closes quietly, today's check says so
// only with Notice on, Edit and Delete say the file is missing.
void ReportNoTicklerFile(Program& kiv, WindowHandle dialog) {
    if (Mode(kiv) == ModeView) return;
    if (Mode(kiv) == ModeToday) {
        if (kiv.settings.Options.Notice != 0)
            kiv.ui().MessageBox(dialog, "No Tickler Events Located", kKivCaption, MbIcon::Information, MbButtons::Ok);
        return;
    }
    kiv.ui().MessageBox(dialog, "Tickler File Not Located", kKivCaption, MbIcon::Information, MbButtons::Ok);
}

// Every record in file order, so that in Edit and Delete a line's position is its record
// number; in ModeToday only today's.
void FillTicklerLines(Program& kiv, WindowHandle dialog, const std::vector<TicklerRecord>& records, int today) {
    Ui& ui = kiv.ui();
    for (const TicklerRecord& tickler : records) {
        // Skipping lines breaks the match between position and record number. With weekdays 1, 3,
        // 1 in the file and today 1, the second line has position 1 but is record 2, so
        // SelectedRecord must not be used to read the file in ModeToday.
        if (Mode(kiv) == ModeToday && tickler.weekday != today) continue;
        // Lines must stay in the order they are added; a sorted list box would make Edit and
        // Delete act on the wrong record. When space runs out, the lines already added stay and
        // their positions still hold.
        if (ui.ListAddString(dialog, kTicklerListBox, FormatTicklerLine(tickler)) == LB_ERRSPACE) {
            ui.MessageBox(dialog, "Out Of Memory", kKivCaption, MbIcon::Stop, MbButtons::Ok);
            return;
        }
    }
}

bool OnListInit(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    // Taken once, so that all lines are compared with the same day.
    int today = WeekdayOfToday(kiv);
    SetListButtons(kiv, dialog);
    // The heading in the lines' own fixed-pitch font, so that each of its words stands over its column.
    ui.SetDlgItemFont(dialog, kTicklerListHeading, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetDlgItemFont(dialog, kTicklerListBox, ui.GetStockFont(StockFont::SystemFixed));
    ui.SetCursor(CursorKind::Hourglass);
    std::vector<TicklerRecord> records;
    bool opened = ReadAllTicklers(kiv, records);
    // Put back before the result is looked at, so that a message box does not appear under the
    // hourglass.
    ui.SetCursor(CursorKind::Arrow);
    if (!opened) {
        ReportNoTicklerFile(kiv, dialog);
        // The answer 0 makes Edit and Delete stop before they read a record.
        ui.EndDialog(dialog, 0);
        return true;
    }
    FillTicklerLines(kiv, dialog, records, today);
    ui.SetDlgItemFocus(dialog, kTicklerListBox);
    return false;
}

// Only Edit and Delete act on the line chosen; in View and Today the button stays blank.
void OnTicklerLineChosen(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    if (Mode(kiv) == ModeEdit || Mode(kiv) == ModeDelete) ui.EnableDlgItem(dialog, kTicklerOk, true);
    // Set in every mode and as soon as a line is chosen, so it may have changed even when the
    // dialog is then cancelled. Use it only after an answer of 1.
    kiv.app.SelectedRecord = ui.ListGetCurSel(dialog, kTicklerListBox);
}

// A double-click on a line chooses it and presses Edit or Delete.
bool OnListCommand(Program& kiv, WindowHandle dialog, WParam id, LParam lParam) {
    if (id == kTicklerListBox) {
        // The list box reports selection changes and double-clicks under the same id; only the
        // code in lParam tells them apart. Other notifications are taken as handled and do
        // nothing.
        std::uint16_t code = CommandNotifyCode(lParam);
        if (code == LBN_SELCHANGE || code == LBN_DBLCLK) OnTicklerLineChosen(kiv, dialog);
        // The line has been stored just above, before the dialog closes and its list box can no
        // longer be asked.
        if (code == LBN_DBLCLK && (Mode(kiv) == ModeEdit || Mode(kiv) == ModeDelete))
            return OnButtonsCommand(kiv, dialog, kTicklerOk);
        return true;
    }
    return OnButtonsCommand(kiv, dialog, id);
}

// Enter on a line chosen in Edit and Delete presses Edit or Delete; elsewhere it presses the
// default button as ever.
bool OnListKey(Program& kiv, WindowHandle dialog, WParam key, LParam focus) {
    if (Mode(kiv) != ModeEdit && Mode(kiv) != ModeDelete) return false;
    // False hands the key back for its normal handling.
    if (!EnterOnSelectedLine(kiv.ui(), dialog, key, focus, kTicklerListBox)) return false;
    // SelectedRecord is read afresh from the list box before closing, so the command acts on the
    // line that is selected at this moment.
    OnTicklerLineChosen(kiv, dialog);
    return OnButtonsCommand(kiv, dialog, kTicklerOk);
}

}  // namespace

// False for any other message leaves it to the default dialog handling; the other three procedures
// do the same.
bool WEEKDAYPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnWeekdayInit(kiv, dialog);
    case WM_COMMAND: return OnWeekdayCommand(kiv, dialog, wParam);
    default: return false;
    }
}

bool TICKLEREDITPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnTextInit(kiv, dialog);
    case WM_COMMAND: return OnTextCommand(kiv, dialog, wParam);
    default: return false;
    }
}

bool ONETICKLERPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG: return OnOneTicklerInit(kiv, dialog);
    case WM_COMMAND: return OnButtonsCommand(kiv, dialog, wParam);
    default: return false;
    }
}

// The one procedure here that uses lParam: with WM_COMMAND it carries the notification code, with
// WM_KEYDOWN the control that has the focus.
bool LISTTICKLERSPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnListInit(kiv, dialog);
    case WM_COMMAND: return OnListCommand(kiv, dialog, wParam, lParam);
    case WM_KEYDOWN: return OnListKey(kiv, dialog, wParam, lParam);
    default: return false;
    }
}

// Needs CurrentTickler filled or cleared beforehand, since its weekday decides which button starts
// marked and whether OK is enabled.
int WeekdayDialog(Program& kiv, WindowHandle owner) {
    return RunTicklerDialog(kiv, "DLG_ONEWEEKDAY", owner, WEEKDAYPROC);
}

int TicklerTextDialog(Program& kiv, WindowHandle owner) {
    return RunTicklerDialog(kiv, "DLG_TICKLEREDIT", owner, TICKLEREDITPROC);
}

// Leaves CurrentTickler as it was whatever the answer, so Edit can go on to change the same
// record.
int TicklerDialog(Program& kiv, WindowHandle owner) {
    return RunTicklerDialog(kiv, "DLG_ONETICKLER", owner, ONETICKLERPROC);
}

// Reads the file itself on opening and does not touch CurrentTickler; the caller has to read the
// chosen record afterwards.
int TicklerListDialog(Program& kiv, WindowHandle owner) {
    return RunTicklerDialog(kiv, "DLG_LISTTICKLER", owner, LISTTICKLERSPROC);
}

}  // namespace kiv
