// The top-level widgets of the desktop backend: the main window (a menu bar over a client
// area the window procedure paints) and the dialog (controls at their template places).
// They know no message of Kiv's: every event goes to a host that turns it into one.
#pragma once

#include <QDialog>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/qt/qt_accessible.h"
#include "platform/qt/qt_controls.h"

namespace kiv::qt {

// Brings a top-level window to the front (where the platform has a front at all).
void RaiseWindow(QWidget* window);

// What a main window tells its Ui.
class WindowHost {
public:
    virtual ~WindowHost() = default;
    // The client area is to be painted in region (WM_PAINT, with the painter active).
    virtual void PaintClient(QPainter& painter, const QRegion& region) = 0;
    virtual void CloseRequested() = 0;
    // Minimized or back from it.
    virtual void StateChanged() = 0;
    // The mouse left the menu bar with no menu open.
    virtual void MenuBarLeft() = 0;
};

class ClientArea : public QWidget {
public:
    ClientArea(QWidget* parent, std::function<void(QPainter&, const QRegion&)> paint);
    // The texts the procedure painted, as screen readers read them: a paint of a region
    // replaces those that lay inside it.
    const std::vector<PaintedText>& Painted() const { return painted_; }
    void NotePainted(const QRect& region, std::vector<PaintedText> texts);
    // The areas the procedure named, which screen readers read in place of the texts
    // painted inside them.
    const std::vector<PaintedText>& Named() const { return named_; }
    void NameArea(const QRect& area, const QString& words);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&, const QRegion&)> paint_;
    std::vector<PaintedText> painted_;
    std::vector<PaintedText> named_;
};

class MainWidget : public QWidget {
public:
    explicit MainWidget(WindowHost& host);
    ClientArea* Client() const { return client_; }
    // The menu bar (nullptr: none); the widget becomes the bar's parent.
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return bar_; }
    // Lays out bar and client area for a client of that size; the window keeps that size.
    void SetClientSize(QSize client);
    QSize ClientSize() const { return clientSize_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Relayout();
    WindowHost& host_;
    ClientArea* client_;
    QPointer<QMenuBar> bar_;
    QSize clientSize_{0, 0};
};

// What a dialog tells its Ui, beyond what its controls do.
class DialogHost : public ControlHost {
public:
    // A key the dialog manager handles (Enter, Escape, arrows, access keys); true when it did.
    virtual bool DialogKey(QWidget* focus, QKeyEvent* event) = 0;
    virtual void CloseRequested() = 0;
    virtual void PaintClient(QPainter& painter, const QRegion& region) = 0;
};

class DialogWidget : public QDialog {
public:
    // framed: a dialog without a caption draws its own dialog frame around the client.
    DialogWidget(DialogHost& host, QWidget* parent, Qt::WindowFlags flags, bool framed);
    QWidget* Client() const { return client_; }
    void SetClientSize(QSize client);
    // At least this wide, so that the title bar shows the whole caption; the client stands
    // in the middle of a dialog widened so.
    void SetMinimumOuterWidth(int width);
    // Every control's keys pass the dialog manager first.
    void Watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    DialogHost& host_;
    ClientArea* client_;
    int frame_;
    QSize clientSize_;
    int minimumWidth_ = 0;
};

}  // namespace kiv::qt
