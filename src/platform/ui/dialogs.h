// Dialogs: naming controls, owner drawing, list box results, and the dialog runners with
// their guard slots.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/ui/drawing.h"
#include "platform/ui/geometry.h"
#include "platform/ui/messages.h"

namespace kiv {

// Names a control of a dialog by its id. When several controls of the template share the
// id, index picks one: the control's position in the template's list of controls
// (counting from 0). Without an index the control that takes input (a button, edit field,
// list box or owner-drawn button) is meant, else the first control with the id.
struct ControlRef {
    int id = 0;
    int index = kAnyIndex;

    static constexpr int kAnyIndex = -1;

    constexpr ControlRef(int controlId) : id(controlId) {}  // NOLINT: ids convert on purpose
    constexpr ControlRef(int controlId, int templateIndex) : id(controlId), index(templateIndex) {}
    // The control at that position of the template, whatever its id.
    static constexpr ControlRef At(int id, int templateIndex) { return {id, templateIndex}; }
};

// List box results.
inline constexpr int LB_ERR = -1;       // no such line, or nothing selected
inline constexpr int LB_ERRSPACE = -2;  // no room: the list box is full

// Ids the dialog manager uses: Enter sends the default push button's id (IDOK = 1 when the
// dialog has none); Escape sends IDCANCEL = 2. (IDOK and IDCANCEL are in ui.h.)

// WM_DRAWITEM: what to draw and the control's state.
enum OwnerDrawAction : unsigned {
    ODA_DRAWENTIRE = 1u << 0,  // the whole control is to be drawn (shown, or redrawn)
    ODA_SELECT = 1u << 1,      // its selected (pressed) state changed
    ODA_FOCUS = 1u << 2,       // it gained or lost the keyboard focus
};
enum OwnerDrawState : unsigned {
    ODS_SELECTED = 1u << 0,  // pressed
    ODS_DISABLED = 1u << 1,
    ODS_FOCUS = 1u << 2,  // has the keyboard focus
};

// The owner-drawn button's draw request. The procedure draws the whole control on dc,
// within rect (the control's own coordinates, top left at 0, 0).
//
// The requests follow the old desktop. When the dialog appears: ODA_DRAWENTIRE for every
// owner-drawn control (with ODS_FOCUS on the one that has the focus). When the focus moves:
// ODA_FOCUS without ODS_FOCUS to the control losing it, then ODA_FOCUS with ODS_FOCUS to
// the one gaining it. A mouse press: the focus first (as above, when the control did not
// have it), then ODA_SELECT with ODS_SELECTED | ODS_FOCUS; the release: ODA_SELECT with
// ODS_FOCUS; then WM_COMMAND with BN_CLICKED.
struct DrawItem {
    int controlId = 0;
    int controlIndex = 0;  // position in the template
    unsigned action = 0;   // OwnerDrawAction
    unsigned state = 0;    // OwnerDrawState
    DeviceContext* dc = nullptr;
    Rect rect;
};

inline const DrawItem& DrawItemOf(LParam lParam) { return *reinterpret_cast<const DrawItem*>(lParam); }
inline LParam DrawItemParam(const DrawItem& item) { return reinterpret_cast<LParam>(&item); }

// DialogBox's result when the dialog could not be made (no such template).
inline constexpr int kDialogFailed = -1;

// The five guard slots of the dialog runners. A runner holds its slot while its dialog is
// open; a runner whose slot is taken returns at once without showing its dialog.
enum class GuardSlot {
    FirstLevel,        // dialogs opened from a menu: lists, calendar, search scope, set date,
                       // options, log list, client and tickler dialogs
    SecondLevel,       // DLG_SHOWDATE, the category dialog, the search value dialog
    Priority,          // the priority dialog
    EventEntry,        // DLG_EDITDATE
    WeekendOrDayList,  // the weekend dialog and the calendar's day list
};
inline constexpr std::size_t kGuardSlotCount = 5;

// Which slots are taken. The program owns one for its whole run.
class DialogGuards {
public:
    bool IsTaken(GuardSlot slot) const { return taken_[Index(slot)]; }
    // False when the slot was taken already.
    bool Take(GuardSlot slot) {
        if (IsTaken(slot)) return false;
        taken_[Index(slot)] = true;
        return true;
    }
    void Release(GuardSlot slot) { taken_[Index(slot)] = false; }

private:
    static std::size_t Index(GuardSlot slot) { return static_cast<std::size_t>(slot); }
    std::array<bool, kGuardSlotCount> taken_{};
};

class Ui;

// Holds a slot for one scope; does not hold it when it was taken already.
class GuardHold {
public:
    GuardHold(DialogGuards& guards, GuardSlot slot) : guards_(guards), slot_(slot), held_(guards.Take(slot)) {}
    ~GuardHold() {
        if (held_) guards_.Release(slot_);
    }
    GuardHold(const GuardHold&) = delete;
    GuardHold& operator=(const GuardHold&) = delete;
    bool Held() const { return held_; }

private:
    DialogGuards& guards_;
    GuardSlot slot_;
    bool held_;
};

// A dialog runner: holds the slot while the dialog made from templateName runs modally
// with the procedure, frees the procedure and returns the dialog's result. Returns
// resultWhenTaken at once, showing nothing, when the slot is taken; 0 when the dialog
// could not be made. Defined in dialog_runner.cpp.
int RunGuardedDialog(Ui& ui, DialogGuards& guards, GuardSlot slot, std::string_view templateName, WindowHandle owner,
                     DialogProc proc, int resultWhenTaken = 0, LParam initParam = 0);

}  // namespace kiv
