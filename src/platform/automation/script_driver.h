// The one follower of a script (docs/automation.md) for every backend: it owns the steps
// and their order, checks what each step expects, writes the transcript's step and stop
// lines and ends a stopped run. What the user's hand does (typing, clicking, pressing a
// key, choosing a command) and what a control shows are the backend's, asked through
// ScriptHooks.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/capture_printer.h"
#include "platform/automation/script_parser.h"
#include "platform/automation/step_rules.h"
#include "platform/automation/transcript.h"
#include "platform/automation/transcript_date.h"
#include "platform/clock.h"
#include "platform/overlaid_profile.h"
#include "platform/profile.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/ui.h"
#include "platform/ui/window_manager.h"

namespace kiv {
class FaultyFiles;
}

namespace kiv::script {

// A message box that waits for the user's answer (0 until answered).
struct WaitingBox {
    std::string caption;  // Windows-1252
    std::string text;
    MbIcon icon = MbIcon::None;
    MbButtons buttons = MbButtons::Ok;
    int answer = 0;
};

// What the steps act on: the window that waits, or a modeless dialog a `dialog` step named.
struct StepTarget {
    enum class Kind { Main, Dialog, Box } kind = Kind::Main;
    WindowHandle window = kNoWindow;
    WaitingBox* box = nullptr;
};

// A control of a dialog as a step finds it: its template and its place in the dialog.
struct ControlSlot {
    const ControlTemplate* tmpl = nullptr;
    int index = 0;
};

// A window or dialog as the steps see it.
struct WindowView {
    std::string title;  // Windows-1252
    bool enabled = true;
    const DialogTemplate* tmpl = nullptr;  // a dialog's; null for a window
    std::vector<ControlSlot> controls;
};

// A backend's window (with `title`, `enabled`, `dialog`, `tmpl` and `controls`, each with
// `tmpl` and `index`) as the steps see it; nullopt for none.
template <typename Window>
std::optional<WindowView> ViewOfWindow(const Window* window) {
    if (!window) return std::nullopt;
    WindowView view{window->title, window->enabled, window->dialog ? window->tmpl : nullptr, {}};
    for (const auto& c : window->controls) view.controls.push_back({c.tmpl, c.index});
    return view;
}

// A menu command as the main window's menu holds it.
struct CommandView {
    enum class Found { NoMenu, NoItem, Item } found = Found::NoMenu;
    std::string menuName;
    std::string text;     // the item's, with its "&" marks
    bool grayed = false;  // the item or a pop-up on the way to it
};

// The command as a menu (with `name` and `items`; null for none) holds it.
template <typename Menu>
CommandView ViewOfCommand(Menu* menu, int id) {
    CommandView command;
    if (!menu) return command;
    command.menuName = menu->name;
    std::vector<typename decltype(menu->items)::value_type*> path;
    auto* item = FindMenuItem(menu->items, id, &path);
    if (!item) {
        command.found = CommandView::Found::NoItem;
        return command;
    }
    command.found = CommandView::Found::Item;
    command.text = item->text;
    command.grayed = item->flags & MF_GRAYED;
    for (auto* popup : path) command.grayed = command.grayed || (popup->flags & MF_GRAYED);
    return command;
}

// What the driver asks of the backend it runs on. Handles name live windows; indexes are
// a dialog's control indexes.
class ScriptHooks {
public:
    virtual ~ScriptHooks() = default;

    // ---- What the user sees
    virtual std::optional<WindowView> ViewOf(WindowHandle window) = 0;
    virtual WindowHandle MainWindowHandle() = 0;
    virtual WindowHandle FindModelessDialogNamed(std::string_view name) = 0;
    virtual ControlState ReadControl(WindowHandle dialog, int index) = 0;
    // The `menu` step's lines for the window's menu.
    virtual void WriteMenuOf(WindowHandle window, const LineSink& line) = 0;
    virtual CommandView FindCommand(WindowHandle main, int id) = 0;
    // The `screen` step's lines for the window.
    virtual std::vector<std::string> ScreenLines(WindowHandle window) = 0;

    // ---- What the user does
    virtual void AnswerBox(WaitingBox& box, int answer) = 0;
    virtual void TypeInto(WindowHandle dialog, int index, const std::string& utf8) = 0;
    virtual void ClickControl(WindowHandle dialog, int index) = 0;
    virtual void PressControl(WindowHandle dialog, int index) = 0;
    virtual void SelectLine(WindowHandle dialog, int index, int line) = 0;
    // The second click of a double-click on the line, right after a `select` of it.
    virtual void ClickLineAgain(WindowHandle dialog, int index, int line) = 0;
    // word: enter, escape, tab, space, up, down, left or right (DialogKeyOf).
    virtual void KeyIn(WindowHandle dialog, const std::string& word) = 0;
    // The user goes through the menu to the command's item, then chooses it.
    virtual void HighlightCommand(int id) = 0;
    virtual void InvokeCommand(int id) = 0;
    virtual void CloseMainWindow() = 0;
    // Time passes by ms on the step clock; the timers due meanwhile fire.
    virtual void WaitFor(long long ms) = 0;
    virtual void EndTheSession() = 0;
    // After each step: the backend's own record of what is shown (screenshots).
    virtual void AfterStep(const StepTarget&) {}
    // Whether `timechange` steps (another program sets the clock) act here; a backend that
    // stands on a real desktop passes them over.
    virtual bool TakesTimeChanges() const { return true; }
};

// The transcript's lines of the windows and dialogs shown and closed, and of message boxes.
class TranscriptWindowLog : public WindowLog {
public:
    explicit TranscriptWindowLog(LineSink line) : line_(std::move(line)) {}
    void DialogOpened(const WindowModel& dialog, const std::vector<const ControlModel*>& controls, int focus) override;
    void DialogClosed(const WindowModel& dialog, int result) override;
    void MessageShown(const std::string& caption, const std::string& text, MbIcon icon, MbButtons buttons,
                      int defaultButton, bool systemModal) override;
    void WindowShowState(const WindowModel& window) override;
    void WindowClosed(const WindowModel& window) override;
    void Beeped() override { line_("beep"); }

private:
    LineSink line_;
};

struct ScriptRun {
    std::vector<Step> steps;
    int scriptLines = 0;  // the script's last line, for the stop line at its end
    std::unique_ptr<Transcript> transcript;
    Clock* clock = nullptr;  // a FakeClock makes `wait` and `timechange` possible
    // How a stopped run ends: the process exits with the code (the program), or
    // ScriptStopped is thrown (in-process tests).
    bool exitOnStop = false;
    // The fault seam in front of the program's record files, which `files` steps set;
    // null when the program's files have none.
    FaultyFiles* fileFaults = nullptr;
};

// Ends the process at once with the code: how a run the script stopped ends on every
// backend. The transcript is complete (the driver writes it out before it ends a run), and
// nothing of the program runs on: no destructor of a window, dialog or loop that still waits.
[[noreturn]] void EndScriptedProcess(int exitCode);

class ScriptDriver {
public:
    // The settings at the top of the script take effect now, before the program starts.
    ScriptDriver(ScriptRun run, ScriptHooks& hooks, Ui& ui);

    void Line(const std::string& line) { run_.transcript->Line(line); }
    LineSink Sink();
    const Transcript& transcript() const { return *run_.transcript; }
    TranscriptPrinter& printer() { return printer_; }
    // Where a scripted run's requests to set the system date go.
    TranscriptDate& date() { return date_; }
    // Where the window manager tells of the windows shown and closed.
    WindowLog& windowLog() { return windowLog_; }
    int ListCapacity() const { return listCapacity_; }
    // Whether the desktop has a tray, as `tray on` and `tray off` say (none at first).
    bool HasTray() const { return hasTray_; }
    // A `timers refuse` step's count of SetTimer calls to refuse; the backend counts it down.
    int& TimersToRefuse() { return timersToRefuse_; }
    // The desktop profile with the values `desktop` steps set laid over it.
    std::unique_ptr<Profile> OverlayDesktop(std::unique_ptr<Profile> base) const;

    // The program waits on target: the steps are taken until one of them acts.
    void TakeSteps(StepTarget target);
    // The program pumps its messages: when the next step names a modeless dialog that is
    // open, the steps act on it now. True when they did.
    bool TakeStepsOnNamedDialog();
    // Writes the stop line and ends the run with kScriptFailed.
    [[noreturn]] void Stop(const std::string& why);
    [[noreturn]] void EndRun(int exitCode);
    // The program's end ("exit N"), once; a step not taken makes it kScriptFailed.
    int EndProgram(int exitCode);

private:
    bool ApplySetting(const Step& step);
    // Runs one step on the target. True when the user acted, so that the program runs on.
    bool Execute(const Step& step, StepTarget& target);
    [[noreturn]] void Fail(const Step& step, const std::string& found);
    std::string Describe(const StepTarget& target);
    WindowView DialogOf(const Step& step, const StepTarget& target);
    ControlSlot ControlFor(const Step& step, WindowView& dialog, ControlPurpose purpose);
    ControlSlot UsableControl(const Step& step, WindowView& dialog, ControlPurpose purpose, WindowHandle handle);
    void StepExpect(const Step& step, const StepTarget& target);
    void StepCommand(const Step& step);
    void StepClose(const Step& step, const StepTarget& target);
    void StepTimeChange(const Step& step);
    void StepDesktop(const Step& step);
    void StepTray(const Step& step);

    ScriptRun run_;
    ScriptHooks& hooks_;
    Ui& ui_;
    std::size_t next_ = 0;
    TranscriptPrinter printer_{[this](const std::string& line) { Line(line); }};
    TranscriptDate date_{[this](const std::string& line) { Line(line); }};
    TranscriptWindowLog windowLog_{[this](const std::string& line) { Line(line); }};
    int listCapacity_ = 32767;
    int timersToRefuse_ = 0;
    bool hasTray_ = false;
    // The values `desktop` steps set over the desktop profile.
    ProfileOverlay desktopValues_;
    bool ended_ = false;
};

}  // namespace kiv::script
