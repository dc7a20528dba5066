// The dialog manager's keys, the same on every backend: Enter presses the default push
// button, Escape sends IDCANCEL, Tab goes to the next tab stop, the arrow keys move within a
// group of buttons, and a letter is an access key. Each backend reports the key; what it
// leads to is decided here, over a view of one dialog as the backend keeps it:
//
//   int Count()                                  the dialog's controls
//   const ControlTemplate& Template(int index)
//   std::string Text(int index)                  Windows-1252, "&" marks kept
//   bool Enabled(int index), Visible(int index)
//   int Focus()                                  the control with the focus, -1 for none
//   void SetFocus(int index)                     as the dialog manager gives it
//   bool Alive()                                 the dialog is still there
//   void Command(int id, int index, std::uint16_t code)   a WM_COMMAND to the dialog
//   void Beep()
//
// A procedure may end or destroy the dialog in any message it is sent, so after each the
// view is asked whether the dialog is still there.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/ui/control_model.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/messages.h"
#include "platform/ui/templates.h"
#include "platform/ui/ui.h"

namespace kiv {

// The access key a text of a static, button or group box marks ("&x"), in lower case;
// 0 for none ("&&" is a plain "&").
char AccessKeyOf(std::string_view ansi);
// The line a list box's selection moves to by an arrow key (direction +1 down, -1 up): the
// first line when none is selected, never beyond the ends; `selected` when it stays.
int ListLineAfterArrow(int selected, int count, int direction);

template <typename View>
bool IsUsable(View& dialog, int index) {
    return dialog.Enabled(index) && dialog.Visible(index);
}

template <typename View>
void SendClicked(View& dialog, int index) {
    dialog.Command(dialog.Template(index).id, index, BN_CLICKED);
}

// Enter presses the push button with the focus, else the template's default one, else the
// push button IDOK; with none of them IDOK comes from no control (index -1). A disabled
// button only beeps.
template <typename View>
void PressEnter(View& dialog) {
    int index = -1;
    int focus = dialog.Focus();
    if (focus >= 0 && IsPushButton(dialog.Template(focus).kind)) index = focus;
    for (int i = 0; index < 0 && i < dialog.Count(); ++i)
        if (dialog.Template(i).kind == ControlKind::DefPushButton && dialog.Visible(i)) index = i;
    for (int i = 0; index < 0 && i < dialog.Count(); ++i)
        if (IsPushButton(dialog.Template(i).kind) && dialog.Template(i).id == IDOK) index = i;
    if (index >= 0 && !dialog.Enabled(index)) {
        dialog.Beep();
        return;
    }
    if (index < 0) dialog.Command(IDOK, -1, BN_CLICKED);
    else SendClicked(dialog, index);
}

// Escape sends IDCANCEL, from the push button with that id when there is one (never from
// another kind of control sharing the id).
template <typename View>
void PressEscape(View& dialog) {
    int index = -1;
    for (int i = 0; index < 0 && i < dialog.Count(); ++i)
        if (IsPushButton(dialog.Template(i).kind) && dialog.Template(i).id == IDCANCEL) index = i;
    dialog.Command(IDCANCEL, index, BN_CLICKED);
}

// The next control after the focus (direction +1) or before it (-1), going round, that
// takes input, is a tab stop and is usable; -1 for none. Without a focus, the first.
template <typename View>
int NextTabStop(View& dialog, int direction) {
    int count = dialog.Count();
    int from = dialog.Focus();
    if (from < 0) from = direction > 0 ? -1 : count;
    for (int k = 1; k <= count; ++k) {
        int i = ((from + direction * k) % count + count) % count;
        const ControlTemplate& t = dialog.Template(i);
        if (TakesInput(t.kind) && (t.flags & CF_TABSTOP) && IsUsable(dialog, i)) return i;
    }
    return -1;
}

template <typename View>
void PressTab(View& dialog, int direction) {
    int to = NextTabStop(dialog, direction);
    if (to >= 0 && to != dialog.Focus()) dialog.SetFocus(to);
}

// The arrow keys move the focus within the group of buttons the focus is in (from a
// CF_GROUP control to the next), going round; a radio button that gets the focus this way
// is clicked. False when the focus is on no button, so that the key is the control's own.
template <typename View>
bool MoveInGroup(View& dialog, int direction) {
    int focus = dialog.Focus();
    if (focus < 0 || !IsButton(dialog.Template(focus).kind)) return false;
    int first = focus;
    while (first > 0 && !(dialog.Template(first).flags & CF_GROUP)) --first;
    int last = focus;
    while (last + 1 < dialog.Count() && !(dialog.Template(last + 1).flags & CF_GROUP)) ++last;
    int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        int i = first + ((focus - first + direction * k) % size + size) % size;
        if (!IsButton(dialog.Template(i).kind) || !IsUsable(dialog, i)) continue;
        dialog.SetFocus(i);
        if (dialog.Alive() && dialog.Template(i).kind == ControlKind::RadioButton) SendClicked(dialog, i);
        return true;
    }
    return true;
}

// The usable control whose text marks `letter` as its access key (edit fields and list
// boxes have none); -1 for none.
template <typename View>
int AccessKeyControl(View& dialog, char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    for (int i = 0; i < dialog.Count(); ++i) {
        ControlKind kind = dialog.Template(i).kind;
        if (kind == ControlKind::Edit || kind == ControlKind::ListBox) continue;
        if (AccessKeyOf(dialog.Text(i)) == letter && IsUsable(dialog, i)) return i;
    }
    return -1;
}

// A button's access key clicks it (a radio button or check box takes the focus first); a
// static's or group box's moves the focus to the next control that takes input.
template <typename View>
void PressAccessKey(View& dialog, int index) {
    if (index < 0 || index >= dialog.Count() || !IsUsable(dialog, index)) return;
    ControlKind kind = dialog.Template(index).kind;
    if (IsButton(kind)) {
        if (kind == ControlKind::RadioButton || kind == ControlKind::CheckBox) {
            dialog.SetFocus(index);
            if (!dialog.Alive()) return;
        }
        SendClicked(dialog, index);
        return;
    }
    for (int j = index + 1; j < dialog.Count(); ++j) {
        if (TakesInput(dialog.Template(j).kind) && IsUsable(dialog, j)) {
            dialog.SetFocus(j);
            return;
        }
    }
}

}  // namespace kiv
