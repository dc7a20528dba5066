// The one-event dialog DLG_SHOWDATE: shows CurrentEvent and asks whether to keep it,
// delete it, or save it to the old-event file and delete it.
#pragma once

#include "platform/ui/messages.h"

namespace kiv {

struct Program;

// Control ids of DLG_SHOWDATE.
inline constexpr int kShowRecordText = 201;
inline constexpr int kShowEarlyText = 202;
inline constexpr int kShowDateText = 203;
inline constexpr int kShowNoticeText = 204;
inline constexpr int kShowDeleteOnly = 220;
inline constexpr int kShowDeleteAndSave = 210;  // shared with the group box "Notice"
inline constexpr int kShowDontDelete = 221;

// 1 when the user chose to delete (DeleteChoice 1 or 2), 0 when the event stays or the
// dialog cannot be shown (also when an event dialog is open already).
int ShowEventDialog(Program& kiv, WindowHandle owner);

// What one DLG_SHOWDATE keeps while it is open: whether it opened for an old event (in
// ModeViewSaved), when both of its buttons leave the event alone.
struct ShowDialogState {
    bool viewing = false;
};

// The dialog procedure of DLG_SHOWDATE.
bool SHOWPROC(Program& kiv, ShowDialogState& state, WindowHandle dialog, Msg message, WParam wParam, LParam lParam);

}  // namespace kiv
