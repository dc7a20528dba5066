// The event dialog DLG_EDITDATE: the date, the days of early notice and the notice of an
// event, followed by the category and priority dialogs. It never touches a file.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Control ids of DLG_EDITDATE.
inline constexpr int kEntryLeftField = 110;
inline constexpr int kEntryMiddleField = 114;
inline constexpr int kEntryRightField = 111;
inline constexpr int kEntryLeftLabel = 104;
inline constexpr int kEntryMiddleLabel = 105;
inline constexpr int kEntryRightLabel = 106;
inline constexpr int kEntryEarlyField = 112;
inline constexpr int kEntryNoticeField = 113;
inline constexpr int kEntryRecordText = 116;
inline constexpr int kEntryCategoryText = 508;
inline constexpr int kEntryPriorityText = 507;

// 1 when the event dialog and both follow-up dialogs were confirmed: CurrentEvent then
// holds the new event, built afresh (inUse and recordNumber are the caller's to set). 0 on
// any cancel, or when the dialog is open already; CurrentEvent is then unchanged. The
// caller loads CurrentEvent (the stored event, or a cleared one) and seeds
// PendingCategory and PendingPriority first.
int EditEventDialog(Program& kiv, WindowHandle owner);

// The dialog procedure of DLG_EDITDATE.
bool EDITPROC(Program& kiv, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
