#include "events/show_event_dialog.h"

#include <algorithm>
#include <string>

#include "app/program.h"
#include "events/event_format.h"
#include "platform/ui/ui.h"

namespace kiv {

namespace {

void FillEventControls(Program& kiv, WindowHandle dialog) {
    Ui& ui = kiv.ui();
    const EventRecord& event = kiv.store.CurrentEvent;
    ui.SetDlgItemText(dialog, kShowRecordText, event.recordNumber < 0 ? "" : std::to_string(event.recordNumber));
    ui.SetDlgItemText(dialog, kShowDateText, FormatShowDateLine(kiv.settings.DateOrder, event));
    ui.SetDlgItemText(dialog, kShowEarlyText, std::to_string(std::max<int>(event.earlyDays, 0)));
    ui.SetDlgItemText(dialog, kShowNoticeText, event.notice);
}

// An old event is only looked at: both buttons then leave it alone.
void RelabelForViewing(Program& kiv, WindowHandle dialog) {
    kiv.ui().SetDlgItemText(dialog, kShowDontDelete, "&Continue");
    kiv.ui().SetDlgItemText(dialog, kShowDeleteOnly, "&Quit");
    kiv.app.OperationMode = ModeNone;
}

// The focus starts on "Don't Delete", so that Enter keeps the event as the default
// button promises, whatever button comes first.
bool OnShowInit(Program& kiv, WindowHandle dialog, bool& viewing) {
    FillEventControls(kiv, dialog);
    viewing = kiv.app.OperationMode == ModeViewSaved;
    if (viewing) RelabelForViewing(kiv, dialog);
    kiv.ui().SetDlgItemFocus(dialog, kShowDontDelete);
    return false;
}

void EndWithChoice(Program& kiv, WindowHandle dialog, std::int16_t choice) {
    kiv.events.DeleteChoice = choice;
    kiv.ui().EndDialog(dialog, choice == DeleteChoiceKeep ? 0 : 1);
}

// The group box "Notice" shares the id of "Delete && Save"; only the button counts.
bool FromGroupBox(Program& kiv, WindowHandle dialog, LParam lParam) {
    const ControlTemplate* from = kiv.ui().GetControlTemplate(dialog, CommandControlIndex(lParam));
    return from && from->kind == ControlKind::GroupBox;
}

bool OnShowCommand(Program& kiv, WindowHandle dialog, WParam id, LParam lParam, bool viewing) {
    switch (id) {
    case kShowDeleteOnly: EndWithChoice(kiv, dialog, viewing ? DeleteChoiceKeep : DeleteChoiceDelete); break;
    case kShowDeleteAndSave:
        if (!FromGroupBox(kiv, dialog, lParam))
            EndWithChoice(kiv, dialog, viewing ? DeleteChoiceKeep : DeleteChoiceSave);
        break;
    case kShowDontDelete: EndWithChoice(kiv, dialog, DeleteChoiceKeep); break;
    default: break;  // Escape included: only the three buttons answer
    }
    return true;
}

}  // namespace

bool SHOWPROC(Program& kiv, ShowDialogState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_INITDIALOG: return OnShowInit(kiv, dialog, state.viewing);
    case WM_COMMAND: return OnShowCommand(kiv, dialog, wParam, lParam, state.viewing);
    default: return false;
    }
}

int ShowEventDialog(Program& kiv, WindowHandle owner) {
    ShowDialogState state;
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::SecondLevel, "DLG_SHOWDATE", owner,
                            [&kiv, &state](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return SHOWPROC(kiv, state, dialog, message, wParam, lParam);
                            });
}

}  // namespace kiv
