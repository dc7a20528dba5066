// The script backend's windows as plain data: windows, messages and loops, timers.
#include <algorithm>

#include "platform/script/script_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_rules.h"
#include "platform/ui/window_table.h"

namespace kiv::script {
namespace {

// The desktop the script backend stands on: fixed sizes, so that transcripts are stable.
constexpr int kBorder = 1;
constexpr int kCaption = 20;
// Counts toward the frame only while a window has a menu.
constexpr int kMenuBar = 18;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

}  // namespace

// The driver receives *this twice, since this one object is both the Ui and the ScriptHooks.
ScriptUi::ScriptUi(ScriptUiOptions options, std::unique_ptr<Transcript> transcript)
    : options_(std::move(options)), driver_({std::move(options_.steps), options_.scriptLines, std::move(transcript),
                                             options_.clock, options_.exitOnStop, options_.fileFaults},
                                            *this, *this) {}

ScriptUi::~ScriptUi() = default;

// ---- Windows ---------------------------------------------------------------------------

ScriptUi::Window& ScriptUi::Make(bool dialog) { return windows_.Make(dialog); }

Rect ScriptUi::ClientOf(const Window& window) const {
    // A dialog has no frame here: an outer size of 300 by 120 gives the client area {0, 0, 300,
    // 120}.
    if (window.dialog) return {0, 0, window.outer.Width(), window.outer.Height()};
    return MainClientRect(window.outer, kBorder, kCaption, window.menu != kNoMenu ? kMenuBar : 0);
}

bool ScriptUi::RegisterClass(const WindowClass& windowClass) { return classes_.Register(windowClass); }

WindowHandle ScriptUi::CreateWindow(const std::string& className, const std::string& title, std::uint32_t style, int x,
                                    int y, int cx, int cy, WindowHandle owner) {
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
    // Done before WM_CREATE, so the procedure can already rely on main_, and a window that it
    // creates meanwhile cannot take the place.
    if (main_ == kNoWindow && owner == kNoWindow) main_ = handle;
    // -1 is the procedure's refusal. Going through DestroyWindow also sends WM_DESTROY and removes
    // timers the procedure may have set.
    if (SendMessage(handle, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(handle);
        return kNoWindow;
    }
    // Looked up again because the procedure may have destroyed its own window while handling
    // WM_CREATE.
    return Find(handle) ? handle : kNoWindow;
}

bool ScriptUi::DestroyWindow(WindowHandle handle) {
    Window* window = Find(handle);
    if (!window) return false;
    // Written first, while show still tells whether the user could see the window: one that was
    // never shown gets no closing line.
    if (window->dialog && !window->modal && window->tmpl) driver_.Line(DialogClosedLine(*window->tmpl));
    else if (!window->dialog && window->show != ShowState::Hidden) driver_.Line(WindowClosedLine(window->title));
    window->show = ShowState::Hidden;
    // The window is still alive during this message, so its procedure can go on using the handle.
    // It is marked dead only afterwards.
    SendMessage(handle, WM_DESTROY, 0, 0);
    if (Window* still = Find(handle)) still->alive = false;
    // Comes after WM_DESTROY so that a timer set while handling that message is removed as well.
    timers_.KillAll(handle);
    // Windows are kept (dead) until the Ui ends: a procedure may be running for it now.
    return true;
}

bool ScriptUi::IsWindow(WindowHandle window) { return Find(window) != nullptr; }

void ScriptUi::LogShow(const Window& window) {
    if (window.dialog) return;
    driver_.Line(WindowLine(window.title, window.show));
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
    // Nothing changes, so there is no transcript line, no repaint and no WM_SIZE. Repeated
    // ShowWindow calls leave no trace.
    if (after == before) return before != ShowState::Hidden;
    window->show = after;
    // Logged before WM_SIZE is sent, so the line stands ahead of anything the procedure causes in
    // response.
    LogShow(*window);
    if (after == ShowState::Normal) window->invalid = ClientOf(*window);
    // Every state but hidden sends the size, a minimised window included, whereas only the normal
    // state asks for a repaint.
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
    // Setting the size it already has counts as success but sends no WM_SIZE. A procedure that
    // sets the size while handling WM_SIZE therefore comes to rest once the size is stable.
    if (window->outer.Width() == cx && window->outer.Height() == cy) return true;
    window->outer.right = window->outer.left + cx;
    window->outer.bottom = window->outer.top + cy;
    // In other states only the rectangle changes; ShowWindow sends the new size when the window
    // becomes visible.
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

Colour ScriptUi::GetSysColor(SysColour colour) { return DesktopSysColour(colour); }

// The fallback for messages a procedure does not handle: WM_CLOSE destroys the window, and
// WM_QUERYENDSESSION is answered with 1, which agrees to the end of the session.
LResult ScriptUi::DefWindowProc(WindowHandle window, Msg message, WParam, LParam) {
    switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_QUERYENDSESSION: return 1;
    default: return 0;
    }
}

// ---- Messages and loops ------------------------------------------------------------------

LResult ScriptUi::SendMessage(WindowHandle handle, Msg message, WParam wParam, LParam lParam) {
    // Each window gets its own call, and the single answers are dropped: a broadcast returns 0.
    if (handle == kBroadcastWindow) {
        for (WindowHandle h : BroadcastWindows(windows_)) SendMessage(h, message, wParam, lParam);
        return 0;
    }
    Window* window = Find(handle);
    if (!window) return 0;
    if (window->dialog) {
        if (!window->dialogProc) return 0;
        // A reference into the window's record. It stays usable if the procedure destroys its own
        // window, because the record is kept.
        DialogProc& proc = window->dialogProc;
        return proc(handle, message, wParam, lParam) ? 1 : 0;
    }
    if (!window->proc) return DefWindowProc(handle, message, wParam, lParam);
    WindowProc& proc = window->proc;
    return proc(handle, message, wParam, lParam);
}

bool ScriptUi::PostMessage(WindowHandle handle, Msg message, WParam wParam, LParam lParam) {
    // A broadcast names no single window, so it is queued without a lookup.
    if (handle != kBroadcastWindow && !Find(handle)) return false;
    messages_.Post(handle, message, wParam, lParam);
    return true;
}

void ScriptUi::PostQuitMessage(int exitCode) { messages_.RequestQuit(exitCode); }

void ScriptUi::Paint(Window& window) {
    Rect region = IntersectRect(window.invalid, ClientOf(window));
    // A window that is hidden or minimised, or whose invalid area lies outside its client area,
    // gets no WM_PAINT.
    if (window.show != ShowState::Normal || region.IsEmpty()) return;
    SendMessage(window.handle, WM_PAINT, 0, 0);
    // A procedure that did not paint leaves nothing to repaint either (as the default would).
    if (Window* still = Find(window.handle)) {
        // Also discards any InvalidateRect the procedure made while painting; otherwise such a
        // procedure would keep DispatchPaint busy and the loop would never reach the next step.
        still->invalid = {};
        LogShownTexts(*still);
    }
}

// What a small window such as the notify box says is part of what the user saw; the main
// window's drawing is only written by `screen`.
void ScriptUi::LogShownTexts(Window& window) {
    if (window.dialog || window.handle == main_) return;
    std::vector<std::string> texts;
    // Unless DT_NOPREFIX is set, an "&" marks a shortcut letter and is not seen by the user, so
    // "&Stop" is logged as "Stop".
    for (const DrawOp& op : window.screen.Ops())
        if (op.kind == DrawOp::Kind::Text)
            texts.push_back((op.format & DT_NOPREFIX) ? op.text : WithoutPrefixes(op.text));
    // A repaint with the same texts writes nothing. If one of several texts changes, the whole set
    // is written again.
    if (texts.empty() || texts == window.shownTexts) return;
    window.shownTexts = texts;
    for (const std::string& text : texts) driver_.Line(WindowTextLine(text));
}

bool ScriptUi::DispatchPaint() {
    for (auto& [handle, window] : windows_) {
        if (!window->alive) continue;
        if (window->show != ShowState::Normal || IntersectRect(window->invalid, ClientOf(*window)).IsEmpty()) {
            // The invalid area lies wholly outside the client area and can be forgotten. A hidden
            // window keeps its own.
            if (window->show == ShowState::Normal) window->invalid = {};
            continue;
        }
        Paint(*window);
        // Stops after one window: its procedure may have created others and so changed the table
        // this loop walks. The caller comes back for the rest.
        return true;
    }
    return false;
}

int ScriptUi::RunMessageLoop() {
    while (true) {
        if (DispatchQueued()) continue;
        // Checked after the queue, so messages posted before the quit are still handled, but
        // before painting, so nothing more is drawn once the program is quitting.
        if (messages_.QuitRequested()) return messages_.TakeQuit();
        if (DispatchPaint()) continue;
        // Reached only when the program is truly idle. What the steps post is dispatched on the
        // next round, so its effects are complete before further steps are taken here.
        driver_.TakeSteps({Target::Kind::Main, main_, nullptr});
    }
}

bool ScriptUi::PeekAndDispatchMessage() {
    if (DispatchQueued() || DispatchPaint()) return true;
    // The user may act on a modeless dialog (the printing dialog's "Cancel") while the
    // program pumps: when the next step names one, the steps act on it now.
    return driver_.TakeStepsOnNamedDialog();
}

// ---- Timers ------------------------------------------------------------------------------

bool ScriptUi::SetTimer(WindowHandle window, unsigned id, unsigned intervalMs) {
    if (!Find(window)) return false;
    // A countdown set by the script: at 2, the next two calls for valid windows fail and the third
    // succeeds.
    if (driver_.TimersToRefuse() > 0) {
        --driver_.TimersToRefuse();
        return false;
    }
    // An interval of 0 becomes 1, so that a repeating timer moves forward in time and cannot be
    // due at the same moment for ever.
    long long interval = std::max(1u, intervalMs);
    timers_.Set({window, id, interval, clock_.elapsedMs + interval});
    return true;
}

bool ScriptUi::KillTimer(WindowHandle window, unsigned id) { return timers_.Kill(window, id); }

void ScriptUi::FireTimersUntil(long long until) {
    // The cast gives null for any clock that is not a FakeClock, and for no clock at all.
    RunTimersUntil(timers_, clock_, dynamic_cast<FakeClock*>(options_.clock), until,
                   [this](WindowHandle window, unsigned id) {
                       SendMessage(window, WM_TIMER, static_cast<WParam>(id), 0);
                       // Empties the queue and repaints after each timer, so the next one finds
                       // the program settled. No script steps are taken here.
                       while (DispatchQueued() || DispatchPaint()) {
                       }
                   });
}

}  // namespace kiv::script
