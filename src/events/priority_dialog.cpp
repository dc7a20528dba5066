/*
 * Lets the user choose a priority for the category in PendingCategory, working straight on
 * PendingPriority in the shared events state. PriorityDialog runs the dialog under its own guard
 * slot, and PRIORITYPROC passes its messages to the handlers. PendingCategory must be set before
 * the dialog opens, because the label, the icon and the preset priority are all looked up from it.
 * A pressed radio button is stored at once, so OK only has to close the dialog, while Cancel has
 * to wipe both pending values.
 */
#include "events/priority_dialog.h"

#include <string>

#include "app/program.h"
#include "events/event_entry_rules.h"
#include "platform/ui/ui.h"
#include "store/category.h"

namespace kiv {

namespace {

void MarkPriority(Program& kiv, WindowHandle dialog) {
    for (const PriorityChoice& choice : PriorityChoices())
        kiv.ui().CheckDlgButton(dialog, choice.radio, choice.priority == kiv.events.PendingPriority);
}

bool OnPriorityInit(Program& kiv, WindowHandle dialog) {
    const CategoryChoice& row = PriorityRowOf(kiv.events.PendingCategory);
    kiv.ui().SetDlgItemText(dialog, kPriorityCategoryText, std::string(EventCategoryLabel(row.code)));
    // A PendingPriority of 0 means none is chosen yet, so the category's preset takes its place;
    // an edited event's nonzero priority is kept. This has to come before MarkPriority, which
    // checks the button whose priority equals PendingPriority.
    if (kiv.events.PendingPriority == 0) kiv.events.PendingPriority = row.presetPriority;
    MarkPriority(kiv, dialog);
    return true;
}

// The category's icon stands above its label.
bool OnPriorityPaint(Program& kiv, WindowHandle dialog) {
    std::unique_ptr<DeviceContext> dc = kiv.ui().BeginPaint(dialog);
    if (dc)
        dc->DrawIcon(kPriorityIconX, kPriorityIconY, EventCategoryIcon(PriorityRowOf(kiv.events.PendingCategory).code));
    return true;
}

void OnPriorityChosen(Program& kiv, WindowHandle dialog, WParam id) {
    for (const PriorityChoice& choice : PriorityChoices()) {
        if (choice.radio != id) continue;
        kiv.events.PendingPriority = choice.priority;
        MarkPriority(kiv, dialog);
    }
}

bool OnPriorityCommand(Program& kiv, WindowHandle dialog, WParam id) {
    if (id == IDOK) {
        kiv.ui().EndDialog(dialog, 1);
    } else if (id == IDCANCEL) {
        kiv.events.PendingCategory = CategoryNone;
        kiv.events.PendingPriority = 0;
        kiv.ui().EndDialog(dialog, 0);
    } else {
        OnPriorityChosen(kiv, dialog, id);
    }
    return true;
}

}  // namespace

bool PRIORITYPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG: return OnPriorityInit(kiv, dialog);
    case WM_PAINT: return OnPriorityPaint(kiv, dialog);
    case WM_COMMAND: return OnPriorityCommand(kiv, dialog, wParam);
    default: return false;
    }
}

int PriorityDialog(Program& kiv, WindowHandle owner) {
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::Priority, "DLG_PRIORITY", owner,
                            [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return PRIORITYPROC(kiv, dialog, message, wParam, lParam);
                            });
}

}  // namespace kiv
