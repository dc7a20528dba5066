/*
 * Carries Qt's window events to a host object and keeps the geometry around a client area. A paint
 * event runs through the function stored in the client area to the host's PaintClient, together
 * with the region Qt wants redrawn. Close events are ignored and passed on as requests, so a
 * window stays up until the host acts. Sizes go the other way: the caller sets the client size,
 * and the widget adds its menu bar or frame and fixes the outer size to match.
 */
#include "platform/qt/qt_windows.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kiv::qt {
namespace {

// The frame a dialog without a caption draws around itself, as the old desktop's dialog
// frame: a dark line, two of the face colour, a dark line.
constexpr int kDialogFrame = 4;

}  // namespace

void RaiseWindow(QWidget* window) {
    // Offscreen windows have no stacking order, and the platform says so on every raise.
    if (window && QGuiApplication::platformName() != QLatin1String("offscreen")) window->raise();
}

ClientArea::ClientArea(QWidget* parent, std::function<void(QPainter&, const QRegion&)> paint)
    : QWidget(parent), paint_(std::move(paint)) {
    // The procedure paints every pixel it was asked for; what it was not asked for stays.
    setAttribute(Qt::WA_OpaquePaintEvent, static_cast<bool>(paint_));
}

void ClientArea::NotePainted(const QRect& region, std::vector<PaintedText> texts) {
    // Only texts wholly inside the region go. With a region covering x 0 to 99, a text at x 10 to
    // 59 on its rows is dropped, while one at x 80 to 119 stays.
    std::erase_if(painted_, [&](const PaintedText& old) { return region.contains(old.rect); });
    for (PaintedText& text : texts) {
        // A text that lies partly outside the region can still be listed at this very rectangle;
        // removing it keeps one entry per rectangle, the last one winning.
        std::erase_if(painted_, [&](const PaintedText& old) { return old.rect == text.rect; });
        painted_.push_back(std::move(text));
    }
    // Reading order is by top edge, then by left edge: a text at top 16, left 80 comes before one
    // at top 32, left 0.
    std::sort(painted_.begin(), painted_.end(), [](const PaintedText& a, const PaintedText& b) {
        return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
    });
}

void ClientArea::NameArea(const QRect& area, const QString& words) {
    // Dropping the old entry first lets new words replace it, and lets empty words take the name
    // away.
    std::erase_if(named_, [&](const PaintedText& old) { return old.rect == area; });
    if (!words.isEmpty()) named_.push_back({area, words});
}

void ClientArea::paintEvent(QPaintEvent* event) {
    if (!paint_) return;
    QPainter painter(this);
    paint_(painter, event->region());
}

// ---- The main window ---------------------------------------------------------------------

MainWidget::MainWidget(WindowHost& host)
    : host_(host), client_(new ClientArea(this, [this](QPainter& p, const QRegion& r) { host_.PaintClient(p, r); })) {
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void MainWidget::SetMenuBar(QMenuBar* bar) {
    if (bar_ == bar) return;
    // The old bar is given back without a parent, so this widget's destruction no longer deletes
    // it and its holder must. bar_ is a QPointer and reads as null if the bar was deleted
    // elsewhere.
    if (bar_) {
        bar_->removeEventFilter(this);
        bar_->hide();
        bar_->setParent(nullptr);
    }
    bar_ = bar;
    if (bar_) {
        bar_->setParent(this);
        bar_->installEventFilter(this);
        // Qt hides a widget when its parent changes, so the bar has to be shown again.
        bar_->show();
    }
    Relayout();
}

void MainWidget::SetClientSize(QSize client) {
    clientSize_ = client;
    Relayout();
}

void MainWidget::Relayout() {
    int width = clientSize_.width();
    // The height depends on the width because a narrow bar wraps onto more rows. The width is
    // still 0 before the first SetClientSize, hence the lower bound of 1.
    int barHeight = bar_ ? bar_->heightForWidth(std::max(1, width)) : 0;
    if (bar_ && barHeight <= 0) barHeight = bar_->sizeHint().height();
    if (bar_) bar_->setGeometry(0, 0, width, barHeight);
    client_->setGeometry(0, barHeight, width, clientSize_.height());
    // The bar's height comes on top of the client's: a 640 x 400 client under a 22 pixel bar makes
    // a 640 x 422 window.
    setFixedSize(width, barHeight + clientSize_.height());
}

void MainWidget::closeEvent(QCloseEvent* event) {
    // The procedure decides (WM_CLOSE); the widget itself never closes.
    event->ignore();
    host_.CloseRequested();
}

void MainWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) host_.StateChanged();
}

bool MainWidget::eventFilter(QObject* watched, QEvent* event) {
    // With a pop-up open the mouse leaves the bar to reach the menu, which must not count as
    // leaving.
    if (watched == bar_ && event->type() == QEvent::Leave && !QApplication::activePopupWidget()) host_.MenuBarLeft();
    return QWidget::eventFilter(watched, event);
}

// ---- Dialogs -----------------------------------------------------------------------------

DialogWidget::DialogWidget(DialogHost& host, QWidget* parent, Qt::WindowFlags flags, bool framed)
    : QDialog(parent, flags), host_(host),
      client_(new ClientArea(this, [this](QPainter& p, const QRegion& r) { host_.PaintClient(p, r); })),
      frame_(framed ? kDialogFrame : 0) {
    // ClientArea turned this on because it was given a paint function. A dialog turns it off
    // again, so Qt fills the background before the host paints.
    client_->setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizeGripEnabled(false);
}

void DialogWidget::SetClientSize(QSize client) {
    clientSize_ = client;
    // With a 200 pixel client and a frame of 4 the width is 208 and the client stands at x 4; with
    // a minimum of 260 it stands at (260 - 200) / 2 = 30.
    int width = std::max(client.width() + 2 * frame_, minimumWidth_);
    client_->setGeometry((width - client.width()) / 2, frame_, client.width(), client.height());
    setFixedSize(width, client.height() + 2 * frame_);
}

void DialogWidget::SetMinimumOuterWidth(int width) {
    minimumWidth_ = width;
    SetClientSize(clientSize_);
}

void DialogWidget::Watch(QWidget* control) { control->installEventFilter(this); }

bool DialogWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true keeps the key from the control; a key the host declines goes on to it.
        if (widget && host_.DialogKey(widget, static_cast<QKeyEvent*>(event))) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void DialogWidget::keyPressEvent(QKeyEvent* event) {
    // A key that a control ignored travels up to its parents, so the host can be asked about it
    // again, now with the dialog as the widget.
    if (host_.DialogKey(this, event)) return;
    // Not QDialog's: it would close the dialog on Escape by itself.
    QWidget::keyPressEvent(event);
}

void DialogWidget::closeEvent(QCloseEvent* event) {
    event->ignore();
    host_.CloseRequested();
}

void DialogWidget::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (frame_ == 0) return;
    QPainter painter(this);
    QRect r = rect();
    painter.setPen(Qt::NoPen);
    const QColor dark(0, 0, 0);
    const QColor face = palette().color(QPalette::Window).darker(115);
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), dark);
    // QRect's bottom() and right() are the last row and column inside the rectangle, so these one
    // pixel strips stay within the widget.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), dark);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
    QRect inner = r.adjusted(1, 1, -1, -1);
    // The face rings lie between the two dark ones: for a frame of 4 they are k = 0 and 1, which
    // is 1 and 2 pixels from the edge.
    for (int k = 0; k < frame_ - 2; ++k) {
        QRect ring = inner.adjusted(k, k, -k, -k);
        painter.fillRect(QRect(ring.left(), ring.top(), ring.width(), 1), face);
        painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), face);
        painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height()), face);
        painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), face);
    }
    // The innermost ring is inset by 3 for a frame of 4, just above the client, which starts at y
    // 4.
    QRect last = r.adjusted(frame_ - 1, frame_ - 1, -(frame_ - 1), -(frame_ - 1));
    painter.fillRect(QRect(last.left(), last.top(), last.width(), 1), dark);
    painter.fillRect(QRect(last.left(), last.bottom(), last.width(), 1), dark);
    painter.fillRect(QRect(last.left(), last.top(), 1, last.height()), dark);
    painter.fillRect(QRect(last.right(), last.top(), 1, last.height()), dark);
}

}  // namespace kiv::qt
