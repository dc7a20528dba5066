// Drawing as a script run records it: drawing objects with fixed metrics, and device
// contexts that record what is drawn (the script backend's `screen` step, the capture
// printer).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/dc_attributes.h"
#include "platform/ui/drawing.h"
#include "platform/ui/gdi_objects.h"
#include "platform/ui/printer.h"

namespace kiv::script {

// The text as shown: "&&" is one "&", a single "&" (the access key's mark) is not shown.
std::string WithoutPrefixes(std::string_view text);

// Fixed metrics so that transcripts are the same on every machine: the stock fixed-pitch
// font is 8 x 12 pixels, the system font 7 x 16; a created font of height h is h high and
// (h + 1) / 2 wide; every font is treated as fixed-pitch when measuring.
struct FontInfo {
    enum class Kind { System, Fixed, Created } kind = Kind::System;
    int height = 16;
    int weight = FW_NORMAL;
    std::string face;
};
TextMetrics MetricsOf(const FontInfo& font);
std::string DescribeFont(const FontInfo& font);

using PenInfo = PenOf<Colour>;
using BrushInfo = BrushOf<Colour>;

// The drawing objects of one Ui. A handle that names no object of its kind reads as the
// stock black pen, white brush or system font.
class GdiObjects : public GdiObjectTable<Colour, FontInfo> {
public:
    GdiObjects();
    const PenInfo& Pen(PenHandle pen) const;
    const BrushInfo& Brush(BrushHandle brush) const;
    const FontInfo& Font(FontHandle font) const;
};

// One thing drawn, as the `screen` step writes it.
struct DrawOp {
    enum class Kind { Line, Rectangle, Fill, Text, Icon } kind = Kind::Line;
    Rect rect;  // line: from (left, top) to (right, bottom)
    Colour pen;
    bool nullPen = false;
    Colour brush;
    bool hollowBrush = false;
    std::string text;  // Windows-1252 as drawn; icon: its name
    std::string font;
    Colour textColour;
    Colour backColour;
    bool opaque = true;
    unsigned format = 0;  // DrawText format; TextOut: DT_NOPREFIX | DT_NOCLIP
    bool fromDrawText = false;

    // The pixels it may touch.
    Rect Bounds() const;
};
std::string DescribeOp(const DrawOp& op);

// What a window (or an owner-drawn control) shows: the last thing drawn in each place.
// A paint with region U drops earlier drawing that lies wholly inside U and keeps the new
// drawing that meets U.
class DisplayList {
public:
    void Paint(const Rect& region, const std::vector<DrawOp>& ops);
    // An owner-drawn control's draw request: a request that drew something replaces the
    // control's look; one that drew nothing leaves it as it was.
    void Replace(const std::vector<DrawOp>& ops);
    const std::vector<DrawOp>& Ops() const { return ops_; }
    void Clear() { ops_.clear(); }

private:
    std::vector<DrawOp> ops_;
};

// A recording device context. Draws go to ops; released, it hands them to onRelease.
template <typename Base>
class RecordingDcOf : public DcSelectionOf<Base, GdiObjects> {
public:
    RecordingDcOf(GdiObjects& objects, FontHandle font, std::function<void(std::vector<DrawOp>&)> onRelease);
    ~RecordingDcOf() override;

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

    // Width and height of the page or window, for GetDeviceCaps.
    void SetExtent(int width, int height) {
        width_ = width;
        height_ = height;
    }
    std::function<bool(std::string_view)> iconExists;

protected:
    std::vector<DrawOp> ops_;

private:
    DrawOp Styled(DrawOp::Kind kind) const;
    int width_ = 640;
    int height_ = 480;
    std::function<void(std::vector<DrawOp>&)> onRelease_;
};

using RecordingDc = RecordingDcOf<DeviceContext>;

}  // namespace kiv::script
