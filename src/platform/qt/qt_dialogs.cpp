// The desktop backend's dialogs: made from their templates, run modally or modelessly, and
// their controls by reference; the dialog manager's keys.
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui/ansi_text.h"

namespace kiv::qt {
using script::IsButton;
using script::IsPushButton;
using script::TakesInput;

namespace {

// A list line keeps the bytes it was given beside the text it shows.
constexpr int kLineBytes = Qt::UserRole;

std::string LineBytes(const QListWidgetItem* item) {
    QByteArray bytes = item->data(kLineBytes).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

bool IsStatic(ControlKind kind) {
    return kind == ControlKind::LeftText || kind == ControlKind::CentredText || kind == ControlKind::RightText;
}

// Dialog units to pixels by the dialog font, rounded as the old desktop rounded them.
int ToPixelsX(int units, const QSize& base) { return (units * base.width() + 2) / 4; }
int ToPixelsY(int units, const QSize& base) { return (units * base.height() + 4) / 8; }

QRect PixelsOf(int x, int y, int cx, int cy, const QSize& base) {
    int left = ToPixelsX(x, base), top = ToPixelsY(y, base);
    return QRect(left, top, ToPixelsX(x + cx, base) - left, ToPixelsY(y + cy, base) - top);
}

}  // namespace

const DialogTemplate* QtUi::FindTemplate(std::string_view name) const { return options_.resources.Dialog(name); }

// The frame a template asks for: a caption (with the Close of its system menu) or the
// plain dialog frame, and above every other window when system-modal.
static Qt::WindowFlags DialogFlags(const DialogTemplate& tmpl) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if (tmpl.style & DS_CAPTION) {
        flags |= Qt::WindowTitleHint;
        if (tmpl.style & DS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if (tmpl.style & DS_SYSMODAL) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

QFont QtUi::DialogFont(const DialogTemplate& tmpl, const QWidget& dialog) const {
    if (tmpl.fontFace.empty()) return fonts_.system;
    QFont font = MakeFont(0, FW_NORMAL, std::string(tmpl.fontFace), fonts_);
    // Whole pixels, so that the font's lines and the dialog units agree.
    if (tmpl.fontPoints > 0) font.setPixelSize((tmpl.fontPoints * dialog.logicalDpiY() + 36) / 72);
    return font;
}

// The template's place is in the owner's client area (or on the screen), kept on it.
void QtUi::PlaceDialog(Window& dialog) {
    const DialogTemplate& tmpl = *dialog.tmpl;
    QPoint origin;
    if (Window* owner = Find(dialog.owner); owner && owner->widget && owner->widget->isVisible()) {
        QWidget* client = owner->main         ? static_cast<QWidget*>(owner->main->Client())
                        : owner->dialogWidget ? owner->dialogWidget->Client()
                                              : owner->widget.data();
        origin = client->mapToGlobal(QPoint(0, 0));
    }
    QPoint at = origin + QPoint(ToPixelsX(tmpl.x, dialog.baseUnits), ToPixelsY(tmpl.y, dialog.baseUnits));
    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - dialog.dialogWidget->width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - dialog.dialogWidget->height())));
    }
    dialog.dialogWidget->move(at);
}

QtUi::Window* QtUi::MakeDialog(const DialogTemplate& tmpl, WindowHandle owner, DialogProc proc, bool modal) {
    Window& dialog = Make(true);
    dialog.tmpl = &tmpl;
    dialog.dialogProc = std::make_shared<DialogProc>(std::move(proc));
    dialog.owner = owner;
    dialog.modal = modal;
    dialog.title = std::string(tmpl.caption);
    dialog.dialogWidget = new DialogWidget(*dialog.bridge, OwnerWidget(owner), DialogFlags(tmpl),
                                           !(tmpl.style & DS_CAPTION));
    dialog.widget = dialog.dialogWidget;
    // A dialog opened over a system-modal one must be modal the same way, or the first
    // would keep it from the user.
    if ((tmpl.style & DS_SYSMODAL) || QApplication::activeModalWidget())
        dialog.dialogWidget->setWindowModality(Qt::ApplicationModal);
    QFont font = DialogFont(tmpl, *dialog.dialogWidget);
    dialog.dialogWidget->setFont(font);
    QFontMetrics metrics(font);
    dialog.baseUnits = QSize(AverageCharWidth(metrics), metrics.height());
    dialog.dialogWidget->setWindowTitle(ToQt(tmpl.caption));
    dialog.dialogWidget->SetClientSize(QSize(ToPixelsX(tmpl.cx, dialog.baseUnits), ToPixelsY(tmpl.cy, dialog.baseUnits)));
    PlaceDialog(dialog);
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) MakeControl(dialog, tmpl.controls[i], static_cast<int>(i));
    SetBuddies(dialog);
    return &dialog;
}

// A static's access key moves to the control after it that takes input.
void QtUi::SetBuddies(Window& dialog) {
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        Control& control = dialog.controls[i];
        if (!IsStatic(control.tmpl->kind) || AccessKeyOf(ToQt(control.text)).isNull()) continue;
        for (std::size_t j = i + 1; j < dialog.controls.size(); ++j) {
            if (!TakesInput(dialog.controls[j].tmpl->kind)) continue;
            static_cast<QLabel*>(control.widget)->setBuddy(dialog.controls[j].widget);
            break;
        }
        ApplyControlText(control);
    }
}

void QtUi::MakeControl(Window& dialog, const ControlTemplate& ct, int index) {
    QWidget* parent = dialog.dialogWidget->Client();
    Bridge& bridge = *dialog.bridge;
    QWidget* widget = nullptr;
    QRect place = PixelsOf(ct.x, ct.y, ct.cx, ct.cy, dialog.baseUnits);
    auto connectClick = [&](QAbstractButton* button) {
        QObject::connect(button, &QAbstractButton::clicked, button, [&bridge, index] { bridge.ControlClicked(index); });
    };
    switch (ct.kind) {
    case ControlKind::LeftText:
    case ControlKind::CentredText:
    case ControlKind::RightText: {
        auto* label = new QLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(!(ct.flags & CF_NOWORDWRAP));
        Qt::Alignment horizontal = ct.kind == ControlKind::CentredText ? Qt::AlignHCenter
                                 : ct.kind == ControlKind::RightText   ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
        label->setAlignment(horizontal | Qt::AlignTop);
        label->setFrameShape((ct.flags & CF_BORDER) ? QFrame::Box : QFrame::NoFrame);
        widget = label;
        break;
    }
    case ControlKind::GroupBox: widget = new GroupBox(bridge, index, parent); break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new PushButton(bridge, index, parent);
        button->setDefault(ct.kind == ControlKind::DefPushButton);
        connectClick(button);
        widget = button;
        break;
    }
    case ControlKind::RadioButton: {
        auto* button = new RadioButton(bridge, index, parent);
        connectClick(button);
        widget = button;
        break;
    }
    case ControlKind::CheckBox: {
        auto* button = new CheckBox(bridge, index, parent);
        connectClick(button);
        widget = button;
        break;
    }
    case ControlKind::Edit: {
        auto* edit = new EditField(bridge, index, ct.flags & CF_UPPERCASE, ct.flags & CF_NUMBER, parent);
        edit->setFrame(ct.flags & CF_BORDER);
        widget = edit;
        break;
    }
    case ControlKind::ListBox: {
        auto* list = new ListBox(bridge, index, ct.flags & CF_NOTIFY, parent);
        list->setVerticalScrollBarPolicy((ct.flags & CF_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list->setFrameShape((ct.flags & CF_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
        if (ct.flags & CF_FIXEDFONT) list->setFont(fonts_.fixed);
        widget = list;
        break;
    }
    case ControlKind::Icon: {
        auto* icon = new QLabel(parent);
        // An icon keeps its own size, whatever the template says.
        place.setSize(QSize(32, 32));
        widget = icon;
        break;
    }
    case ControlKind::OwnerDraw: widget = new OwnerDrawButton(bridge, index, parent); break;
    }
    if (TakesInput(ct.kind)) widget->setFocusPolicy((ct.flags & CF_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    else widget->setFocusPolicy(Qt::NoFocus);
    widget->setGeometry(place);
    widget->setProperty("kivIndex", index);
    if (ct.flags & CF_DISABLED) widget->setEnabled(false);
    if (ct.flags & CF_HIDDEN) widget->hide();
    dialog.dialogWidget->Watch(widget);
    Control control;
    control.tmpl = &ct;
    control.index = index;
    control.widget = widget;
    control.text = std::string(ct.text);
    control.capacity = ListCapacity();
    dialog.controls.push_back(std::move(control));
    ApplyControlText(dialog.controls.back());
}

// Shows a control's text as its kind does: statics, buttons and group boxes read "&" marks.
void QtUi::ApplyControlText(Control& control) {
    QString text = ToQt(control.text);
    switch (control.tmpl->kind) {
    case ControlKind::LeftText:
    case ControlKind::CentredText:
    case ControlKind::RightText: {
        auto* label = static_cast<QLabel*>(control.widget);
        label->setText(label->buddy() ? text : WithoutAccessMarks(text));
        break;
    }
    case ControlKind::GroupBox: static_cast<QGroupBox*>(control.widget)->setTitle(text); break;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
    case ControlKind::RadioButton:
    case ControlKind::CheckBox: static_cast<QAbstractButton*>(control.widget)->setText(text); break;
    case ControlKind::Edit: static_cast<EditField*>(control.widget)->SetProgramText(text); break;
    case ControlKind::Icon: {
        QImage* icon = Icon(control.text);
        static_cast<QLabel*>(control.widget)->setPixmap(icon ? QPixmap::fromImage(*icon) : QPixmap());
        break;
    }
    case ControlKind::ListBox:
    case ControlKind::OwnerDraw: break;
    }
}

int QtUi::FirstFocusable(const Window& dialog) const {
    int fallback = -1;
    for (const Control& c : dialog.controls) {
        if (!TakesInput(c.tmpl->kind) || !c.widget->isEnabledTo(dialog.dialogWidget) || c.widget->isHidden()) continue;
        if (c.tmpl->flags & CF_TABSTOP) return c.index;
        if (fallback < 0) fallback = c.index;
    }
    return fallback;
}

int QtUi::FocusIndex(const Window& dialog) const {
    if (!dialog.dialogWidget) return -1;
    QWidget* focus = dialog.dialogWidget->focusWidget();
    while (focus && focus != dialog.dialogWidget) {
        QVariant index = focus->property("kivIndex");
        if (index.isValid() && focus->parentWidget() == dialog.dialogWidget->Client()) return index.toInt();
        focus = focus->parentWidget();
    }
    return -1;
}

// Gives the control the focus, as the dialog manager does: an edit field's text is selected.
void QtUi::FocusControl(Window& dialog, int index) {
    if (index < 0 || index >= static_cast<int>(dialog.controls.size())) return;
    QWidget* widget = dialog.controls[static_cast<std::size_t>(index)].widget;
    if (FocusIndex(dialog) != index) widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = dynamic_cast<EditField*>(widget)) edit->selectAll();
}

void QtUi::RunInit(Window& dialog, LParam initParam) {
    WindowHandle handle = dialog.handle;
    bool setFocus = SendMessage(handle, WM_INITDIALOG, 0, initParam) != 0;
    Window* still = Find(handle);
    if (!still) return;
    if (setFocus && FocusIndex(*still) < 0) FocusControl(*still, FirstFocusable(*still));
    LogDialogOpen(*still);
}

void QtUi::ShowDialog(Window& dialog) {
    WindowHandle handle = dialog.handle;
    dialog.shown = true;
    dialog.show = ShowState::Normal;
    DialogWidget* widget = dialog.dialogWidget;
    // A Close the procedure greyed as the dialog opened shows greyed: the title bar has none.
    if (dialog.systemMenu.Grayed(SystemCommand::Close)) widget->setWindowFlag(Qt::WindowCloseButtonHint, false);
    widget->show();
    RaiseWindow(widget);
    widget->activateWindow();
    // Focus events are to come now, in order, not when the desktop gets round to it.
    QApplication::setActiveWindow(widget);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        Window* still = Find(handle);
        if (!still || still->ended) return;
        const Control& c = still->controls[i];
        if (c.tmpl->kind != ControlKind::OwnerDraw || c.widget->isHidden()) continue;
        static_cast<OwnerDrawButton*>(c.widget)->DrawEntire();
    }
    if (Window* still = Find(handle); still && !still->ended) Screenshot(*still);
}

void QtUi::DestroyDialogWidget(Window& dialog) {
    if (!dialog.widget) return;
    dialog.widget->hide();
    dialog.widget->deleteLater();
}

int QtUi::DialogBox(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam) {
    const DialogTemplate* tmpl = FindTemplate(templateName);
    if (!tmpl) return kDialogFailed;
    // After the end of the session nothing more is shown.
    if (sessionEnded_) return 0;
    Window& made = *MakeDialog(*tmpl, owner, std::move(proc), true);
    WindowHandle handle = made.handle;
    bool ownerWasEnabled = owner != kNoWindow && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, false);

    RunInit(made, initParam);
    if (Window* dialog = Find(handle); dialog && !dialog->ended) {
        ShowDialog(*dialog);
        if (Window* still = Find(handle); still && !still->ended) RunNestedLoop(*still);
    }
    Window& dialog = windows_.At(handle);
    int result = dialog.result;
    if (ownerWasEnabled) EnableWindow(owner, true);
    if (dialog.alive) {
        dialog.show = ShowState::Hidden;
        if (dialog.widget) dialog.widget->hide();
        SendMessage(handle, WM_DESTROY, 0, 0);
        dialog.alive = false;
    }
    DestroyDialogWidget(dialog);
    if (QWidget* ownerWidget = OwnerWidget(owner); ownerWidget && ownerWidget->isVisible())
        ownerWidget->activateWindow();
    LogLine(script::DialogClosedLine(*tmpl, result));
    return result;
}

WindowHandle QtUi::CreateDialog(std::string_view templateName, WindowHandle owner, DialogProc proc, LParam initParam) {
    const DialogTemplate* tmpl = FindTemplate(templateName);
    if (!tmpl || sessionEnded_) return kNoWindow;
    Window& made = *MakeDialog(*tmpl, owner, std::move(proc), false);
    WindowHandle handle = made.handle;
    RunInit(made, initParam);
    if (Window* dialog = Find(handle)) ShowDialog(*dialog);
    return Find(handle) ? handle : kNoWindow;
}

bool QtUi::EndDialog(WindowHandle handle, int result) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog || !dialog->modal) return false;
    dialog->ended = true;
    dialog->result = result;
    if (dialog->loop) dialog->loop->exit();
    return true;
}

const ControlTemplate* QtUi::GetControlTemplate(WindowHandle handle, int controlIndex) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog || controlIndex < 0 || controlIndex >= static_cast<int>(dialog->controls.size()))
        return nullptr;
    return dialog->controls[static_cast<std::size_t>(controlIndex)].tmpl;
}

void QtUi::SendCommand(WindowHandle handle, int index, std::uint16_t code, bool byKeyboard) {
    Window* dialog = Find(handle);
    if (!dialog) return;
    int id = index >= 0 ? dialog->controls[static_cast<std::size_t>(index)].tmpl->id : IDOK;
    SendMessage(handle, WM_COMMAND, static_cast<WParam>(id), MakeCommandParam(index, code, byKeyboard));
}

void QtUi::SendDrawItem(WindowHandle handle, int index, unsigned action, unsigned state) {
    Window* dialog = Find(handle);
    if (!dialog) return;
    Control& control = dialog->controls[static_cast<std::size_t>(index)];
    auto* button = static_cast<OwnerDrawButton*>(control.widget);
    DrawItem item;
    item.controlId = control.tmpl->id;
    item.controlIndex = index;
    item.action = action;
    item.state = state;
    item.rect = {0, 0, button->width(), button->height()};
    QPointer<OwnerDrawButton> guard(button);
    auto dc = std::make_unique<SurfaceDc>(
        gdi_, [this](std::string_view name) { return Icon(name); }, &button->Surface(), button->size(),
        [guard] {
            if (guard) guard->update();
        });
    item.dc = dc.get();
    SendMessage(handle, WM_DRAWITEM, static_cast<WParam>(item.controlId), DrawItemParam(item));
}

// ---- What the controls tell -------------------------------------------------------------

void QtUi::Bridge::ControlClicked(int index) { ui_.SendCommand(handle_, index, BN_CLICKED); }
void QtUi::Bridge::ListSelectionChanged(int index, bool byKeyboard) {
    ui_.SendCommand(handle_, index, LBN_SELCHANGE, byKeyboard);
}
void QtUi::Bridge::ListDoubleClicked(int index) { ui_.SendCommand(handle_, index, LBN_DBLCLK); }
void QtUi::Bridge::EditChanged(int index) {
    ++ui_.editChanges_;
    ui_.SendCommand(handle_, index, EN_CHANGE);
}
void QtUi::Bridge::OwnerDraw(int index, unsigned action, unsigned state) {
    ui_.SendDrawItem(handle_, index, action, state);
}
void QtUi::Bridge::AccessKey(int index) { ui_.PressAccessKey(handle_, index); }
bool QtUi::Bridge::DialogKey(QWidget* focus, QKeyEvent* event) { return ui_.DialogKey(handle_, focus, event); }
void QtUi::Bridge::MenuBarLeft() {
    if (Window* window = ui_.Find(handle_)) ui_.MenuClosed(window->handle);
}

// ---- The dialog manager's keys -----------------------------------------------------------

namespace {

// The dialog keys as the procedures are offered them; 0 for any other key.
WParam VirtualKeyOf(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
    }
}

}  // namespace

bool QtUi::DialogKey(WindowHandle handle, QWidget* focus, QKeyEvent* event) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->enabled) return false;
    Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    int key = event->key();
    bool typesIntoEdit = qobject_cast<QLineEdit*>(focus) &&
                         (key == Qt::Key_Space || key == Qt::Key_Left || key == Qt::Key_Right);
    if (WParam vk = VirtualKeyOf(key); vk != 0 && modifiers == Qt::NoModifier && !typesIntoEdit) {
        if (SendMessage(handle, WM_KEYDOWN, vk, FocusIndex(*dialog)) != 0) return true;
        dialog = Find(handle);
        if (!dialog || dialog->ended) return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        PressEnter(*dialog);
        return true;
    }
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        PressEscape(*dialog);
        return true;
    }
    bool inEdit = qobject_cast<QLineEdit*>(focus) != nullptr;
    bool inList = qobject_cast<QListWidget*>(focus) != nullptr;
    if ((key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) &&
        modifiers == Qt::NoModifier && !inEdit && !inList) {
        return MoveInGroup(*dialog, key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1);
    }
    // A plain letter is an access key where it types nothing.
    QString text = event->text();
    if (!inEdit && !inList && text.size() == 1 && text[0].isLetterOrNumber() &&
        (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        QChar wanted = text[0].toLower();
        for (const Control& c : dialog->controls) {
            if (c.tmpl->kind == ControlKind::Edit || c.tmpl->kind == ControlKind::ListBox) continue;
            if (AccessKeyOf(ToQt(c.text)) != wanted) continue;
            if (c.widget->isHidden() || !c.widget->isEnabledTo(dialog->dialogWidget)) continue;
            PressAccessKey(handle, c.index);
            return true;
        }
    }
    return false;
}

// Enter presses the push button with the focus, else the default one (IDOK when there is
// none); a disabled one only beeps.
void QtUi::PressEnter(Window& dialog) {
    int focus = FocusIndex(dialog);
    int index = -1;
    if (focus >= 0 && IsPushButton(dialog.controls[static_cast<std::size_t>(focus)].tmpl->kind)) index = focus;
    for (const Control& c : dialog.controls)
        if (index < 0 && c.tmpl->kind == ControlKind::DefPushButton && !c.widget->isHidden()) index = c.index;
    for (const Control& c : dialog.controls)
        if (index < 0 && IsPushButton(c.tmpl->kind) && c.tmpl->id == IDOK) index = c.index;
    if (index >= 0 && !dialog.controls[static_cast<std::size_t>(index)].widget->isEnabledTo(dialog.dialogWidget)) {
        Beep();
        return;
    }
    if (index < 0) SendMessage(dialog.handle, WM_COMMAND, IDOK, MakeCommandParam(-1, BN_CLICKED));
    else SendCommand(dialog.handle, index, BN_CLICKED);
}

// Escape sends IDCANCEL, from the push button with that id when there is one.
void QtUi::PressEscape(Window& dialog) {
    int index = -1;
    for (const Control& c : dialog.controls)
        if (index < 0 && IsPushButton(c.tmpl->kind) && c.tmpl->id == IDCANCEL) index = c.index;
    SendMessage(dialog.handle, WM_COMMAND, IDCANCEL, MakeCommandParam(index, BN_CLICKED));
}

void QtUi::DialogCloseRequested(Window& dialog) {
    if (!(dialog.tmpl->style & DS_SYSMENU) || dialog.systemMenu.Grayed(SystemCommand::Close) || !dialog.enabled) return;
    PressEscape(dialog);
}

// The arrow keys move the focus within the group of buttons; a radio button that gets the
// focus this way is clicked.
bool QtUi::MoveInGroup(Window& dialog, int direction) {
    int focus = FocusIndex(dialog);
    if (focus < 0) return false;
    const Control& focused = dialog.controls[static_cast<std::size_t>(focus)];
    if (!IsButton(focused.tmpl->kind)) return false;
    int first = focus;
    while (first > 0 && !(dialog.controls[static_cast<std::size_t>(first)].tmpl->flags & CF_GROUP)) --first;
    int last = focus;
    while (last + 1 < static_cast<int>(dialog.controls.size()) &&
           !(dialog.controls[static_cast<std::size_t>(last + 1)].tmpl->flags & CF_GROUP))
        ++last;
    int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        int i = first + ((focus - first + direction * k) % size + size) % size;
        const Control& c = dialog.controls[static_cast<std::size_t>(i)];
        if (!IsButton(c.tmpl->kind) || !c.widget->isEnabledTo(dialog.dialogWidget) || c.widget->isHidden()) continue;
        WindowHandle handle = dialog.handle;
        FocusControl(dialog, i);
        if (Find(handle) && c.tmpl->kind == ControlKind::RadioButton) SendCommand(handle, i, BN_CLICKED);
        return true;
    }
    return true;
}

// A button's access key clicks it (a radio button or check box takes the focus first); a
// static's or group box's moves the focus to the next control that takes input.
void QtUi::PressAccessKey(WindowHandle handle, int index) {
    Window* dialog = Find(handle);
    if (!dialog || index < 0 || index >= static_cast<int>(dialog->controls.size())) return;
    const Control& control = dialog->controls[static_cast<std::size_t>(index)];
    if (!control.widget->isEnabledTo(dialog->dialogWidget) || control.widget->isHidden()) return;
    ControlKind kind = control.tmpl->kind;
    if (IsButton(kind)) {
        if (kind == ControlKind::RadioButton || kind == ControlKind::CheckBox) FocusControl(*dialog, index);
        SendCommand(handle, index, BN_CLICKED);
        return;
    }
    for (std::size_t j = static_cast<std::size_t>(index) + 1; j < dialog->controls.size(); ++j) {
        const Control& next = dialog->controls[j];
        if (TakesInput(next.tmpl->kind) && !next.widget->isHidden() && next.widget->isEnabledTo(dialog->dialogWidget)) {
            FocusControl(*dialog, static_cast<int>(j));
            return;
        }
    }
}

// ---- Controls by reference ---------------------------------------------------------------

QtUi::Control* QtUi::Resolve(WindowHandle handle, ControlRef ref) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog) return nullptr;
    return script::ResolveControl(dialog->controls, ref);
}

ListBox* QtUi::ResolveList(WindowHandle handle, ControlRef ref, Control** record) {
    Control* control = Resolve(handle, ref);
    if (!control || control->tmpl->kind != ControlKind::ListBox) return nullptr;
    if (record) *record = control;
    return static_cast<ListBox*>(control->widget);
}

std::string QtUi::ShownText(const Control& control) const {
    switch (control.tmpl->kind) {
    case ControlKind::ListBox: {
        auto* list = static_cast<ListBox*>(control.widget);
        int selected = list->Selected();
        return selected >= 0 ? AnsiToUtf8(LineBytes(list->item(selected))) : "";
    }
    case ControlKind::Edit: return AnsiToUtf8(FromQt(static_cast<EditField*>(control.widget)->text()));
    case ControlKind::Icon: return AnsiToUtf8(control.text);
    default: return WithoutAccessMarks(ToQt(control.text)).toStdString();
    }
}

void QtUi::SetDlgItemText(WindowHandle dialog, ControlRef ref, const std::string& text) {
    Control* c = Resolve(dialog, ref);
    if (!c) return;
    c->text = text;
    ApplyControlText(*c);
}

std::string QtUi::GetDlgItemText(WindowHandle dialog, ControlRef ref, std::size_t maxChars) {
    Control* c = Resolve(dialog, ref);
    if (!c) return "";
    if (c->tmpl->kind == ControlKind::Edit)
        return FromQt(static_cast<EditField*>(c->widget)->text()).substr(0, maxChars);
    return c->text.substr(0, maxChars);
}

void QtUi::CheckDlgButton(WindowHandle dialog, ControlRef ref, bool checked) {
    Control* c = Resolve(dialog, ref);
    if (!c) return;
    if (auto* button = qobject_cast<QAbstractButton*>(c->widget); button && button->isCheckable())
        button->setChecked(checked);
}

bool QtUi::IsDlgButtonChecked(WindowHandle dialog, ControlRef ref) {
    Control* c = Resolve(dialog, ref);
    auto* button = c ? qobject_cast<QAbstractButton*>(c->widget) : nullptr;
    return button && button->isCheckable() && button->isChecked();
}

void QtUi::EnableDlgItem(WindowHandle dialog, ControlRef ref, bool enable) {
    if (Control* c = Resolve(dialog, ref)) c->widget->setEnabled(enable);
}

bool QtUi::IsDlgItemEnabled(WindowHandle handle, ControlRef ref) {
    Control* c = Resolve(handle, ref);
    Window* dialog = Find(handle);
    return c && dialog && c->widget->isEnabledTo(dialog->dialogWidget->Client());
}

void QtUi::ShowDlgItem(WindowHandle handle, ControlRef ref, bool show) {
    Control* c = Resolve(handle, ref);
    if (!c || c->widget->isHidden() != show) return;
    c->widget->setVisible(show);
    Window* dialog = Find(handle);
    if (show && dialog->shown && c->tmpl->kind == ControlKind::OwnerDraw)
        static_cast<OwnerDrawButton*>(c->widget)->DrawEntire();
}

void QtUi::SetDlgItemFocus(WindowHandle handle, ControlRef ref) {
    Control* c = Resolve(handle, ref);
    if (c) FocusControl(*Find(handle), c->index);
}

void QtUi::LimitDlgItemText(WindowHandle dialog, ControlRef ref, int maxChars) {
    Control* c = Resolve(dialog, ref);
    if (c && c->tmpl->kind == ControlKind::Edit)
        static_cast<EditField*>(c->widget)->SetLimit(maxChars <= 0 ? 30000 : maxChars);
}

void QtUi::SetDlgItemFont(WindowHandle dialog, ControlRef ref, FontHandle font) {
    Control* c = Resolve(dialog, ref);
    const QFont* qfont = gdi_.FindFont(font);
    if (c && qfont) c->widget->setFont(*qfont);
}

void QtUi::SetDlgItemRedraw(WindowHandle dialog, ControlRef ref, bool redraw) {
    if (Control* c = Resolve(dialog, ref)) c->widget->setUpdatesEnabled(redraw);
}

void QtUi::InvalidateDlgItem(WindowHandle handle, ControlRef ref) {
    Control* c = Resolve(handle, ref);
    Window* dialog = Find(handle);
    if (c && dialog && dialog->shown && !c->widget->isHidden() && c->tmpl->kind == ControlKind::OwnerDraw)
        static_cast<OwnerDrawButton*>(c->widget)->DrawEntire();
}

// ---- List boxes --------------------------------------------------------------------------

int QtUi::ListAddString(WindowHandle dialog, ControlRef ref, const std::string& text) {
    Control* c = nullptr;
    ListBox* list = ResolveList(dialog, ref, &c);
    if (!list) return LB_ERR;
    if (list->count() >= c->capacity) return LB_ERRSPACE;
    int index = list->count();
    if (c->tmpl->flags & CF_SORT) {
        index = 0;
        while (index < list->count() && !(text < LineBytes(list->item(index)))) ++index;
    }
    return ListInsertString(dialog, ControlRef::At(c->tmpl->id, c->index), index, text);
}

int QtUi::ListInsertString(WindowHandle dialog, ControlRef ref, int index, const std::string& text) {
    Control* c = nullptr;
    ListBox* list = ResolveList(dialog, ref, &c);
    if (!list) return LB_ERR;
    if (index < -1 || index > list->count()) return LB_ERR;
    if (list->count() >= c->capacity) return LB_ERRSPACE;
    if (index == -1) index = list->count();
    int selected = list->Selected();
    auto* item = new QListWidgetItem(ToQt(text));
    item->setData(kLineBytes, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    list->insertItem(index, item);
    c->data.insert(c->data.begin() + index, 0);
    list->SetSelected(selected >= index ? selected + 1 : selected);
    return index;
}

int QtUi::ListDeleteString(WindowHandle dialog, ControlRef ref, int index) {
    Control* c = nullptr;
    ListBox* list = ResolveList(dialog, ref, &c);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    int selected = list->Selected();
    delete list->takeItem(index);
    c->data.erase(c->data.begin() + index);
    list->SetSelected(selected == index ? -1 : selected > index ? selected - 1 : selected);
    return list->count();
}

int QtUi::ListGetCount(WindowHandle dialog, ControlRef ref) {
    ListBox* list = ResolveList(dialog, ref);
    return list ? list->count() : 0;
}

std::string QtUi::ListGetText(WindowHandle dialog, ControlRef ref, int index) {
    ListBox* list = ResolveList(dialog, ref);
    if (!list || index < 0 || index >= list->count()) return "";
    return LineBytes(list->item(index));
}

int QtUi::ListSetItemData(WindowHandle dialog, ControlRef ref, int index, std::int32_t data) {
    Control* c = nullptr;
    ListBox* list = ResolveList(dialog, ref, &c);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    c->data[static_cast<std::size_t>(index)] = data;
    return 0;
}

std::int32_t QtUi::ListGetItemData(WindowHandle dialog, ControlRef ref, int index) {
    Control* c = nullptr;
    ListBox* list = ResolveList(dialog, ref, &c);
    if (!list || index < 0 || index >= list->count()) return LB_ERR;
    return c->data[static_cast<std::size_t>(index)];
}

int QtUi::ListGetCurSel(WindowHandle dialog, ControlRef ref) {
    ListBox* list = ResolveList(dialog, ref);
    if (!list) return LB_ERR;
    int selected = list->Selected();
    return selected >= 0 ? selected : LB_ERR;
}

int QtUi::ListSetCurSel(WindowHandle dialog, ControlRef ref, int index) {
    ListBox* list = ResolveList(dialog, ref);
    if (!list) return LB_ERR;
    if (index < 0) {
        list->SetSelected(-1);
        return LB_ERR;
    }
    if (index >= list->count()) return LB_ERR;
    list->SetSelected(index);
    return index;
}

void QtUi::ListResetContent(WindowHandle dialog, ControlRef ref) {
    Control* c = nullptr;
    if (ListBox* list = ResolveList(dialog, ref, &c)) {
        list->clear();
        c->data.clear();
    }
}

}  // namespace kiv::qt
