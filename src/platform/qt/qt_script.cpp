// A script run on the real widgets: where the program waits for the user, the steps of
// docs/automation.md act on the dialog, message box or main window that waits, through
// Qt's own event delivery (mouse presses, key presses, menu actions), and the transcript
// tells what the user saw, line for line as the script backend tells it.
#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui/ansi_text.h"

namespace kiv::qt {

using script::ExpectKind;
using script::QuoteText;
using script::Step;
using script::StepKind;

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

std::string Utf8(const std::string& ansi) { return AnsiToUtf8(ansi); }

// A click of the left button at a point of the widget, as the window system delivers it.
void ClickAt(QWidget* widget, QPoint at) {
    QPointer<QWidget> guard(widget);
    QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    if (!guard) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Where a click hits the control: a check box or radio button takes clicks on its mark and
// text only, so the click goes to its mark.
QPoint HitPoint(QWidget* widget) {
    QStyleOptionButton option;
    option.initFrom(widget);
    if (qobject_cast<QRadioButton*>(widget))
        return widget->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, widget).center();
    if (qobject_cast<QCheckBox*>(widget))
        return widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget).center();
    return widget->rect().center();
}

void ClickCentre(QWidget* widget) { ClickAt(widget, HitPoint(widget)); }

void PressKey(QWidget* widget, int key, const QString& text = {}) {
    QPointer<QWidget> guard(widget);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

}  // namespace

// ---- Waiting for the user --------------------------------------------------------------

void QtUi::LogLine(const std::string& line) {
    if (Scripted() && script_->transcript) script_->transcript->Line(line);
}

void QtUi::TakeSteps(Target target) {
    while (true) {
        const auto& steps = script_->steps;
        if (next_ >= steps.size()) {
            int last = steps.empty() ? 0 : steps.back().line;
            StopRun("stopped at end of script (line " + std::to_string(last) + "): " + Describe(target) +
                    " is waiting for input");
        }
        const Step& step = steps[next_++];
        bool acted = Execute(step, target);
        AfterStep(target);
        if (acted) return;
    }
}

std::string QtUi::Describe(const Target& target) {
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

void QtUi::Fail(const Step& step, const std::string& found) {
    StopRun("stopped at line " + std::to_string(step.line) + " (" + step.source + "): " + found);
}

void QtUi::StopRun(const std::string& why) {
    LogLine(why);
    EndRun(script::kScriptFailed);
}

// The run ends here, as the script backend's does: the transcript is complete (each line
// is flushed as written) and nothing of the program runs on.
void QtUi::EndRun(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

bool QtUi::ApplySetting(const Step& step) {
    switch (step.kind) {
    case StepKind::PrinterRows: printerRows_ = static_cast<int>(step.number); return true;
    case StepKind::PrinterFail: printerFailures_[step.word] = static_cast<int>(step.number); return true;
    case StepKind::ListCapacity: listCapacity_ = static_cast<int>(step.number); return true;
    default: return false;
    }
}

void QtUi::AfterStep(const Target& target) {
    if (options_.screenshotDir.empty()) return;
    if (target.kind == Target::Kind::Box) {
        if (target.box && target.box->widget && target.box->answer == 0)
            ScreenshotWidget(target.box->widget, "message", screenshotCounter_);
        return;
    }
    // A dialog that has ended is on its way out, whatever its step did before.
    Window* window = Find(target.kind == Target::Kind::Dialog ? target.window : main_);
    if (window && !window->ended) Screenshot(*window);
}

// Runs one step on the target. True when the user acted, so that the program runs on.
bool QtUi::Execute(const Step& step, Target& target) {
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
            if (word != step.word) continue;
            LogLine("answer " + word);
            for (const auto& [button, given] : target.box->answers)
                if (given == answer) ClickCentre(button);
            // A button the box could not press still answers.
            if (target.box->answer == 0) target.box->answer = answer;
            return true;
        }
        Fail(step, std::string("the message box has the buttons ") + ButtonsWord(target.box->buttons));
    }
    case StepKind::Expect: StepExpect(step, target); return false;
    case StepKind::Type: {
        Window& dialog = DialogOf(step, target);
        Control& control = ControlFor(step, dialog, Purpose::Type);
        if (control.tmpl->kind != ControlKind::Edit) Fail(step, ControlName(dialog, control) + " is not an edit field");
        RequireUsable(step, dialog, control);
        StepType(dialog, control, step.text);
        return true;
    }
    case StepKind::Click: {
        Window& dialog = DialogOf(step, target);
        Control& control = ControlFor(step, dialog, Purpose::Click);
        if (!IsButton(control.tmpl->kind)) Fail(step, ControlName(dialog, control) + " is not a button");
        RequireUsable(step, dialog, control);
        StepClick(dialog, control);
        return true;
    }
    case StepKind::Press: {
        Window& dialog = DialogOf(step, target);
        Control& control = ControlFor(step, dialog, Purpose::Press);
        if (control.tmpl->kind != ControlKind::OwnerDraw)
            Fail(step, ControlName(dialog, control) + " is not an owner-drawn button");
        RequireUsable(step, dialog, control);
        StepClick(dialog, control);
        return true;
    }
    case StepKind::Select: {
        Window& dialog = DialogOf(step, target);
        Control& control = ControlFor(step, dialog, Purpose::Select);
        if (control.tmpl->kind != ControlKind::ListBox) Fail(step, ControlName(dialog, control) + " is not a list box");
        RequireUsable(step, dialog, control);
        int count = static_cast<ListBox*>(control.widget)->count();
        if (step.number < 0 || step.number >= count)
            Fail(step, ControlName(dialog, control) + " has " + std::to_string(count) + " lines");
        StepSelect(dialog, control, static_cast<int>(step.number));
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
        StepScreen({target.kind == Target::Kind::Dialog ? Target::Kind::Dialog : Target::Kind::Main, window, nullptr});
        return false;
    }
    case StepKind::Wait: StepWait(step); return true;
    case StepKind::Close: {
        Window* main = Find(main_);
        if (!main) Fail(step, "there is no main window");
        if (!main->enabled) Fail(step, "the main window is disabled: " + Describe(target) + " is waiting");
        if (main->widget) main->widget->close();
        return true;
    }
    case StepKind::EndSession: StepEndSession(); return true;
    default: return false;
    }
}

QtUi::Window& QtUi::DialogOf(const Step& step, Target& target) {
    Window* dialog = target.kind == Target::Kind::Dialog ? Find(target.window) : nullptr;
    if (!dialog) Fail(step, "found " + Describe(target));
    if (!dialog->enabled) Fail(step, "the dialog " + std::string(dialog->tmpl->name) + " is disabled");
    return *dialog;
}

QtUi::Control& QtUi::ControlFor(const Step& step, Window& dialog, Purpose purpose) {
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

void QtUi::RequireUsable(const Step& step, Window& dialog, Control& control) {
    if (control.widget->isHidden())
        Fail(step, ControlName(dialog, control) + " " + QuoteText(ShownText(control)) + " is hidden");
    if (!control.widget->isEnabledTo(dialog.dialogWidget->Client()))
        Fail(step, ControlName(dialog, control) + " " + QuoteText(ShownText(control)) + " is disabled");
}

std::string QtUi::ControlName(const Window& dialog, const Control& control) const {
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

void QtUi::StepExpect(const Step& step, Target& target) {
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
    auto* button = qobject_cast<QAbstractButton*>(c.widget);
    bool checked = button && button->isCheckable() && button->isChecked();
    bool enabled = c.widget->isEnabledTo(dialog.dialogWidget->Client());
    auto* list = c.tmpl->kind == ControlKind::ListBox ? static_cast<ListBox*>(c.widget) : nullptr;
    long lines = list ? list->count() : 0;
    switch (step.expect) {
    case ExpectKind::Text: require(ShownText(c) == step.text, "shows " + QuoteText(ShownText(c))); break;
    case ExpectKind::Checked: require(checked, "is unchecked"); break;
    case ExpectKind::Unchecked: require(!checked, "is checked"); break;
    case ExpectKind::Enabled: require(enabled, "is disabled"); break;
    case ExpectKind::Disabled: require(!enabled, "is enabled"); break;
    case ExpectKind::Visible: require(!c.widget->isHidden(), "is hidden"); break;
    case ExpectKind::Hidden: require(c.widget->isHidden(), "is visible"); break;
    case ExpectKind::Lines: require(lines == step.number, "has " + std::to_string(lines) + " lines"); break;
    case ExpectKind::Line: {
        if (step.number < 0 || step.number >= lines) Fail(step, name + " has " + std::to_string(lines) + " lines");
        std::string line = Utf8(ListGetText(dialog.handle, ControlRef::At(c.tmpl->id, c.index), static_cast<int>(step.number)));
        require(line == step.text, "has line " + std::to_string(step.number) + " " + QuoteText(line));
        break;
    }
    case ExpectKind::Selected: {
        int selected = list ? list->Selected() : -1;
        require(selected == step.number,
                selected < 0 ? "has no line selected" : "has line " + std::to_string(selected) + " selected");
        break;
    }
    case ExpectKind::Caption: break;
    }
}

// The user clicks into the field, selects what it holds and types the text over it.
void QtUi::StepType(Window& dialog, Control& control, const std::string& utf8) {
    auto* edit = static_cast<EditField*>(control.widget);
    WindowHandle handle = dialog.handle;
    FocusControl(dialog, control.index);
    edit->selectAll();
    int changesBefore = editChanges_;
    QString typed = QString::fromStdString(utf8);
    if (typed.isEmpty()) PressKey(edit, Qt::Key_Delete);
    else PressKey(edit, Qt::Key_unknown, typed);
    // Typing what the field already held changes nothing, yet the user typed.
    if (editChanges_ == changesBefore && Find(handle)) SendCommand(handle, control.index, EN_CHANGE);
}

void QtUi::StepClick(Window&, Control& control) { ClickCentre(control.widget); }

void QtUi::StepSelect(Window&, Control& control, int line) {
    auto* list = static_cast<ListBox*>(control.widget);
    QListWidgetItem* item = list->item(line);
    list->scrollToItem(item);
    ClickAt(list->viewport(), list->visualItemRect(item).center());
}

void QtUi::StepKey(const Step& step, Window& dialog) {
    QWidget* focus = dialog.dialogWidget->focusWidget();
    if (!focus) focus = dialog.dialogWidget;
    int key = step.word == "enter" ? Qt::Key_Return : step.word == "escape" ? Qt::Key_Escape
            : step.word == "tab"   ? Qt::Key_Tab    : step.word == "down"   ? Qt::Key_Down
                                                                            : Qt::Key_Up;
    if (key == Qt::Key_Tab && FocusIndex(dialog) < 0) {
        // Nothing has the focus: Tab goes to the first control that takes it.
        for (const Control& c : dialog.controls) {
            if (TakesInput(c.tmpl->kind) && (c.tmpl->flags & CF_TABSTOP) && !c.widget->isHidden() &&
                c.widget->isEnabledTo(dialog.dialogWidget)) {
                FocusControl(dialog, c.index);
                return;
            }
        }
        return;
    }
    PressKey(focus, key, key == Qt::Key_Tab ? QStringLiteral("\t") : QString());
}

void QtUi::StepCommand(const Step& step) {
    Window* main = Find(main_);
    if (!main) Fail(step, "there is no main window");
    if (!main->enabled) Fail(step, "the main window is disabled");
    auto menu = menus_.find(main->menu);
    if (menu == menus_.end()) Fail(step, "the main window has no menu");
    std::vector<MenuItem*> path;
    int id = static_cast<int>(step.number);
    MenuItem* item = FindItem(menu->second.items, id, &path);
    if (!item) Fail(step, "the menu " + menu->second.name + " has no command " + std::to_string(id));
    // As the script backend writes it: a bar item's "\b" stays in the text.
    std::string text = QuoteText(Utf8(script::WithoutPrefixes(item->text)));
    bool grayed = item->flags & MF_GRAYED;
    for (MenuItem* popup : path) grayed = grayed || (popup->flags & MF_GRAYED);
    if (grayed) Fail(step, "the command " + std::to_string(id) + " " + text + " is grayed");
    // The user goes through the pop-ups to the item: each is highlighted on the way.
    for (MenuItem* popup : path) {
        if (popup->action) popup->action->hover();
        else MenuSelect(main_, 0, popup->flags);
    }
    if (item->action) item->action->hover();
    else MenuSelect(main_, id, item->flags);
    SendMessage(main_, WM_MENUSELECT, 0, MakeLong(kMenuClosed, 0));
    LogLine("command " + std::to_string(id) + " " + text);
    if (item->action) {
        QPointer<QAction> action = item->action;
        // The action's own handler posts the command; a bar item's close notice is already sent.
        action->trigger();
    } else {
        PostMessage(main_, WM_COMMAND, static_cast<WParam>(id), 0);
    }
}

void QtUi::StepWait(const Step& step) {
    if (!dynamic_cast<FakeClock*>(options_.clock)) Fail(step, "wait needs the fake clock: set KIV_CLOCK");
    FireTimersUntil(elapsedMs_ + step.number);
}

void QtUi::StepEndSession() { EndSession(); }

// What the window shows: the script backend lists what was drawn; here the picture is
// saved (with KIV_SCREENSHOTS) and the transcript names the window only.
void QtUi::StepScreen(const Target& target) {
    Window* window = Find(target.window);
    if (!window) return;
    if (window->dialog) LogLine("screen " + std::string(window->tmpl->name) + " " + QuoteText(Utf8(window->title)));
    else LogLine("screen " + QuoteText(Utf8(window->title)));
    Screenshot(*window);
}

// ---- Transcript lines ------------------------------------------------------------------

void QtUi::LogShow(const Window& window) {
    if (window.dialog) return;
    const char* state = window.show == ShowState::Normal ? "normal"
                      : window.show == ShowState::Minimized ? "minimized" : "hidden";
    LogLine("window " + QuoteText(AnsiToUtf8(window.title)) + " " + state);
}

void QtUi::LogDialogOpen(Window& dialog) {
    if (!Scripted()) return;
    std::string line = "dialog " + std::string(dialog.tmpl->name) + " " + QuoteText(Utf8(dialog.title));
    if (dialog.tmpl->style & DS_SYSMODAL) line += " system-modal";
    if (!dialog.modal) line += " modeless";
    LogLine(line);
    int focus = FocusIndex(dialog);
    for (const Control& c : dialog.controls) {
        std::string entry = "  " + ControlName(dialog, c) + " " + KindWord(c.tmpl->kind);
        auto* list = c.tmpl->kind == ControlKind::ListBox ? static_cast<ListBox*>(c.widget) : nullptr;
        auto* button = qobject_cast<QAbstractButton*>(c.widget);
        if (!list) entry += " " + QuoteText(ShownText(c));
        if (button && button->isCheckable() && button->isChecked()) entry += " checked";
        if (!c.widget->isEnabledTo(dialog.dialogWidget->Client())) entry += " disabled";
        if (c.widget->isHidden()) entry += " hidden";
        if (c.index == focus) entry += " focus";
        if (list) {
            entry += " lines " + std::to_string(list->count());
            if (list->Selected() >= 0) entry += " selected " + std::to_string(list->Selected());
        }
        LogLine(entry);
        if (list) {
            for (int i = 0; i < list->count(); ++i)
                LogLine("    line " + std::to_string(i) + " " +
                        QuoteText(Utf8(ListGetText(dialog.handle, ControlRef::At(c.tmpl->id, c.index), i))));
        }
    }
}

void QtUi::LogMenu(const Window& window) {
    auto menu = menus_.find(window.menu);
    if (menu == menus_.end()) {
        LogLine("menu none");
        return;
    }
    LogLine("menu " + menu->second.name);
    bool right = false;
    auto write = [&](auto& self, const std::vector<MenuItem>& items, const std::string& indent, bool bar) -> void {
        for (const MenuItem& item : items) {
            if (item.flags & MF_SEPARATOR) {
                LogLine(indent + "separator");
                continue;
            }
            std::string text = item.text;
            if (bar && !text.empty() && text.front() == '\b') {
                right = true;
                text.erase(0, 1);
            }
            std::string line = indent + ((item.flags & MF_POPUP) ? std::string("popup") : std::to_string(item.id)) + " " +
                               QuoteText(Utf8(script::WithoutPrefixes(text)));
            if (item.flags & MF_CHECKED) line += " checked";
            if (item.flags & MF_GRAYED) line += " grayed";
            if (bar && (right || (item.flags & MF_HELP))) line += " right";
            LogLine(line);
            if (item.flags & MF_POPUP) self(self, item.items, indent + "  ", false);
        }
    };
    write(write, menu->second.items, "  ", true);
}

}  // namespace kiv::qt
