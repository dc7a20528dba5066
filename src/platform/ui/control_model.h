// A dialog's control as plain data, the same on every backend: its text, marks, state,
// lines and selection, as the program set them and the user changed them. What the Ui's
// control calls do to it is decided here (control_model.cpp); a backend shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/dialogs.h"
#include "platform/ui/templates.h"

namespace kiv {

struct ListLine {
    std::string text;  // Windows-1252
    std::int32_t data = 0;
};

struct ControlModel {
    const ControlTemplate* tmpl = nullptr;
    int index = 0;     // the control's place in its template
    std::string text;  // Windows-1252, as set (a button's or static's "&" marks kept); an edit field's as typed
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    int limit = 30000;  // what an edit field takes from the user
    bool redraw = true;
    // A list box.
    std::vector<ListLine> lines;
    int selected = LB_ERR;
    int capacity = 32767;  // lines it holds at most
};

bool IsPushButton(ControlKind kind);
// Push buttons, radio buttons, check boxes and owner-drawn buttons: what a click acts on.
bool IsButton(ControlKind kind);
// Buttons, edit fields and list boxes: what takes the focus and Tab stops at.
bool TakesInput(ControlKind kind);
// Check boxes and radio buttons: what holds a mark.
bool HoldsMark(ControlKind kind);

// A control with the template's text, state and capacity.
ControlModel ModelOfTemplate(const ControlTemplate& tmpl, int index, int listCapacity);

// The control a reference names among a dialog's controls (each with `tmpl` and `index`):
// by its index, or by id, where the one of several with the id that takes input comes
// first. Null for none.
template <typename Control>
Control* ResolveControl(std::vector<Control>& controls, ControlRef ref) {
    if (ref.index >= 0)
        return ref.index < static_cast<int>(controls.size()) ? &controls[static_cast<std::size_t>(ref.index)] : nullptr;
    Control* first = nullptr;
    for (Control& c : controls) {
        if (c.tmpl->id != ref.id) continue;
        if (TakesInput(c.tmpl->kind)) return &c;
        if (!first) first = &c;
    }
    return first;
}

// The list calls over a list box's lines, with their results (LB_ERR, LB_ERRSPACE): a new
// line goes in order (CF_SORT) or at the end, and the selection stays on its line.
int AddListLine(ControlModel& list, const std::string& text);
int InsertListLine(ControlModel& list, int index, const std::string& text);
int DeleteListLine(ControlModel& list, int index);
int SelectListLine(ControlModel& list, int index);
void ClearListLines(ControlModel& list);

}  // namespace kiv
