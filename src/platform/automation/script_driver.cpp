/*
 * Plays the steps of a script in place of a user. When the program waits for input it calls
 * TakeSteps with a target, the main window, a dialog or a message box, and steps run from next_
 * onwards until one acts; then control goes back so the program can react. Steps that check, write
 * or set something are passed without returning. The hooks do the actual work on windows and
 * controls. A step that cannot be carried out writes a stop line and ends the run, by process exit
 * or by ScriptStopped, so code after a Fail can rely on what was checked.
 */
#include "platform/automation/script_driver.h"

#include "platform/faulty_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/overlaid_profile.h"
#include "platform/single_instance.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/resources.h"

namespace kiv::script {

// Settings at the head of the script apply here, so they hold before the program first waits;
// later ones apply when Execute reaches them. ModelUi passes itself as hooks and ui while it is
// still being constructed, so neither may be called from here.
ScriptDriver::ScriptDriver(ScriptRun run, ScriptHooks& hooks, Ui& ui) : run_(std::move(run)), hooks_(hooks), ui_(ui) {
    while (next_ < run_.steps.size() && ApplySetting(run_.steps[next_])) ++next_;
}

// The sink holds a pointer to this driver and must not outlive it.
LineSink ScriptDriver::Sink() {
    return [this](const std::string& line) { Line(line); };
}

std::unique_ptr<Profile> ScriptDriver::OverlayDesktop(std::unique_ptr<Profile> base) const {
    return MakeOverlaidProfile(std::move(base), desktopValues_);
}

// ---- Waiting for the user ------------------------------------------------------------------

void ScriptDriver::TakeSteps(StepTarget target) {
    // The program waits for the user: what it showed so far is in the transcript.
    run_.transcript->Flush();
    while (true) {
        const std::vector<Step>& steps = run_.steps;
        if (next_ >= steps.size()) {
            int last = std::max(run_.scriptLines, steps.empty() ? 0 : steps.back().line);
            Stop(StopAtEndLine(last, Describe(target)));
        }
        // next_ moves on before the step runs, because the step may open a dialog whose own loop
        // calls TakeSteps again; that inner call must continue with the following step, not repeat
        // this one. The reference into run_.steps stays in use meanwhile, so the vector must not
        // change during a run.
        const Step& step = steps[next_++];
        // Execute may switch target to a modeless dialog; the switch lasts for the rest of this
        // call, since target is our own copy.
        bool acted = Execute(step, target);
        hooks_.AfterStep(target);
        if (acted) return;
    }
}

bool ScriptDriver::TakeStepsOnNamedDialog() {
    // Only looks at the step without consuming it. TakeSteps then runs it, finds that the target
    // already is that dialog, and goes on to the steps after it. False means that nothing was
    // done.
    if (next_ >= run_.steps.size() || run_.steps[next_].kind != StepKind::Dialog) return false;
    WindowHandle dialog = hooks_.FindModelessDialogNamed(run_.steps[next_].word);
    if (dialog == kNoWindow) return false;
    TakeSteps({StepTarget::Kind::Dialog, dialog, nullptr});
    return true;
}

void ScriptDriver::Stop(const std::string& why) {
    Line(why);
    EndRun(kScriptFailed);
}

void EndScriptedProcess(int exitCode) {
    // _Exit runs no destructors or exit handlers and need not write out buffered streams, so they
    // are flushed first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void ScriptDriver::EndRun(int exitCode) {
    // The transcript must be flushed before either way out, since the process may end on the next
    // line.
    run_.transcript->Flush();
    if (run_.exitOnStop) EndScriptedProcess(exitCode);
    throw ScriptStopped{exitCode};
}

int ScriptDriver::EndProgram(int exitCode) {
    // Runs once; a second call returns its argument and writes nothing. WriteProgramEnd is told
    // the first step not yet taken, or null when the script is used up, and its result is the exit
    // code to use, which need not be the one passed in.
    if (ended_) return exitCode;
    ended_ = true;
    int code = WriteProgramEnd(exitCode, next_ < run_.steps.size() ? &run_.steps[next_] : nullptr, Sink());
    run_.transcript->Flush();
    return code;
}

// Returns true when the step was a setting and has been applied. The printer and date parts are
// asked first, then the driver's own settings.
bool ScriptDriver::ApplySetting(const Step& step) {
    if (printer_.ApplySetting(step)) return true;
    if (date_.ApplySetting(step)) return true;
    switch (step.kind) {
    case StepKind::ListCapacity: listCapacity_ = static_cast<int>(step.number); return true;
    case StepKind::TimersRefuse: timersToRefuse_ = static_cast<int>(step.number); return true;
    case StepKind::TrayHost: hasTray_ = step.number != 0; return true;
    case StepKind::Files:
        if (!run_.fileFaults) Fail(step, "the program's record files have no fault seam");
        run_.fileFaults->Apply(step.text);
        return true;
    default: return false;
    }
}

// ---- The steps -------------------------------------------------------------------------------

bool ScriptDriver::Execute(const Step& step, StepTarget& target) {
    // False means "take the next step at once", true means "let the program run"; the cases below
    // follow this.
    if (ApplySetting(step)) return false;
    switch (step.kind) {
    case StepKind::Dialog: {
        // When the named dialog is the one waiting, the step is merely a check. Otherwise it must
        // name an open modeless dialog, which becomes the target of the steps that follow.
        if (target.kind == StepTarget::Kind::Dialog) {
            std::optional<WindowView> dialog = hooks_.ViewOf(target.window);
            if (dialog && dialog->tmpl && ResourceNameEquals(dialog->tmpl->name, step.word)) return false;
        }
        WindowHandle modeless = hooks_.FindModelessDialogNamed(step.word);
        if (modeless == kNoWindow) Fail(step, "found " + Describe(target));
        target = {StepTarget::Kind::Dialog, modeless, nullptr};
        return false;
    }
    case StepKind::Message: {
        // Only compares the box with the script; an `answer` step is needed to let the program go
        // on.
        if (target.kind != StepTarget::Kind::Box) Fail(step, "found " + Describe(target));
        const WaitingBox& box = *target.box;
        if (auto found = BoxMismatch(step, box.caption, box.text, box.icon, box.buttons)) Fail(step, *found);
        return false;
    }
    case StepKind::Answer: {
        if (target.kind != StepTarget::Kind::Box) Fail(step, "found " + Describe(target));
        // The answer is checked against the box's buttons before anything is written, so the
        // transcript holds no answer the box could not take.
        std::optional<int> answer = AnswerOf(target.box->buttons, step.word);
        if (!answer) Fail(step, NoSuchAnswer(target.box->buttons));
        Line(AnswerLine(step.word));
        hooks_.AnswerBox(*target.box, *answer);
        return true;
    }
    case StepKind::Expect: StepExpect(step, target); return false;
    case StepKind::Type: {
        // The checks come in a fixed order here and in the similar cases below: the target must be
        // a dialog in use, then the control must exist, be of the right kind and be usable. The
        // hook is called only after all of them.
        WindowView dialog = DialogOf(step, target);
        ControlSlot control = UsableControl(step, dialog, ControlPurpose::Type, target.window);
        hooks_.TypeInto(target.window, control.index, step.text);
        return true;
    }
    case StepKind::Click: {
        WindowView dialog = DialogOf(step, target);
        ControlSlot control = UsableControl(step, dialog, ControlPurpose::Click, target.window);
        hooks_.ClickControl(target.window, control.index);
        return true;
    }
    case StepKind::Press: {
        WindowView dialog = DialogOf(step, target);
        ControlSlot control = UsableControl(step, dialog, ControlPurpose::Press, target.window);
        hooks_.PressControl(target.window, control.index);
        return true;
    }
    case StepKind::Select:
    case StepKind::DoubleClick: {
        WindowView dialog = DialogOf(step, target);
        ControlSlot control = UsableControl(step, dialog, ControlPurpose::Select, target.window);
        ControlState list = hooks_.ReadControl(target.window, control.index);
        // Lines count from 0: a list of three takes 0 to 2.
        if (step.number < 0 || step.number >= static_cast<long>(list.lines.size())) Fail(step, TooFewLines(list));
        // A double-click's first click is a `select`; when what it did waited for the user
        // (a dialog took steps), the second click lands there, not on the list.
        std::size_t stepsBefore = next_;
        hooks_.SelectLine(target.window, control.index, static_cast<int>(step.number));
        // The second click also needs the dialog to be there still, as the first may have closed
        // it.
        if (step.kind == StepKind::DoubleClick && next_ == stepsBefore && hooks_.ViewOf(target.window))
            hooks_.ClickLineAgain(target.window, control.index, static_cast<int>(step.number));
        return true;
    }
    case StepKind::Key:
        // Called for its checks alone; the view it returns is not needed.
        DialogOf(step, target);
        hooks_.KeyIn(target.window, step.word);
        return true;
    case StepKind::Command: StepCommand(step); return true;
    case StepKind::Menu: {
        WindowHandle main = hooks_.MainWindowHandle();
        if (!hooks_.ViewOf(main)) Fail(step, kNoMainWindow);
        hooks_.WriteMenuOf(main, Sink());
        return false;
    }
    case StepKind::Screen: {
        // With a message box waiting, the main window is written.
        WindowHandle window = target.kind == StepTarget::Kind::Dialog ? target.window : hooks_.MainWindowHandle();
        if (!hooks_.ViewOf(window)) Fail(step, kNoMainWindow);
        for (const std::string& line : hooks_.ScreenLines(window)) Line(line);
        return false;
    }
    case StepKind::Wait:
        // The cast gives null for a missing clock as well as for a clock of another type.
        if (!dynamic_cast<FakeClock*>(run_.clock)) Fail(step, kWaitNeedsFakeClock);
        hooks_.WaitFor(step.number);
        return true;
    case StepKind::HandOver:
        if (!dynamic_cast<FakeClock*>(run_.clock)) Fail(step, kWaitNeedsFakeClock);
        // The number is capped while it is still a long, so the cast to int cannot overflow.
        if (!AwaitLaterStart(static_cast<int>(std::min(step.number, 600000L))))
            Fail(step, "no other start of Kiv handed over");
        // The program looks at its socket twice a second: a second later it has the request.
        hooks_.WaitFor(1000);
        return true;
    case StepKind::TrayClick:
    case StepKind::TrayMenu: StepTray(step); return true;
    case StepKind::Close: StepClose(step, target); return true;
    case StepKind::EndSession: hooks_.EndTheSession(); return true;
    case StepKind::TimeChange:
        // A backend that does not take time changes passes over the step, and the next one follows
        // at once.
        if (!hooks_.TakesTimeChanges()) return false;
        StepTimeChange(step);
        return true;
    case StepKind::Desktop: StepDesktop(step); return true;
    default: return false;
    }
}

// The user clicks the tray icon or chooses an item of its menu: the command is posted to
// the window the icon stands for.
void ScriptDriver::StepTray(const Step& step) {
    Tray* tray = ui_.GetTray();
    // Null both when there is no tray and when the tray shows no icon.
    const TrayIconSetup* icon = tray ? tray->Shown() : nullptr;
    if (!icon) Fail(step, "there is no tray icon");
    int command = icon->clickCommand;
    if (step.kind == StepKind::TrayMenu) {
        // 0 stands for "not found", so a menu entry with command 0 cannot be chosen.
        command = 0;
        for (const TrayMenuItem& item : icon->menu)
            if (item.command == step.number) command = item.command;
        if (command == 0) Fail(step, "the tray icon's menu has no item " + std::to_string(step.number));
    }
    // Posted, not sent: the command runs when the program next takes messages from its queue,
    // after this step has returned.
    ui_.PostMessage(icon->window, WM_COMMAND, static_cast<WParam>(command), 0);
}

// Does not return, because Stop exits or throws. Callers depend on this when they go on to
// dereference what they have just tested.
void ScriptDriver::Fail(const Step& step, const std::string& found) { Stop(StopLine(step, found)); }

// Words for stop lines, so it must cope with windows that are already gone: a dialog without a
// view becomes "a closed dialog", and a missing main window is passed on as a null title.
std::string ScriptDriver::Describe(const StepTarget& target) {
    switch (target.kind) {
    case StepTarget::Kind::Box: return DescribeBox(target.box->caption, target.box->text);
    case StepTarget::Kind::Dialog: {
        std::optional<WindowView> dialog = hooks_.ViewOf(target.window);
        return dialog && dialog->tmpl ? DescribeDialog(*dialog->tmpl, dialog->title) : "a closed dialog";
    }
    case StepTarget::Kind::Main: break;
    }
    std::optional<WindowView> main = hooks_.ViewOf(hooks_.MainWindowHandle());
    return DescribeMainWindow(main ? &main->title : nullptr);
}

// The dialog a step on a control acts on: the target, when it is a dialog the user can use.
WindowView ScriptDriver::DialogOf(const Step& step, const StepTarget& target) {
    std::optional<WindowView> dialog;
    if (target.kind == StepTarget::Kind::Dialog) dialog = hooks_.ViewOf(target.window);
    if (!dialog || !dialog->tmpl) Fail(step, "found " + Describe(target));
    // A dialog that is open but disabled gets a message of its own, apart from that for a wrong
    // target.
    if (!dialog->enabled) Fail(step, DialogDisabled(*dialog->tmpl));
    return std::move(*dialog);
}

ControlSlot ScriptDriver::ControlFor(const Step& step, WindowView& dialog, ControlPurpose purpose) {
    std::string why;
    ControlSlot* control = ChooseControl(dialog.controls, step.control, purpose, dialog.tmpl->name, &why);
    if (!control) Fail(step, why);
    // The slot is returned as a copy, so it stays valid after the caller's view of the dialog is
    // gone.
    return *control;
}

// The control a step acts on, when it is of the kind the step needs and the user can use it.
ControlSlot ScriptDriver::UsableControl(const Step& step, WindowView& dialog, ControlPurpose purpose,
                                        WindowHandle handle) {
    ControlSlot control = ControlFor(step, dialog, purpose);
    ControlState state = hooks_.ReadControl(handle, control.index);
    // The kind is checked before usability, so a step aimed at the wrong kind of control is told
    // so even if that control is also unusable.
    if (auto why = WrongKind(step.kind, state)) Fail(step, *why);
    if (auto why = Unusable(state)) Fail(step, *why);
    return control;
}

void ScriptDriver::StepExpect(const Step& step, const StepTarget& target) {
    // A caption can be checked on any target, message boxes included; the other expectations need
    // a dialog. Captions are converted to UTF-8 before the comparison.
    if (step.expect == ExpectKind::Caption) {
        std::string caption;
        if (target.kind == StepTarget::Kind::Box) {
            caption = AnsiToUtf8(target.box->caption);
        } else {
            WindowHandle handle = target.kind == StepTarget::Kind::Dialog ? target.window : hooks_.MainWindowHandle();
            std::optional<WindowView> window = hooks_.ViewOf(handle);
            if (!window) Fail(step, "found " + Describe(target));
            caption = AnsiToUtf8(window->title);
        }
        if (auto found = CaptionMismatch(step, caption)) Fail(step, *found);
        return;
    }
    WindowView dialog = DialogOf(step, target);
    // Uses ControlFor, not UsableControl, so the script can also check controls the user could not
    // operate.
    ControlSlot control = ControlFor(step, dialog, ControlPurpose::Expect);
    if (auto found = ExpectMismatch(step, hooks_.ReadControl(target.window, control.index))) Fail(step, *found);
}

void ScriptDriver::StepCommand(const Step& step) {
    WindowHandle main = hooks_.MainWindowHandle();
    std::optional<WindowView> view = hooks_.ViewOf(main);
    // All refusals come before the command line is written, so the transcript names only commands
    // that are really invoked. The command goes to the main window whatever the current target is.
    if (!view) Fail(step, kNoMainWindow);
    if (!view->enabled) Fail(step, kMainDisabled);
    int id = static_cast<int>(step.number);
    CommandView command = hooks_.FindCommand(main, id);
    if (command.found == CommandView::Found::NoMenu) Fail(step, kMainHasNoMenu);
    if (command.found == CommandView::Found::NoItem) Fail(step, NoSuchCommand(command.menuName, id));
    if (command.grayed) Fail(step, CommandGrayed(id, command.text));
    // A user passes over a menu item before choosing it, so the highlight comes before the
    // command.
    hooks_.HighlightCommand(id);
    Line(CommandLine(id, command.text));
    hooks_.InvokeCommand(id);
}

void ScriptDriver::StepClose(const Step& step, const StepTarget& target) {
    std::optional<WindowView> main = hooks_.ViewOf(hooks_.MainWindowHandle());
    if (!main) Fail(step, kNoMainWindow);
    // `close` acts on the main window even when a dialog or box is the target. If the main window
    // is disabled, the stop line also names what is waiting.
    if (!main->enabled) Fail(step, std::string(kMainDisabled) + ": " + Describe(target) + " is waiting");
    hooks_.CloseMainWindow();
}

// Another program sets the time: the clock jumps without firing timers, and every
// top-level window is told.
void ScriptDriver::StepTimeChange(const Step& step) {
    auto* fake = dynamic_cast<FakeClock*>(run_.clock);
    if (!fake) Fail(step, "timechange needs the fake clock: set KIV_CLOCK");
    LocalTime time;
    ParseClockText(step.text, time);
    // The clock is set before the windows are told, so a handler that reads the time gets the new
    // one. The message is sent, not posted, so it is handled within this step.
    fake->Set(time);
    ui_.SendMessage(kBroadcastWindow, WM_TIMECHANGE, 0, 0);
}

// Another program changes the desktop profile, and every top-level window is told.
void ScriptDriver::StepDesktop(const Step& step) {
    // The script's text is UTF-8 and is converted for the profile. The value is stored before the
    // message goes out, since a window may read its settings again while handling it.
    SetOverlayValue(desktopValues_, step.word, step.buttons, Utf8ToAnsi(step.text));
    ui_.SendMessage(kBroadcastWindow, WM_WININICHANGE, 0, 0);
}

// ---- The window manager's lines --------------------------------------------------------

void TranscriptWindowLog::DialogOpened(const WindowModel& dialog, const std::vector<const ControlModel*>& controls,
                                       int focus) {
    line_(DialogLine(*dialog.tmpl, dialog.title, dialog.modal));
    for (const ControlModel* c : controls) {
        // Controls may share an id, so all of them are counted before the name is made: ids 5, 7,
        // 5 become "5@1", "7" and "5@2", the form that tells them apart in the transcript.
        int count = 0, ordinal = 0;
        for (const ControlModel* other : controls) {
            if (other->tmpl->id != c->tmpl->id) continue;
            ++count;
            if (other == c) ordinal = count;
        }
        std::string name = std::to_string(c->tmpl->id) + (count > 1 ? "@" + std::to_string(ordinal) : "");
        // Focus is compared with the control's own index, not its position in this list.
        for (const std::string& line : ControlLines(StateOfModel(*c, name, c->index == focus))) line_(line);
    }
}

void TranscriptWindowLog::DialogClosed(const WindowModel& dialog, int result) {
    line_(DialogClosedLine(*dialog.tmpl, result));
}

void TranscriptWindowLog::MessageShown(const std::string& caption, const std::string& text, MbIcon icon,
                                       MbButtons buttons, int defaultButton, bool systemModal) {
    line_(MessageLine(caption, text, icon, buttons, defaultButton, systemModal));
}

void TranscriptWindowLog::WindowShowState(const WindowModel& window) { line_(WindowLine(window.title, window.show)); }

void TranscriptWindowLog::WindowClosed(const WindowModel& window) {
    // A dialog reported here is written without a result, while DialogClosed writes one with it. A
    // dialog must have its template, as it is dereferenced unchecked.
    line_(window.dialog ? DialogClosedLine(*window.tmpl) : WindowClosedLine(window.title));
}

}  // namespace kiv::script
