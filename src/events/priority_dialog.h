// The priority dialog DLG_PRIORITY: the chosen category's label and icon, and five
// priorities from 5 (highest) to 1 (lowest).
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

inline constexpr int kPriorityCategoryText = 507;
// Where the category's icon is drawn in the dialog's client area, in pixels.
inline constexpr int kPriorityIconX = 86;
inline constexpr int kPriorityIconY = 16;

// 1 on "Save" (the priority in PendingPriority). 0 on "Cancel" (PendingCategory and
// PendingPriority then 0), or when the dialog is open already.
int PriorityDialog(Program& kiv, WindowHandle owner);

// The dialog procedure of DLG_PRIORITY.
bool PRIORITYPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
