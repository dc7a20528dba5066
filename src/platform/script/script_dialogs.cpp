// The script backend's dialogs and their controls as plain data.
#include <algorithm>

#include "platform/script/script_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_table.h"

namespace kiv::script {
namespace {

// Dialog units convert by the system font's 7 x 16: x * 7 / 4, y * 16 / 8.
constexpr int kDialogCharWidth = 7;
constexpr int kDialogCharHeight = 16;

}  // namespace

// ---- Dialogs -----------------------------------------------------------------------------

void ScriptUi::MakeControls(Window& dialog) {
    const DialogTemplate& tmpl = *dialog.tmpl;
    // Right and bottom are converted from the summed units, not from a converted size, so
    // neighbours that share an edge in units share it in pixels. With x 1 and cx 1 the edges are 1
    // and 3, a width of 2, where 1 * 7 / 4 alone would give 1.
    dialog.outer = {tmpl.x * kDialogCharWidth / 4, tmpl.y * kDialogCharHeight / 8,
                    (tmpl.x + tmpl.cx) * kDialogCharWidth / 4, (tmpl.y + tmpl.cy) * kDialogCharHeight / 8};
    dialog.title = std::string(tmpl.caption);
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const ControlTemplate& ct = tmpl.controls[i];
        Control control;
        // The position in the template goes into the model. Other methods use a control's index as
        // the subscript into dialog.controls, so the order built here must not change.
        static_cast<ControlModel&>(control) = ModelOfTemplate(ct, static_cast<int>(i), driver_.ListCapacity());
        control.pixels = {ct.x * kDialogCharWidth / 4, ct.y * kDialogCharHeight / 8,
                          (ct.x + ct.cx) * kDialogCharWidth / 4, (ct.y + ct.cy) * kDialogCharHeight / 8};
        dialog.controls.push_back(std::move(control));
    }
}

// Picks the first usable tab stop, or failing that the first usable control that takes input, or
// -1 when there is none.
int ScriptUi::FirstFocusable(const Window& dialog) const {
    int fallback = -1;
    for (const Control& c : dialog.controls) {
        if (!TakesInput(c.tmpl->kind) || !c.enabled || !c.visible) continue;
        if (c.tmpl->flags & CF_TABSTOP) return c.index;
        if (fallback < 0) fallback = c.index;
    }
    return fallback;
}

void ScriptUi::RunInit(Window& dialog, LParam initParam) {
    // The procedure can destroy the dialog while it handles a message, so the handle is kept and
    // the window looked up again afterwards.
    WindowHandle handle = dialog.handle;
    bool setFocus = SendMessage(handle, WM_INITDIALOG, 0, initParam) != 0;
    Window* still = Find(handle);
    if (!still) return;
    // A nonzero answer leaves the choice of focus to this code, but a focus the procedure has
    // already set itself is kept.
    if (setFocus && still->focus < 0) still->focus = FirstFocusable(*still);
    // Logged after WM_INITDIALOG, so the transcript shows the texts and states the procedure
    // filled in.
    LogDialogOpen(*still);
}

void ScriptUi::ShowDialog(Window& dialog) {
    dialog.shown = true;
    dialog.show = ShowState::Normal;
    dialog.invalid = ClientOf(dialog);
    WindowHandle handle = dialog.handle;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        // Each draw runs the dialog's procedure, which may end or destroy the dialog, so it is
        // found afresh for every control.
        Window* still = Find(handle);
        if (!still || still->ended) return;
        const Control& c = still->controls[i];
        if (c.tmpl->kind != ControlKind::OwnerDraw || !c.visible) continue;
        unsigned state = (c.index == still->focus ? ODS_FOCUS : 0u) | (c.enabled ? 0u : ODS_DISABLED);
        DrawControl(*still, c.index, ODA_DRAWENTIRE, state);
    }
}

// Sends WM_DRAWITEM with a recording context and keeps what was drawn in the control's drawing.
// The procedure runs inside, so callers must look the dialog up again before they touch it.
void ScriptUi::DrawControl(Window& dialog, int index, unsigned action, unsigned state) {
    Control& control = dialog.controls[static_cast<std::size_t>(index)];
    WindowHandle handle = dialog.handle;
    DrawItem item;
    item.controlId = control.tmpl->id;
    item.controlIndex = index;
    item.action = action;
    item.state = state;
    // The rectangle starts at 0, 0: an owner-drawn control draws in its own coordinates, not the
    // dialog's.
    item.rect = {0, 0, control.pixels.Width(), control.pixels.Height()};
    auto dc = std::make_unique<RecordingDc>(objects_, StockHandle(StockFont::System),
                                            [this, handle, index](std::vector<DrawOp>& ops) {
                                                // The window is found by handle here because a
                                                // reference taken before the message could be stale
                                                // by the time the operations arrive.
                                                if (Window* w = Find(handle))
                                                    w->controls[static_cast<std::size_t>(index)].drawing.Replace(ops);
                                            });
    dc->iconExists = [this](std::string_view name) {
        // Without a lookup function every icon name counts as existing.
        return !options_.resources.findIcon || options_.resources.findIcon(name) != nullptr;
    };
    dc->SetExtent(item.rect.Width(), item.rect.Height());
    // The item only borrows the context, which is destroyed when this method returns.
    item.dc = dc.get();
    SendMessage(handle, WM_DRAWITEM, static_cast<WParam>(item.controlId), DrawItemParam(item));
}

void ScriptUi::MoveFocus(Window& dialog, int index) {
    if (dialog.focus == index) return;
    int before = dialog.focus;
    // Set before any drawing, so a procedure that runs during the draws already finds the new
    // focus.
    dialog.focus = index;
    // Before the dialog is shown only the number changes; ShowDialog then draws every visible
    // owner-drawn control with the right focus state.
    if (!dialog.shown) return;
    WindowHandle handle = dialog.handle;
    auto isOwnerDrawn = [](const Control& c) { return c.tmpl->kind == ControlKind::OwnerDraw && c.visible; };
    // The control losing the focus is drawn first, then the one gaining it. The first draw can
    // remove the dialog, hence the lookup in between.
    if (before >= 0 && isOwnerDrawn(dialog.controls[static_cast<std::size_t>(before)]))
        DrawControl(dialog, before, ODA_FOCUS, 0);
    Window* still = Find(handle);
    if (still && index >= 0 && isOwnerDrawn(still->controls[static_cast<std::size_t>(index)]))
        DrawControl(*still, index, ODA_FOCUS, ODS_FOCUS);
}

void ScriptUi::SendCommand(Window& dialog, int index, std::uint16_t code) {
    // An index of -1 stands for no control, and the command then carries IDOK.
    int id = index >= 0 ? dialog.controls[static_cast<std::size_t>(index)].tmpl->id : IDOK;
    SendMessage(dialog.handle, WM_COMMAND, static_cast<WParam>(id), MakeCommandParam(index, code));
}

// Runs a modal dialog in a loop of its own. Queued messages and paints go first, and the driver
// takes script steps only when neither is left. The loop ends once EndDialog has marked the dialog
// or the window is gone.
int ScriptUi::DialogBox(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam) {
    const DialogTemplate* tmpl = options_.resources.Dialog(templateName);
    if (!tmpl) return kDialogFailed;
    Window& made = Make(true);
    made.tmpl = tmpl;
    made.dialogProc = std::move(proc);
    made.owner = owner;
    made.modal = true;
    MakeControls(made);
    WindowHandle handle = made.handle;
    // Only an owner that was enabled is disabled here and enabled again at the end. One that
    // another modal window had already disabled stays so.
    bool ownerWasEnabled = owner != kNoWindow && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, false);

    RunInit(made, initParam);
    bool shown = false;
    // The procedure may end the dialog during WM_INITDIALOG. It is then never shown, and the owner
    // hears of no focus change.
    if (Window* dialog = Find(handle); dialog && !dialog->ended) {
        ShowDialog(*dialog);
        OwnerFocusMoved(owner, false);
        shown = true;
    }
    while (true) {
        Window* dialog = Find(handle);
        if (!dialog || dialog->ended) break;
        if (DispatchQueued() || DispatchPaint()) continue;
        driver_.TakeSteps({Target::Kind::Dialog, handle, nullptr});
    }
    // Read from windows_ directly, as the loop also ends when Find gives nothing; alive then tells
    // whether WM_DESTROY is still due. The owner is enabled before that message goes out.
    Window& dialog = windows_.At(handle);
    int result = dialog.result;
    if (ownerWasEnabled) EnableWindow(owner, true);
    if (dialog.alive) {
        dialog.show = ShowState::Hidden;
        SendMessage(handle, WM_DESTROY, 0, 0);
        dialog.alive = false;
    }
    if (shown) OwnerFocusMoved(owner, true);
    driver_.Line(DialogClosedLine(*tmpl, result));
    return result;
}

// While a modal dialog or message box is up the focus is in it: the owner dialog's control
// that had the focus loses it and gets it back afterwards, and an owner-drawn one hears of
// both.
void ScriptUi::OwnerFocusMoved(WindowHandle owner, bool back) {
    Window* dialog = Find(owner);
    // The owner may be no window, a main window or a dialog without a focus. Its focus number is
    // never changed here, which is how the control gets the focus back.
    if (!dialog || !dialog->dialog || dialog->focus < 0) return;
    if (dialog->controls[static_cast<std::size_t>(dialog->focus)].tmpl->kind != ControlKind::OwnerDraw) return;
    DrawControl(*dialog, dialog->focus, ODA_FOCUS, back ? ODS_FOCUS : 0u);
}

// Makes a modeless dialog: it returns without a loop, and the owner stays enabled.
WindowHandle ScriptUi::CreateDialog(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam) {
    const DialogTemplate* tmpl = options_.resources.Dialog(templateName);
    if (!tmpl) return kNoWindow;
    Window& made = Make(true);
    made.tmpl = tmpl;
    made.dialogProc = std::move(proc);
    made.owner = owner;
    MakeControls(made);
    WindowHandle handle = made.handle;
    RunInit(made, initParam);
    if (Window* dialog = Find(handle)) ShowDialog(*dialog);
    // The procedure may have destroyed the dialog during WM_INITDIALOG or its first draws, and a
    // dead handle must not reach the caller.
    return Find(handle) ? handle : kNoWindow;
}

bool ScriptUi::EndDialog(WindowHandle handle, int result) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog || !dialog->modal) return false;
    // This only marks the dialog. DialogBox notices the mark on its next round, then destroys the
    // window and returns the result. Modeless dialogs are refused because no such loop watches
    // them.
    dialog->ended = true;
    dialog->result = result;
    return true;
}

const ControlTemplate* ScriptUi::GetControlTemplate(WindowHandle handle, int controlIndex) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog || controlIndex < 0 || controlIndex >= static_cast<int>(dialog->controls.size()))
        return nullptr;
    return dialog->controls[static_cast<std::size_t>(controlIndex)].tmpl;
}

// ---- Controls ----------------------------------------------------------------------------

ScriptUi::Control* ScriptUi::Resolve(WindowHandle handle, ControlRef ref) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog) return nullptr;
    return ResolveControl(dialog->controls, ref);
}

// The script backend shows nothing but what owner-drawn controls draw.
void ScriptUi::ShowControlChange(WindowHandle handle, ControlModel& control, ControlChange change, int) {
    Window* dialog = Find(handle);
    // Hiding a control draws nothing; showing it or changing what it draws does.
    bool drawAgain = change == ControlChange::Drawing || (change == ControlChange::Visible && control.visible);
    if (!drawAgain || !dialog->shown || control.tmpl->kind != ControlKind::OwnerDraw) return;
    DrawControl(*dialog, control.index, ODA_DRAWENTIRE, control.index == dialog->focus ? ODS_FOCUS : 0u);
}

}  // namespace kiv::script
