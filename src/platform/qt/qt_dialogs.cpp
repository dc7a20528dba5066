// The desktop backend's dialogs: made from their templates, run modally or modelessly, and
// their controls by reference; the dialog manager's keys.
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QScrollBar>
#include <algorithm>

#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/dialog_keys.h"

namespace kiv::qt {

namespace {

bool IsStatic(ControlKind kind) {
    return kind == ControlKind::LeftText || kind == ControlKind::CentredText || kind == ControlKind::RightText;
}

// Dialog units to pixels by the dialog font, rounded as the old desktop rounded them.
int ToPixelsX(int units, const QSize& base) { return (units * base.width() + 2) / 4; }
// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height; adding half the divisor rounds to the nearest pixel. With a base height of 13, 11 units
// make (143 + 4) / 8 = 18 pixels.
int ToPixelsY(int units, const QSize& base) { return (units * base.height() + 4) / 8; }

// Both edges are converted and the size is their difference, so that controls that touch in the
// template touch on the screen. With a base width of 7, x 3 and cx 3 run from 5 to 11, where a
// control at x 6 begins; cx converted alone would give 5 and leave a gap.
QRect PixelsOf(int x, int y, int cx, int cy, const QSize& base) {
    int left = ToPixelsX(x, base), top = ToPixelsY(y, base);
    return QRect(left, top, ToPixelsX(x + cx, base) - left, ToPixelsY(y + cy, base) - top);
}

}  // namespace

const DialogTemplate* QtUi::FindTemplate(std::string_view name) const { return Resources().Dialog(name); }

// The frame a template asks for: a caption (with the Close of its system menu) or the
// plain dialog frame, and above every other window when system-modal.
static Qt::WindowFlags DialogFlags(const DialogTemplate& tmpl) {
    // CustomizeWindowHint turns off the title bar and buttons Qt would add by itself, so that the
    // frame has what is set below and no more.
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
    // Points become pixels at 72 to the inch, and the 36 rounds: 8 points at 96 dots per inch make
    // (768 + 36) / 72 = 11. A template without a size keeps the one MakeFont gave.
    QFont font = MakeFont(0, FW_NORMAL, std::string(tmpl.fontFace), fonts_);
    // Whole pixels, so that the font's lines and the dialog units agree.
    if (tmpl.fontPoints > 0) font.setPixelSize((tmpl.fontPoints * dialog.logicalDpiY() + 36) / 72);
    return font;
}

// The window manager's frame around a dialog: its title bar and border.
QMargins DialogFrame(const QWidget& dialog) {
    if (!(dialog.windowFlags() & Qt::WindowTitleHint)) return {};
    int border = 1;
    // Taken from the style, because PlaceDialog needs it before the window is shown and has a real
    // frame. A dialog without a caption counts as having no frame.
    int caption = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {border, caption + border, border, border};
}

// A dialog opens centred on its owner, or on the screen when the owner is hidden, and the
// whole of it, frame included, inside the screen's available area.
void QtUi::PlaceDialog(Window& dialog) {
    QWidget& widget = *dialog.dialogWidget;
    QMargins frame = DialogFrame(widget);
    QSize whole = widget.size().grownBy(frame);
    QScreen* screen = QApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), whole);
    QRect over = area;
    if (Window* owner = Find(dialog.owner); owner && owner->widget && owner->widget->isVisible())
        over = owner->widget->frameGeometry();
    QPoint at = over.center() - QPoint(whole.width() / 2, whole.height() / 2);
    // The max keeps the upper bound from falling below the lower one, which std::clamp does not
    // allow. A dialog 1200 wide on an area 1000 wide from 0 gets 0 for both and opens at the left
    // edge, so its top left corner stays in sight.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.left() + area.width() - whole.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.top() + area.height() - whole.height())));
    widget.move(at);
}

// The window manager draws the caption in its title font, bold, with its buttons beside
// it: about 110 pixels more than the text under a common default theme.
constexpr int kTitleButtonsWidth = 110;

void QtUi::FitCaption(Window& dialog) {
    if (!(dialog.tmpl->style & DS_CAPTION)) return;
    QFont title = fonts_.system;
    title.setBold(true);
    // A caption 150 pixels wide asks for 260 in all. Widening moves the centre, so a dialog is
    // placed after this.
    int needed = QFontMetrics(title).horizontalAdvance(dialog.dialogWidget->windowTitle()) + kTitleButtonsWidth;
    dialog.dialogWidget->SetMinimumOuterWidth(needed);
}

void QtUi::DialogMade(WindowModel& model) {
    auto& dialog = static_cast<Window&>(model);
    const DialogTemplate& tmpl = *dialog.tmpl;
    // Each step needs the ones before it: the widget takes the bridge, the base units come from
    // the font, the client size and the controls from the base units, and the place from the final
    // size.
    dialog.bridge = std::make_unique<Bridge>(*this, dialog.handle);
    dialog.dialogWidget = new DialogWidget(*dialog.bridge, OwnerWidget(dialog.owner), DialogFlags(tmpl),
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
    FitCaption(dialog);
    PlaceDialog(dialog);
    // A control's place in the template is its index in dialog.controls, in the bridge's calls and
    // in the kivIndex property, so the order must be kept.
    for (std::size_t i = 0; i < tmpl.controls.size(); ++i) MakeControl(dialog, tmpl.controls[i], static_cast<int>(i));
    SetBuddies(dialog);
    NameInputControls(dialog);
}

// A static's access key moves to the control after it that takes input.
void QtUi::SetBuddies(Window& dialog) {
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        Control& control = dialog.controls[i];
        if (!IsStatic(control.tmpl->kind) || AccessKeyOf(ToQt(control.text)).isNull()) continue;
        // The first control after the static that takes input becomes its buddy, whatever lies
        // between; with none to follow, the static keeps its text without marks.
        for (std::size_t j = i + 1; j < dialog.controls.size(); ++j) {
            if (!TakesInput(dialog.controls[j].tmpl->kind)) continue;
            static_cast<QLabel*>(control.widget)->setBuddy(dialog.controls[j].widget);
            break;
        }
        // Shown again, because ApplyControlText leaves the "&" in a label that has a buddy, where
        // Qt turns it into an underlined access key.
        ApplyControlText(control);
    }
}

// Screen readers name an edit field or list box by its label: the static before it on its
// row, else the group box around it, else the static right above it.
void QtUi::NameInputControls(Window& dialog) {
    auto textOf = [&](const Control& c) { return WithoutAccessMarks(ToQt(c.text)).trimmed(); };
    for (Control& input : dialog.controls) {
        ControlKind kind = input.tmpl->kind;
        if (kind != ControlKind::Edit && kind != ControlKind::ListBox) continue;
        QRect place = input.widget->geometry();
        const Control* before = nullptr;
        const Control* frame = nullptr;
        const Control* above = nullptr;
        for (const Control& c : dialog.controls) {
            QRect r = c.widget->geometry();
            if (c.tmpl->kind == ControlKind::GroupBox && r.contains(place) && !textOf(c).isEmpty()) frame = &c;
            if (!IsStatic(c.tmpl->kind) || textOf(c).isEmpty()) continue;
            bool sameRow = r.top() < place.bottom() && place.top() < r.bottom();
            if (sameRow && r.right() <= place.left() && (!before || r.right() > before->widget->geometry().right()))
                before = &c;
            // Right above means a gap smaller than the field's own height and some overlap from
            // side to side: over a field 14 high, a static 10 pixels up counts and one 20 pixels
            // up does not. Of several, the last in the template wins.
            bool rightAbove = r.bottom() <= place.top() && place.top() - r.bottom() < place.height() &&
                              r.left() < place.right() && place.left() < r.right();
            if (rightAbove) above = &c;
        }
        const Control* label = before ? before : frame ? frame : above;
        if (label) input.widget->setAccessibleName(textOf(*label));
    }
}

void QtUi::MakeControl(Window& dialog, const ControlTemplate& ct, int index) {
    QWidget* parent = dialog.dialogWidget->Client();
    Bridge& bridge = *dialog.bridge;
    QWidget* widget = nullptr;
    QRect place = PixelsOf(ct.x, ct.y, ct.cx, ct.cy, dialog.baseUnits);
    // The handler keeps the index and not a pointer to the Control, since dialog.controls is still
    // growing.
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
    // FocusIndex reads this property to get from the focused widget back to its control.
    widget->setProperty("kivIndex", index);
    if (ct.flags & CF_DISABLED) widget->setEnabled(false);
    // A widget hidden explicitly stays hidden when its dialog is shown, and isHidden tells it from
    // one whose dialog is merely not shown yet.
    if (ct.flags & CF_HIDDEN) widget->hide();
    dialog.dialogWidget->Watch(widget);
    Control control;
    static_cast<ControlModel&>(control) = ModelOfTemplate(ct, index, ListCapacity());
    control.widget = widget;
    dialog.controls.push_back(std::move(control));
    ApplyControlText(dialog.controls.back());
    // Connected last, so that the first text from the template is not reported back as a change by
    // the user.
    FollowUserChanges(dialog.handle, index);
}

// What the user changes in a control (an edit field's text, a list box's selection) is
// the model's at once, before the dialog hears of it.
void QtUi::FollowUserChanges(WindowHandle handle, int index) {
    QWidget* widget = Find(handle)->controls[static_cast<std::size_t>(index)].widget;
    // Looks the control up anew at each signal, by handle, as the dialog may be gone. While
    // showingChange_ is set the change comes from the model itself, and null keeps it from being
    // written back.
    auto model = [this, handle, index]() -> Control* {
        Window* dialog = Find(handle);
        return dialog && !showingChange_ ? &dialog->controls[static_cast<std::size_t>(index)] : nullptr;
    };
    if (auto* edit = dynamic_cast<EditField*>(widget)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [model](const QString& text) {
            if (Control* c = model()) c->text = FromQt(text);
        });
    } else if (auto* list = dynamic_cast<ListBox*>(widget)) {
        // Connected to two signals, because the selection can change while the current row stays;
        // reading the same state twice does no harm.
        auto follow = [model, list] {
            if (Control* c = model()) c->selected = list->Selected();
        };
        QObject::connect(list, &QListWidget::currentRowChanged, list, follow);
        QObject::connect(list, &QListWidget::itemSelectionChanged, list, follow);
    }
}

// Shows a control's text as its kind does: statics, buttons and group boxes read "&" marks.
void QtUi::ApplyControlText(Control& control) {
    QString text = ToQt(control.text);
    switch (control.tmpl->kind) {
    case ControlKind::LeftText:
    case ControlKind::CentredText:
    case ControlKind::RightText: {
        auto* label = static_cast<QLabel*>(control.widget);
        // Without a buddy a QLabel shows "&" as a plain character, so the marks are taken out.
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
    // The dialog's procedure paints this button, so here the text is given to screen readers
    // alone.
    case ControlKind::OwnerDraw: control.widget->setAccessibleName(WithoutAccessMarks(text)); break;
    case ControlKind::ListBox: break;
    }
}

int QtUi::FocusIndex(const Window& dialog) const {
    if (!dialog.dialogWidget) return -1;
    // focusWidget gives the widget that has the focus, or would get it when the dialog becomes
    // active. The climb goes from a part inside a control up to the child of the client area that
    // carries the index; -1 means that there is none.
    QWidget* focus = dialog.dialogWidget->focusWidget();
    while (focus && focus != dialog.dialogWidget) {
        QVariant index = focus->property("kivIndex");
        if (index.isValid() && focus->parentWidget() == dialog.dialogWidget->Client()) return index.toInt();
        focus = focus->parentWidget();
    }
    return -1;
}

// Gives the control the focus, as the dialog manager does: an edit field's text is selected.
void QtUi::FocusControl(Window& dialog, int index, Qt::FocusReason reason) {
    if (index < 0 || index >= static_cast<int>(dialog.controls.size())) return;
    QWidget* widget = dialog.controls[static_cast<std::size_t>(index)].widget;
    // A control that already has the focus is not given it again, but an edit field's text is
    // still selected.
    if (FocusIndex(dialog) != index) widget->setFocus(reason);
    if (auto* edit = dynamic_cast<EditField*>(widget)) edit->selectAll();
}

void QtUi::ShowDialog(WindowModel& model) {
    auto& dialog = static_cast<Window&>(model);
    WindowHandle handle = dialog.handle;
    DialogWidget* widget = dialog.dialogWidget;
    // Placed again: its opening may have widened it for a new caption.
    PlaceDialog(dialog);
    // The control with the focus shows it from the start (radio buttons and check boxes
    // included), as the old desktop showed it, not only after the keyboard moved it.
    widget->setAttribute(Qt::WA_KeyboardFocusChange);
    // A Close the procedure greyed as the dialog opened shows greyed: the title bar has none.
    if (dialog.systemMenu.Grayed(SystemCommand::Close)) widget->setWindowFlag(Qt::WindowCloseButtonHint, false);
    widget->show();
    RaiseWindow(widget);
    widget->activateWindow();
    // Focus events are to come now, in order, not when the desktop gets round to it.
    QApplication::setActiveWindow(widget);
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        // Drawing a button runs the dialog's procedure, which may end the dialog; the buttons left
        // are then not drawn and no screenshot is taken.
        Window* still = Find(handle);
        if (!still || still->ended) return;
        const Control& c = still->controls[i];
        // A hidden button is drawn when ShowControlChange makes it visible.
        if (c.tmpl->kind != ControlKind::OwnerDraw || c.widget->isHidden()) continue;
        static_cast<OwnerDrawButton*>(c.widget)->DrawEntire();
    }
    if (Window* still = Find(handle); still && !still->ended) Screenshot(*still);
}

void QtUi::DialogDismissed(WindowModel& model) {
    auto& dialog = static_cast<Window&>(model);
    if (!dialog.widget) return;
    dialog.widget->hide();
    // Deleted later, as the dismissal can come from a handler of one of the dialog's own widgets.
    dialog.widget->deleteLater();
}

void QtUi::DialogEnded(WindowModel& dialog) {
    if (QEventLoop* loop = static_cast<Window&>(dialog).loop) loop->exit();
}

void QtUi::SendCommand(WindowHandle handle, int index, std::uint16_t code, bool byKeyboard) {
    Window* dialog = Find(handle);
    if (!dialog) return;
    // An index below 0 stands for no control, and the command then goes out as IDOK.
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
    // The button may be deleted while the procedure draws. The guard turns null with it, and the
    // release then asks for no repaint.
    QPointer<OwnerDrawButton> guard(button);
    auto dc = std::make_unique<SurfaceDc>(
        gdi_, [this](std::string_view name) { return Icon(name); }, &button->Surface(), button->size(),
        [guard] {
            if (guard) guard->update();
        });
    // The item carries a plain pointer to a context that lives until this method returns, so the
    // procedure must not keep it. At the return SurfaceDc ends its painter, and the lambda has the
    // button repaint with what was drawn.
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

// A dialog's widgets as the dialog manager's keys see them.
struct QtUi::KeyView {
    QtUi& ui;
    Window& dialog;

    QWidget* Widget(int index) const { return dialog.controls[static_cast<std::size_t>(index)].widget; }
    int Count() const { return static_cast<int>(dialog.controls.size()); }
    const ControlTemplate& Template(int index) const { return *dialog.controls[static_cast<std::size_t>(index)].tmpl; }
    const std::string& Text(int index) const { return dialog.controls[static_cast<std::size_t>(index)].text; }
    // Asks up to the dialog alone: the control's own state counts, even while the dialog is
    // disabled.
    bool Enabled(int index) const { return Widget(index)->isEnabledTo(dialog.dialogWidget); }
    // isHidden instead of isVisible, so that the answer is right before the dialog itself is
    // shown.
    bool Visible(int index) const { return !Widget(index)->isHidden(); }
    int Focus() const { return ui.FocusIndex(dialog); }
    void SetFocus(int index) { ui.FocusControl(dialog, index, focusReason); }
    bool Alive() const { return dialog.alive; }
    void Command(int id, int index, std::uint16_t code) {
        ui.SendMessage(dialog.handle, WM_COMMAND, static_cast<WParam>(id), MakeCommandParam(index, code));
    }
    void Beep() { ui.Beep(); }

    // Stays at this value for focus moved by other keys; DialogKey sets it for Tab and Shift+Tab.
    Qt::FocusReason focusReason = Qt::OtherFocusReason;
};

bool QtUi::DialogKey(WindowHandle handle, QWidget* focus, QKeyEvent* event) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->enabled) return false;
    KeyView view{*this, *dialog};
    // Qt marks keypad keys with a modifier, and Enter or an arrow there is to count as the plain
    // key.
    Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    int key = event->key();
    bool typesIntoEdit = qobject_cast<QLineEdit*>(focus) &&
                         (key == Qt::Key_Space || key == Qt::Key_Left || key == Qt::Key_Right);
    if (WParam vk = VirtualKeyOf(key); vk != 0 && modifiers == Qt::NoModifier && !typesIntoEdit) {
        // The procedure sees the key first, with the focused control's index; an answer other than
        // 0 means it has dealt with the key.
        if (SendMessage(handle, WM_KEYDOWN, vk, FocusIndex(*dialog)) != 0) return true;
        // The procedure may have ended the dialog. The key then counts as used, as nothing is left
        // for it to act on.
        dialog = Find(handle);
        if (!dialog || dialog->ended) return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        PressEnter(view);
        return true;
    }
    if (key == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        PressEscape(view);
        return true;
    }
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the modifiers are tested for
    // Tab alone.
    if ((key == Qt::Key_Tab && modifiers == Qt::NoModifier) || key == Qt::Key_Backtab) {
        // Focus moved by the keyboard shows as such (the focus frame of a button).
        dialog->dialogWidget->setAttribute(Qt::WA_KeyboardFocusChange);
        view.focusReason = key == Qt::Key_Tab ? Qt::TabFocusReason : Qt::BacktabFocusReason;
        PressTab(view, key == Qt::Key_Tab ? 1 : -1);
        return true;
    }
    bool inEdit = qobject_cast<QLineEdit*>(focus) != nullptr;
    bool inList = qobject_cast<QListWidget*>(focus) != nullptr;
    // Arrows belong to an edit field's caret and a list's selection; elsewhere they move within
    // the group of controls, down and right forwards, up and left back.
    if ((key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) &&
        modifiers == Qt::NoModifier && !inEdit && !inList) {
        return MoveInGroup(view, key == Qt::Key_Down || key == Qt::Key_Right ? 1 : -1);
    }
    // A plain letter is an access key where it types nothing.
    QString text = event->text();
    if (!inEdit && !inList && text.size() == 1 && text[0].isLetterOrNumber() &&
        (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
        std::string letter = FromQt(text);
        // A letter that does not come out as a single character in the program's code page cannot
        // be an access key. With -1 the key is left to Qt.
        int index = letter.size() == 1 ? AccessKeyControl(view, letter[0]) : -1;
        if (index >= 0) {
            // The kiv:: names the free function; without it the member of the same name, which
            // takes a handle, would be found.
            kiv::PressAccessKey(view, index);
            return true;
        }
    }
    return false;
}

void QtUi::PressAccessKey(WindowHandle handle, int index) {
    if (Window* dialog = Find(handle)) {
        KeyView view{*this, *dialog};
        kiv::PressAccessKey(view, index);
    }
}

void QtUi::DialogCloseRequested(Window& dialog) {
    // A close is treated as Escape. It is ignored when the dialog has no system menu, when its
    // Close is greyed and while the dialog is disabled.
    if (!(dialog.tmpl->style & DS_SYSMENU) || dialog.systemMenu.Grayed(SystemCommand::Close) || !dialog.enabled) return;
    KeyView view{*this, dialog};
    PressEscape(view);
}

// ---- Controls by reference ---------------------------------------------------------------

QtUi::Control* QtUi::Resolve(WindowHandle handle, ControlRef ref) {
    Window* dialog = Find(handle);
    if (!dialog || !dialog->dialog) return nullptr;
    return script::ResolveControl(dialog->controls, ref);
}

void QtUi::FocusControlIn(WindowHandle dialog, int index) { FocusControl(*Find(dialog), index); }

void QtUi::SetControlFont(WindowHandle dialog, ControlModel& control, FontHandle font) {
    // A handle that names no font leaves the control as it was. setFont copies, so the widget does
    // not depend on the table's entry afterwards.
    const QFont* qfont = gdi_.FindFont(font);
    if (qfont) Find(dialog)->controls[static_cast<std::size_t>(control.index)].widget->setFont(*qfont);
}

// The widget shows what changed in the control's model.
void QtUi::ShowControlChange(WindowHandle handle, ControlModel& model, ControlChange change, int line) {
    Window& dialog = *Find(handle);
    Control& control = dialog.controls[static_cast<std::size_t>(model.index)];
    QWidget* widget = control.widget;
    // Stops FollowUserChanges from writing to the model while the widget is brought in line with
    // it. The old value is put back, not false, because one change can lead to another inside it.
    bool showingBefore = std::exchange(showingChange_, true);
    auto* list = dynamic_cast<ListBox*>(widget);
    switch (change) {
    case ControlChange::Text: ApplyControlText(control); break;
    case ControlChange::Checked: static_cast<QAbstractButton*>(widget)->setChecked(control.checked); break;
    case ControlChange::Enabled: widget->setEnabled(control.enabled); break;
    case ControlChange::Visible:
        widget->setVisible(control.visible);
        // Drawn now because ShowDialog passes over hidden buttons; before the dialog is shown, the
        // drawing is left to ShowDialog.
        if (control.visible && dialog.shown && control.tmpl->kind == ControlKind::OwnerDraw)
            static_cast<OwnerDrawButton*>(widget)->DrawEntire();
        break;
    case ControlChange::Limit: static_cast<EditField*>(widget)->SetLimit(control.limit); break;
    case ControlChange::Redraw: widget->setUpdatesEnabled(control.redraw); break;
    case ControlChange::LineInserted:
        // The model already holds the new line at this place. The list takes ownership of the
        // item.
        list->insertItem(line, new QListWidgetItem(ToQt(control.lines[static_cast<std::size_t>(line)].text)));
        // Qt may shift its own selection as lines come and go, so the model's is set again.
        list->SetSelected(control.selected);
        break;
    case ControlChange::LineDeleted:
        // takeItem hands the item over to the caller, who has to delete it.
        delete list->takeItem(line);
        list->SetSelected(control.selected);
        break;
    case ControlChange::LinesCleared: list->clear(); break;
    case ControlChange::Selection: list->SetSelected(control.selected); break;
    case ControlChange::Drawing:
        if (dialog.shown && !widget->isHidden()) static_cast<OwnerDrawButton*>(widget)->DrawEntire();
        break;
    }
    showingChange_ = showingBefore;
}

}  // namespace kiv::qt
