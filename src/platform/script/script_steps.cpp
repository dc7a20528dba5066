// The script backend's steps: what the scripted user does when the program waits, and the
// transcript lines of dialogs, message boxes and menus.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/script/script_ui.h"
#include "platform/ui/ansi_text.h"

namespace kiv::script {
namespace {

const char* KindWord(ControlKind kind) {
    switch (kind) {
    case ControlKind::LeftText: return "text";
    case ControlKind::CentredText: return "ctext";
    case ControlKind::RightText: return "rtext";
    case ControlKind::GroupBox: return "group";
    case ControlKind::PushButton: return "button";
    case ControlKind::DefPushButton: return "default";
    case ControlKind::RadioButton: return "radio";
    case ControlKind::CheckBox: return "check";
    case ControlKind::Edit: return "edit";
    case ControlKind::ListBox: return "list";
    case ControlKind::Icon: return "icon";
    case ControlKind::OwnerDraw: return "owner";
    }
    return "?";
}

const char* IconWord(MbIcon icon) {
    switch (icon) {
    case MbIcon::None: return "none";
    case MbIcon::Information: return "information";
    case MbIcon::Exclamation: return "exclamation";
    case MbIcon::Question: return "question";
    case MbIcon::Stop: return "stop";
    }
    return "none";
}

const char* ButtonsWord(MbButtons buttons) {
    switch (buttons) {
    case MbButtons::Ok: return "ok";
    case MbButtons::OkCancel: return "okcancel";
    case MbButtons::YesNo: return "yesno";
    case MbButtons::RetryCancel: return "retrycancel";
    }
    return "ok";
}

// The answers a box offers, by its buttons.
std::vector<std::pair<std::string, int>> AnswersOf(MbButtons buttons) {
    switch (buttons) {
    case MbButtons::Ok: return {{"ok", IDOK}};
    case MbButtons::OkCancel: return {{"ok", IDOK}, {"cancel", IDCANCEL}};
    case MbButtons::YesNo: return {{"yes", IDYES}, {"no", IDNO}};
    case MbButtons::RetryCancel: return {{"retry", IDRETRY}, {"cancel", IDCANCEL}};
    }
    return {};
}

bool IsPushButton(ControlKind kind) { return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton; }

bool IsButton(ControlKind kind) {
    return IsPushButton(kind) || kind == ControlKind::RadioButton || kind == ControlKind::CheckBox ||
           kind == ControlKind::OwnerDraw;
}

bool TakesInput(ControlKind kind) { return IsButton(kind) || kind == ControlKind::Edit || kind == ControlKind::ListBox; }

// Statics, buttons and group boxes show "&" marks as access keys; the others show text as it is.
bool ShowsPrefixes(ControlKind kind) {
    return kind != ControlKind::Edit && kind != ControlKind::ListBox && kind != ControlKind::Icon;
}

std::string Utf8(const std::string& ansi) { return AnsiToUtf8(ansi); }

}  // namespace

// ---- Message boxes -------------------------------------------------------------------------

int ScriptUi::MessageBox(WindowHandle owner, const std::string& text, const std::string& caption, MbIcon icon,
                         MbButtons buttons, int defaultButton, bool systemModal) {
    std::string line = "message " + QuoteText(Utf8(caption)) + " " + QuoteText(Utf8(text)) + " " + IconWord(icon) +
                       " " + ButtonsWord(buttons);
    if (defaultButton == 2) line += " default 2";
    if (systemModal) line += " system-modal";
    transcript_->Line(line);
    Box box{caption, text, icon, buttons, 0};
    bool ownerWasEnabled = owner != kNoWindow && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, false);
    while (box.answer == 0) {
        if (DispatchQueued() || DispatchPaint()) continue;
        TakeSteps({Target::Kind::Box, kNoWindow, &box});
    }
    if (ownerWasEnabled) EnableWindow(owner, true);
    return box.answer;
}

// ---- Waiting for the user --------------------------------------------------------------------

void ScriptUi::TakeSteps(Target target) {
    while (true) {
        if (next_ >= steps_.size()) {
            int last = std::max(options_.scriptLines, steps_.empty() ? 0 : steps_.back().line);
            StopRun("stopped at end of script (line " + std::to_string(last) + "): " + Describe(target) +
                    " is waiting for input");
        }
        const Step& step = steps_[next_++];
        if (Execute(step, target)) return;
    }
}

std::string ScriptUi::Describe(const Target& target) {
    switch (target.kind) {
    case Target::Kind::Box:
        return "the message box " + QuoteText(Utf8(target.box->caption)) + " " + QuoteText(Utf8(target.box->text));
    case Target::Kind::Dialog: {
        Window* dialog = Find(target.window);
        if (!dialog) return "a closed dialog";
        return "the dialog " + std::string(dialog->tmpl->name) + " " + QuoteText(Utf8(dialog->title));
    }
    case Target::Kind::Main: break;
    }
    Window* main = Find(main_);
    return main ? "the main window " + QuoteText(Utf8(main->title)) : "the message loop (no window)";
}

void ScriptUi::Fail(const Step& step, const std::string& found) {
    StopRun("stopped at line " + std::to_string(step.line) + " (" + step.source + "): " + found);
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
    throw ScriptStopped{exitCode};
}

int ScriptUi::EndProgram(int exitCode) {
    if (ended_) return exitCode;
    ended_ = true;
    transcript_->Line("exit " + std::to_string(exitCode));
    if (next_ < steps_.size()) {
        const Step& step = steps_[next_];
        transcript_->Line("stopped at line " + std::to_string(step.line) + " (" + step.source +
                          "): the program ended with exit code " + std::to_string(exitCode));
        return kScriptFailed;
    }
    return exitCode;
}

bool ScriptUi::ApplySetting(const Step& step) {
    switch (step.kind) {
    case StepKind::PrinterRows: printerRows_ = static_cast<int>(step.number); return true;
    case StepKind::PrinterFail: printerFailures_[step.word] = static_cast<int>(step.number); return true;
    case StepKind::ListCapacity: listCapacity_ = static_cast<int>(step.number); return true;
    case StepKind::TimersRefuse: timersToRefuse_ = static_cast<int>(step.number); return true;
    default: return false;
    }
}

// Runs one step on the target. True when the user acted, so that the program runs on.
bool ScriptUi::Execute(const Step& step, Target& target) {
    if (ApplySetting(step)) return false;
    switch (step.kind) {
    case StepKind::Dialog: {
        if (target.kind == Target::Kind::Dialog) {
            Window* dialog = Find(target.window);
            if (dialog && ResourceNameEquals(dialog->tmpl->name, step.word)) return false;
        }
        for (auto& [handle, window] : windows_) {
            if (window->alive && window->dialog && !window->modal && ResourceNameEquals(window->tmpl->name, step.word)) {
                target = {Target::Kind::Dialog, handle, nullptr};
                return false;
            }
        }
        Fail(step, "found " + Describe(target));
    }
    case StepKind::Message: {
        if (target.kind != Target::Kind::Box) Fail(step, "found " + Describe(target));
        const Box& box = *target.box;
        bool same = Utf8(box.caption) == step.text && Utf8(box.text) == step.text2 &&
                    (step.word.empty() || step.word == IconWord(box.icon)) &&
                    (step.buttons.empty() || step.buttons == ButtonsWord(box.buttons));
        if (!same)
            Fail(step, std::string("found the message box ") + QuoteText(Utf8(box.caption)) + " " +
                           QuoteText(Utf8(box.text)) + " " + IconWord(box.icon) + " " + ButtonsWord(box.buttons));
        return false;
    }
    case StepKind::Answer: {
        if (target.kind != Target::Kind::Box) Fail(step, "found " + Describe(target));
        for (const auto& [word, answer] : AnswersOf(target.box->buttons)) {
            if (word == step.word) {
                transcript_->Line("answer " + word);
                target.box->answer = answer;
                return true;
            }
        }
        Fail(step, std::string("the message box has the buttons ") + ButtonsWord(target.box->buttons));
    }
    case StepKind::Expect: StepExpect(step, target); return false;
    case StepKind::Type: {
        Window& dialog = DialogOf(step, target);
        Control& control = ControlFor(step, dialog, Purpose::Type);
        if (control.tmpl->kind != ControlKind::Edit) Fail(step, ControlName(dialog, control) + " is not an edit field");
        RequireUsable(step, dialog, control);
        MoveFocus(dialog, control.index);
        std::string typed;
        for (char c : Utf8ToAnsi(step.text)) {
            if ((control.tmpl->flags & CF_NUMBER) && (c < '0' || c > '9')) continue;
            if ((control.tmpl->flags & CF_UPPERCASE) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            typed += c;
        }
        Control& field = *Resolve(target.window, ControlRef::At(control.tmpl->id, control.index));
        field.text = typed.substr(0, static_cast<std::size_t>(field.limit));
        SendCommand(*Find(target.window), field.index, EN_CHANGE);
        return true;
    }
    case StepKind::Click: {
        Window& dialog = DialogOf(step, target);
        Control& control = ControlFor(step, dialog, Purpose::Click);
        if (!IsButton(control.tmpl->kind)) Fail(step, ControlName(dialog, control) + " is not a button");
        RequireUsable(step, dialog, control);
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
        Control& control = ControlFor(step, dialog, Purpose::Press);
        if (control.tmpl->kind != ControlKind::OwnerDraw)
            Fail(step, ControlName(dialog, control) + " is not an owner-drawn button");
        RequireUsable(step, dialog, control);
        StepPress(dialog, control);
        return true;
    }
    case StepKind::Select: {
        Window& dialog = DialogOf(step, target);
        Control& control = ControlFor(step, dialog, Purpose::Select);
        if (control.tmpl->kind != ControlKind::ListBox) Fail(step, ControlName(dialog, control) + " is not a list box");
        RequireUsable(step, dialog, control);
        if (step.number < 0 || step.number >= static_cast<long>(control.lines.size()))
            Fail(step, ControlName(dialog, control) + " has " + std::to_string(control.lines.size()) + " lines");
        int index = control.index;
        MoveFocus(dialog, index);
        Control& list = *Resolve(target.window, ControlRef::At(0, index));
        list.selected = static_cast<int>(step.number);
        if (list.tmpl->flags & CF_NOTIFY) SendCommand(*Find(target.window), index, LBN_SELCHANGE);
        return true;
    }
    case StepKind::Key: StepKey(step, DialogOf(step, target)); return true;
    case StepKind::Command: StepCommand(step); return true;
    case StepKind::Menu: {
        Window* main = Find(main_);
        if (!main) Fail(step, "there is no main window");
        LogMenu(*main);
        return false;
    }
    case StepKind::Screen: {
        WindowHandle window = target.kind == Target::Kind::Dialog ? target.window : main_;
        if (!Find(window)) Fail(step, "there is no main window");
        for (const std::string& line : Screen(window)) transcript_->Line(line);
        return false;
    }
    case StepKind::Wait: StepWait(step); return true;
    case StepKind::Close: {
        Window* main = Find(main_);
        if (!main) Fail(step, "there is no main window");
        if (!main->enabled) Fail(step, "the main window is disabled: " + Describe(target) + " is waiting");
        PostMessage(main_, WM_CLOSE, 0, 0);
        return true;
    }
    case StepKind::EndSession: StepEndSession(); return true;
    case StepKind::TimeChange: StepTimeChange(step); return true;
    case StepKind::Desktop: {
        auto lower = [](std::string text) {
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return text;
        };
        desktopValues_[{lower(step.word), lower(step.buttons)}] = Utf8ToAnsi(step.text);
        SendMessage(kBroadcastWindow, WM_WININICHANGE, 0, 0);
        return true;
    }
    default: return false;
    }
}

ScriptUi::Window& ScriptUi::DialogOf(const Step& step, Target& target) {
    Window* dialog = target.kind == Target::Kind::Dialog ? Find(target.window) : nullptr;
    if (!dialog) Fail(step, "found " + Describe(target));
    if (!dialog->enabled) Fail(step, "the dialog " + std::string(dialog->tmpl->name) + " is disabled");
    return *dialog;
}

ScriptUi::Control& ScriptUi::ControlFor(const Step& step, Window& dialog, Purpose purpose) {
    std::vector<Control*> withId;
    for (Control& c : dialog.controls)
        if (c.tmpl->id == step.control.id) withId.push_back(&c);
    std::string name = std::to_string(step.control.id);
    if (step.control.ordinal > 0) {
        if (static_cast<std::size_t>(step.control.ordinal) > withId.size())
            Fail(step, "the dialog " + std::string(dialog.tmpl->name) + " has " + std::to_string(withId.size()) +
                           " controls with id " + name);
        return *withId[static_cast<std::size_t>(step.control.ordinal - 1)];
    }
    if (withId.empty()) Fail(step, "the dialog " + std::string(dialog.tmpl->name) + " has no control " + name);
    auto first = [&](auto predicate) -> Control* {
        for (Control* c : withId)
            if (predicate(c->tmpl->kind)) return c;
        return nullptr;
    };
    Control* chosen = nullptr;
    switch (purpose) {
    case Purpose::Click:
        chosen = first(IsPushButton);
        if (!chosen) chosen = first(IsButton);
        break;
    case Purpose::Press: chosen = first([](ControlKind k) { return k == ControlKind::OwnerDraw; }); break;
    default: chosen = first(TakesInput); break;
    }
    return chosen ? *chosen : *withId.front();
}

void ScriptUi::RequireUsable(const Step& step, Window& dialog, Control& control) {
    if (!control.visible) Fail(step, ControlName(dialog, control) + " " + QuoteText(ShownText(control)) + " is hidden");
    if (!control.enabled)
        Fail(step, ControlName(dialog, control) + " " + QuoteText(ShownText(control)) + " is disabled");
}

std::string ScriptUi::ControlName(const Window& dialog, const Control& control) const {
    int count = 0, ordinal = 0;
    for (const Control& c : dialog.controls) {
        if (c.tmpl->id != control.tmpl->id) continue;
        ++count;
        if (c.index == control.index) ordinal = count;
    }
    std::string name = std::to_string(control.tmpl->id);
    if (count > 1) name += "@" + std::to_string(ordinal);
    return name;
}

std::string ScriptUi::ShownText(const Control& control) const {
    if (control.tmpl->kind == ControlKind::ListBox)
        return control.selected >= 0 ? Utf8(control.lines[static_cast<std::size_t>(control.selected)].text) : "";
    return Utf8(ShowsPrefixes(control.tmpl->kind) ? WithoutPrefixes(control.text) : control.text);
}

void ScriptUi::StepExpect(const Step& step, Target& target) {
    if (step.expect == ExpectKind::Caption) {
        std::string caption;
        if (target.kind == Target::Kind::Box) {
            caption = Utf8(target.box->caption);
        } else {
            Window* window = Find(target.kind == Target::Kind::Dialog ? target.window : main_);
            if (!window) Fail(step, "found " + Describe(target));
            caption = Utf8(window->title);
        }
        if (caption != step.text) Fail(step, "found the caption " + QuoteText(caption));
        return;
    }
    Window& dialog = DialogOf(step, target);
    Control& c = ControlFor(step, dialog, Purpose::Expect);
    std::string name = ControlName(dialog, c);
    auto require = [&](bool ok, const std::string& found) {
        if (!ok) Fail(step, name + " " + found);
    };
    switch (step.expect) {
    case ExpectKind::Text: require(ShownText(c) == step.text, "shows " + QuoteText(ShownText(c))); break;
    case ExpectKind::Checked: require(c.checked, "is unchecked"); break;
    case ExpectKind::Unchecked: require(!c.checked, "is checked"); break;
    case ExpectKind::Enabled: require(c.enabled, "is disabled"); break;
    case ExpectKind::Disabled: require(!c.enabled, "is enabled"); break;
    case ExpectKind::Visible: require(c.visible, "is hidden"); break;
    case ExpectKind::Hidden: require(!c.visible, "is visible"); break;
    case ExpectKind::Lines:
        require(static_cast<long>(c.lines.size()) == step.number, "has " + std::to_string(c.lines.size()) + " lines");
        break;
    case ExpectKind::Line: {
        if (step.number < 0 || step.number >= static_cast<long>(c.lines.size()))
            Fail(step, name + " has " + std::to_string(c.lines.size()) + " lines");
        std::string line = Utf8(c.lines[static_cast<std::size_t>(step.number)].text);
        require(line == step.text, "has line " + std::to_string(step.number) + " " + QuoteText(line));
        break;
    }
    case ExpectKind::Selected:
        require(c.selected == step.number,
                c.selected < 0 ? "has no line selected" : "has line " + std::to_string(c.selected) + " selected");
        break;
    case ExpectKind::Caption: break;
    }
}

void ScriptUi::StepPress(Window& dialog, Control& control) {
    WindowHandle handle = dialog.handle;
    int index = control.index;
    MoveFocus(dialog, index);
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
        if (dialog.focus >= 0 && IsPushButton(dialog.controls[static_cast<std::size_t>(dialog.focus)].tmpl->kind))
            index = dialog.focus;
        for (const Control& c : dialog.controls)
            if (index < 0 && c.tmpl->kind == ControlKind::DefPushButton && c.visible) index = c.index;
        for (const Control& c : dialog.controls)
            if (index < 0 && IsPushButton(c.tmpl->kind) && c.tmpl->id == IDOK) index = c.index;
        if (index >= 0 && !dialog.controls[static_cast<std::size_t>(index)].enabled) {
            Beep();
            return;
        }
        if (index < 0) SendMessage(dialog.handle, WM_COMMAND, IDOK, MakeCommandParam(-1, BN_CLICKED));
        else SendCommand(dialog, index, BN_CLICKED);
    } else if (step.word == "escape") {
        int index = -1;
        for (const Control& c : dialog.controls)
            if (index < 0 && IsPushButton(c.tmpl->kind) && c.tmpl->id == IDCANCEL) index = c.index;
        SendMessage(dialog.handle, WM_COMMAND, IDCANCEL, MakeCommandParam(index, BN_CLICKED));
    } else if (step.word == "tab") {
        int count = static_cast<int>(dialog.controls.size());
        for (int k = 1; k <= count; ++k) {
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
    int first = dialog.focus;
    while (first > 0 && !(dialog.controls[static_cast<std::size_t>(first)].tmpl->flags & CF_GROUP)) --first;
    int last = dialog.focus;
    while (last + 1 < static_cast<int>(dialog.controls.size()) &&
           !(dialog.controls[static_cast<std::size_t>(last + 1)].tmpl->flags & CF_GROUP))
        ++last;
    int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        int i = first + ((dialog.focus - first + direction * k) % size + size) % size;
        const Control& c = dialog.controls[static_cast<std::size_t>(i)];
        if (!IsButton(c.tmpl->kind) || !c.enabled || !c.visible) continue;
        WindowHandle handle = dialog.handle;
        MoveFocus(dialog, i);
        Window* still = Find(handle);
        if (still && c.tmpl->kind == ControlKind::RadioButton) SendCommand(*still, i, BN_CLICKED);
        return;
    }
}

void ScriptUi::StepCommand(const Step& step) {
    Window* main = Find(main_);
    if (!main) Fail(step, "there is no main window");
    if (!main->enabled) Fail(step, "the main window is disabled");
    auto menu = menus_.find(main->menu);
    if (menu == menus_.end()) Fail(step, "the main window has no menu");
    std::vector<MenuItem*> path;
    int id = static_cast<int>(step.number);
    MenuItem* item = FindItem(menu->second.items, id, &path);
    if (!item) Fail(step, "the menu " + menu->second.name + " has no command " + std::to_string(id));
    std::string text = QuoteText(Utf8(WithoutPrefixes(item->text)));
    bool grayed = item->flags & MF_GRAYED;
    for (MenuItem* popup : path) grayed = grayed || (popup->flags & MF_GRAYED);
    if (grayed) Fail(step, "the command " + std::to_string(id) + " " + text + " is grayed");
    // The user goes through the pop-ups to the item: each is highlighted on the way.
    for (MenuItem* popup : path) SendMessage(main_, WM_MENUSELECT, 0, MakeLong(static_cast<std::uint16_t>(popup->flags), 0));
    SendMessage(main_, WM_MENUSELECT, static_cast<WParam>(id), MakeLong(static_cast<std::uint16_t>(item->flags), 0));
    SendMessage(main_, WM_MENUSELECT, 0, MakeLong(kMenuClosed, 0));
    transcript_->Line("command " + std::to_string(id) + " " + text);
    PostMessage(main_, WM_COMMAND, static_cast<WParam>(id), 0);
}

void ScriptUi::StepWait(const Step& step) {
    if (!dynamic_cast<FakeClock*>(options_.clock)) Fail(step, "wait needs the fake clock: set KIV_CLOCK");
    FireTimersUntil(elapsedMs_ + step.number);
}

// Another program sets the time: the clock jumps without firing timers, and every
// top-level window is told.
void ScriptUi::StepTimeChange(const Step& step) {
    auto* fake = dynamic_cast<FakeClock*>(options_.clock);
    if (!fake) Fail(step, "timechange needs the fake clock: set KIV_CLOCK");
    LocalTime time;
    ParseClockText(step.text, time);
    fake->Set(time);
    SendMessage(kBroadcastWindow, WM_TIMECHANGE, 0, 0);
}

void ScriptUi::StepEndSession() {
    std::vector<WindowHandle> windows;
    for (const auto& [handle, window] : windows_)
        if (window->alive && !window->dialog && window->owner == kNoWindow) windows.push_back(handle);
    bool agreed = true;
    for (WindowHandle window : windows)
        if (Find(window) && SendMessage(window, WM_QUERYENDSESSION, 0, 0) == 0) agreed = false;
    transcript_->Line(agreed ? "endsession agreed" : "endsession refused");
    for (WindowHandle window : windows)
        if (Find(window)) SendMessage(window, WM_ENDSESSION, agreed ? 1 : 0, 0);
    // The desktop ends a program that agreed to the end of the session.
    if (agreed) EndRun(EndProgram(0));
}

// ---- Transcript lines ------------------------------------------------------------------------

void ScriptUi::LogDialogOpen(Window& dialog) {
    std::string line = "dialog " + std::string(dialog.tmpl->name) + " " + QuoteText(Utf8(dialog.title));
    if (dialog.tmpl->style & DS_SYSMODAL) line += " system-modal";
    if (!dialog.modal) line += " modeless";
    transcript_->Line(line);
    for (const Control& c : dialog.controls) {
        std::string entry = "  " + ControlName(dialog, c) + " " + KindWord(c.tmpl->kind);
        if (c.tmpl->kind != ControlKind::ListBox) entry += " " + QuoteText(ShownText(c));
        if (c.checked) entry += " checked";
        if (!c.enabled) entry += " disabled";
        if (!c.visible) entry += " hidden";
        if (c.index == dialog.focus) entry += " focus";
        if (c.tmpl->kind == ControlKind::ListBox) {
            entry += " lines " + std::to_string(c.lines.size());
            if (c.selected >= 0) entry += " selected " + std::to_string(c.selected);
        }
        transcript_->Line(entry);
        if (c.tmpl->kind == ControlKind::ListBox) {
            for (std::size_t i = 0; i < c.lines.size(); ++i)
                transcript_->Line("    line " + std::to_string(i) + " " + QuoteText(Utf8(c.lines[i].text)));
        }
    }
}

void ScriptUi::LogMenu(const Window& window) {
    auto menu = menus_.find(window.menu);
    if (menu == menus_.end()) {
        transcript_->Line("menu none");
        return;
    }
    transcript_->Line("menu " + menu->second.name);
    bool right = false;
    auto write = [&](auto& self, const std::vector<MenuItem>& items, const std::string& indent, bool bar) -> void {
        for (const MenuItem& item : items) {
            if (item.flags & MF_SEPARATOR) {
                transcript_->Line(indent + "separator");
                continue;
            }
            std::string text = item.text;
            if (bar && !text.empty() && text.front() == '\b') {
                right = true;
                text.erase(0, 1);
            }
            std::string line = indent + ((item.flags & MF_POPUP) ? std::string("popup") : std::to_string(item.id)) + " " +
                               QuoteText(Utf8(WithoutPrefixes(text)));
            if (item.flags & MF_CHECKED) line += " checked";
            if (item.flags & MF_GRAYED) line += " grayed";
            if (bar && (right || (item.flags & MF_HELP))) line += " right";
            transcript_->Line(line);
            if (item.flags & MF_POPUP) self(self, item.items, indent + "  ", false);
        }
    };
    write(write, menu->second.items, "  ", true);
}

std::vector<std::string> ScriptUi::Screen(WindowHandle handle) {
    std::vector<std::string> lines;
    Window* window = Find(handle);
    if (!window) return lines;
    if (window->dialog) lines.push_back("screen " + std::string(window->tmpl->name) + " " + QuoteText(Utf8(window->title)));
    else lines.push_back("screen " + QuoteText(Utf8(window->title)));
    for (const DrawOp& op : window->screen.Ops()) lines.push_back("  " + DescribeOp(op));
    for (const Control& c : window->controls) {
        if (c.tmpl->kind != ControlKind::OwnerDraw) continue;
        lines.push_back("  owner " + ControlName(*window, c) + " at (" + std::to_string(c.pixels.left) + "," +
                        std::to_string(c.pixels.top) + ")");
        for (const DrawOp& op : c.drawing.Ops()) lines.push_back("    " + DescribeOp(op));
    }
    return lines;
}

}  // namespace kiv::script
