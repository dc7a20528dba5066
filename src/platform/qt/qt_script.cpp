// A script run on the real widgets: the script driver takes the steps of docs/automation.md
// where the program waits for the user; here they act on the dialog, message box or main
// window that waits through Qt's own event delivery (mouse presses, key presses, menu
// actions), and what a control shows is read from its widget.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/qt/qt_input.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/window_table.h"

namespace kiv::qt {

using script::ControlState;
using script::TakesInput;

// ---- What the user sees -------------------------------------------------------------------

void QtUi::LogLine(const std::string& line) {
    if (Scripted()) driver_->Line(line);
}

std::optional<script::WindowView> QtUi::ViewOf(WindowHandle handle) { return script::ViewOfWindow(Find(handle)); }

WindowHandle QtUi::FindModelessDialogNamed(std::string_view name) { return FindModelessDialog(Windows(), name); }

ControlState QtUi::ReadControl(WindowHandle handle, int index) {
    Window& dialog = *Find(handle);
    return StateOf(dialog, dialog.controls[static_cast<std::size_t>(index)]);
}

ControlState QtUi::StateOf(Window& dialog, const Control& control) {
    return script::StateOfModel(control, script::NameOfControl(dialog.controls, control),
                                control.index == FocusIndex(dialog));
}

void QtUi::WriteMenuOf(WindowHandle handle, const script::LineSink& line) {
    script::WriteMenu(Menus().Find(Find(handle)->menu), line);
}

script::CommandView QtUi::FindCommand(WindowHandle handle, int id) {
    return script::ViewOfCommand(Menus().Find(Find(handle)->menu), id);
}

// What the window shows: the script backend lists what was drawn; here the picture is
// saved (with KIV_SCREENSHOTS) and the transcript names the window only.
std::vector<std::string> QtUi::ScreenLines(WindowHandle handle) {
    Window& window = *Find(handle);
    std::vector<std::string> lines{script::ScreenLine(window.dialog ? window.tmpl : nullptr, window.title)};
    Screenshot(window);
    return lines;
}

void QtUi::AfterStep(const Target& target) {
    if (options_.screenshotDir.empty()) return;
    if (target.kind == Target::Kind::Box) {
        auto* box = static_cast<Box*>(target.box);
        if (box && box->widget && box->answer == 0) ScreenshotWidget(box->widget, "message", screenshotCounter_);
        return;
    }
    // A dialog that has ended is on its way out, whatever its step did before.
    Window* window = Find(target.kind == Target::Kind::Dialog ? target.window : TheMainWindow());
    if (window && !window->ended) Screenshot(*window);
}

// ---- What the user does ------------------------------------------------------------------

void QtUi::AnswerBox(script::WaitingBox& waiting, int answer) {
    auto& box = static_cast<Box&>(waiting);
    for (const auto& [button, given] : box.answers)
        if (given == answer) Click(button);
    // A button the box could not press still answers.
    if (box.answer == 0) box.answer = answer;
}

// The user clicks into the field, selects what it holds and types the text over it.
void QtUi::TypeInto(WindowHandle handle, int index, const std::string& utf8) {
    Window& dialog = *Find(handle);
    Control& control = dialog.controls[static_cast<std::size_t>(index)];
    auto* edit = static_cast<EditField*>(control.widget);
    FocusControl(dialog, control.index);
    edit->selectAll();
    int changesBefore = editChanges_;
    QString typed = QString::fromStdString(utf8);
    if (typed.isEmpty()) Key(edit, Qt::Key_Delete);
    else Key(edit, Qt::Key_unknown, typed);
    // Typing what the field already held changes nothing, yet the user typed.
    if (editChanges_ == changesBefore && Find(handle)) SendCommand(handle, control.index, EN_CHANGE);
}

void QtUi::ClickControl(WindowHandle handle, int index) {
    Click(Find(handle)->controls[static_cast<std::size_t>(index)].widget);
}

void QtUi::SelectLine(WindowHandle handle, int index, int line) {
    auto* list = static_cast<ListBox*>(Find(handle)->controls[static_cast<std::size_t>(index)].widget);
    QListWidgetItem* item = list->item(line);
    list->scrollToItem(item);
    ClickAt(list->viewport(), list->visualItemRect(item).center());
}

void QtUi::ClickLineAgain(WindowHandle handle, int index, int line) {
    Window* dialog = Find(handle);
    if (!dialog || dialog->ended) return;
    auto* list = static_cast<ListBox*>(dialog->controls[static_cast<std::size_t>(index)].widget);
    QPointer<QWidget> viewport = list->viewport();
    QPoint at = list->visualItemRect(list->item(line)).center();
    QPointF global = viewport->mapToGlobal(QPointF(at));
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &twice);
    if (!viewport) return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

void QtUi::KeyIn(WindowHandle handle, const std::string& word) {
    Window& dialog = *Find(handle);
    QWidget* focus = dialog.dialogWidget->focusWidget();
    if (!focus) focus = dialog.dialogWidget;
    int key = word == "enter"  ? Qt::Key_Return
            : word == "escape" ? Qt::Key_Escape
            : word == "tab"    ? Qt::Key_Tab
            : word == "space"  ? Qt::Key_Space
            : word == "left"   ? Qt::Key_Left
            : word == "right"  ? Qt::Key_Right
            : word == "down"   ? Qt::Key_Down
                               : Qt::Key_Up;
    if (key == Qt::Key_Tab && FocusIndex(dialog) < 0) {
        // No control has the focus, so none hears the key: the dialog manager takes it.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        DialogKey(handle, dialog.dialogWidget, &tab);
        return;
    }
    QString text = key == Qt::Key_Tab ? QStringLiteral("\t") : key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    Key(focus, key, text);
}

void QtUi::HighlightCommand(int id) {
    WindowHandle main = TheMainWindow();
    std::vector<MenuItemModel*> path;
    MenuItemModel* item = FindMenuItem(Menus().Find(Find(main)->menu)->items, id, &path);
    // The user goes through the pop-ups to the item: each is highlighted on the way.
    for (MenuItemModel* popup : path) {
        if (QAction* action = ActionOf(*popup)) action->hover();
        else MenuSelect(main, 0, popup->flags);
    }
    if (QAction* action = ActionOf(*item)) action->hover();
    else MenuSelect(main, id, item->flags);
    SendMessage(main, WM_MENUSELECT, 0, MakeLong(kMenuClosed, 0));
}

void QtUi::InvokeCommand(int id) {
    MenuItemModel* item = Menus().Command(Find(TheMainWindow())->menu, id);
    if (QPointer<QAction> action = item ? ActionOf(*item) : nullptr) {
        // The action's own handler posts the command; a bar item's close notice is already sent.
        action->trigger();
    } else {
        PostMessage(TheMainWindow(), WM_COMMAND, static_cast<WParam>(id), 0);
    }
}

void QtUi::CloseMainWindow() {
    if (Window* main = Find(TheMainWindow()); main && main->widget) main->widget->close();
}

// ---- Transcript lines ------------------------------------------------------------------

// A scripted run writes the request into its transcript; otherwise it goes to the service.
DateAnswer QtUi::RequestSystemDate(SystemDate& service, int year, int month, int day, const WhileWaiting& whileWaiting) {
    if (!Scripted()) return service.SetDate(year, month, day, whileWaiting);
    return driver_->date().SetDate(service, year, month, day, whileWaiting);
}

}  // namespace kiv::qt
