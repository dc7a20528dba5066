// The model backend's windows as plain data: windows, messages and loops, timers.
#include <algorithm>

#include "platform/automation/model_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_rules.h"
#include "platform/ui/window_table.h"

namespace kiv::script {
namespace {

// The desktop a model backend stands on: fixed sizes, so that transcripts are stable.
constexpr int kBorder = 1;
constexpr int kCaption = 20;
constexpr int kMenuBar = 18;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

}  // namespace

ModelUi::ModelUi(ModelUiOptions options, std::unique_ptr<Transcript> transcript)
    : WindowManager(options.resources, nullptr), options_(std::move(options)),
      driver_({std::move(options_.steps), options_.scriptLines, std::move(transcript), options_.clock,
               options_.exitOnStop, options_.fileFaults},
              *this, *this) {
    SetLog(&driver_.windowLog());
}

ModelUi::~ModelUi() = default;

// ---- Windows ---------------------------------------------------------------------------

Rect ModelUi::ClientOf(const WindowModel& window) const {
    if (window.dialog) return {0, 0, window.outer.Width(), window.outer.Height()};
    return MainClientRect(window.outer, kBorder, kCaption, window.menu != kNoMenu ? kMenuBar : 0);
}

void ModelUi::PaintNow(WindowModel& window) { Paint(static_cast<Window&>(window)); }

void ModelUi::Invalidate(WindowModel& model, const Rect& area, bool /*erase*/) {
    auto& window = static_cast<Window&>(model);
    window.invalid = UnionRect(window.invalid, area);
}

int ModelUi::SystemMetricOf(SystemMetric metric) {
    switch (metric) {
    case SystemMetric::CxBorder:
    case SystemMetric::CyBorder: return kBorder;
    case SystemMetric::CyCaption: return kCaption;
    case SystemMetric::CyMenu: return kMenuBar;
    case SystemMetric::CxScreen: return kScreenWidth;
    case SystemMetric::CyScreen: return kScreenHeight;
    default: return 0;
    }
}

// ---- Messages and loops ------------------------------------------------------------------

void ModelUi::Paint(Window& window) {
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
void ModelUi::LogShownTexts(Window& window) {
    if (window.dialog || window.handle == TheMainWindow()) return;
    std::vector<std::string> texts;
    for (const DrawOp& op : window.screen.Ops())
        if (op.kind == DrawOp::Kind::Text)
            texts.push_back((op.format & DT_NOPREFIX) ? op.text : WithoutPrefixes(op.text));
    if (texts.empty() || texts == window.shownTexts) return;
    window.shownTexts = texts;
    for (const std::string& text : texts) driver_.Line(WindowTextLine(text));
}

bool ModelUi::DispatchPaint() {
    for (auto& [handle, model] : Windows()) {
        auto* window = static_cast<Window*>(model.get());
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

int ModelUi::RunMainLoop() {
    while (true) {
        if (DispatchQueued()) continue;
        if (Messages().QuitRequested()) return Messages().TakeQuit();
        if (DispatchPaint()) continue;
        driver_.TakeSteps({Target::Kind::Main, TheMainWindow(), nullptr});
    }
}

bool ModelUi::PumpOnce() {
    if (DispatchQueued() || DispatchPaint()) return true;
    // The user may act on a modeless dialog (the printing dialog's "Cancel") while the
    // program pumps: when the next step names one, the steps act on it now.
    return driver_.TakeStepsOnNamedDialog();
}

// ---- Timers ------------------------------------------------------------------------------

// A `timers refuse` step refuses the next timers asked for.
bool ModelUi::RefusesTimer() {
    if (driver_.TimersToRefuse() <= 0) return false;
    --driver_.TimersToRefuse();
    return true;
}

void ModelUi::FireTimersUntil(long long until) {
    RunTimersUntil(Timers(), clock_, dynamic_cast<FakeClock*>(options_.clock), until,
                   [this](WindowHandle window, unsigned id) {
                       SendMessage(window, WM_TIMER, static_cast<WParam>(id), 0);
                       while (DispatchQueued() || DispatchPaint()) {
                       }
                   });
}

}  // namespace kiv::script
