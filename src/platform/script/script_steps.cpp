// The script backend's steps: what the scripted user does when the program waits, and the
// transcript lines of dialogs, message boxes and menus.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/script/automation_common.h"
#include "platform/script/script_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_table.h"

namespace kiv::script {
namespace {

std::string Utf8(const std::string& ansi) { return AnsiToUtf8(ansi); }

}  // namespace

// ---- Message boxes -------------------------------------------------------------------------

int ScriptUi::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                         MbButtons buttons, int defaultButton, bool systemModal) {
    transcript_->Line(MessageLine(caption, text, icon, buttons, defaultButton, systemModal));
    // The last field is the answer, with 0 for none yet. The Answer step writes it through the
    // target's pointer, which ends the loop below.
    Box box{caption, text, icon, buttons, 0};
    bool ownerWasEnabled = owner != kNoWindow && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, false);
    OwnerFocusMoved(owner, false);
    while (box.answer == 0) {
        // Steps are taken only when no message or paint is pending, so the scripted user sees the
        // program at rest.
        if (DispatchQueued() || DispatchPaint()) continue;
        TakeSteps({Target::Kind::Box, kNoWindow, &box});
    }
    if (ownerWasEnabled) EnableWindow(owner, true);
    OwnerFocusMoved(owner, true);
    return box.answer;
}

// ---- Waiting for the user --------------------------------------------------------------------

void ScriptUi::TakeSteps(Target target) {
    // Runs steps until one counts as the user acting; settings and checks pass without giving
    // control back to the program. The target is a copy, so a Dialog step redirects it for this
    // call only.
    while (true) {
        if (next_ >= steps_.size()) {
            int last = std::max(options_.scriptLines, steps_.empty() ? 0 : steps_.back().line);
            StopRun(StopAtEndLine(last, Describe(target)));
        }
        // The step counts as taken before it runs, so EndProgram reports the first one that was
        // never begun.
        const Step& step = steps_[next_++];
        if (Execute(step, target)) return;
    }
}

std::string ScriptUi::Describe(const Target& target) {
    switch (target.kind) {
    case Target::Kind::Box: return DescribeBox(target.box->caption, target.box->text);
    case Target::Kind::Dialog: {
        Window* dialog = Find(target.window);
        return dialog ? DescribeDialog(*dialog->tmpl, dialog->title) : "a closed dialog";
    }
    // The main window is described after the switch, where it may also not exist yet.
    case Target::Kind::Main: break;
    }
    Window* main = Find(main_);
    return DescribeMainWindow(main ? &main->title : nullptr);
}

// Does not return: StopRun ends in an exit or an exception. Callers rely on that when they use a
// pointer right after a failed check.
void ScriptUi::Fail(const Step& step, const std::string& found) {
    StopRun(StopLine(step, found));
}

void ScriptUi::StopRun(const std::string& why) {
    transcript_->Line(why);
    EndRun(kScriptFailed);
}

void ScriptUi::EndRun(int exitCode) {
    if (options_.exitOnStop) {
        std::fflush(nullptr);
        std::exit(exitCode);
    }
    // Unwinds through the program's own code up to whoever catches it, such as ScriptSession::Run.
    throw ScriptStopped{exitCode};
}

int ScriptUi::EndProgram(int exitCode) {
    // The end is written once. A later call returns its code unchanged, as when the session's end
    // has already closed the transcript.
    if (ended_) return exitCode;
    ended_ = true;
    // The next untaken step, or null when none is left, goes along because leftover steps can
    // change the exit code.
    return WriteProgramEnd(exitCode, next_ < steps_.size() ? &steps_[next_] : nullptr, Sink());
}

// True when the step was a setting. The printer and the date are asked first, and the backend's
// own two settings come last.
bool ScriptUi::ApplySetting(const Step& step) {
    if (printer_.ApplySetting(step)) return true;
    if (date_.ApplySetting(step)) return true;
    switch (step.kind) {
    case StepKind::ListCapacity: listCapacity_ = static_cast<int>(step.number); return true;
    case StepKind::TimersRefuse: timersToRefuse_ = static_cast<int>(step.number); return true;
    default: return false;
    }
}

// Runs one step on the target. True when the user acted, so that the program runs on.
bool ScriptUi::Execute(const Step& step, Target& target) {
    // Settings come before the switch, so they work whatever the program is waiting in.
    if (ApplySetting(step)) return false;
    switch (step.kind) {
    case StepKind::Dialog: {
        if (target.kind == Target::Kind::Dialog) {
            Window* dialog = Find(target.window);
            // Naming the dialog that is already the target is only a check. Any other name must
            // belong to an open modeless dialog, which then becomes the target of the steps that
            // follow.
            if (dialog && ResourceNameEquals(dialog->tmpl->name, step.word)) return false;
        }
        WindowHandle modeless = FindModelessDialog(windows_, step.word);
        if (modeless == kNoWindow) Fail(step, "found " + Describe(target));
        target = {Target::Kind::Dialog, modeless, nullptr};
        return false;
    }
    case StepKind::Message: {
        if (target.kind != Target::Kind::Box) Fail(step, "found " + Describe(target));
        const Box& box = *target.box;
        if (auto found = BoxMismatch(step, box.caption, box.text, box.icon, box.buttons)) Fail(step, *found);
        return false;
    }
    case StepKind::Answer: {
        if (target.kind != Target::Kind::Box) Fail(step, "found " + Describe(target));
        std::optional<int> answer = AnswerOf(target.box->buttons, step.word);
        if (!answer) Fail(step, NoSuchAnswer(target.box->buttons));
        transcript_->Line(AnswerLine(step.word));
        // MessageBox sees the nonzero answer once TakeSteps returns, and closes the box.
        target.box->answer = *answer;
        return true;
    }
    case StepKind::Expect: StepExpect(step, target); return false;
    case StepKind::Type: {
        Window& dialog = DialogOf(step, target);
        Control& control = UsableControl(step, dialog, Purpose::Type);
        // The focus moves before the text changes, so an owner-drawn control that loses it is
        // redrawn first.
        MoveFocus(dialog, control.index);
        std::string typed;
        // The text becomes ANSI first, so the filters and the limit count single bytes. With
        // CF_NUMBER "12a3" gives "123"; with CF_UPPERCASE "ab1" gives "AB1", and letters outside a
        // to z stay as they are.
        for (char c : Utf8ToAnsi(step.text)) {
            if ((control.tmpl->flags & CF_NUMBER) && (c < '0' || c > '9')) continue;
            if ((control.tmpl->flags & CF_UPPERCASE) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            typed += c;
        }
        // Moving the focus can run the procedure, so the control is looked up again before it is
        // changed.
        Control& field = *Resolve(target.window, ControlRef::At(control.tmpl->id, control.index));
        // Typing replaces the whole text and cuts it at the limit: "1234567" with a limit of 5
        // leaves "12345". One EN_CHANGE follows for all of it, not one per character.
        field.text = typed.substr(0, static_cast<std::size_t>(field.limit));
        SendCommand(*Find(target.window), field.index, EN_CHANGE);
        return true;
    }
    case StepKind::Click: {
        Window& dialog = DialogOf(step, target);
        Control& control = UsableControl(step, dialog, Purpose::Click);
        // An owner-drawn button must be drawn pressed and released before it is clicked, which
        // StepPress does.
        if (control.tmpl->kind == ControlKind::OwnerDraw) {
            StepPress(dialog, control);
            return true;
        }
        int index = control.index;
        MoveFocus(dialog, index);
        if (Window* still = Find(target.window)) SendCommand(*still, index, BN_CLICKED);
        return true;
    }
    case StepKind::Press: {
        Window& dialog = DialogOf(step, target);
        Control& control = UsableControl(step, dialog, Purpose::Press);
        StepPress(dialog, control);
        return true;
    }
    case StepKind::Select: {
        Window& dialog = DialogOf(step, target);
        Control& control = UsableControl(step, dialog, Purpose::Select);
        // Lines count from 0, so a list of 3 accepts 0 to 2.
        if (step.number < 0 || step.number >= static_cast<long>(control.lines.size()))
            Fail(step, TooFewLines(StateOf(dialog, control)));
        int index = control.index;
        MoveFocus(dialog, index);
        Control& list = *Resolve(target.window, ControlRef::At(0, index));
        list.selected = static_cast<int>(step.number);
        // The selection changes either way, but only a list with CF_NOTIFY tells the procedure.
        if (list.tmpl->flags & CF_NOTIFY) SendCommand(*Find(target.window), index, LBN_SELCHANGE);
        return true;
    }
    case StepKind::Key: StepKey(step, DialogOf(step, target)); return true;
    case StepKind::Command: StepCommand(step); return true;
    case StepKind::Menu: {
        Window* main = Find(main_);
        if (!main) Fail(step, kNoMainWindow);
        LogMenu(*main);
        return false;
    }
    case StepKind::Screen: {
        // A message box has no screen of its own here, so the main window's is written while one
        // is up.
        WindowHandle window = target.kind == Target::Kind::Dialog ? target.window : main_;
        if (!Find(window)) Fail(step, kNoMainWindow);
        for (const std::string& line : Screen(window)) transcript_->Line(line);
        return false;
    }
    case StepKind::Wait: StepWait(step); return true;
    case StepKind::Close: {
        Window* main = Find(main_);
        if (!main) Fail(step, kNoMainWindow);
        // The main window is disabled while a modal dialog or box that it owns is up, and a user
        // could not close it then.
        if (!main->enabled) Fail(step, std::string(kMainDisabled) + ": " + Describe(target) + " is waiting");
        // Posted rather than sent, so the program meets WM_CLOSE when it next handles its queue,
        // after this step has returned.
        PostMessage(main_, WM_CLOSE, 0, 0);
        return true;
    }
    case StepKind::EndSession: StepEndSession(); return true;
    case StepKind::TimeChange: StepTimeChange(step); return true;
    case StepKind::Desktop: {
        auto lower = [](std::string text) {
            // The cast to unsigned char is needed because tolower is undefined for negative
            // values, which bytes above 127 can be.
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        // Both parts of the key are lowercased, so the same setting in other letter case
        // overwrites the earlier value. The value is stored before the broadcast, so windows that
        // read it in answer find the new one.
        desktopValues_[{lower(step.word), lower(step.buttons)}] = Utf8ToAnsi(step.text);
        SendMessage(kBroadcastWindow, WM_WININICHANGE, 0, 0);
        return true;
    }
    default: return false;
    }
}

ScriptUi::Window& ScriptUi::DialogOf(const Step& step, Target& target) {
    // Fails unless the target is an open, enabled dialog, so callers can use the reference without
    // a check.
    Window* dialog = target.kind == Target::Kind::Dialog ? Find(target.window) : nullptr;
    if (!dialog) Fail(step, "found " + Describe(target));
    if (!dialog->enabled) Fail(step, DialogDisabled(*dialog->tmpl));
    return *dialog;
}

// Finds the control without asking whether it can be used. Expect steps call this directly, so
// they can check disabled and hidden controls too.
ScriptUi::Control& ScriptUi::ControlFor(const Step& step, Window& dialog, Purpose purpose) {
    std::string why;
    Control* control = ChooseControl(dialog.controls, step.control, purpose, dialog.tmpl->name, &why);
    if (!control) Fail(step, why);
    return *control;
}

// The control a step acts on, when it is of the kind the step needs and the user can use it.
ScriptUi::Control& ScriptUi::UsableControl(const Step& step, Window& dialog, Purpose purpose) {
    Control& control = ControlFor(step, dialog, purpose);
    ControlState state = StateOf(dialog, control);
    // The kind is checked before the state, so a disabled control of the wrong kind is reported as
    // the wrong kind.
    if (auto why = WrongKind(step.kind, state)) Fail(step, *why);
    if (auto why = Unusable(state)) Fail(step, *why);
    return control;
}

// Builds a snapshot with its own copies, the list lines turned to UTF-8, so it stays valid
// whatever the program changes later.
ControlState ScriptUi::StateOf(const Window& dialog, const Control& control) const {
    ControlState state;
    state.name = NameOfControl(dialog.controls, control);
    state.kind = control.tmpl->kind;
    state.shown = ShownText(control);
    state.checked = control.checked;
    state.enabled = control.enabled;
    state.visible = control.visible;
    state.focus = control.index == dialog.focus;
    for (const ListLine& line : control.lines) state.lines.push_back(Utf8(line.text));
    state.selected = control.selected;
    return state;
}

std::string ScriptUi::ShownText(const Control& control) const {
    // A list box shows its selected line, or nothing when no line is selected.
    if (control.tmpl->kind == ControlKind::ListBox)
        return control.selected >= 0 ? Utf8(control.lines[static_cast<std::size_t>(control.selected)].text) : "";
    return Utf8(ShowsPrefixes(control.tmpl->kind) ? WithoutPrefixes(control.text) : control.text);
}

void ScriptUi::StepExpect(const Step& step, Target& target) {
    // A caption can be checked on a box, a dialog or the main window; the other expectations need
    // a dialog with controls.
    if (step.expect == ExpectKind::Caption) {
        std::string caption;
        if (target.kind == Target::Kind::Box) {
            caption = Utf8(target.box->caption);
        } else {
            Window* window = Find(target.kind == Target::Kind::Dialog ? target.window : main_);
            if (!window) Fail(step, "found " + Describe(target));
            caption = Utf8(window->title);
        }
        if (auto found = CaptionMismatch(step, caption)) Fail(step, *found);
        return;
    }
    Window& dialog = DialogOf(step, target);
    if (auto found = ExpectMismatch(step, StateOf(dialog, ControlFor(step, dialog, Purpose::Expect))))
        Fail(step, *found);
}

void ScriptUi::StepPress(Window& dialog, Control& control) {
    WindowHandle handle = dialog.handle;
    int index = control.index;
    MoveFocus(dialog, index);
    // The first draw shows the button pressed, the second released with the focus kept. Either can
    // end the dialog, so it is found again each time and the click goes only to one still open.
    for (unsigned state : {ODS_SELECTED | ODS_FOCUS, static_cast<unsigned>(ODS_FOCUS)}) {
        Window* still = Find(handle);
        if (!still || still->ended) return;
        DrawControl(*still, index, ODA_SELECT, state);
    }
    if (Window* still = Find(handle); still && !still->ended) SendCommand(*still, index, BN_CLICKED);
}

void ScriptUi::StepKey(const Step& step, Window& dialog) {
    if (step.word == "enter") {
        int index = -1;
        // Enter goes to the focused push button, else to the first visible default button, else to
        // a push button with the id IDOK. Once index is set, the later loops change nothing.
        if (dialog.focus >= 0 && IsPushButton(dialog.controls[static_cast<std::size_t>(dialog.focus)].tmpl->kind))
            index = dialog.focus;
        for (const Control& c : dialog.controls)
            if (index < 0 && c.tmpl->kind == ControlKind::DefPushButton && c.visible) index = c.index;
        for (const Control& c : dialog.controls)
            if (index < 0 && IsPushButton(c.tmpl->kind) && c.tmpl->id == IDOK) index = c.index;
        // A disabled button takes the key with a beep, and no other button is tried.
        if (index >= 0 && !dialog.controls[static_cast<std::size_t>(index)].enabled) {
            Beep();
            return;
        }
        // With no button to press, IDOK is still sent, marked with -1 as coming from no control.
        if (index < 0) SendMessage(dialog.handle, WM_COMMAND, IDOK, MakeCommandParam(-1, BN_CLICKED));
        else SendCommand(dialog, index, BN_CLICKED);
    } else if (step.word == "escape") {
        int index = -1;
        for (const Control& c : dialog.controls)
            if (index < 0 && IsPushButton(c.tmpl->kind) && c.tmpl->id == IDCANCEL) index = c.index;
        // IDCANCEL goes out even when no push button has that id; index is then -1.
        SendMessage(dialog.handle, WM_COMMAND, IDCANCEL, MakeCommandParam(index, BN_CLICKED));
    } else if (step.word == "tab") {
        int count = static_cast<int>(dialog.controls.size());
        for (int k = 1; k <= count; ++k) {
            // Walks forward from the focus and wraps around. With 5 controls and the focus on 4, k
            // = 1 gives (4 + 1 + 5) % 5 = 0; with no focus, -1 also leads to 0. The last round
            // comes back to the focused control, where MoveFocus does nothing.
            const Control& c = dialog.controls[static_cast<std::size_t>((std::max(dialog.focus, -1) + k + count) % count)];
            if (TakesInput(c.tmpl->kind) && (c.tmpl->flags & CF_TABSTOP) && c.enabled && c.visible) {
                MoveFocus(dialog, c.index);
                return;
            }
        }
    } else {
        StepArrow(dialog, step.word == "down" ? 1 : -1);
    }
}

// Up and down: a list box moves its selection one line (the user's change, so it notifies);
// elsewhere the focus moves within the group of controls, and a radio button that gets
// the focus this way is clicked.
void ScriptUi::StepArrow(Window& dialog, int direction) {
    if (dialog.focus < 0) return;
    Control& focused = dialog.controls[static_cast<std::size_t>(dialog.focus)];
    if (focused.tmpl->kind == ControlKind::ListBox) {
        int count = static_cast<int>(focused.lines.size());
        if (count == 0) return;
        int to = focused.selected < 0 ? 0 : std::clamp(focused.selected + direction, 0, count - 1);
        if (to == focused.selected) return;
        focused.selected = to;
        if (focused.tmpl->flags & CF_NOTIFY) SendCommand(dialog, focused.index, LBN_SELCHANGE);
        return;
    }
    if (!IsButton(focused.tmpl->kind)) return;
    // The group runs from the nearest CF_GROUP control at or before the focus to just before the
    // next one. With the flag on 2 and 6 and the focus on 4, first is 2 and last is 5.
    int first = dialog.focus;
    while (first > 0 && !(dialog.controls[static_cast<std::size_t>(first)].tmpl->flags & CF_GROUP)) --first;
    int last = dialog.focus;
    while (last + 1 < static_cast<int>(dialog.controls.size()) &&
           !(dialog.controls[static_cast<std::size_t>(last + 1)].tmpl->flags & CF_GROUP))
        ++last;
    int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        // Wraps within the group. In a group from 2 to 5, down from 5 gives (3 + 1) % 4 = 0, so
        // control 2. Up from 2 gives -1 % 4 = -1 in C++, and adding size makes it 3, so control 5.
        int i = first + ((dialog.focus - first + direction * k) % size + size) % size;
        const Control& c = dialog.controls[static_cast<std::size_t>(i)];
        if (!IsButton(c.tmpl->kind) || !c.enabled || !c.visible) continue;
        WindowHandle handle = dialog.handle;
        MoveFocus(dialog, i);
        // The focus draws may have removed the dialog, so the click is sent only if it is still
        // there.
        Window* still = Find(handle);
        if (still && c.tmpl->kind == ControlKind::RadioButton) SendCommand(*still, i, BN_CLICKED);
        return;
    }
}

void ScriptUi::StepCommand(const Step& step) {
    Window* main = Find(main_);
    if (!main) Fail(step, kNoMainWindow);
    // A disabled main window takes no menu commands, as while a modal dialog it owns is up.
    if (!main->enabled) Fail(step, kMainDisabled);
    auto menu = menus_.find(main->menu);
    if (menu == menus_.end()) Fail(step, kMainHasNoMenu);
    std::vector<MenuItem*> path;
    int id = static_cast<int>(step.number);
    MenuItem* item = FindMenuItem(menu->second.items, id, &path);
    if (!item) Fail(step, NoSuchCommand(menu->second.name, id));
    bool grayed = item->flags & MF_GRAYED;
    // A grayed pop-up on the way blocks its items, even those that are not grayed themselves.
    for (MenuItem* popup : path) grayed = grayed || (popup->flags & MF_GRAYED);
    if (grayed) Fail(step, CommandGrayed(id, item->text));
    // The user goes through the pop-ups to the item: each is highlighted on the way.
    for (MenuItem* popup : path) SendMessage(main_, WM_MENUSELECT, 0, MakeLong(static_cast<std::uint16_t>(popup->flags), 0));
    SendMessage(main_, WM_MENUSELECT, static_cast<WParam>(id), MakeLong(static_cast<std::uint16_t>(item->flags), 0));
    // The menu closes before the command arrives, so the program sees the end of the menu first.
    SendMessage(main_, WM_MENUSELECT, 0, MakeLong(kMenuClosed, 0));
    transcript_->Line(CommandLine(id, item->text));
    // Posted, so the command is handled from the queue after this step, not from inside it.
    PostMessage(main_, WM_COMMAND, static_cast<WParam>(id), 0);
}

void ScriptUi::StepWait(const Step& step) {
    if (!dynamic_cast<FakeClock*>(options_.clock)) Fail(step, kWaitNeedsFakeClock);
    // The step's number is added to the clock's milliseconds: at 5000 a wait of 250 fires the
    // timers due until 5250.
    FireTimersUntil(clock_.elapsedMs + step.number);
}

// Another program sets the time: the clock jumps without firing timers, and every
// top-level window is told.
void ScriptUi::StepTimeChange(const Step& step) {
    auto* fake = dynamic_cast<FakeClock*>(options_.clock);
    if (!fake) Fail(step, "timechange needs the fake clock: set KIV_CLOCK");
    LocalTime time;
    ParseClockText(step.text, time);
    // The clock is set before the broadcast, so windows that read the time in answer get the new
    // one.
    fake->Set(time);
    SendMessage(kBroadcastWindow, WM_TIMECHANGE, 0, 0);
}

void ScriptUi::StepEndSession() {
    // The windows' answer is logged through the callback. If they agree, EndProgram writes the end
    // of the transcript before EndRun leaves for good; if not, the run goes on with the next step.
    bool agreed =
        AskEndSession(*this, SessionWindows(windows_), [this](bool agreed) { transcript_->Line(EndSessionLine(agreed)); });
    // The desktop ends a program that agreed to the end of the session.
    if (agreed) EndRun(EndProgram(0));
}

// ---- Transcript lines ------------------------------------------------------------------------

void ScriptUi::LogDialogOpen(Window& dialog) {
    // Every control is logged, hidden and disabled ones included.
    transcript_->Line(DialogLine(*dialog.tmpl, dialog.title, dialog.modal));
    for (const Control& c : dialog.controls)
        for (const std::string& line : ControlLines(StateOf(dialog, c))) transcript_->Line(line);
}

void ScriptUi::LogMenu(const Window& window) {
    auto menu = menus_.find(window.menu);
    // A window without a known menu passes null on, so that WriteMenu still runs.
    WriteMenu(menu == menus_.end() ? nullptr : &menu->second, Sink());
}

LineSink ScriptUi::Sink() {
    // The sink captures this backend and must not be used after it is gone.
    return [this](const std::string& line) { transcript_->Line(line); };
}

std::vector<std::string> ScriptUi::Screen(WindowHandle handle) {
    std::vector<std::string> lines;
    Window* window = Find(handle);
    if (!window) return lines;
    // The main window has no template, and the null pointer tells ScreenLine so.
    lines.push_back(ScreenLine(window->dialog ? window->tmpl : nullptr, window->title));
    for (const DrawOp& op : window->screen.Ops()) lines.push_back("  " + DescribeOp(op));
    for (const Control& c : window->controls) {
        // Only owner-drawn controls have a drawing to list. Its coordinates are relative to the
        // control, so the control's place in the dialog is written first.
        if (c.tmpl->kind != ControlKind::OwnerDraw) continue;
        lines.push_back("  owner " + NameOfControl(window->controls, c) + " at (" + std::to_string(c.pixels.left) + "," +
                        std::to_string(c.pixels.top) + ")");
        for (const DrawOp& op : c.drawing.Ops()) lines.push_back("    " + DescribeOp(op));
    }
    return lines;
}

// ---- Setting the system date -------------------------------------------------------------

DateAnswer ScriptUi::SetSystemDate(SystemDate& service, int year, int month, int day,
                                   const WhileWaiting& whileWaiting) {
    return date_.SetDate(service, year, month, day, whileWaiting);
}

}  // namespace kiv::script
