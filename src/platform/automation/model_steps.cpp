// The model backend's side of the steps: what the scripted user's hand does to the plain
// data of windows, dialogs and menus, what a control shows, and the transcript lines of
// dialogs, message boxes and menus. The steps themselves are the script driver's.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/automation/model_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_keys.h"
#include "platform/ui/window_table.h"

namespace kiv::script {

// ---- Message boxes -------------------------------------------------------------------------

// The steps answer the box whenever nothing else waits.
int ModelUi::AskUser(const BoxRequest& request) {
    Box box{request.caption, request.text, request.icon, request.buttons, 0};
    while (box.answer == 0) {
        if (DispatchQueued() || DispatchPaint()) continue;
        driver_.TakeSteps({Target::Kind::Box, kNoWindow, &box});
    }
    return box.answer;
}

// ---- What the user sees ---------------------------------------------------------------------

std::optional<WindowView> ModelUi::ViewOf(WindowHandle handle) { return ViewOfWindow(Find(handle)); }

WindowHandle ModelUi::FindModelessDialogNamed(std::string_view name) { return FindModelessDialog(Windows(), name); }

ControlState ModelUi::ReadControl(WindowHandle handle, int index) {
    Window& dialog = *Find(handle);
    return StateOf(dialog, dialog.controls[static_cast<std::size_t>(index)]);
}

ControlState ModelUi::StateOf(const Window& dialog, const Control& control) const {
    return StateOfModel(control, NameOfControl(dialog.controls, control), control.index == dialog.focus);
}

CommandView ModelUi::FindCommand(WindowHandle handle, int id) {
    return ViewOfCommand(Menus().Find(Find(handle)->menu), id);
}

// ---- What the user does ----------------------------------------------------------------------

void ModelUi::TypeInto(WindowHandle handle, int index, const std::string& utf8) {
    MoveFocus(*Find(handle), index);
    Control& field = *Resolve(handle, ControlRef::At(0, index));
    std::string typed;
    for (char c : Utf8ToAnsi(utf8)) {
        if ((field.tmpl->flags & CF_NUMBER) && (c < '0' || c > '9')) continue;
        if ((field.tmpl->flags & CF_UPPERCASE) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        typed += c;
    }
    field.text = typed.substr(0, static_cast<std::size_t>(field.limit));
    SendCommand(*Find(handle), field.index, EN_CHANGE);
}

void ModelUi::ClickControl(WindowHandle handle, int index) {
    Window& dialog = *Find(handle);
    if (dialog.controls[static_cast<std::size_t>(index)].tmpl->kind == ControlKind::OwnerDraw) {
        PressControl(handle, index);
        return;
    }
    MoveFocus(dialog, index);
    if (Window* still = Find(handle)) SendCommand(*still, index, BN_CLICKED);
}

void ModelUi::PressControl(WindowHandle handle, int index) {
    Window& dialog = *Find(handle);
    MoveFocus(dialog, index);
    for (unsigned state : {ODS_SELECTED | ODS_FOCUS, static_cast<unsigned>(ODS_FOCUS)}) {
        Window* still = Find(handle);
        if (!still || still->ended) return;
        DrawControl(*still, index, ODA_SELECT, state);
    }
    if (Window* still = Find(handle); still && !still->ended) SendCommand(*still, index, BN_CLICKED);
}

void ModelUi::SelectLine(WindowHandle handle, int index, int line) {
    MoveFocus(*Find(handle), index);
    Control& list = *Resolve(handle, ControlRef::At(0, index));
    list.selected = line;
    if (list.tmpl->flags & CF_NOTIFY) SendCommand(*Find(handle), index, LBN_SELCHANGE);
}

void ModelUi::ClickLineAgain(WindowHandle handle, int index, int) {
    Window& dialog = *Find(handle);
    if (dialog.ended) return;
    if (dialog.controls[static_cast<std::size_t>(index)].tmpl->flags & CF_NOTIFY)
        SendCommand(dialog, index, LBN_DBLCLK);
}

void ModelUi::KeyIn(WindowHandle handle, const std::string& word) {
    WParam key = DialogKeyOf(word);
    // The procedure is offered the key first.
    if (SendMessage(handle, WM_KEYDOWN, key, Find(handle)->focus) != 0) return;
    Window* offered = Find(handle);
    if (!offered || offered->ended) return;
    ModelKeys dialog = KeysOf(handle);
    switch (key) {
    case VK_RETURN: PressEnter(dialog); return;
    case VK_ESCAPE: PressEscape(dialog); return;
    case VK_TAB: PressTab(dialog, 1); return;
    case VK_SPACE: PressSpace(*offered); return;
    default: StepArrow(*offered, key == VK_DOWN || key == VK_RIGHT ? 1 : -1, key == VK_UP || key == VK_DOWN);
    }
}

// Space presses the button with the focus: an owner-drawn one as the mouse does, the
// others are clicked.
void ModelUi::PressSpace(Window& dialog) {
    if (dialog.focus < 0) return;
    const Control& focused = dialog.controls[static_cast<std::size_t>(dialog.focus)];
    if (!IsButton(focused.tmpl->kind) || !focused.enabled || !focused.visible) return;
    if (focused.tmpl->kind == ControlKind::OwnerDraw) PressControl(dialog.handle, focused.index);
    else SendCommand(dialog, focused.index, BN_CLICKED);
}

// Up and down: a list box moves its selection one line (the user's change, so it notifies,
// saying the keyboard made it); left and right leave a list box alone. Elsewhere every arrow
// moves the focus within the group of controls.
void ModelUi::StepArrow(Window& dialog, int direction, bool vertical) {
    if (dialog.focus < 0) return;
    Control& focused = dialog.controls[static_cast<std::size_t>(dialog.focus)];
    if (focused.tmpl->kind == ControlKind::ListBox) {
        if (!vertical) return;
        int to = ListLineAfterArrow(focused.selected, static_cast<int>(focused.lines.size()), direction);
        if (to == focused.selected) return;
        focused.selected = to;
        if (focused.tmpl->flags & CF_NOTIFY) SendCommand(dialog, focused.index, LBN_SELCHANGE, true);
        return;
    }
    ModelKeys view = KeysOf(dialog.handle);
    MoveInGroup(view, direction);
}

void ModelUi::HighlightCommand(int id) {
    WindowHandle main_ = TheMainWindow();
    Window* main = Find(main_);
    std::vector<MenuItemModel*> path;
    MenuItemModel* item = FindMenuItem(Menus().Find(main->menu)->items, id, &path);
    // The user goes through the pop-ups to the item: each is highlighted on the way.
    for (MenuItemModel* popup : path)
        SendMessage(main_, WM_MENUSELECT, 0, MakeLong(static_cast<std::uint16_t>(popup->flags), 0));
    SendMessage(main_, WM_MENUSELECT, static_cast<WParam>(id), MakeLong(static_cast<std::uint16_t>(item->flags), 0));
    SendMessage(main_, WM_MENUSELECT, 0, MakeLong(kMenuClosed, 0));
}

int ModelUi::ProgramEnds(int exitCode) { return driver_.EndProgram(exitCode); }

void ModelUi::EndTheSession() {
    bool agreed = AskEndSession(*this, SessionWindows(Windows()),
                                [this](bool agreed) { driver_.Line(EndSessionLine(agreed)); });
    // The desktop ends a program that agreed to the end of the session.
    if (agreed) driver_.EndRun(EndProgram(0));
}

// ---- Transcript lines ------------------------------------------------------------------------

void ModelUi::WriteMenuOf(WindowHandle handle, const LineSink& line) {
    WriteMenu(Menus().Find(Find(handle)->menu), line);
}

std::vector<std::string> ModelUi::Screen(WindowHandle handle) {
    std::vector<std::string> lines;
    Window* window = Find(handle);
    if (!window) return lines;
    lines.push_back(ScreenLine(window->dialog ? window->tmpl : nullptr, window->title));
    for (const DrawOp& op : window->screen.Ops()) lines.push_back("  " + DescribeOp(op));
    for (const Control& c : window->controls) {
        if (c.tmpl->kind != ControlKind::OwnerDraw) continue;
        lines.push_back("  owner " + NameOfControl(window->controls, c) + " at (" + std::to_string(c.pixels.left) +
                        "," + std::to_string(c.pixels.top) + ")");
        for (const DrawOp& op : c.drawing.Ops()) lines.push_back("    " + DescribeOp(op));
    }
    return lines;
}

}  // namespace kiv::script
