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
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/overlaid_profile.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/script/automation_common.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_table.h"

namespace kiv::qt {

using script::ControlState;
using script::ExpectKind;
using script::Step;
using script::StepKind;
using script::TakesInput;

namespace {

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
            int last = std::max(script_->scriptLines, steps.empty() ? 0 : steps.back().line);
            StopRun(script::StopAtEndLine(last, Describe(target)));
        }
        const Step& step = steps[next_++];
        bool acted = Execute(step, target);
        AfterStep(target);
        if (acted) return;
    }
}

std::string QtUi::Describe(const Target& target) {
    switch (target.kind) {
    case Target::Kind::Box: return script::DescribeBox(target.box->caption, target.box->text);
    case Target::Kind::Dialog: {
        Window* dialog = Find(target.window);
        return dialog ? script::DescribeDialog(*dialog->tmpl, dialog->title) : "a closed dialog";
    }
    case Target::Kind::Main: break;
    }
    Window* main = Find(main_);
    return script::DescribeMainWindow(main ? &main->title : nullptr);
}

void QtUi::Fail(const Step& step, const std::string& found) {
    StopRun(script::StopLine(step, found));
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
    if (capturePrinter_.ApplySetting(step)) return true;
    switch (step.kind) {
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
        WindowHandle modeless = FindModelessDialog(windows_, step.word);
        if (modeless == kNoWindow) Fail(step, "found " + Describe(target));
        target = {Target::Kind::Dialog, modeless, nullptr};
        return false;
    }
    case StepKind::Message: {
        if (target.kind != Target::Kind::Box) Fail(step, "found " + Describe(target));
        const Box& box = *target.box;
        if (auto found = script::BoxMismatch(step, box.caption, box.text, box.icon, box.buttons)) Fail(step, *found);
        return false;
    }
    case StepKind::Answer: {
        if (target.kind != Target::Kind::Box) Fail(step, "found " + Describe(target));
        std::optional<int> answer = script::AnswerOf(target.box->buttons, step.word);
        if (!answer) Fail(step, script::NoSuchAnswer(target.box->buttons));
        LogLine(script::AnswerLine(step.word));
        for (const auto& [button, given] : target.box->answers)
            if (given == *answer) ClickCentre(button);
        // A button the box could not press still answers.
        if (target.box->answer == 0) target.box->answer = *answer;
        return true;
    }
    case StepKind::Expect: StepExpect(step, target); return false;
    case StepKind::Type: {
        Window& dialog = DialogOf(step, target);
        Control& control = UsableControl(step, dialog, Purpose::Type);
        StepType(dialog, control, step.text);
        return true;
    }
    case StepKind::Click: {
        Window& dialog = DialogOf(step, target);
        Control& control = UsableControl(step, dialog, Purpose::Click);
        StepClick(dialog, control);
        return true;
    }
    case StepKind::Press: {
        Window& dialog = DialogOf(step, target);
        Control& control = UsableControl(step, dialog, Purpose::Press);
        StepClick(dialog, control);
        return true;
    }
    case StepKind::Select: {
        Window& dialog = DialogOf(step, target);
        Control& control = UsableControl(step, dialog, Purpose::Select);
        int count = static_cast<ListBox*>(control.widget)->count();
        if (step.number < 0 || step.number >= count) Fail(step, script::TooFewLines(StateOf(dialog, control)));
        StepSelect(dialog, control, static_cast<int>(step.number));
        return true;
    }
    case StepKind::Key: StepKey(step, DialogOf(step, target)); return true;
    case StepKind::Command: StepCommand(step); return true;
    case StepKind::Menu: {
        Window* main = Find(main_);
        if (!main) Fail(step, script::kNoMainWindow);
        LogMenu(*main);
        return false;
    }
    case StepKind::Screen: {
        WindowHandle window = target.kind == Target::Kind::Dialog ? target.window : main_;
        if (!Find(window)) Fail(step, script::kNoMainWindow);
        StepScreen({target.kind == Target::Kind::Dialog ? Target::Kind::Dialog : Target::Kind::Main, window, nullptr});
        return false;
    }
    case StepKind::Wait: StepWait(step); return true;
    case StepKind::Close: {
        Window* main = Find(main_);
        if (!main) Fail(step, script::kNoMainWindow);
        if (!main->enabled) Fail(step, std::string(script::kMainDisabled) + ": " + Describe(target) + " is waiting");
        if (main->widget) main->widget->close();
        return true;
    }
    case StepKind::EndSession: StepEndSession(); return true;
    case StepKind::Desktop:
        SetOverlayValue(desktopValues_, step.word, step.buttons, Utf8ToAnsi(step.text));
        SendMessage(kBroadcastWindow, WM_WININICHANGE, 0, 0);
        return true;
    default: return false;
    }
}

QtUi::Window& QtUi::DialogOf(const Step& step, Target& target) {
    Window* dialog = target.kind == Target::Kind::Dialog ? Find(target.window) : nullptr;
    if (!dialog) Fail(step, "found " + Describe(target));
    if (!dialog->enabled) Fail(step, script::DialogDisabled(*dialog->tmpl));
    return *dialog;
}

QtUi::Control& QtUi::ControlFor(const Step& step, Window& dialog, Purpose purpose) {
    std::string why;
    Control* control = script::ChooseControl(dialog.controls, step.control, purpose, dialog.tmpl->name, &why);
    if (!control) Fail(step, why);
    return *control;
}

// The control a step acts on, when it is of the kind the step needs and the user can use it.
QtUi::Control& QtUi::UsableControl(const Step& step, Window& dialog, Purpose purpose) {
    Control& control = ControlFor(step, dialog, purpose);
    ControlState state = StateOf(dialog, control);
    if (auto why = script::WrongKind(step.kind, state)) Fail(step, *why);
    if (auto why = script::Unusable(state)) Fail(step, *why);
    return control;
}

// The control as its widget shows it.
ControlState QtUi::StateOf(Window& dialog, const Control& control) {
    ControlState state;
    state.name = script::NameOfControl(dialog.controls, control);
    state.kind = control.tmpl->kind;
    state.shown = ShownText(control);
    auto* button = qobject_cast<QAbstractButton*>(control.widget);
    state.checked = button && button->isCheckable() && button->isChecked();
    state.enabled = control.widget->isEnabledTo(dialog.dialogWidget->Client());
    state.visible = !control.widget->isHidden();
    state.focus = control.index == FocusIndex(dialog);
    if (control.tmpl->kind == ControlKind::ListBox) {
        auto* list = static_cast<ListBox*>(control.widget);
        for (int i = 0; i < list->count(); ++i)
            state.lines.push_back(Utf8(ListGetText(dialog.handle, ControlRef::At(control.tmpl->id, control.index), i)));
        state.selected = list->Selected();
    }
    return state;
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
        if (auto found = script::CaptionMismatch(step, caption)) Fail(step, *found);
        return;
    }
    Window& dialog = DialogOf(step, target);
    if (auto found = script::ExpectMismatch(step, StateOf(dialog, ControlFor(step, dialog, Purpose::Expect))))
        Fail(step, *found);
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
    if (!main) Fail(step, script::kNoMainWindow);
    if (!main->enabled) Fail(step, script::kMainDisabled);
    auto menu = menus_.find(main->menu);
    if (menu == menus_.end()) Fail(step, script::kMainHasNoMenu);
    std::vector<MenuItem*> path;
    int id = static_cast<int>(step.number);
    MenuItem* item = FindMenuItem(menu->second.items, id, &path);
    if (!item) Fail(step, script::NoSuchCommand(menu->second.name, id));
    bool grayed = item->flags & MF_GRAYED;
    for (MenuItem* popup : path) grayed = grayed || (popup->flags & MF_GRAYED);
    if (grayed) Fail(step, script::CommandGrayed(id, item->text));
    // The user goes through the pop-ups to the item: each is highlighted on the way.
    for (MenuItem* popup : path) {
        if (popup->action) popup->action->hover();
        else MenuSelect(main_, 0, popup->flags);
    }
    if (item->action) item->action->hover();
    else MenuSelect(main_, id, item->flags);
    SendMessage(main_, WM_MENUSELECT, 0, MakeLong(kMenuClosed, 0));
    LogLine(script::CommandLine(id, item->text));
    if (item->action) {
        QPointer<QAction> action = item->action;
        // The action's own handler posts the command; a bar item's close notice is already sent.
        action->trigger();
    } else {
        PostMessage(main_, WM_COMMAND, static_cast<WParam>(id), 0);
    }
}

void QtUi::StepWait(const Step& step) {
    if (!dynamic_cast<FakeClock*>(options_.clock)) Fail(step, script::kWaitNeedsFakeClock);
    FireTimersUntil(clock_.elapsedMs + step.number);
}

void QtUi::StepEndSession() { EndSession(); }

// What the window shows: the script backend lists what was drawn; here the picture is
// saved (with KIV_SCREENSHOTS) and the transcript names the window only.
void QtUi::StepScreen(const Target& target) {
    Window* window = Find(target.window);
    if (!window) return;
    LogLine(script::ScreenLine(window->dialog ? window->tmpl : nullptr, window->title));
    Screenshot(*window);
}

// ---- Transcript lines ------------------------------------------------------------------

void QtUi::LogShow(const Window& window) {
    if (!window.dialog) LogLine(script::WindowLine(window.title, window.show));
}

void QtUi::LogDialogOpen(Window& dialog) {
    if (!Scripted()) return;
    LogLine(script::DialogLine(*dialog.tmpl, dialog.title, dialog.modal));
    for (const Control& c : dialog.controls)
        for (const std::string& line : script::ControlLines(StateOf(dialog, c))) LogLine(line);
}

void QtUi::LogMenu(const Window& window) {
    auto menu = menus_.find(window.menu);
    script::WriteMenu(menu == menus_.end() ? nullptr : &menu->second, [this](const std::string& line) { LogLine(line); });
}

}  // namespace kiv::qt
