/*
 * Lets the user pick a category and then a priority as one step. The choice is kept in
 * PendingCategory: a click on a radio button stores its code there, and the buttons are then
 * marked again from it. Continue runs the priority dialog, whose result decides whether this
 * dialog ends with 1 or clears the choice and ends with 0.
 */
#include "events/category_dialog.h"

#include "app/program.h"
#include "events/event_entry_rules.h"
#include "events/priority_dialog.h"
#include "platform/ui/ui.h"
#include "store/category.h"

namespace kiv {

namespace {

// Only one radio button is ever checked: the one of PendingCategory.
void MarkCategory(Program& kiv, WindowHandle dialog) {
    for (const CategoryChoice& choice : CategoryChoices())
        kiv.ui().CheckDlgButton(dialog, choice.radio, choice.code == kiv.events.PendingCategory);
}

bool OnCategoryInit(Program& kiv, WindowHandle dialog) {
    // A pending code that matches no choice would leave every button unchecked, so the general
    // category stands in; a valid code is kept and shown checked.
    if (!CategoryChoiceOf(kiv.events.PendingCategory)) kiv.events.PendingCategory = CategoryGeneral;
    MarkCategory(kiv, dialog);
    return true;
}

void OnCategoryChosen(Program& kiv, WindowHandle dialog, WParam id) {
    for (const CategoryChoice& choice : CategoryChoices()) {
        if (choice.radio != id) continue;
        kiv.events.PendingCategory = choice.code;
        MarkCategory(kiv, dialog);
    }
}

void EndWithoutCategory(Program& kiv, WindowHandle dialog) {
    kiv.events.PendingCategory = CategoryNone;
    kiv.ui().EndDialog(dialog, 0);
}

void OnCategoryContinue(Program& kiv, WindowHandle dialog) {
    // The priority dialog is owned by this one; cancelling it closes both and drops the category,
    // rather than returning to the radio buttons.
    if (PriorityDialog(kiv, dialog) == 1) kiv.ui().EndDialog(dialog, 1);
    else EndWithoutCategory(kiv, dialog);
}

bool OnCategoryCommand(Program& kiv, WindowHandle dialog, WParam id) {
    if (id == IDOK) OnCategoryContinue(kiv, dialog);
    else if (id == IDCANCEL) EndWithoutCategory(kiv, dialog);
    else OnCategoryChosen(kiv, dialog, id);
    return true;
}

}  // namespace

bool CATAGORYPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam /*lParam*/) {
    switch (message) {
    case WM_INITDIALOG: return OnCategoryInit(kiv, dialog);
    case WM_COMMAND: return OnCategoryCommand(kiv, dialog, wParam);
    default: return false;
    }
}

int CategoryDialog(Program& kiv, WindowHandle owner) {
    return RunGuardedDialog(kiv.ui(), kiv.guards, GuardSlot::SecondLevel, "DLG_CATAGORY", owner,
                            [&kiv](WindowHandle dialog, Msg message, WParam wParam, LParam lParam) {
                                return CATAGORYPROC(kiv, dialog, message, wParam, lParam);
                            });
}

}  // namespace kiv
