// The category dialog DLG_CATAGORY: ten categories, each with its icon beside its radio
// button. Its "Continue" opens the priority dialog.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// 1 when a category was chosen (in PendingCategory) and the priority dialog confirmed.
// 0 on a cancel in either (PendingCategory then 0), or when the dialog is open already.
int CategoryDialog(Program& kiv, WindowHandle owner);

// The dialog procedure of DLG_CATAGORY.
bool CATAGORYPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
