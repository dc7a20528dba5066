// The model backend's dialogs and their controls as plain data.
#include <algorithm>

#include "platform/automation/model_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_table.h"

namespace kiv::script {
namespace {

// Dialog units convert by the system font's 7 x 16: x * 7 / 4, y * 16 / 8.
constexpr int kDialogCharWidth = 7;
constexpr int kDialogCharHeight = 16;

}  // namespace

// ---- Dialogs -----------------------------------------------------------------------------

void ModelUi::DialogMade(WindowModel& model) {
    auto& dialog = static_cast<Window&>(model);
    const DialogTemplate& tmpl = *dialog.tmpl;
    // Each edge is converted by itself, so the integer division rounds edges, not sizes, and
    // controls that touch in the template still touch in pixels. With x = 1 and cx = 2 the left
    // edge is 7 / 4 = 1 and the right 21 / 4 = 5: 4 pixels wide, where converting cx alone would
    // give 3.
    dialog.outer = {tmpl.x * kDialogCharWidth / 4, tmpl.y * kDialogCharHeight / 8,
                    (tmpl.x + tmpl.cx) * kDialogCharWidth / 4, (tmpl.y + tmpl.cy) * kDialogCharHeight / 8};
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const ControlTemplate& ct = tmpl.controls[i];
        Control control;
        // Fills only the ControlModel part of the control; the pixel rectangle is set below. The
        // index given here is the control's place in dialog.controls, which the other methods use
        // to reach it.
        static_cast<ControlModel&>(control) = ModelOfTemplate(ct, static_cast<int>(i), driver_.ListCapacity());
        control.pixels = {ct.x * kDialogCharWidth / 4, ct.y * kDialogCharHeight / 8,
                          (ct.x + ct.cx) * kDialogCharWidth / 4, (ct.y + ct.cy) * kDialogCharHeight / 8};
        dialog.controls.push_back(std::move(control));
    }
}

void ModelUi::ShowDialog(WindowModel& model) {
    auto& dialog = static_cast<Window&>(model);
    dialog.invalid = ClientOf(dialog);
    WindowHandle handle = dialog.handle;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        // Drawing a control runs the dialog's procedure, which may end the dialog; the remaining
        // controls are then left undrawn.
        Window* still = Find(handle);
        if (!still || still->ended) return;
        const Control& c = still->controls[i];
        if (c.tmpl->kind != ControlKind::OwnerDraw || !c.visible) continue;
        unsigned state = (c.index == still->focus ? ODS_FOCUS : 0u) | (c.enabled ? 0u : ODS_DISABLED);
        DrawControl(*still, c.index, ODA_DRAWENTIRE, state);
    }
}

// Has the dialog's procedure draw one owner-drawn control: WM_DRAWITEM carries a recording
// context, and the operations recorded there replace the control's earlier drawing. The item and
// its context live only for this call.
void ModelUi::DrawControl(Window& dialog, int index, unsigned action, unsigned state) {
    Control& control = dialog.controls[static_cast<std::size_t>(index)];
    WindowHandle handle = dialog.handle;
    DrawItem item;
    item.controlId = control.tmpl->id;
    item.controlIndex = index;
    item.action = action;
    item.state = state;
    // The control draws from its own corner at (0, 0), not at its place in the dialog.
    item.rect = {0, 0, control.pixels.Width(), control.pixels.Height()};
    auto dc = std::make_unique<RecordingDc>(objects_, StockHandle(StockFont::System),
                                            [this, handle, index](std::vector<DrawOp>& ops) {
                                                // Looked up by handle, because the procedure may
                                                // have destroyed the window by the time the
                                                // operations arrive.
                                                if (Window* w = Find(handle))
                                                    w->controls[static_cast<std::size_t>(index)].drawing.Replace(ops);
                                            });
    dc->iconExists = [this](std::string_view name) {
        // Without a findIcon function every icon name counts as present.
        return !Resources().findIcon || Resources().findIcon(name) != nullptr;
    };
    dc->SetExtent(item.rect.Width(), item.rect.Height());
    item.dc = dc.get();
    SendMessage(handle, WM_DRAWITEM, static_cast<WParam>(item.controlId), DrawItemParam(item));
}

// The old control is drawn without the focus before the new one is drawn with it. An index below 0
// leaves no control focused.
void ModelUi::MoveFocus(Window& dialog, int index) {
    if (dialog.focus == index) return;
    int before = dialog.focus;
    dialog.focus = index;
    // Before the dialog is shown only the index is kept; ShowDialog later draws the focused
    // control with ODS_FOCUS.
    if (!dialog.shown) return;
    WindowHandle handle = dialog.handle;
    auto isOwnerDrawn = [](const Control& c) { return c.tmpl->kind == ControlKind::OwnerDraw && c.visible; };
    if (before >= 0 && isOwnerDrawn(dialog.controls[static_cast<std::size_t>(before)]))
        DrawControl(dialog, before, ODA_FOCUS, 0);
    // The first drawing ran the procedure, so the window is looked up again before the second.
    Window* still = Find(handle);
    if (still && index >= 0 && isOwnerDrawn(still->controls[static_cast<std::size_t>(index)]))
        DrawControl(*still, index, ODA_FOCUS, ODS_FOCUS);
}

void ModelUi::SendCommand(Window& dialog, int index, std::uint16_t code, bool byKeyboard) {
    // An index below 0 stands for no control, and the command then carries IDOK.
    int id = index >= 0 ? dialog.controls[static_cast<std::size_t>(index)].tmpl->id : IDOK;
    SendMessage(dialog.handle, WM_COMMAND, static_cast<WParam>(id), MakeCommandParam(index, code, byKeyboard));
}

// The steps act on the dialog whenever nothing else waits.
void ModelUi::RunModalLoop(WindowModel& dialog) {
    WindowHandle handle = dialog.handle;
    while (true) {
        Window* still = Find(handle);
        if (!still || still->ended) break;
        // One message or paint is handled per round, and the dialog is looked up again after it,
        // since any of them may end it. Steps are taken only once both queues have nothing left,
        // so a step meets a dialog that is up to date.
        if (DispatchQueued() || DispatchPaint()) continue;
        driver_.TakeSteps({Target::Kind::Dialog, handle, nullptr});
    }
}

// While a modal dialog or message box is up the focus is in it: the owner dialog's control
// that had the focus loses it and gets it back afterwards, and an owner-drawn one hears of
// both.
void ModelUi::OwnerFocusMoved(WindowHandle owner, bool back) {
    Window* dialog = Find(owner);
    // dialog->focus itself stays unchanged throughout, which is how the same control gets the
    // focus back.
    if (!dialog || !dialog->dialog || dialog->focus < 0) return;
    if (dialog->controls[static_cast<std::size_t>(dialog->focus)].tmpl->kind != ControlKind::OwnerDraw) return;
    DrawControl(*dialog, dialog->focus, ODA_FOCUS, back ? ODS_FOCUS : 0u);
}

// ---- Controls ----------------------------------------------------------------------------

ModelUi::Control* ModelUi::Resolve(WindowHandle handle, ControlRef ref) {
    // Null for a window that is gone or is no dialog. The pointer leads into the dialog's own
    // control list, so it must not be kept past a message that could destroy the dialog.
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog) return nullptr;
    return ResolveControl(dialog->controls, ref);
}

// A model backend shows nothing but what owner-drawn controls draw.
void ModelUi::ShowControlChange(WindowHandle handle, ControlModel& control, ControlChange change, int) {
    Window* dialog = Find(handle);
    // A control that becomes visible needs drawing; one that is hidden does not, and other changes
    // leave the recorded drawing as it is.
    bool drawAgain = change == ControlChange::Drawing || (change == ControlChange::Visible && control.visible);
    if (!drawAgain || !dialog->shown || control.tmpl->kind != ControlKind::OwnerDraw) return;
    DrawControl(*dialog, control.index, ODA_DRAWENTIRE, control.index == dialog->focus ? ODS_FOCUS : 0u);
}

}  // namespace kiv::script
