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
    dialog.outer = {tmpl.x * kDialogCharWidth / 4, tmpl.y * kDialogCharHeight / 8,
                    (tmpl.x + tmpl.cx) * kDialogCharWidth / 4, (tmpl.y + tmpl.cy) * kDialogCharHeight / 8};
    dialog.title = std::string(tmpl.caption);
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) {
        const ControlTemplate& ct = tmpl.controls[i];
        Control control;
        control.tmpl = &ct;
        control.index = static_cast<int>(i);
        control.text = std::string(ct.text);
        control.enabled = !(ct.flags & CF_DISABLED);
        control.visible = !(ct.flags & CF_HIDDEN);
        control.capacity = driver_.ListCapacity();
        control.pixels = {ct.x * kDialogCharWidth / 4, ct.y * kDialogCharHeight / 8,
                          (ct.x + ct.cx) * kDialogCharWidth / 4, (ct.y + ct.cy) * kDialogCharHeight / 8};
        dialog.controls.push_back(std::move(control));
    }
}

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
    WindowHandle handle = dialog.handle;
    bool setFocus = SendMessage(handle, WM_INITDIALOG, 0, initParam) != 0;
    Window* still = Find(handle);
    if (!still) return;
    if (setFocus && still->focus < 0) still->focus = FirstFocusable(*still);
    LogDialogOpen(*still);
}

void ScriptUi::ShowDialog(Window& dialog) {
    dialog.shown = true;
    dialog.show = ShowState::Normal;
    dialog.invalid = ClientOf(dialog);
    WindowHandle handle = dialog.handle;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        Window* still = Find(handle);
        if (!still || still->ended) return;
        const Control& c = still->controls[i];
        if (c.tmpl->kind != ControlKind::OwnerDraw || !c.visible) continue;
        unsigned state = (c.index == still->focus ? ODS_FOCUS : 0u) | (c.enabled ? 0u : ODS_DISABLED);
        DrawControl(*still, c.index, ODA_DRAWENTIRE, state);
    }
}

void ScriptUi::DrawControl(Window& dialog, int index, unsigned action, unsigned state) {
    Control& control = dialog.controls[static_cast<std::size_t>(index)];
    WindowHandle handle = dialog.handle;
    DrawItem item;
    item.controlId = control.tmpl->id;
    item.controlIndex = index;
    item.action = action;
    item.state = state;
    item.rect = {0, 0, control.pixels.Width(), control.pixels.Height()};
    auto dc = std::make_unique<RecordingDc>(objects_, StockHandle(StockFont::System),
                                            [this, handle, index](std::vector<DrawOp>& ops) {
                                                if (Window* w = Find(handle))
                                                    w->controls[static_cast<std::size_t>(index)].drawing.Replace(ops);
                                            });
    dc->iconExists = [this](std::string_view name) {
        return !options_.resources.findIcon || options_.resources.findIcon(name) != nullptr;
    };
    dc->SetExtent(item.rect.Width(), item.rect.Height());
    item.dc = dc.get();
    SendMessage(handle, WM_DRAWITEM, static_cast<WParam>(item.controlId), DrawItemParam(item));
}

void ScriptUi::MoveFocus(Window& dialog, int index) {
    if (dialog.focus == index) return;
    int before = dialog.focus;
    dialog.focus = index;
    if (!dialog.shown) return;
    WindowHandle handle = dialog.handle;
    auto isOwnerDrawn = [](const Control& c) { return c.tmpl->kind == ControlKind::OwnerDraw && c.visible; };
    if (before >= 0 && isOwnerDrawn(dialog.controls[static_cast<std::size_t>(before)]))
        DrawControl(dialog, before, ODA_FOCUS, 0);
    Window* still = Find(handle);
    if (still && index >= 0 && isOwnerDrawn(still->controls[static_cast<std::size_t>(index)]))
        DrawControl(*still, index, ODA_FOCUS, ODS_FOCUS);
}

void ScriptUi::SendCommand(Window& dialog, int index, std::uint16_t code, bool byKeyboard) {
    int id = index >= 0 ? dialog.controls[static_cast<std::size_t>(index)].tmpl->id : IDOK;
    SendMessage(dialog.handle, WM_COMMAND, static_cast<WParam>(id), MakeCommandParam(index, code, byKeyboard));
}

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
    bool ownerWasEnabled = owner != kNoWindow && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, false);

    RunInit(made, initParam);
    bool shown = false;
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
    if (!dialog || !dialog->dialog || dialog->focus < 0) return;
    if (dialog->controls[static_cast<std::size_t>(dialog->focus)].tmpl->kind != ControlKind::OwnerDraw) return;
    DrawControl(*dialog, dialog->focus, ODA_FOCUS, back ? ODS_FOCUS : 0u);
}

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
    return Find(handle) ? handle : kNoWindow;
}

bool ScriptUi::EndDialog(WindowHandle handle, int result) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog || !dialog->modal) return false;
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

ScriptUi::Control* ScriptUi::ResolveList(WindowHandle handle, ControlRef ref) {
    Control* control = Resolve(handle, ref);
    return control && control->tmpl->kind == ControlKind::ListBox ? control : nullptr;
}

void ScriptUi::SetDlgItemText(WindowHandle dialog, ControlRef ref, const std::string& text) {
    if (Control* c = Resolve(dialog, ref)) c->text = text;
}

std::string ScriptUi::GetDlgItemText(WindowHandle dialog, ControlRef ref, std::size_t maxChars) {
    Control* c = Resolve(dialog, ref);
    if (!c) return "";
    return c->text.substr(0, maxChars);
}

void ScriptUi::CheckDlgButton(WindowHandle dialog, ControlRef ref, bool checked) {
    if (Control* c = Resolve(dialog, ref)) c->checked = checked;
}

bool ScriptUi::IsDlgButtonChecked(WindowHandle dialog, ControlRef ref) {
    Control* c = Resolve(dialog, ref);
    return c && c->checked;
}

void ScriptUi::EnableDlgItem(WindowHandle dialog, ControlRef ref, bool enable) {
    if (Control* c = Resolve(dialog, ref)) c->enabled = enable;
}

bool ScriptUi::IsDlgItemEnabled(WindowHandle dialog, ControlRef ref) {
    Control* c = Resolve(dialog, ref);
    return c && c->enabled;
}

void ScriptUi::ShowDlgItem(WindowHandle handle, ControlRef ref, bool show) {
    Control* c = Resolve(handle, ref);
    if (!c || c->visible == show) return;
    c->visible = show;
    Window* dialog = Find(handle);
    if (show && dialog->shown && c->tmpl->kind == ControlKind::OwnerDraw)
        DrawControl(*dialog, c->index, ODA_DRAWENTIRE, c->index == dialog->focus ? ODS_FOCUS : 0u);
}

void ScriptUi::SetDlgItemFocus(WindowHandle handle, ControlRef ref) {
    Control* c = Resolve(handle, ref);
    if (c) MoveFocus(*Find(handle), c->index);
}

void ScriptUi::LimitDlgItemText(WindowHandle dialog, ControlRef ref, int maxChars) {
    if (Control* c = Resolve(dialog, ref)) c->limit = maxChars <= 0 ? 30000 : maxChars;
}

void ScriptUi::SetDlgItemFont(WindowHandle, ControlRef, FontHandle) {}

void ScriptUi::SetDlgItemRedraw(WindowHandle dialog, ControlRef ref, bool redraw) {
    if (Control* c = Resolve(dialog, ref)) c->redraw = redraw;
}

void ScriptUi::InvalidateDlgItem(WindowHandle handle, ControlRef ref) {
    Control* c = Resolve(handle, ref);
    Window* dialog = Find(handle);
    if (c && dialog && dialog->shown && c->visible && c->tmpl->kind == ControlKind::OwnerDraw)
        DrawControl(*dialog, c->index, ODA_DRAWENTIRE, c->index == dialog->focus ? ODS_FOCUS : 0u);
}

int ScriptUi::ListAddString(WindowHandle dialog, ControlRef ref, const std::string& text) {
    Control* c = ResolveList(dialog, ref);
    if (!c) return LB_ERR;
    if (static_cast<int>(c->lines.size()) >= c->capacity) return LB_ERRSPACE;
    auto at = c->lines.end();
    if (c->tmpl->flags & CF_SORT)
        at = std::upper_bound(c->lines.begin(), c->lines.end(), text,
                              [](const std::string& t, const ListLine& line) { return t < line.text; });
    int index = static_cast<int>(at - c->lines.begin());
    c->lines.insert(at, {text, 0});
    if (c->selected >= index) ++c->selected;
    return index;
}

int ScriptUi::ListInsertString(WindowHandle dialog, ControlRef ref, int index, const std::string& text) {
    Control* c = ResolveList(dialog, ref);
    if (!c) return LB_ERR;
    if (index < -1 || index > static_cast<int>(c->lines.size())) return LB_ERR;
    if (static_cast<int>(c->lines.size()) >= c->capacity) return LB_ERRSPACE;
    if (index == -1) index = static_cast<int>(c->lines.size());
    c->lines.insert(c->lines.begin() + index, {text, 0});
    if (c->selected >= index) ++c->selected;
    return index;
}

int ScriptUi::ListDeleteString(WindowHandle dialog, ControlRef ref, int index) {
    Control* c = ResolveList(dialog, ref);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    c->lines.erase(c->lines.begin() + index);
    if (c->selected == index) c->selected = LB_ERR;
    else if (c->selected > index) --c->selected;
    return static_cast<int>(c->lines.size());
}

int ScriptUi::ListGetCount(WindowHandle dialog, ControlRef ref) {
    Control* c = ResolveList(dialog, ref);
    return c ? static_cast<int>(c->lines.size()) : 0;
}

std::string ScriptUi::ListGetText(WindowHandle dialog, ControlRef ref, int index) {
    Control* c = ResolveList(dialog, ref);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return "";
    return c->lines[static_cast<std::size_t>(index)].text;
}

int ScriptUi::ListSetItemData(WindowHandle dialog, ControlRef ref, int index, std::int32_t data) {
    Control* c = ResolveList(dialog, ref);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    c->lines[static_cast<std::size_t>(index)].data = data;
    return 0;
}

std::int32_t ScriptUi::ListGetItemData(WindowHandle dialog, ControlRef ref, int index) {
    Control* c = ResolveList(dialog, ref);
    if (!c || index < 0 || index >= static_cast<int>(c->lines.size())) return LB_ERR;
    return c->lines[static_cast<std::size_t>(index)].data;
}

int ScriptUi::ListGetCurSel(WindowHandle dialog, ControlRef ref) {
    Control* c = ResolveList(dialog, ref);
    return c ? c->selected : LB_ERR;
}

int ScriptUi::ListSetCurSel(WindowHandle dialog, ControlRef ref, int index) {
    Control* c = ResolveList(dialog, ref);
    if (!c) return LB_ERR;
    if (index < 0) {
        c->selected = LB_ERR;
        return LB_ERR;
    }
    if (index >= static_cast<int>(c->lines.size())) return LB_ERR;
    c->selected = index;
    return index;
}

void ScriptUi::ListResetContent(WindowHandle dialog, ControlRef ref) {
    if (Control* c = ResolveList(dialog, ref)) {
        c->lines.clear();
        c->selected = LB_ERR;
    }
}

}  // namespace kiv::script
