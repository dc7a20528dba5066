// The script backend's window and dialog model: windows, messages and loops, timers,
// dialogs and their controls, menus, drawing objects and the printer.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/overlaid_profile.h"
#include "platform/profile.h"
#include "platform/script/pdf_printer.h"
#include "platform/script/script_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/window_rules.h"
#include "platform/ui/window_table.h"

namespace kiv::script {
namespace {

// The desktop the script backend stands on: fixed sizes, so that transcripts are stable.
constexpr int kBorder = 1;
constexpr int kCaption = 20;
constexpr int kMenuBar = 18;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// Dialog units convert by the system font's 7 x 16: x * 7 / 4, y * 16 / 8.
constexpr int kDialogCharWidth = 7;
constexpr int kDialogCharHeight = 16;

}  // namespace

ScriptUi::ScriptUi(ScriptUiOptions options, std::unique_ptr<Transcript> transcript)
    : options_(std::move(options)), transcript_(std::move(transcript)), steps_(std::move(options_.steps)) {
    // Settings at the top of the script take effect before the program starts.
    while (next_ < steps_.size() && ApplySetting(steps_[next_])) ++next_;
}

ScriptUi::~ScriptUi() = default;

// ---- Windows ---------------------------------------------------------------------------

ScriptUi::Window* ScriptUi::Find(WindowHandle window) {
    auto found = windows_.find(window);
    return found != windows_.end() && found->second->alive ? found->second.get() : nullptr;
}

ScriptUi::Window& ScriptUi::Make(bool dialog) {
    if (nextWindow_ == kBroadcastWindow) ++nextWindow_;
    auto window = std::make_unique<Window>();
    window->handle = nextWindow_++;
    window->dialog = dialog;
    Window& made = *window;
    windows_[made.handle] = std::move(window);
    return made;
}

Rect ScriptUi::ClientOf(const Window& window) const {
    if (window.dialog) return {0, 0, window.outer.Width(), window.outer.Height()};
    return MainClientRect(window.outer, kBorder, kCaption, window.menu != kNoMenu ? kMenuBar : 0);
}

bool ScriptUi::RegisterClass(const WindowClass& windowClass) { return classes_.Register(windowClass); }

WindowHandle ScriptUi::CreateWindow(const std::string& className, const std::string& title, std::uint32_t style,
                                    int x, int y, int cx, int cy, WindowHandle owner) {
    const WindowClass* found = classes_.Find(className);
    if (!found) return kNoWindow;
    Window& window = Make(false);
    window.proc = found->proc;
    window.iconName = found->iconName;
    window.title = title;
    window.style = style;
    window.owner = owner;
    window.outer = {x, y, x + cx, y + cy};
    WindowHandle handle = window.handle;
    if (main_ == kNoWindow && owner == kNoWindow) main_ = handle;
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return kNoWindow;
    }
    return Find(handle) ? handle : kNoWindow;
}

bool ScriptUi::DestroyWindow(WindowHandle handle) {
    Window* window = Find(handle);
    if (!window) return false;
    if (window->dialog && !window->modal && window->tmpl)
        transcript_->Line(DialogClosedLine(*window->tmpl));
    else if (!window->dialog && window->show != ShowState::Hidden)
        transcript_->Line(WindowClosedLine(window->title));
    window->show = ShowState::Hidden;
    SendMessage(handle, WM_DESTROY, 0, 0);
    if (Window* still = Find(handle)) still->alive = false;
    std::erase_if(timers_, [&](const Timer& t) { return t.window == handle; });
    // Windows are kept (dead) until the Ui ends: a procedure may be running for it now.
    return true;
}

bool ScriptUi::IsWindow(WindowHandle window) { return Find(window) != nullptr; }

void ScriptUi::LogShow(const Window& window) {
    if (window.dialog) return;
    transcript_->Line(WindowLine(window.title, window.show));
}

void ScriptUi::SendSize(Window& window) {
    SizeParams size = SizeParamsOf(window.show, ClientOf(window));
    SendMessage(window.handle, WM_SIZE, size.type, size.size);
}

bool ScriptUi::ShowWindow(WindowHandle handle, ShowCommand command) {
    Window* window = Find(handle);
    if (!window) return false;
    ShowState before = window->show;
    ShowState after = ShowStateAfter(before, command);
    if (after == before) return before != ShowState::Hidden;
    window->show = after;
    LogShow(*window);
    if (after == ShowState::Normal) window->invalid = ClientOf(*window);
    if (after != ShowState::Hidden) SendSize(*window);
    return before != ShowState::Hidden;
}

ShowState ScriptUi::GetShowState(WindowHandle handle) {
    Window* window = Find(handle);
    return window ? window->show : ShowState::Hidden;
}

void ScriptUi::UpdateWindow(WindowHandle handle) {
    if (Window* window = Find(handle)) Paint(*window);
}

void ScriptUi::InvalidateRect(WindowHandle handle, const Rect* rect, bool /*erase*/) {
    Window* window = Find(handle);
    if (!window) return;
    window->invalid = UnionRect(window->invalid, rect ? *rect : ClientOf(*window));
}

bool ScriptUi::SetWindowSize(WindowHandle handle, int cx, int cy) {
    Window* window = Find(handle);
    if (!window) return false;
    if (window->outer.Width() == cx && window->outer.Height() == cy) return true;
    window->outer.right = window->outer.left + cx;
    window->outer.bottom = window->outer.top + cy;
    if (window->show == ShowState::Normal) {
        window->invalid = ClientOf(*window);
        SendSize(*window);
    }
    return true;
}

Rect ScriptUi::GetWindowRect(WindowHandle handle) {
    Window* window = Find(handle);
    if (!window) return {};
    return window->outer;
}

Rect ScriptUi::GetClientRect(WindowHandle handle) {
    Window* window = Find(handle);
    return window ? ClientOf(*window) : Rect{};
}

void ScriptUi::SetWindowText(WindowHandle handle, const std::string& text) {
    if (Window* window = Find(handle)) window->title = text;
}

std::string ScriptUi::GetWindowText(WindowHandle handle) {
    Window* window = Find(handle);
    return window ? window->title : "";
}

bool ScriptUi::EnableWindow(WindowHandle handle, bool enable) {
    Window* window = Find(handle);
    if (!window) return false;
    bool wasDisabled = !window->enabled;
    window->enabled = enable;
    return wasDisabled;
}

bool ScriptUi::IsWindowEnabled(WindowHandle handle) {
    Window* window = Find(handle);
    return window && window->enabled;
}

int ScriptUi::GetSystemMetrics(SystemMetric metric) {
    switch (metric) {
    case SystemMetric::CxBorder:
    case SystemMetric::CyBorder: return kBorder;
    case SystemMetric::CyCaption: return kCaption;
    case SystemMetric::CyMenu: return kMenuBar;
    case SystemMetric::CxIcon:
    case SystemMetric::CyIcon: return 32;
    case SystemMetric::CxScreen: return kScreenWidth;
    case SystemMetric::CyScreen: return kScreenHeight;
    }
    return 0;
}

Colour ScriptUi::GetSysColor(SysColour colour) {
    return DesktopSysColour(colour);
}

LResult ScriptUi::DefWindowProc(WindowHandle window, Msg message, WParam, LParam) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_QUERYENDSESSION: return 1;
    default: return 0;
    }
}

// ---- Messages and loops ------------------------------------------------------------------

LResult ScriptUi::SendMessage(WindowHandle handle, Msg message, WParam wParam, LParam lParam) {
    if (handle == kBroadcastWindow) {
        for (WindowHandle h : BroadcastWindows(windows_)) SendMessage(h, message, wParam, lParam);
        return 0;
    }
    Window* window = Find(handle);
    if (!window) return 0;
    if (window->dialog) {
        if (!window->dialogProc) return 0;
        DialogProc& proc = window->dialogProc;
        return proc(handle, message, wParam, lParam) ? 1 : 0;
    }
    if (!window->proc) return DefWindowProc(handle, message, wParam, lParam);
    WindowProc& proc = window->proc;
    return proc(handle, message, wParam, lParam);
}

bool ScriptUi::PostMessage(WindowHandle handle, Msg message, WParam wParam, LParam lParam) {
    if (handle != kBroadcastWindow && !Find(handle)) return false;
    queue_.push_back({handle, message, wParam, lParam});
    return true;
}

void ScriptUi::PostQuitMessage(int exitCode) {
    quitRequested_ = true;
    quitCode_ = exitCode;
}

bool ScriptUi::DispatchQueued() {
    if (queue_.empty()) return false;
    Queued message = queue_.front();
    queue_.pop_front();
    SendMessage(message.window, message.message, message.wParam, message.lParam);
    return true;
}

void ScriptUi::Paint(Window& window) {
    Rect region = IntersectRect(window.invalid, ClientOf(window));
    if (window.show != ShowState::Normal || region.IsEmpty()) return;
    SendMessage(window.handle, WM_PAINT, 0, 0);
    // A procedure that did not paint leaves nothing to repaint either (as the default would).
    if (Window* still = Find(window.handle)) {
        still->invalid = {};
        LogShownTexts(*still);
    }
}

// What a small window such as the notify box says is part of what the user saw; the main
// window's drawing is only written by `screen`.
void ScriptUi::LogShownTexts(Window& window) {
    if (window.dialog || window.handle == main_) return;
    std::vector<std::string> texts;
    for (const DrawOp& op : window.screen.Ops())
        if (op.kind == DrawOp::Kind::Text) texts.push_back((op.format & DT_NOPREFIX) ? op.text : WithoutPrefixes(op.text));
    if (texts.empty() || texts == window.shownTexts) return;
    window.shownTexts = texts;
    for (const std::string& text : texts) transcript_->Line(WindowTextLine(text));
}

bool ScriptUi::DispatchPaint() {
    for (auto& [handle, window] : windows_) {
        if (!window->alive) continue;
        if (window->show != ShowState::Normal || IntersectRect(window->invalid, ClientOf(*window)).IsEmpty()) {
            if (window->show == ShowState::Normal) window->invalid = {};
            continue;
        }
        Paint(*window);
        return true;
    }
    return false;
}

int ScriptUi::RunMessageLoop() {
    while (true) {
        if (DispatchQueued()) continue;
        if (quitRequested_) {
            quitRequested_ = false;
            return quitCode_;
        }
        if (DispatchPaint()) continue;
        TakeSteps({Target::Kind::Main, main_, nullptr});
    }
}

bool ScriptUi::PeekAndDispatchMessage() {
    if (DispatchQueued() || DispatchPaint()) return true;
    // The user may act on a modeless dialog (the printing dialog's "Cancel") while the
    // program pumps: when the next step names one, the steps act on it now.
    if (next_ >= steps_.size() || steps_[next_].kind != StepKind::Dialog) return false;
    WindowHandle dialog = FindModelessDialog(windows_, steps_[next_].word);
    if (dialog == kNoWindow) return false;
    TakeSteps({Target::Kind::Dialog, dialog, nullptr});
    return true;
}

// ---- Timers ------------------------------------------------------------------------------

bool ScriptUi::SetTimer(WindowHandle window, unsigned id, unsigned intervalMs) {
    if (!Find(window)) return false;
    if (timersToRefuse_ > 0) {
        --timersToRefuse_;
        return false;
    }
    KillTimer(window, id);
    long long interval = std::max(1u, intervalMs);
    timers_.push_back({window, id, interval, clock_.elapsedMs + interval});
    return true;
}

bool ScriptUi::KillTimer(WindowHandle window, unsigned id) {
    return std::erase_if(timers_, [&](const Timer& t) { return t.window == window && t.id == id; }) > 0;
}

void ScriptUi::FireTimersUntil(long long until) {
    auto* fake = dynamic_cast<FakeClock*>(options_.clock);
    while (true) {
        auto next = NextDueTimer(timers_, until);
        if (next == timers_.end()) break;
        clock_.MoveTo(next->due, fake);
        next->due += next->interval;
        WindowHandle window = next->window;
        unsigned id = next->id;
        SendMessage(window, WM_TIMER, static_cast<WParam>(id), 0);
        while (DispatchQueued() || DispatchPaint()) {
        }
    }
    clock_.MoveTo(until, fake);
}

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
        control.capacity = listCapacity_;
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

void ScriptUi::SendCommand(Window& dialog, int index, std::uint16_t code) {
    int id = index >= 0 ? dialog.controls[static_cast<std::size_t>(index)].tmpl->id : IDOK;
    SendMessage(dialog.handle, WM_COMMAND, static_cast<WParam>(id), MakeCommandParam(index, code));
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
    if (Window* dialog = Find(handle); dialog && !dialog->ended) ShowDialog(*dialog);
    while (true) {
        Window* dialog = Find(handle);
        if (!dialog || dialog->ended) break;
        if (DispatchQueued() || DispatchPaint()) continue;
        TakeSteps({Target::Kind::Dialog, handle, nullptr});
    }
    Window& dialog = *windows_.at(handle);
    int result = dialog.result;
    if (ownerWasEnabled) EnableWindow(owner, true);
    if (dialog.alive) {
        dialog.show = ShowState::Hidden;
        SendMessage(handle, WM_DESTROY, 0, 0);
        dialog.alive = false;
    }
    transcript_->Line(DialogClosedLine(*tmpl, result));
    return result;
}

WindowHandle ScriptUi::CreateDialog(std::string_view templateName, WindowHandle owner, DialogProc proc,
                                    LParam initParam) {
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

// ---- Menus -------------------------------------------------------------------------------

MenuHandle ScriptUi::LoadMenu(std::string_view name) {
    const MenuTemplate* tmpl = options_.resources.Menu(name);
    if (!tmpl) return kNoMenu;
    Menu menu;
    menu.name = std::string(tmpl->name);
    CopyMenuItems(tmpl->items, menu.items);
    menus_[nextMenu_] = std::move(menu);
    return nextMenu_++;
}

bool ScriptUi::SetMenu(WindowHandle handle, MenuHandle menu) {
    Window* window = Find(handle);
    if (!window || (menu != kNoMenu && !menus_.count(menu))) return false;
    window->menu = menu;
    return true;
}

MenuHandle ScriptUi::GetMenu(WindowHandle handle) {
    Window* window = Find(handle);
    return window ? window->menu : kNoMenu;
}

void ScriptUi::DrawMenuBar(WindowHandle) {}

bool ScriptUi::CheckMenuItem(MenuHandle menu, int id, bool checked) {
    MenuItem* item = FindMenuCommand(menus_, menu, id);
    if (!item) return false;
    item->flags = MenuFlagsChecked(item->flags, checked);
    return true;
}

bool ScriptUi::EnableMenuItem(MenuHandle menu, int id, bool enable) {
    MenuItem* item = FindMenuCommand(menus_, menu, id);
    if (!item) return false;
    item->flags = MenuFlagsEnabled(item->flags, enable);
    return true;
}

bool ScriptUi::DeleteSystemMenuItem(WindowHandle handle, SystemCommand command) {
    Window* window = Find(handle);
    if (!window) return false;
    return window->systemMenu.Delete(command);
}

bool ScriptUi::EnableSystemMenuItem(WindowHandle handle, SystemCommand command, bool enable) {
    Window* window = Find(handle);
    if (!window) return false;
    window->systemMenu.Enable(command, enable);
    return true;
}

// ---- Drawing -----------------------------------------------------------------------------

std::unique_ptr<DeviceContext> ScriptUi::BeginPaint(WindowHandle handle, Rect* invalid) {
    Window* window = Find(handle);
    Rect region = window ? IntersectRect(window->invalid, ClientOf(*window)) : Rect{};
    if (window) window->invalid = {};
    if (invalid) *invalid = region;
    auto dc = std::make_unique<RecordingDc>(objects_, StockHandle(StockFont::System),
                                            [this, handle, region](std::vector<DrawOp>& ops) {
                                                if (Window* w = Find(handle)) w->screen.Paint(region, ops);
                                            });
    dc->iconExists = [this](std::string_view name) {
        return !options_.resources.findIcon || options_.resources.findIcon(name) != nullptr;
    };
    if (window) dc->SetExtent(ClientOf(*window).Width(), ClientOf(*window).Height());
    return dc;
}

std::unique_ptr<DeviceContext> ScriptUi::GetDC(WindowHandle handle) {
    Window* window = Find(handle);
    Rect client = window ? ClientOf(*window) : Rect{0, 0, kScreenWidth, kScreenHeight};
    auto dc = std::make_unique<RecordingDc>(objects_, StockHandle(StockFont::System),
                                            [this, handle, client](std::vector<DrawOp>& ops) {
                                                if (Window* w = Find(handle)) w->screen.Paint(client, ops);
                                            });
    dc->SetExtent(client.Width(), client.Height());
    return dc;
}

PenHandle ScriptUi::GetStockPen(StockPen pen) { return StockHandle(pen); }
BrushHandle ScriptUi::GetStockBrush(StockBrush brush) { return StockHandle(brush); }
FontHandle ScriptUi::GetStockFont(StockFont font) { return StockHandle(font); }

PenHandle ScriptUi::CreatePen(PenStyle style, int width, Colour colour) {
    return objects_.AddPen({style == PenStyle::Null, std::max(1, width), colour});
}

BrushHandle ScriptUi::CreateSolidBrush(Colour colour) { return objects_.AddBrush({false, colour}); }

FontHandle ScriptUi::CreateFont(int height, int weight, const std::string& face) {
    return objects_.AddFont({FontInfo::Kind::Created, height, weight, face});
}

bool ScriptUi::DeletePen(PenHandle pen) { return objects_.DeletePen(pen); }
bool ScriptUi::DeleteBrush(BrushHandle brush) { return objects_.DeleteBrush(brush); }
bool ScriptUi::DeleteFont(FontHandle font) { return objects_.DeleteFont(font); }

// ---- Printer -----------------------------------------------------------------------------

std::unique_ptr<PrinterContext> ScriptUi::CreatePrinterDC(const std::string& driver, const std::string&,
                                                          const std::string& port) {
    if (ResourceNameEquals(driver, "pdf")) {
        std::error_code error;
        std::filesystem::path file(AnsiToUtf8(port));
        if (port.empty() || !std::filesystem::is_directory(std::filesystem::absolute(file, error).parent_path(), error))
            return nullptr;
        return std::make_unique<PdfCapturePrinter>(objects_, printer_, port);
    }
    if (!ResourceNameEquals(driver, "capture")) return nullptr;
    return std::make_unique<CapturePrinter>(objects_, printer_);
}

// ---- Help, cursor, beep, desktop ------------------------------------------------------------

bool ScriptUi::WinHelp(WindowHandle, const std::string& helpFile, HelpCommand command) {
    transcript_->Line(HelpLine(helpFile, command));
    return true;
}

void ScriptUi::SetCursor(CursorKind cursor) { cursor_ = cursor; }

void ScriptUi::Beep() { transcript_->Line("beep"); }

std::unique_ptr<Profile> ScriptUi::OpenDesktopProfile() {
    std::unique_ptr<Profile> base;
    if (!options_.desktopProfilePath.empty()) base = MakeIniProfile(options_.desktopProfilePath);
    else base = MakeFixedDesktopProfile();
    return MakeOverlaidProfile(std::move(base), desktopValues_);
}

}  // namespace kiv::script
