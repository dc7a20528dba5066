#include "platform/qt/qt_controls.h"

#include <QPainter>
#include <QTimer>
#include <QStyleOptionFocusRect>
#include <type_traits>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

#include "platform/qt/qt_text.h"
#include "platform/ui/dialogs.h"

namespace kiv::qt {

PushButton::PushButton(ControlHost& host, int index, QWidget* parent)
    : QPushButton(parent), host_(host), index_(index) {
    setAutoDefault(true);
}

// The access key (Alt with the marked letter) presses the button at once, through the
// dialog, instead of Qt's delayed animated click.
bool PushButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        host_.AccessKey(index_);
        return true;
    }
    return QPushButton::event(event);
}

template <typename Button>
ManualButton<Button>::ManualButton(ControlHost& host, int index, QWidget* parent)
    : Button(parent), host_(host), index_(index) {
    // Qt's radio buttons are exclusive by default and would clear their siblings' marks by
    // themselves.
    this->setAutoExclusive(false);
    this->setCheckable(true);
}

template <typename Button>
bool ManualButton<Button>::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        host_.AccessKey(index_);
        return true;
    }
    return Button::event(event);
}

// The focus shows as a frame around the label whatever the style makes of it: some styles
// draw it only after the keyboard moved the focus, and then never for the first control.
template <typename Button>
void ManualButton<Button>::paintEvent(QPaintEvent* event) {
    Button::paintEvent(event);
    if (!this->hasFocus()) return;
    QStyleOptionButton option;
    this->initStyleOption(&option);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    bool radio = std::is_same_v<Button, QRadioButton>;
    focus.rect = this->style()->subElementRect(radio ? QStyle::SE_RadioButtonFocusRect : QStyle::SE_CheckBoxFocusRect,
                                               &option, this);
    QPainter painter(this);
    this->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

// The template's bodies are in this file only, so each button type in use must be instantiated
// here or it will not link.
template class ManualButton<QCheckBox>;
template class ManualButton<QRadioButton>;

GroupBox::GroupBox(ControlHost& host, int index, QWidget* parent) : QGroupBox(parent), host_(host), index_(index) {
    // A frame around other controls: it never takes a click or the focus from them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

bool GroupBox::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        host_.AccessKey(index_);
        return true;
    }
    return QGroupBox::event(event);
}

// ---- Edit fields -------------------------------------------------------------------------

EditField::EditField(ControlHost& host, int index, bool upperCase, bool digitsOnly, QWidget* parent)
    : QLineEdit(parent), upperCase_(upperCase), digitsOnly_(digitsOnly) {
    setValidator(new Filter(*this));
    auto tell = [this, &host, index](const QString& text) {
        if (text == toldText_) return;
        toldText_ = text;
        host.EditChanged(index);
    };
    connect(this, &QLineEdit::textEdited, this, tell);
    // Text that neither the program set nor the user typed in the field comes from a screen
    // reader or another assistive tool: the dialog hears of it as of typing, once what the
    // field holds has followed it.
    connect(this, &QLineEdit::textChanged, this, [this, tell](const QString& text) {
        lastText_ = text;
        if (byProgram_) return;
        QTimer::singleShot(0, this, [this, tell] {
            QString now = this->text();
            if (now == toldText_) return;
            // Such text passed no filter: the field keeps of it what typing would have kept.
            QString kept = Kept(now);
            if (kept != now) {
                byProgram_ = true;
                setText(kept);
                byProgram_ = false;
                lastText_ = kept;
            }
            tell(kept);
        });
    });
}

QString EditField::Kept(const QString& text) const {
    QString kept;
    for (QChar c : text) {
        if (!FitsAnsi(QString(c))) continue;
        if (digitsOnly_ && (c < u'0' || c > u'9')) continue;
        kept += upperCase_ ? c.toUpper() : c;
    }
    kept.truncate(limit_);
    return kept;
}

void EditField::SetProgramText(const QString& text) {
    byProgram_ = true;
    setText(text);
    byProgram_ = false;
    // Set directly as well, because setText sends no textChanged when the text stays the same.
    lastText_ = this->text();
    toldText_ = lastText_;
}

// The user's change is what stands between the text's unchanged start and end. Of it only
// what the field takes is kept, and no more than the limit allows beside the rest.
QValidator::State EditField::Filter::validate(QString& input, int& pos) const {
    if (field_.byProgram_) return Acceptable;
    const QString& before = field_.lastText_;
    qsizetype prefix = 0;
    while (prefix < input.size() && prefix < before.size() && input[prefix] == before[prefix]) ++prefix;
    qsizetype suffix = 0;
    // The suffix may not reach into the prefix. When "AA" becomes "AAA", the prefix is 2 and the
    // suffix 0, so exactly one "A" counts as inserted.
    while (suffix < input.size() - prefix && suffix < before.size() - prefix &&
           input[input.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    QString inserted = input.mid(prefix, input.size() - prefix - suffix);
    QString kept;
    for (QChar c : inserted) {
        if (!FitsAnsi(QString(c))) continue;
        if (field_.digitsOnly_ && (c < u'0' || c > u'9')) continue;
        kept += field_.upperCase_ ? c.toUpper() : c;
    }
    qsizetype rest = input.size() - inserted.size();
    // With limit 5, pasting "xyz" into the middle of "ABCD" gives rest 4 and room 1, so "ABxCD"
    // remains with the cursor at 3. Text the program set may already exceed the limit; room is
    // then 0, never negative. Deletions insert nothing and pass.
    qsizetype room = std::max<qsizetype>(0, field_.limit_ - rest);
    if (kept.size() > room) kept.truncate(room);
    if (kept != inserted) {
        QApplication::beep();
        input = input.left(prefix) + kept + input.right(suffix);
        pos = static_cast<int>(prefix + kept.size());
    }
    // The input has been corrected in place. Invalid would make Qt throw away the whole change,
    // including the part that fits.
    return Acceptable;
}

// ---- List boxes --------------------------------------------------------------------------

ListBox::ListBox(ControlHost& host, int index, bool notify, QWidget* parent)
    : QListWidget(parent), host_(host), index_(index), notify_(notify) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Qt keeps the current line and the selected line apart, so a current line that is not selected
// counts as none.
int ListBox::Selected() const {
    QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? currentRow() : -1;
}

void ListBox::SetSelected(int row) {
    if (row < 0) {
        setCurrentRow(-1);
        clearSelection();
        return;
    }
    setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    scrollToItem(item(row));
}

void ListBox::NotifyIfMoved(int before, bool byKeyboard) {
    if (notify_ && Selected() != before && Selected() >= 0) host_.ListSelectionChanged(index_, byKeyboard);
}

// A click tells the dialog even on the line already selected.
void ListBox::mousePressEvent(QMouseEvent* event) {
    QListWidgetItem* hit = itemAt(event->position().toPoint());
    QListWidget::mousePressEvent(event);
    if (hit && event->button() == Qt::LeftButton) {
        if (!hit->isSelected()) SetSelected(row(hit));
        if (notify_) host_.ListSelectionChanged(index_, false);
    }
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
    int before = Selected();
    QListWidget::mouseMoveEvent(event);
    if (event->buttons() & Qt::LeftButton) NotifyIfMoved(before, false);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListWidgetItem* hit = itemAt(event->position().toPoint());
    QListWidget::mouseDoubleClickEvent(event);
    if (hit && event->button() == Qt::LeftButton && notify_) host_.ListDoubleClicked(index_);
}

// Every line the arrow keys pass is a change of its own. Enter and Escape belong to the
// dialog; left and right move nothing in a list of one column.
void ListBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) return;
    int before = Selected();
    if (before < 0 && count() > 0 && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        SetSelected(0);
        NotifyIfMoved(before, true);
        return;
    }
    QListWidget::keyPressEvent(event);
    if (QListWidgetItem* current = currentItem(); current && !current->isSelected()) SetSelected(currentRow());
    NotifyIfMoved(before, true);
}

// ---- Owner-drawn buttons -----------------------------------------------------------------

OwnerDrawButton::OwnerDrawButton(ControlHost& host, int index, QWidget* parent)
    : QWidget(parent), host_(host), index_(index) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Asks for the window's focus widget, not hasFocus, so the answer stays the same while the window
// is inactive.
unsigned OwnerDrawButton::State() const {
    unsigned state = 0;
    if (window()->focusWidget() == this) state |= ODS_FOCUS;
    if (!isEnabled()) state |= ODS_DISABLED;
    return state;
}

void OwnerDrawButton::DrawEntire() {
    drawn_ = true;
    unsigned state = State();
    // Remembers the focus just drawn, so that a focus event following it does not ask for the same
    // drawing again.
    reportedFocus_ = state & ODS_FOCUS;
    if (Pressed()) state |= ODS_SELECTED;
    host_.OwnerDraw(index_, ODA_DRAWENTIRE, state);
}

// Only copies the stored picture, so uncovering the window needs no call to the host.
void OwnerDrawButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}

QImage& OwnerDrawButton::Surface() {
    // Qt may put off the resize event of a hidden widget, so the size is also checked here.
    if (surface_.size() != size()) FitSurface();
    return surface_;
}

void OwnerDrawButton::resizeEvent(QResizeEvent*) { FitSurface(); }

// Keeps the old picture at the top left and fills the rest with grey. At least 1 by 1, because a
// painter cannot work on an empty image. The inner block ends the painter before the image is
// copied.
void OwnerDrawButton::FitSurface() {
    QImage resized(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    resized.fill(QColor(192, 192, 192));
    {
        QPainter painter(&resized);
        painter.drawImage(0, 0, surface_);
    }
    surface_ = resized;
}

void OwnerDrawButton::focusInEvent(QFocusEvent*) {
    if (!drawn_ || reportedFocus_) return;
    reportedFocus_ = true;
    host_.OwnerDraw(index_, ODA_FOCUS, ODS_FOCUS | (Pressed() ? ODS_SELECTED : 0u));
}

void OwnerDrawButton::focusOutEvent(QFocusEvent*) {
    // Comes before the early return: losing the focus always abandons a press, and the later
    // release then does not click.
    pressed_ = false;
    if (!drawn_ || !reportedFocus_) return;
    reportedFocus_ = false;
    host_.OwnerDraw(index_, ODA_FOCUS, 0);
}

// Expects the button to have the focus already. inside_ is set for key presses too, since
// Pressed() needs both flags.
void OwnerDrawButton::Press() {
    pressed_ = true;
    inside_ = true;
    host_.OwnerDraw(index_, ODA_SELECT, ODS_SELECTED | ODS_FOCUS);
}

void OwnerDrawButton::PressByHand() {
    if (pressed_ || !isEnabled()) return;
    if (window()->focusWidget() != this) setFocus(Qt::OtherFocusReason);
    byKey_ = true;
    Press();
    Release(true);
}

void OwnerDrawButton::Release(bool click) {
    // Read before pressed_ is cleared, as Pressed() depends on it. The click comes last, when the
    // button is already raised.
    bool wasShownPressed = Pressed();
    pressed_ = false;
    if (wasShownPressed) host_.OwnerDraw(index_, ODA_SELECT, ODS_FOCUS);
    if (click) host_.ControlClicked(index_);
}

// A press takes the focus first, then shows the button pressed; the release inside it
// shows it raised again and clicks it. Dragged outside it pops up and does not click.
void OwnerDrawButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_) return;
    // pressed_ is still false here, so the focus drawing shows the button raised.
    if (window()->focusWidget() != this) setFocus(Qt::MouseFocusReason);
    byKey_ = false;
    Press();
}

void OwnerDrawButton::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || byKey_) return;
    bool inside = rect().contains(event->position().toPoint());
    // Only crossing the edge asks for drawing, not each movement.
    if (inside == inside_) return;
    inside_ = inside;
    host_.OwnerDraw(index_, ODA_SELECT, ODS_FOCUS | (inside ? ODS_SELECTED : 0u));
}

void OwnerDrawButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_ || byKey_) return;
    Release(inside_);
}

void OwnerDrawButton::keyPressEvent(QKeyEvent* event) {
    // A held key repeats; only its first press counts. The matching test on release keeps repeats
    // from clicking.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && !pressed_) {
        byKey_ = true;
        Press();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OwnerDrawButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && pressed_ && byKey_) {
        // A key press has no position, so its release always clicks.
        Release(true);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

}  // namespace kiv::qt
