/*
 * Works out where everything in the main window lies and how large the window must be.
 * ComputeLayout collects font sizes, system metrics and the two conditions for extra lines, and
 * LayOutMainWindow turns them into rectangles without touching any state. The result is kept in
 * kiv.app.Layout for painting and redrawing. SetMainWindowSize takes its numbers from there, so
 * ComputeLayout has to run before it.
 */
#include "app/layout.h"

#include "app/program.h"

namespace kiv {

namespace {

constexpr Rect kNoLine{0, 0, 0, 0};

// A slot begins where the one above ends and is lineHeight + 2 high.
Rect LineSlot(const Rect& above, const Rect& todayPanel, int lineHeight) {
    return Rect{2, above.bottom, todayPanel.right, above.bottom + lineHeight + 2};
}

}  // namespace

MainWindowLayout LayOutMainWindow(const LayoutInputs& in) {
    MainWindowLayout out;
    out.PanelWidth = 20 * in.fixedCharWidth + 12;
    out.PanelHeight = 7 * in.fixedCharHeight + 39;
    out.LineHeight = in.systemCharHeight + 11;
    out.LineCount = 1 + (in.computerLine ? 1 : 0) + (in.workLine ? 1 : 0);

    out.MonthPanel = Rect{2, 2, out.PanelWidth + 2, out.PanelHeight + 2};
    const Rect& month = out.MonthPanel;
    // With a PanelWidth of 172 the month panel spans 2 to 174 and this one 176 to 348.
    out.TodayPanel = Rect{month.right + 2, month.top, month.right + out.PanelWidth + 2, month.bottom};
    const Rect& today = out.TodayPanel;
    out.ClockRect = Rect{today.left + 10, today.bottom - in.fixedCharHeight - 9, today.right - 11, today.bottom - 7};

    // The slots are filled from the top: the computer line, the work line, then the help line.
    Rect slot{0, 0, 0, today.bottom};
    // Every call moves slot down, so the order of the three calls below is the order on the
    // screen, and a hidden line takes no space.
    auto takeSlot = [&]() {
        slot = LineSlot(slot, today, out.LineHeight);
        return slot;
    };
    out.ComputerLine = in.computerLine ? takeSlot() : kNoLine;
    out.WorkLine = in.workLine ? takeSlot() : kNoLine;
    out.StatusLine = takeSlot();

    // Each slot is 2 higher than LineHeight, which the height below leaves out; this makes up for
    // it. One line gives 8, three give 12, and 4 units stay free under the last line.
    int allowance = 8 + 2 * (out.LineCount - 1);
    out.WindowWidth = 2 * out.PanelWidth + 2 * in.borderWidth + 8;
    out.WindowHeight = out.PanelHeight + out.LineCount * out.LineHeight + in.menuHeight + in.captionHeight + allowance +
                       2 * in.borderHeight;
    return out;
}

void ComputeLayout(Program& kiv) {
    Ui& ui = kiv.ui();
    LayoutInputs in;
    in.fixedCharWidth = kiv.app.FixedCharWidth;
    in.fixedCharHeight = kiv.app.FixedCharHeight;
    in.systemCharWidth = kiv.app.SystemCharWidth;
    in.systemCharHeight = kiv.app.SystemCharHeight;
    in.borderWidth = ui.GetSystemMetrics(SystemMetric::CxBorder);
    in.borderHeight = ui.GetSystemMetrics(SystemMetric::CyBorder);
    in.captionHeight = ui.GetSystemMetrics(SystemMetric::CyCaption);
    in.menuHeight = ui.GetSystemMetrics(SystemMetric::CyMenu);
    in.computerLine = kiv.settings.Options.ComputerLog != 0;
    in.workLine = kiv.timelog.ClientLoggedOn != 0;
    kiv.app.Layout = LayOutMainWindow(in);
}

void SetMainWindowSize(Program& kiv, WindowHandle window) {
    kiv.ui().SetWindowSize(window, kiv.app.Layout.WindowWidth, kiv.app.Layout.WindowHeight);
}

}  // namespace kiv
