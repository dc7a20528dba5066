/*
 * Turns drawing calls into plain records and the records into transcript lines. A recording
 * context stamps each draw with the pen, brush, font and colours selected at that moment, collects
 * the records in ops_ and hands them to its release callback when it is destroyed. A DisplayList
 * merges such a batch into what a place already shows, and DescribeOp writes one record as one
 * line. No pixels are drawn and no real font is measured: text sizes come from the fixed numbers
 * in MetricsOf.
 */
#include "platform/automation/recorded_drawing.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/automation/script_parser.h"
#include "platform/ui/ansi_text.h"

namespace kiv::script {
namespace {

// The size of an icon resource.
constexpr int kIconSize = 32;

// "#", six digits and the terminating null fill the eight bytes exactly; 255, 128, 0 gives
// "#ff8000".
std::string Hex(Colour c) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red, c.green, c.blue);
    return buffer;
}

std::string Corners(const Rect& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

// Shared edges count as inside, so a drawing that fills the region exactly is inside it.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Right and bottom edges are exclusive: a rectangle ending at x = 10 does not meet one starting at
// x = 10.
bool Meets(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

std::string WithoutPrefixes(std::string_view text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // The character after a "&" is copied without being looked at, so the second "&" of a
            // pair does not start a new mark: "A&&B&C" becomes "A&BC". A lone "&" at the end adds
            // nothing.
            if (i + 1 < text.size()) shown += text[++i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

TextMetrics MetricsOf(const FontInfo& font) {
    TextMetrics m;
    switch (font.kind) {
    case FontInfo::Kind::Fixed: m.height = 12, m.ascent = 10, m.aveCharWidth = 8, m.maxCharWidth = 8; break;
    case FontInfo::Kind::System: m.height = 16, m.ascent = 13, m.aveCharWidth = 7, m.maxCharWidth = 14; break;
    case FontInfo::Kind::Created: {
        // A negative height counts by its size, and zero becomes 1 so that no font measures as
        // nothing. Height -13 gives h = 13, ascent 10, average width 7 and, below, descent 3.
        int h = std::max(1, font.height < 0 ? -font.height : font.height);
        m.height = h, m.ascent = h * 4 / 5, m.aveCharWidth = (h + 1) / 2, m.maxCharWidth = h;
        break;
    }
    }
    m.descent = m.height - m.ascent;
    return m;
}

// A created font is written with the height as it was asked for, sign included, although MetricsOf
// measures -13 and 13 alike.
std::string DescribeFont(const FontInfo& font) {
    switch (font.kind) {
    case FontInfo::Kind::Fixed: return "fixed";
    case FontInfo::Kind::System: return "system";
    case FontInfo::Kind::Created: break;
    }
    return QuoteText(AnsiToUtf8(font.face)) + " " + std::to_string(font.height) + " " + std::to_string(font.weight);
}

// The "+" turns the lambda into a plain function pointer; it returns colours unchanged, so records
// carry the colour the program asked for. The stock heights 16 and 12 must agree with MetricsOf,
// which does not read them from here.
GdiObjects::GdiObjects()
    : GdiObjectTable(+[](Colour colour) { return colour; }, {FontInfo::Kind::System, 16, FW_BOLD, ""},
                     {FontInfo::Kind::Fixed, 12, FW_NORMAL, ""}) {}

// The fallback is dereferenced unchecked, so the table must hold the stock black pen at all times.
// Brush and Font rely on their stock objects in the same way.
const PenInfo& GdiObjects::Pen(PenHandle pen) const {
    const PenInfo* found = FindPen(pen);
    return found ? *found : *FindPen({kPenBlack});
}
const BrushInfo& GdiObjects::Brush(BrushHandle brush) const {
    const BrushInfo* found = FindBrush(brush);
    return found ? *found : *FindBrush({kBrushWhite});
}
const FontInfo& GdiObjects::Font(FontHandle font) const {
    const FontInfo* found = FindFont(font);
    return found ? *found : *FindFont({kFontSystem});
}

Rect DrawOp::Bounds() const {
    switch (kind) {
    case Kind::Line:
        // A line may run in either direction, and its end pixels lie on the coordinates themselves
        // while a Rect excludes its right and bottom edge. From (10,5) to (2,5) the bounds are
        // (2,5)-(11,6); without the + 1 a horizontal line would have no height.
        return {std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right) + 1,
                std::max(rect.top, rect.bottom) + 1};
    default: return rect;
    }
}

std::string DescribeOp(const DrawOp& op) {
    switch (op.kind) {
    case DrawOp::Kind::Line: return "line " + Corners(op.rect) + " " + (op.nullPen ? "none" : Hex(op.pen));
    case DrawOp::Kind::Rectangle:
        return "rect " + Corners(op.rect) + " pen " + (op.nullPen ? "none" : Hex(op.pen)) + " brush " +
               (op.hollowBrush ? "none" : Hex(op.brush));
    case DrawOp::Kind::Fill: return "fill " + Corners(op.rect) + " " + Hex(op.brush);
    case DrawOp::Kind::Icon: {
        std::string at = "(" + std::to_string(op.rect.left) + "," + std::to_string(op.rect.top) + ")";
        // An icon at its own size is written by its top left alone.
        bool ownSize = op.rect.Width() == kIconSize && op.rect.Height() == kIconSize;
        return "icon " + (ownSize ? at : Corners(op.rect)) + " " + op.text;
    }
    case DrawOp::Kind::Text: break;
    }
    std::string shown = (op.format & DT_NOPREFIX) ? op.text : WithoutPrefixes(op.text);
    std::string line = "text " + Corners(op.rect) + " " + QuoteText(AnsiToUtf8(shown)) + " " + op.font + " " +
                       Hex(op.textColour) + (op.opaque ? " on " + Hex(op.backColour) : std::string(" transparent"));
    // TextOut sets format flags of its own, so without this check its lines would all end in
    // "noclip".
    if (op.fromDrawText) {
        if (op.format & DT_CENTER) line += " center";
        if (op.format & DT_RIGHT) line += " right";
        if (op.format & DT_VCENTER) line += " vcenter";
        if (op.format & DT_SINGLELINE) line += " singleline";
        if (op.format & DT_NOCLIP) line += " noclip";
        if (op.format & DT_WORDBREAK) line += " wordbreak";
    }
    return line;
}

void DisplayList::Paint(const Rect& region, const std::vector<DrawOp>& ops) {
    // Old drawing must go before the new is added, or the new would be erased with it. With region
    // (0,0)-(100,50), old text at (10,10)-(60,26) goes, while text at (90,10)-(140,26) sticks out
    // and stays, listed before the new drawing.
    std::erase_if(ops_, [&](const DrawOp& op) { return Inside(op.Bounds(), region); });
    for (const DrawOp& op : ops)
        if (Meets(op.Bounds(), region)) ops_.push_back(op);
}

void DisplayList::Replace(const std::vector<DrawOp>& ops) {
    if (!ops.empty()) ops_ = ops;
}

template <typename Base>
RecordingDcOf<Base>::RecordingDcOf(GdiObjects& objects, FontHandle font,
                                   std::function<void(std::vector<DrawOp>&)> onRelease)
    : DcSelectionOf<Base, GdiObjects>(objects, font), onRelease_(std::move(onRelease)) {}

template <typename Base>
RecordingDcOf<Base>::~RecordingDcOf() {
    // The callback gets the list itself, not a copy, and may move it out; the reference ends with
    // this context. Whatever the callback captured must still be alive here.
    if (onRelease_) onRelease_(ops_);
}

template <typename Base>
TextMetrics RecordingDcOf<Base>::GetTextMetrics() {
    return MetricsOf(this->objects_.Font(this->font_));
}
template <typename Base>
Size RecordingDcOf<Base>::GetTextExtent(std::string_view text) {
    TextMetrics m = GetTextMetrics();
    // Each byte counts, "&" and line breaks included: "Hello" in the system font is 35 x 16.
    return {static_cast<int>(text.size()) * m.aveCharWidth, m.height};
}
template <typename Base>
int RecordingDcOf<Base>::GetDeviceCaps(DeviceCap cap) {
    switch (cap) {
    case DeviceCap::HorzRes: return width_;
    case DeviceCap::VertRes: return height_;
    case DeviceCap::LogPixelsX:
    case DeviceCap::LogPixelsY: return 96;
    }
    return 0;
}
// Copies the values behind the selected handles, not the handles, so a record stays right after
// the program selects or deletes other objects. All attributes are filled in for each kind;
// DescribeOp picks those that matter.
template <typename Base>
DrawOp RecordingDcOf<Base>::Styled(DrawOp::Kind kind) const {
    DrawOp op;
    op.kind = kind;
    const PenInfo& pen = this->objects_.Pen(this->pen_);
    op.pen = pen.colour;
    op.nullPen = pen.null;
    const BrushInfo& brush = this->objects_.Brush(this->brush_);
    op.brush = brush.colour;
    op.hollowBrush = brush.hollow;
    op.font = DescribeFont(this->objects_.Font(this->font_));
    op.textColour = this->textColour_;
    op.backColour = this->backColour_;
    op.opaque = this->mode_ == BackgroundMode::Opaque;
    return op;
}

template <typename Base>
void RecordingDcOf<Base>::LineTo(int x, int y) {
    DrawOp op = Styled(DrawOp::Kind::Line);
    op.rect = {this->position_.x, this->position_.y, x, y};
    // A null pen or a line of no length leaves no record, but the position below moves all the
    // same, because the next LineTo starts from it.
    if (!op.nullPen && !(x == this->position_.x && y == this->position_.y)) ops_.push_back(op);
    this->position_ = {x, y};
}
template <typename Base>
void RecordingDcOf<Base>::Rectangle(int left, int top, int right, int bottom) {
    DrawOp op = Styled(DrawOp::Kind::Rectangle);
    op.rect = {left, top, right, bottom};
    if (!op.rect.IsEmpty()) ops_.push_back(op);
}
template <typename Base>
void RecordingDcOf<Base>::FillRect(const Rect& rect, BrushHandle brush) {
    DrawOp op = Styled(DrawOp::Kind::Fill);
    op.rect = rect;
    // The brush passed in replaces the selected one that Styled filled in.
    op.brush = this->objects_.Brush(brush).colour;
    if (!rect.IsEmpty() && !this->objects_.Brush(brush).hollow) ops_.push_back(op);
}
template <typename Base>
void RecordingDcOf<Base>::TextOut(int x, int y, std::string_view text) {
    DrawOp op = Styled(DrawOp::Kind::Text);
    Size extent = GetTextExtent(text);
    op.rect = {x, y, x + extent.cx, y + extent.cy};
    op.text = std::string(text);
    // TextOut shows "&" as itself, and the flag keeps DescribeOp from stripping it.
    op.format = DT_NOPREFIX | DT_NOCLIP;
    ops_.push_back(op);
}
template <typename Base>
int RecordingDcOf<Base>::DrawText(std::string_view text, const Rect& rect, unsigned format) {
    DrawOp op = Styled(DrawOp::Kind::Text);
    op.rect = rect;
    op.text = std::string(text);
    op.format = format;
    op.fromDrawText = true;
    ops_.push_back(op);
    // The height returned counts line breaks only, not wrapping: "a\nb" in the system font gives
    // 32, or 16 with DT_SINGLELINE. The record keeps the rectangle passed in, not the text's
    // extent.
    int lines = 1;
    if (!(format & DT_SINGLELINE)) lines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return lines * GetTextMetrics().height;
}
template <typename Base>
bool RecordingDcOf<Base>::DrawIcon(int x, int y, std::string_view iconName) {
    // With no iconExists set, any name is accepted. An unknown icon leaves no record and the
    // caller gets false.
    if (iconExists && !iconExists(iconName)) return false;
    DrawOp op = Styled(DrawOp::Kind::Icon);
    op.rect = {x, y, x + kIconSize, y + kIconSize};
    op.text = std::string(iconName);
    ops_.push_back(op);
    return true;
}
template <typename Base>
bool RecordingDcOf<Base>::DrawIconScaled(const Rect& place, std::string_view iconName) {
    if (iconExists && !iconExists(iconName)) return false;
    DrawOp op = Styled(DrawOp::Kind::Icon);
    op.rect = place;
    op.text = std::string(iconName);
    ops_.push_back(op);
    return true;
}

// The member bodies are in this source file, so other files can link only against the bases
// instantiated here; a new base needs its own line.
template class RecordingDcOf<DeviceContext>;
template class RecordingDcOf<PrinterContext>;

}  // namespace kiv::script
