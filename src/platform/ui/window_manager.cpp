/*
 * Implements the window calls on a model of windows, dialogs, menus, timers and messages, and
 * tells the backend through the overridden driver methods what to show. A typical call looks up
 * the model by handle, changes it, then calls the driver, so the backend sees the new state.
 * SendMessage runs program code that may destroy the very window being worked on, so model
 * pointers are looked up again after it before further use. Modal dialogs and message boxes
 * disable their owner while they are up and enable it again only if they found it enabled.
 */
#include "platform/ui/window_manager.h"

#include "platform/profile.h"
#include "platform/ui/gdi_objects.h"

#include <algorithm>
#include <utility>

namespace kiv {

// The log may be null; each use of it below tests for that first.
WindowManager::WindowManager(ResourceLookup resources, WindowLog* log) : resources_(std::move(resources)), log_(log) {}

// ---- Windows ---------------------------------------------------------------------------

bool WindowManager::RegisterClass(const WindowClass& windowClass) { return classes_.Register(windowClass); }

// Fills the whole model before MainWindowMade, so that the native window can be built from it, and
// sends WM_CREATE last. The outer rectangle holds edges, not sizes: x 10 and cx 200 give a right
// edge of 210. An unknown class gives kNoWindow and makes nothing.
WindowHandle WindowManager::CreateWindow(const std::string& className, const std::string& title, std::uint32_t style,
                                         int x, int y, int cx, int cy, WindowHandle owner) {
    const WindowClass* found = classes_.Find(className);
    if (!found) return kNoWindow;
    WindowModel& window = MakeModel(false);
    // The procedure is held by a shared pointer so that SendMessage can keep it alive for the
    // length of a call.
    window.proc = std::make_shared<WindowProc>(found->proc);
    window.className = found->name;
    window.iconName = found->iconName;
    window.background = found->background;
    window.title = title;
    window.style = style;
    window.owner = owner;
    window.outer = {x, y, x + cx, y + cy};
    MainWindowMade(window);
    WindowHandle handle = window.handle;
    // The first window without an owner becomes the main one. This is set before WM_CREATE, so
    // code run by that message finds it in place.
    if (main_ == kNoWindow && owner == kNoWindow) main_ = handle;
    // A procedure refuses its window by answering -1 to WM_CREATE; the window then goes the normal
    // way, with WM_DESTROY.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return kNoWindow;
    }
    // The procedure may have destroyed the window during WM_CREATE without answering -1, so the
    // handle is tested again.
    return FindModel(handle) ? handle : kNoWindow;
}

bool WindowManager::DestroyWindow(WindowHandle handle) {
    WindowModel* window = FindModel(handle);
    if (!window) return false;
    // Worked out before the state is set to hidden below, which would lose the answer. A modal
    // dialog is left out because DialogBox logs its closing itself, and a plain window counts only
    // if it was not hidden.
    bool told = window->dialog ? !window->modal && window->tmpl : window->show != ShowState::Hidden;
    if (told && log_) log_->WindowClosed(*window);
    window->show = ShowState::Hidden;
    WindowHiding(*window);
    SendMessage(handle, WM_DESTROY, 0, 0);
    // Windows are kept (dead) until the Ui ends: a procedure may be running for it now.
    if (WindowModel* still = FindModel(handle)) {
        // Marked dead only after WM_DESTROY, so that the procedure can still use its handle while
        // it cleans up.
        still->alive = false;
        WindowGone(*still);
    }
    // Done last, so a timer that the procedure sets during WM_DESTROY is killed as well.
    timers_.KillAll(handle);
    return true;
}

bool WindowManager::IsWindow(WindowHandle window) { return FindModel(window) != nullptr; }

// Dialogs are left out; their opening and closing have log entries of their own.
void WindowManager::LogShow(const WindowModel& window) {
    if (!window.dialog && log_) log_->WindowShowState(window);
}

// The client area is asked for at the moment of sending, so callers must have changed the state or
// size, and told the backend, beforehand.
void WindowManager::SendSize(WindowModel& window) {
    SizeParams size = SizeParamsOf(window.show, ClientOf(window));
    SendMessage(window.handle, WM_SIZE, size.type, size.size);
}

// The result is whether the window was visible before, not whether the call worked: showing a
// hidden window gives false, and so does an unknown handle. A real change goes in the order model,
// log, native window, repaint, WM_SIZE, WindowShown.
bool WindowManager::ShowWindow(WindowHandle handle, ShowCommand command) {
    WindowModel* window = FindModel(handle);
    if (!window) return false;
    ShowState before = window->show;
    ShowState after = ShowStateAfter(before, command);
    if (after == before) {
        // Showing a window that is shown still brings it up, as SW_SHOW does: a later start
        // of Kiv raises the running one's window this way.
        if (after == ShowState::Normal && (command == ShowCommand::Show || command == ShowCommand::ShowNormal))
            BringToFront(*window);
        return before != ShowState::Hidden;
    }
    // The state is set before the native window changes, so that its own report of the
    // change finds nothing new.
    window->show = after;
    LogShow(*window);
    ShowStateChanged(*window, command);
    if (after == ShowState::Normal) InvalidateClient(*window);
    if (after != ShowState::Hidden) SendSize(*window);
    // The procedure may have destroyed the window while handling WM_SIZE, so the old pointer is
    // not used here.
    if (WindowModel* still = FindModel(handle); still && after != ShowState::Hidden) WindowShown(*still);
    return before != ShowState::Hidden;
}

ShowState WindowManager::GetShowState(WindowHandle handle) {
    WindowModel* window = FindModel(handle);
    return window ? window->show : ShowState::Hidden;
}

// The top left corner stays and the right and bottom edges move: a window at 10, 20 resized to 200
// by 80 ends at 210, 100. An unchanged size succeeds without telling anyone.
bool WindowManager::SetWindowSize(WindowHandle handle, int cx, int cy) {
    WindowModel* window = FindModel(handle);
    if (!window) return false;
    if (window->outer.Width() == cx && window->outer.Height() == cy) return true;
    window->outer.right = window->outer.left + cx;
    window->outer.bottom = window->outer.top + cy;
    WindowResized(*window);
    // A hidden window gets no WM_SIZE now; ShowWindow sends it with the current client area when
    // the window is shown.
    if (window->show == ShowState::Normal) {
        InvalidateClient(*window);
        SendSize(*window);
    }
    return true;
}

Rect WindowManager::GetWindowRect(WindowHandle handle) {
    WindowModel* window = FindModel(handle);
    // Asks the backend instead of reading the model, since a backend can override WindowPlace to
    // give the place on the screen now.
    return window ? WindowPlace(*window) : Rect{};
}

Rect WindowManager::GetClientRect(WindowHandle handle) {
    WindowModel* window = FindModel(handle);
    return window ? ClientOf(*window) : Rect{};
}

void WindowManager::SetWindowText(WindowHandle handle, const std::string& text) {
    WindowModel* window = FindModel(handle);
    if (!window) return;
    window->title = text;
    TitleChanged(*window);
}

std::string WindowManager::GetWindowText(WindowHandle handle) {
    WindowModel* window = FindModel(handle);
    return window ? window->title : "";
}

// A disabled window takes no input; the dialogs it owns stay usable.
bool WindowManager::EnableWindow(WindowHandle handle, bool enable) {
    WindowModel* window = FindModel(handle);
    if (!window) return false;
    // This earlier state is the result, so false means either that the window was enabled already
    // or that there is no such window. The backend is told even when nothing changes and gets the
    // old state to compare.
    bool wasDisabled = !window->enabled;
    window->enabled = enable;
    EnabledChanged(*window, !wasDisabled);
    return wasDisabled;
}

bool WindowManager::IsWindowEnabled(WindowHandle handle) {
    WindowModel* window = FindModel(handle);
    return window && window->enabled;
}

int WindowManager::GetSystemMetrics(SystemMetric metric) {
    // Icon sizes are fixed at 32 for every backend; only the other metrics are passed on.
    if (metric == SystemMetric::CxIcon || metric == SystemMetric::CyIcon) return 32;
    return SystemMetricOf(metric);
}

Colour WindowManager::GetSysColor(SysColour colour) { return DesktopSysColour(colour); }

// Also serves windows that have no procedure. A procedure that wants to ask the user before
// closing must handle WM_CLOSE itself, since the default destroys the window at once; the 1 for
// WM_QUERYENDSESSION agrees to the end of the session.
LResult WindowManager::DefWindowProc(WindowHandle window, Msg message, WParam, LParam) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_QUERYENDSESSION: return 1;
    default: return 0;
    }
}

// ---- Messages ----------------------------------------------------------------------------

LResult WindowManager::SendMessage(WindowHandle handle, Msg message, WParam wParam, LParam lParam) {
    if (handle == kBroadcastWindow) {
        // Each handle goes through SendMessage again and is looked up when its turn comes. The
        // answers are dropped.
        for (WindowHandle h : BroadcastWindows(windows_)) SendMessage(h, message, wParam, lParam);
        return 0;
    }
    WindowModel* window = FindModel(handle);
    if (!window) return 0;
    if (window->dialog) {
        // A copy: the procedure may destroy its own dialog.
        std::shared_ptr<DialogProc> proc = window->dialogProc;
        if (!proc || !*proc) return 0;
        // A dialog procedure's answer is reduced to 1 or 0, whether it handled the message or not.
        return (*proc)(handle, message, wParam, lParam) ? 1 : 0;
    }
    // Copied for the same reason as the dialog's procedure above: the function must outlive a call
    // that destroys its window.
    std::shared_ptr<WindowProc> proc = window->proc;
    if (!proc || !*proc) return DefWindowProc(handle, message, wParam, lParam);
    return (*proc)(handle, message, wParam, lParam);
}

bool WindowManager::PostMessage(WindowHandle handle, Msg message, WParam wParam, LParam lParam) {
    // The handle is checked when the message is posted, so a bad one fails here and not later in
    // the loop.
    if (handle != kBroadcastWindow && !FindModel(handle)) return false;
    messages_.Post(handle, message, wParam, lParam);
    MessagesWaiting();
    return true;
}

void WindowManager::PostQuitMessage(int exitCode) {
    messages_.RequestQuit(exitCode);
    MessagesWaiting();
}

// ---- Painting, drawing objects, the beep -----------------------------------------------------

void WindowManager::UpdateWindow(WindowHandle handle) {
    if (WindowModel* window = FindModel(handle)) PaintNow(*window);
}

void WindowManager::InvalidateRect(WindowHandle handle, const Rect* rect, bool erase) {
    // A null rectangle stands for the whole client area as it is now.
    if (WindowModel* window = FindModel(handle)) Invalidate(*window, rect ? *rect : ClientOf(*window), erase);
}

void WindowManager::NameArea(WindowHandle handle, const Rect& area, const std::string& words) {
    if (WindowModel* window = FindModel(handle)) AreaNamed(*window, area, words);
}

PenHandle WindowManager::GetStockPen(StockPen pen) { return StockHandle(pen); }
BrushHandle WindowManager::GetStockBrush(StockBrush brush) { return StockHandle(brush); }
FontHandle WindowManager::GetStockFont(StockFont font) { return StockHandle(font); }

std::unique_ptr<Profile> WindowManager::OpenDesktopProfile() { return DesktopProfile(); }

void WindowManager::Beep() {
    if (log_) log_->Beeped();
    SoundBeep();
}

// ---- Timers ------------------------------------------------------------------------------

bool WindowManager::SetTimer(WindowHandle window, unsigned id, unsigned intervalMs) {
    if (!FindModel(window) || RefusesTimer()) return false;
    TimerModel timer;
    timer.window = window;
    timer.id = id;
    // An interval of 0 is raised to 1 ms, so a timer never has a period of zero.
    timer.interval = std::max(1u, intervalMs);
    // The backend is given the timer kept in the table, not the local one, which has been moved
    // from.
    TimerStarted(timers_.Set(std::move(timer)));
    return true;
}

bool WindowManager::KillTimer(WindowHandle window, unsigned id) { return timers_.Kill(window, id); }

// ---- Message boxes and dialogs -----------------------------------------------------------

int RefusingAnswer(MbButtons buttons) {
    // Picks the answer that agrees to least among the buttons the box has: a Yes/No box has no
    // Cancel, so it gives IDNO, and a box with only OK can give nothing but IDOK.
    switch (buttons) {
    case MbButtons::Ok: return IDOK;
    case MbButtons::YesNo: return IDNO;
    default: return IDCANCEL;
    }
}

int WindowManager::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                              MbButtons buttons, int defaultButton, bool systemModal) {
    // Once the session is over the box is answered at once, without a log entry and without
    // touching the owner.
    if (SessionOver()) return RefusingAnswer(buttons);
    if (log_) log_->MessageShown(caption, text, icon, buttons, defaultButton, systemModal);
    // Remembered so that nested boxes work: if a modal dialog has already disabled this owner, the
    // box finds it disabled and leaves it so, and the dialog enables it later.
    bool ownerWasEnabled = owner != kNoWindow && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, false);
    OwnerLosesFocus(owner);
    // The request holds references to the text and caption, so it is good only for the length of
    // this call.
    int answer = AskUser({owner, text, caption, icon, buttons, defaultButton, systemModal});
    // Enabled before the focus goes back, because a disabled window cannot take it.
    if (ownerWasEnabled) EnableWindow(owner, true);
    OwnerRegainsFocus(owner, true);
    return answer;
}

// Keeps the address of the template, which must therefore outlive the dialog. No message is sent
// here; the callers follow with RunInit once the handle is known.
WindowModel& WindowManager::MakeDialog(const DialogTemplate& tmpl, WindowHandle owner, DialogProc proc, bool modal) {
    WindowModel& dialog = MakeModel(true);
    dialog.tmpl = &tmpl;
    dialog.dialogProc = std::make_shared<DialogProc>(std::move(proc));
    dialog.owner = owner;
    dialog.modal = modal;
    dialog.title = std::string(tmpl.caption);
    DialogMade(dialog);
    return dialog;
}

std::vector<const ControlModel*> WindowManager::ControlsOf(WindowHandle dialog) {
    std::vector<const ControlModel*> controls;
    // The list's own size is the next index to ask for, so the walk goes 0, 1, 2 and stops at the
    // first index with no control.
    while (const ControlModel* c = ControlOf(dialog, ControlRef::At(0, static_cast<int>(controls.size()))))
        controls.push_back(c);
    return controls;
}

// The first usable control that takes input, a tab stop before any other.
int WindowManager::FirstFocusable(WindowHandle dialog) {
    // Example: with a usable list without a tab stop at index 1 and a usable edit field with one
    // at index 2, the result is 2; were neither a tab stop it would be 1. With no usable control
    // it stays -1.
    int fallback = -1;
    for (const ControlModel* c : ControlsOf(dialog)) {
        if (!TakesInput(c->tmpl->kind) || !c->enabled || !c->visible) continue;
        if (c->tmpl->flags & CF_TABSTOP) return c->index;
        if (fallback < 0) fallback = c->index;
    }
    return fallback;
}

// WM_INITDIALOG; true from it gives the first control that takes input the focus.
void WindowManager::RunInit(WindowHandle handle, LParam initParam) {
    bool setFocus = SendMessage(handle, WM_INITDIALOG, 0, initParam) != 0;
    WindowModel* dialog = FindModel(handle);
    if (!dialog) return;
    // A focus that the procedure has already set is left alone, even if it answered true.
    if (setFocus && FocusIndexIn(handle) < 0) FocusControlIn(handle, FirstFocusable(handle));
    // Logged after the focus is settled, so that the entry shows the control that really has it.
    if (log_) log_->DialogOpened(*dialog, ControlsOf(handle), FocusIndexIn(handle));
}

// Runs the dialog from start to end and returns only when it is over. A missing template gives
// kDialogFailed, while a finished session gives 0. The steps after the loop also run when the
// dialog ended or was destroyed before it could be shown.
int WindowManager::DialogBox(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam) {
    const DialogTemplate* tmpl = resources_.Dialog(templateName);
    if (!tmpl) return kDialogFailed;
    // After the end of the session nothing more is shown.
    if (SessionOver()) return 0;
    WindowHandle handle = MakeDialog(*tmpl, owner, std::move(proc), true).handle;
    bool ownerWasEnabled = owner != kNoWindow && IsWindowEnabled(owner);
    // Done before WM_INITDIALOG, so a message box that the procedure opens over the same owner
    // does not enable it too early.
    if (ownerWasEnabled) EnableWindow(owner, false);

    RunInit(handle, initParam);
    bool shown = false;
    // EndDialog during WM_INITDIALOG means the dialog is never shown, yet its result still counts.
    if (WindowModel* dialog = FindModel(handle); dialog && !dialog->ended) {
        dialog->shown = true;
        dialog->show = ShowState::Normal;
        ShowDialog(*dialog);
        OwnerLosesFocus(owner);
        shown = true;
        // Tested a second time because showing the dialog may run its procedure, which can end it;
        // a loop started then would have nothing to end it.
        if (WindowModel* still = FindModel(handle); still && !still->ended) RunModalLoop(*still);
    }
    // Read straight from the table, since dead models are kept there and the result is needed even
    // if the procedure destroyed the dialog.
    WindowModel& dialog = windows_.At(handle);
    int result = dialog.result;
    // The owner is enabled before the dialog is hidden; otherwise Windows would find it disabled
    // and could activate some other program's window.
    if (ownerWasEnabled) EnableWindow(owner, true);
    // If DestroyWindow has been here already, WM_DESTROY was sent then and must not be sent twice.
    if (dialog.alive) {
        dialog.show = ShowState::Hidden;
        WindowHiding(dialog);
        SendMessage(handle, WM_DESTROY, 0, 0);
        dialog.alive = false;
    }
    DialogDismissed(dialog);
    // Tells the backend whether the owner had lost the focus at all; for a dialog that was never
    // shown this is false.
    OwnerRegainsFocus(owner, shown);
    if (log_) log_->DialogClosed(dialog, result);
    return result;
}

// The modeless counterpart of DialogBox: the owner stays enabled, no loop is run, and the handle
// comes back while the dialog lives on. It must be closed with DestroyWindow, as EndDialog refuses
// it. A dialog destroyed during its own start gives kNoWindow.
WindowHandle WindowManager::CreateDialog(std::string_view templateName, WindowHandle owner, DialogProc proc,
                                         LParam initParam) {
    const DialogTemplate* tmpl = resources_.Dialog(templateName);
    if (!tmpl || SessionOver()) return kNoWindow;
    WindowHandle handle = MakeDialog(*tmpl, owner, std::move(proc), false).handle;
    RunInit(handle, initParam);
    if (WindowModel* dialog = FindModel(handle)) {
        dialog->shown = true;
        dialog->show = ShowState::Normal;
        ShowDialog(*dialog);
    }
    return FindModel(handle) ? handle : kNoWindow;
}

// Only marks the dialog and asks its loop to stop; the window lives on until DialogBox takes it
// down, so the procedure can go on using it after this call. Before that, a second call replaces
// the result.
bool WindowManager::EndDialog(WindowHandle handle, int result) {
    WindowModel* dialog = FindModel(handle);
    if (!dialog || !dialog->dialog || !dialog->modal) return false;
    dialog->ended = true;
    dialog->result = result;
    DialogEnded(*dialog);
    return true;
}

const ControlTemplate* WindowManager::GetControlTemplate(WindowHandle dialog, int controlIndex) {
    if (controlIndex < 0) return nullptr;
    ControlModel* control = ControlOf(dialog, ControlRef::At(0, controlIndex));
    return control ? control->tmpl : nullptr;
}

// ---- Menus -------------------------------------------------------------------------------

MenuHandle WindowManager::LoadMenu(std::string_view name) {
    const MenuTemplate* tmpl = resources_.Menu(name);
    return tmpl ? menus_.Load(*tmpl) : kNoMenu;
}

bool WindowManager::SetMenu(WindowHandle handle, MenuHandle menu) {
    WindowModel* window = FindModel(handle);
    // kNoMenu is a valid choice and takes the menu away; any other handle must name a loaded menu.
    if (!window || (menu != kNoMenu && !menus_.Find(menu))) return false;
    if (window->menu == menu) return true;
    // The model gets the new menu first and the backend is handed the old one, which is not freed
    // here.
    MenuHandle before = std::exchange(window->menu, menu);
    MenuAttached(*window, before);
    return true;
}

MenuHandle WindowManager::GetMenu(WindowHandle handle) {
    WindowModel* window = FindModel(handle);
    return window ? window->menu : kNoMenu;
}

void WindowManager::DrawMenuBar(WindowHandle handle) {
    if (WindowModel* window = FindModel(handle)) MenuBarChanged(*window);
}

// The result tells whether the item exists, not its earlier state as the Windows call of this name
// does.
bool WindowManager::CheckMenuItem(MenuHandle menu, int id, bool checked) {
    MenuItemModel* item = menus_.Check(menu, id, checked);
    if (item) MenuItemChanged(*item);
    return item != nullptr;
}

bool WindowManager::EnableMenuItem(MenuHandle menu, int id, bool enable) {
    MenuItemModel* item = menus_.Enable(menu, id, enable);
    if (item) MenuItemChanged(*item);
    return item != nullptr;
}

bool WindowManager::DeleteSystemMenuItem(WindowHandle handle, SystemCommand command) {
    WindowModel* window = FindModel(handle);
    if (!window) return false;
    bool deleted = window->systemMenu.Delete(command);
    SystemMenuChanged(*window);
    return deleted;
}

bool WindowManager::EnableSystemMenuItem(WindowHandle handle, SystemCommand command, bool enable) {
    WindowModel* window = FindModel(handle);
    if (!window) return false;
    window->systemMenu.Enable(command, enable);
    return true;
}

// ---- Controls ----------------------------------------------------------------------------

ControlModel* WindowManager::ListOf(WindowHandle dialog, ControlRef ref) {
    // Null covers a missing dialog, a missing control and a control of another kind, so the list
    // calls need only one test.
    ControlModel* control = ControlOf(dialog, ref);
    return control && control->tmpl->kind == ControlKind::ListBox ? control : nullptr;
}

ControlModel* WindowManager::LineOf(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = ListOf(dialog, ref);
    return list && index >= 0 && index < static_cast<int>(list->lines.size()) ? list : nullptr;
}

// The common path for simple settings: change the model, then have the backend show it, with -1
// for no line. It reports even when the value is the same, so setters with a condition of their
// own are written out instead.
template <typename Set>
void WindowManager::Change(WindowHandle dialog, ControlRef ref, ControlChange change, Set set) {
    if (ControlModel* c = ControlOf(dialog, ref)) {
        set(*c);
        ShowControlChange(dialog, *c, change, -1);
    }
}

void WindowManager::SetDlgItemText(WindowHandle dialog, ControlRef ref, const std::string& text) {
    Change(dialog, ref, ControlChange::Text, [&](ControlModel& c) { c.text = text; });
}

std::string WindowManager::GetDlgItemText(WindowHandle dialog, ControlRef ref, std::size_t maxChars) {
    ControlModel* c = ControlOf(dialog, ref);
    // A limit longer than the text gives all of it; "Account" with a limit of 3 gives "Acc".
    return c ? c->text.substr(0, maxChars) : "";
}

void WindowManager::CheckDlgButton(WindowHandle dialog, ControlRef ref, bool checked) {
    ControlModel* c = ControlOf(dialog, ref);
    if (!c || !HoldsMark(c->tmpl->kind)) return;
    c->checked = checked;
    ShowControlChange(dialog, *c, ControlChange::Checked, -1);
}

bool WindowManager::IsDlgButtonChecked(WindowHandle dialog, ControlRef ref) {
    ControlModel* c = ControlOf(dialog, ref);
    return c && c->checked;
}

void WindowManager::EnableDlgItem(WindowHandle dialog, ControlRef ref, bool enable) {
    Change(dialog, ref, ControlChange::Enabled, [&](ControlModel& c) { c.enabled = enable; });
}

bool WindowManager::IsDlgItemEnabled(WindowHandle dialog, ControlRef ref) {
    ControlModel* c = ControlOf(dialog, ref);
    return c && c->enabled;
}

void WindowManager::ShowDlgItem(WindowHandle dialog, ControlRef ref, bool show) {
    ControlModel* c = ControlOf(dialog, ref);
    // Showing what is already visible is dropped here, so the backend hears only of real changes.
    if (!c || c->visible == show) return;
    c->visible = show;
    ShowControlChange(dialog, *c, ControlChange::Visible, -1);
}

void WindowManager::SetDlgItemFocus(WindowHandle dialog, ControlRef ref) {
    if (ControlModel* c = ControlOf(dialog, ref)) FocusControlIn(dialog, c->index);
}

void WindowManager::LimitDlgItemText(WindowHandle dialog, ControlRef ref, int maxChars) {
    ControlModel* c = ControlOf(dialog, ref);
    if (!c || c->tmpl->kind != ControlKind::Edit) return;
    // Zero or less asks for the default, so 0 becomes 30000 while 12 stays 12. Text already in the
    // field is not cut here.
    c->limit = maxChars <= 0 ? 30000 : maxChars;
    ShowControlChange(dialog, *c, ControlChange::Limit, -1);
}

void WindowManager::SetDlgItemFont(WindowHandle dialog, ControlRef ref, FontHandle font) {
    if (ControlModel* c = ControlOf(dialog, ref)) SetControlFont(dialog, *c, font);
}

void WindowManager::SetDlgItemRedraw(WindowHandle dialog, ControlRef ref, bool redraw) {
    Change(dialog, ref, ControlChange::Redraw, [&](ControlModel& c) { c.redraw = redraw; });
}

void WindowManager::InvalidateDlgItem(WindowHandle dialog, ControlRef ref) {
    ControlModel* c = ControlOf(dialog, ref);
    // Nothing in the model changes; this only asks for a new drawing, which a hidden control does
    // not need.
    if (c && c->visible && c->tmpl->kind == ControlKind::OwnerDraw)
        ShowControlChange(dialog, *c, ControlChange::Drawing, -1);
}

// ---- List boxes --------------------------------------------------------------------------

int WindowManager::ListAddString(WindowHandle dialog, ControlRef ref, const std::string& text) {
    ControlModel* list = ListOf(dialog, ref);
    if (!list) return LB_ERR;
    // The backend is told the line the model reports and does not assume the end of the list. A
    // negative line is a failure and goes to the caller without a change being shown.
    int line = AddListLine(*list, text);
    if (line >= 0) ShowControlChange(dialog, *list, ControlChange::LineInserted, line);
    return line;
}

int WindowManager::ListInsertString(WindowHandle dialog, ControlRef ref, int index, const std::string& text) {
    ControlModel* list = ListOf(dialog, ref);
    if (!list) return LB_ERR;
    int line = InsertListLine(*list, index, text);
    // Reports the line where the text really went, which need not be the index asked for.
    if (line >= 0) ShowControlChange(dialog, *list, ControlChange::LineInserted, line);
    return line;
}

int WindowManager::ListDeleteString(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = ListOf(dialog, ref);
    if (!list) return LB_ERR;
    int left = DeleteListLine(*list, index);
    // Zero is a success here, as when the only line is deleted, so the test is for 0 or more. The
    // backend is given the index of the deleted line, not the value returned.
    if (left >= 0) ShowControlChange(dialog, *list, ControlChange::LineDeleted, index);
    return left;
}

int WindowManager::ListGetCount(WindowHandle dialog, ControlRef ref) {
    ControlModel* list = ListOf(dialog, ref);
    // A missing list counts as empty, so loops over its lines simply do nothing.
    return list ? static_cast<int>(list->lines.size()) : 0;
}

std::string WindowManager::ListGetText(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = LineOf(dialog, ref, index);
    return list ? list->lines[static_cast<std::size_t>(index)].text : "";
}

int WindowManager::ListSetItemData(WindowHandle dialog, ControlRef ref, int index, std::int32_t data) {
    ControlModel* list = LineOf(dialog, ref, index);
    if (!list) return LB_ERR;
    list->lines[static_cast<std::size_t>(index)].data = data;
    return 0;
}

std::int32_t WindowManager::ListGetItemData(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = LineOf(dialog, ref, index);
    // LB_ERR also stands for a missing line, so a caller that stores that same value cannot tell
    // the two apart.
    return list ? list->lines[static_cast<std::size_t>(index)].data : LB_ERR;
}

int WindowManager::ListGetCurSel(WindowHandle dialog, ControlRef ref) {
    ControlModel* list = ListOf(dialog, ref);
    return list ? list->selected : LB_ERR;
}

int WindowManager::ListSetCurSel(WindowHandle dialog, ControlRef ref, int index) {
    ControlModel* list = ListOf(dialog, ref);
    if (!list) return LB_ERR;
    int result = SelectListLine(*list, index);
    // A negative index takes the selection away, and as in Windows that answers LB_ERR although it
    // worked, so it is tested apart from the result. An index past the end fails and shows
    // nothing.
    if (index < 0 || result >= 0) ShowControlChange(dialog, *list, ControlChange::Selection, -1);
    return result;
}

void WindowManager::ListResetContent(WindowHandle dialog, ControlRef ref) {
    if (ControlModel* list = ListOf(dialog, ref)) {
        // The model is emptied first, so a backend that reads it when told of the change finds no
        // lines.
        ClearListLines(*list);
        ShowControlChange(dialog, *list, ControlChange::LinesCleared, -1);
    }
}

}  // namespace kiv
