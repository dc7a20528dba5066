// The device context on Qt's painter: windows during a paint, owner-drawn buttons, printer
// pages. It keeps the old desktop's drawing rules pixel for pixel: a line leaves out its end
// point, rectangles leave out their right and bottom edges, opaque text fills its cell.
#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/qt/qt_gdi.h"
#include "platform/ui/dc_attributes.h"
#include "platform/ui/drawing.h"
#include "platform/ui/printer.h"

class QPainter;
class QPaintDevice;

namespace kiv::qt {

// The picture of an icon resource by name, nullptr when there is none.
using IconSource = std::function<const QImage*(std::string_view name)>;

template <typename Base>
class QtDcOf : public DcSelectionOf<Base, GdiTable> {
public:
    // painter may be null for a context that only measures (or, for a printer, one that
    // begins its painter on the first drawing). extent is the surface's size in pixels.
    QtDcOf(GdiTable& gdi, IconSource icons, QPaintDevice* device, QPainter* painter, QSize extent,
           FontHandle initialFont);
    TextMetrics GetTextMetrics() override;
    Size GetTextExtent(std::string_view text) override;
    int GetDeviceCaps(DeviceCap cap) override;
    void LineTo(int x, int y) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void FillRect(const Rect& rect, BrushHandle brush) override;
    void TextOut(int x, int y, std::string_view text) override;
    int DrawText(std::string_view text, const Rect& rect, unsigned format) override;
    bool DrawIcon(int x, int y, std::string_view iconName) override;
    bool DrawIconScaled(const Rect& place, std::string_view iconName) override;

protected:
    // The painter to draw with now; a printer context begins its page here.
    virtual QPainter* Painter() { return painter_; }
    const QFont& CurrentFont() const;
    QPaintDevice* device_;
    QPainter* painter_;
    GdiTable& gdi_;

private:
    void Fill(int x, int y, int width, int height, const QColor& colour);
    void Plot(QPainter& painter, int x, int y, const QColor& colour, int width);

    IconSource icons_;
    QSize extent_;
};

using QtDc = QtDcOf<DeviceContext>;

}  // namespace kiv::qt

namespace kiv::qt {

// The picture a SurfaceDc draws on and its painter, made before the context itself.
struct SurfacePainter {
    SurfacePainter(QImage* surface, QSize size);
    ~SurfacePainter();
    QImage scratch;
    QImage* target;
    std::unique_ptr<QPainter> painter;
};

// A context that draws on a picture: an owner-drawn button's surface, or a scratch picture
// for measuring. Released, it calls onRelease (the button then shows what was drawn).
class SurfaceDc : private SurfacePainter, public QtDc {
public:
    // On the given picture (nullptr: a scratch picture of that size).
    SurfaceDc(GdiTable& gdi, IconSource icons, QImage* surface, QSize size, std::function<void()> onRelease);
    ~SurfaceDc() override;

private:
    std::function<void()> onRelease_;
};

}  // namespace kiv::qt
