// Drawing on the desktop backend follows the old desktop's rules pixel for pixel, which
// Kiv's three-dimensional panels rely on.
#include <gmock/gmock.h>

#include "platform/qt/qt_windows.h"
#include "qt_fixture.h"

namespace kiv::testing {
namespace {

// Paints through the backend's device contexts and checks single pixels and text measures. Painted
// opens a window whose WM_PAINT runs the test's drawing code, grabs the client area into an image
// and hands it back for comparison with these colours. They carry alpha ff because pixels read
// from a 32-bit RGB image come back opaque. The last test needs no window: it measures text in a
// context from GetDC.
constexpr QRgb kWhite = 0xffffffff, kBlack = 0xff000000, kGray = 0xffc0c0c0;

class QtDrawing : public QtBackend {
protected:
    // The window's client area as its procedure paints it with draw.
    QImage Painted(std::function<void(DeviceContext&)> draw) {
        WindowClass windowClass;
        windowClass.name = "canvas";
        windowClass.proc = [this, draw](WindowHandle w, Msg message, WParam wParam, LParam lParam) -> LResult {
            if (message != WM_PAINT) return ui().DefWindowProc(w, message, wParam, lParam);
            auto dc = ui().BeginPaint(w);
            draw(*dc);
            return 0;
        };
        ui().RegisterClass(windowClass);
        WindowHandle window = ui().CreateWindow("canvas", "Canvas", WS_OVERLAPPEDWINDOW, 0, 0, 200, 140);
        ui().ShowWindow(window, ShowCommand::Show);
        // The client widget is grabbed and not the whole main window, so image point 0,0 is the
        // client origin that the drawing calls count from.
        auto* main = static_cast<qt::MainWidget*>(qt_->WidgetOf(window));
        return main->Client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(QtDrawing, LinesLeaveOutTheirEndPointAndRectanglesTheirRightAndBottomEdges) {
    QImage image = Painted([&](DeviceContext& dc) {
        dc.SelectPen(ui().GetStockPen(StockPen::Black));
        dc.MoveTo(10, 10);
        dc.LineTo(20, 10);
        dc.MoveTo(10, 20);
        dc.LineTo(10, 30);
        dc.MoveTo(30, 20);
        dc.LineTo(35, 25);
        dc.SelectBrush(ui().GetStockBrush(StockBrush::LightGray));
        // The black pen chosen at the top draws the outline on columns 40 to 49 and rows 10 to 14;
        // the gray brush fills what lies inside it.
        dc.Rectangle(40, 10, 50, 15);
        dc.FillRect({60, 10, 70, 15}, ui().GetStockBrush(StockBrush::Black));
        dc.SelectPen(ui().GetStockPen(StockPen::Null));
        dc.SelectBrush(ui().GetStockBrush(StockBrush::Black));
        // Without a pen there is no outline, and the fill stops one pixel earlier than FillRect
        // does: columns 80 to 88 and rows 10 to 13.
        dc.Rectangle(80, 10, 90, 15);
    });
    struct Case {
        int x, y;
        QRgb colour;
        const char* what;
    };
    const Case cases[] = {
        {19, 10, kBlack, "a line's last pixel"},
        {20, 10, kWhite, "a line's end point"},
        {10, 29, kBlack, "a vertical line's last"},
        {10, 30, kWhite, "a vertical line's end point"},
        {34, 24, kBlack, "a slanted line's last"},
        {35, 25, kWhite, "a slanted line's end point"},
        {40, 10, kBlack, "an outline's corner"},
        {49, 14, kBlack, "the outline's last column and row"},
        {50, 14, kWhite, "the right edge"},
        {49, 15, kWhite, "the bottom edge"},
        {45, 12, kGray, "the inside, in the brush"},
        {69, 14, kBlack, "a fill's last pixel"},
        {70, 14, kWhite, "a fill's right edge"},
        {88, 13, kBlack, "a rectangle without an outline"},
        {89, 13, kWhite, "which reaches one pixel less far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(image.pixel(c.x, c.y), c.colour) << "at (" << c.x << "," << c.y << ")";
    }
}

TEST_F(QtDrawing, OpaqueTextFillsItsCellAndTransparentTextOnlyItsGlyphs) {
    Size extent;
    QImage image = Painted([&](DeviceContext& dc) {
        dc.SelectFont(ui().GetStockFont(StockFont::AnsiFixed));
        // Measured in the same context and font as the drawing, so the cell checked below runs
        // from 10 to 10 + cx - 1.
        extent = dc.GetTextExtent("i i");
        dc.SetBkColor(Rgb(192, 192, 192));
        dc.TextOut(10, 10, "i i");
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.TextOut(10, 40, "i i");
        dc.SetBkMode(BackgroundMode::Opaque);
        // Drawn with the gray background, so a cell that reached too far would show gray. In the
        // box from 100,10 to 180,40 the points tested are the left side at mid height and the top
        // at mid width; both must stay white.
        dc.DrawText("&Help", {100, 10, 180, 40}, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    });
    ASSERT_GT(extent.cx, 0);
    EXPECT_EQ(image.pixel(10, 10), kGray) << "the cell's corner";
    EXPECT_EQ(image.pixel(10 + extent.cx - 1, 10 + extent.cy - 1), kGray) << "the cell's far corner";
    EXPECT_EQ(image.pixel(10 + extent.cx, 10), kWhite) << "beyond the cell";
    EXPECT_EQ(image.pixel(10, 40), kWhite) << "a transparent text's cell";
    // The centred text: its cell lies in the middle of the box, nothing at its sides.
    EXPECT_EQ(image.pixel(101, 25), kWhite);
    EXPECT_EQ(image.pixel(140, 11), kWhite);
}

TEST_F(QtDrawing, StockFontsAreTheDesktopsFontsAndACreatedFaceGetsAStandIn) {
    auto dc = ui().GetDC(kNoWindow);
    dc->SelectFont(ui().GetStockFont(StockFont::AnsiFixed));
    TextMetrics fixed = dc->GetTextMetrics();
    EXPECT_EQ(dc->GetTextExtent("iiiiiiiiii").cx, 10 * fixed.aveCharWidth) << "every character as wide";
    EXPECT_EQ(dc->GetTextExtent("MMMMMMMMMM").cx, 10 * fixed.aveCharWidth);
    dc->SelectFont(ui().GetStockFont(StockFont::System));
    EXPECT_LT(dc->GetTextExtent("iiii").cx, dc->GetTextExtent("MMMM").cx) << "the interface font is proportional";

    FontHandle helv = ui().CreateFont(24, FW_BOLD, "Helv");
    ASSERT_TRUE(helv);
    dc->SelectFont(helv);
    TextMetrics bold = dc->GetTextMetrics();
    EXPECT_LE(bold.height, 24);
    EXPECT_GE(bold.height, 20);
    EXPECT_FALSE(ui().DeleteFont(helv)) << "a font selected into a context stays";
    // Selecting another font releases helv, which lets the next DeleteFont succeed where the one
    // before was refused.
    dc->SelectFont(ui().GetStockFont(StockFont::System));
    EXPECT_TRUE(ui().DeleteFont(helv));
    EXPECT_FALSE(ui().DeleteFont(ui().GetStockFont(StockFont::System)));
}

}  // namespace
}  // namespace kiv::testing
