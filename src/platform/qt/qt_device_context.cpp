/*
 * Draws lines, rectangles, text and icons with a QPainter, and measures text without one. Pens,
 * brushes and fonts are looked up by handle in the GdiTable at each call, and shapes are put
 * together from filled pixel rectangles, so that their pixels do not depend on Qt's line drawing.
 * Text loses its access marks, is broken into lines and is then drawn by the same font metrics
 * that measured it. Painter() may give null; drawing is then left out, while measures are still
 * returned.
 */
#include "platform/qt/qt_device_context.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/qt/qt_text.h"

namespace kiv::qt {
namespace {

struct PreparedText {
    QString shown;
    qsizetype underline = -1;  // the character the access mark underlines
};

// Takes the access marks out and notes the first marked character by its place in the shown text:
// "&Save && E&xit" becomes "Save & Exit" with underline 0. A doubled mark stands for one "&", and
// a lone one at the end is dropped.
PreparedText Prepare(const QString& text, bool prefixes) {
    if (!prefixes) return {text, -1};
    PreparedText prepared;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != u'&' && prepared.underline < 0) prepared.underline = prepared.shown.size();
        } else if (text[i] == u'&') {
            continue;
        }
        prepared.shown += text[i];
    }
    return prepared;
}

struct Line {
    qsizetype start = 0;  // in the shown text
    QString text;
};

// Breaks the text into the lines DrawText shows: at line breaks unless single-line, and
// between words where DT_WORDBREAK needs to.
std::vector<Line> LinesOf(const QString& shown, unsigned format, const QFontMetrics& metrics, int width) {
    std::vector<Line> lines;
    if (format & DT_SINGLELINE) {
        QString one = shown;
        one.remove(u'\r');
        one.replace(u'\n', u' ');
        lines.push_back({0, one});
        return lines;
    }
    qsizetype start = 0;
    // The bound includes the end of the text, so an empty text gives one empty line, and a text
    // that ends in a line break gives an empty last line.
    while (start <= shown.size()) {
        qsizetype end = shown.indexOf(u'\n', start);
        if (end < 0) end = shown.size();
        qsizetype stop = end > start && shown[end - 1] == u'\r' ? end - 1 : end;
        QString paragraph = shown.mid(start, stop - start);
        qsizetype at = 0;
        while (format & DT_WORDBREAK && metrics.horizontalAdvance(paragraph.mid(at)) > width) {
            // Finds the last space up to which the line still fits. With room for "one two", the
            // text "one two three" breaks at place 7 and the next line starts at 8; the spaces at
            // a break belong to neither line.
            qsizetype fit = -1;
            for (qsizetype space = paragraph.indexOf(u' ', at); space >= 0; space = paragraph.indexOf(u' ', space + 1)) {
                if (metrics.horizontalAdvance(paragraph.mid(at, space - at)) > width) break;
                fit = space;
            }
            if (fit < 0) break;  // a word wider than the box stays whole
            lines.push_back({start + at, paragraph.mid(at, fit - at)});
            at = fit + 1;
            while (at < paragraph.size() && paragraph[at] == u' ') ++at;
        }
        lines.push_back({start + at, paragraph.mid(at)});
        if (end >= shown.size()) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

template <typename Base>
QtDcOf<Base>::QtDcOf(GdiTable& gdi, IconSource icons, QPaintDevice* device, QPainter* painter, QSize extent,
                     FontHandle initialFont)
    : DcSelectionOf<Base, GdiTable>(gdi, initialFont), device_(device), painter_(painter), gdi_(gdi),
      icons_(std::move(icons)), extent_(extent) {}

template <typename Base>
const QFont& QtDcOf<Base>::CurrentFont() const {
    // A handle the table does not know falls back to the system font, so there is a font to
    // measure and draw with at any time.
    const QFont* font = gdi_.FindFont(this->font_);
    return font ? *font : gdi_.Fonts().system;
}

template <typename Base>
TextMetrics QtDcOf<Base>::GetTextMetrics() {
    return MetricsOf(CurrentFont(), device_);
}

template <typename Base>
Size QtDcOf<Base>::GetTextExtent(std::string_view text) {
    QFontMetrics metrics(CurrentFont(), device_);
    return {metrics.horizontalAdvance(ToQt(text)), metrics.height()};
}

template <typename Base>
int QtDcOf<Base>::GetDeviceCaps(DeviceCap cap) {
    switch (cap) {
    case DeviceCap::HorzRes: return extent_.width();
    case DeviceCap::VertRes: return extent_.height();
    case DeviceCap::LogPixelsX: return device_ ? device_->logicalDpiX() : 96;
    case DeviceCap::LogPixelsY: return device_ ? device_->logicalDpiY() : 96;
    }
    return 0;
}

template <typename Base>
void QtDcOf<Base>::Fill(int x, int y, int width, int height, const QColor& colour) {
    // Tested before Painter() is asked, because a printer context begins its page there and an
    // empty area should not start one.
    if (width <= 0 || height <= 0) return;
    if (QPainter* painter = Painter()) painter->fillRect(QRect(x, y, width, height), colour);
}

template <typename Base>
void QtDcOf<Base>::Plot(QPainter& painter, int x, int y, const QColor& colour, int width) {
    painter.fillRect(QRect(x - (width - 1) / 2, y - (width - 1) / 2, width, width), colour);
}

// Bresenham's walk from the current position towards (x, y), stopping before the end point.
template <typename Base>
void QtDcOf<Base>::LineTo(int x, int y) {
    // The position moves even when nothing can be drawn, so the next line starts from the right
    // place.
    Point from = std::exchange(this->position_, Point{x, y});
    const PenInfo* pen = gdi_.FindPen(this->pen_);
    if (!pen || pen->null) return;
    QPainter* painter = Painter();
    if (!painter) return;
    int width = std::max(1, pen->width);
    if (width == 1 && (from.x == x || from.y == y)) {
        // Straight lines in one fill: the common case of the panels' bevels.
        if (from.y == y) {
            // The start point belongs to the line, the end point does not. From 5 to 2 the fill
            // starts at 3 and covers 3, 4 and 5; from 2 to 5 it covers 2, 3 and 4.
            int start = from.x < x ? from.x : x + 1;
            Fill(start, y, std::abs(x - from.x), 1, pen->colour);
        } else {
            int start = from.y < y ? from.y : y + 1;
            Fill(x, start, 1, std::abs(y - from.y), pen->colour);
        }
        return;
    }
    int dx = std::abs(x - from.x), sx = from.x < x ? 1 : -1;
    int dy = -std::abs(y - from.y), sy = from.y < y ? 1 : -1;
    // dy is kept negative, so one sum weighs both axes. From (0, 0) to (3, 1) the error starts at
    // 3 - 1 = 2, and the points drawn are (0, 0), (1, 0) and (2, 1).
    int error = dx + dy;
    int px = from.x, py = from.y;
    while (px != x || py != y) {
        Plot(*painter, px, py, pen->colour, width);
        // Both tests use the error as it stood before this step; a diagonal step changes it in
        // between.
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            px += sx;
        }
        if (twice <= dx) {
            error += dx;
            py += sy;
        }
    }
}

template <typename Base>
void QtDcOf<Base>::Rectangle(int left, int top, int right, int bottom) {
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    const PenInfo* pen = gdi_.FindPen(this->pen_);
    const BrushInfo* brush = gdi_.FindBrush(this->brush_);
    bool outline = pen && !pen->null;
    // An outline of any width takes one pixel off each side here, as it is drawn over the inside
    // afterwards. From 0 to 10 the inside covers 1 to 8 with an outline and 0 to 8 without.
    if (brush && !brush->hollow) {
        // Without an outline the inside reaches one pixel short of the right and bottom
        // edges, as on the old desktop.
        if (outline) Fill(left + 1, top + 1, right - left - 2, bottom - top - 2, brush->colour);
        else Fill(left, top, right - left - 1, bottom - top - 1, brush->colour);
    }
    if (!outline) return;
    int width = std::max(1, pen->width);
    // One ring per pixel of pen width, each a pixel further in, until the rectangle is used up: 4
    // pixels across hold two rings, however wide the pen.
    for (int k = 0; k < width && left + k < right - k && top + k < bottom - k; ++k) {
        int l = left + k, t = top + k, r = right - k, b = bottom - k;
        Fill(l, t, r - l, 1, pen->colour);
        Fill(l, b - 1, r - l, 1, pen->colour);
        Fill(l, t, 1, b - t, pen->colour);
        Fill(r - 1, t, 1, b - t, pen->colour);
    }
}

template <typename Base>
void QtDcOf<Base>::FillRect(const Rect& rect, BrushHandle brush) {
    const BrushInfo* info = gdi_.FindBrush(brush);
    if (!info || info->hollow) return;
    Fill(rect.left, rect.top, rect.Width(), rect.Height(), info->colour);
}

template <typename Base>
void QtDcOf<Base>::TextOut(int x, int y, std::string_view text) {
    QPainter* painter = Painter();
    if (!painter) return;
    QString shown = ToQt(text);
    QFontMetrics metrics(CurrentFont(), device_);
    if (this->mode_ == BackgroundMode::Opaque)
        Fill(x, y, metrics.horizontalAdvance(shown), metrics.height(), ToQColor(this->backColour_));
    painter->setFont(CurrentFont());
    painter->setPen(ToQColor(this->textColour_));
    // y is the top of the text's cell, while Qt draws from the baseline, one ascent lower.
    painter->drawText(QPoint(x, y + metrics.ascent()), shown);
}

template <typename Base>
int QtDcOf<Base>::DrawText(std::string_view text, const Rect& rect, unsigned format) {
    QFontMetrics metrics(CurrentFont(), device_);
    PreparedText prepared = Prepare(ToQt(text), !(format & DT_NOPREFIX));
    std::vector<Line> lines = LinesOf(prepared.shown, format, metrics, rect.Width());
    int lineHeight = metrics.height();
    int total = lineHeight * static_cast<int>(lines.size());
    QPainter* painter = Painter();
    if (!painter) return total;
    painter->save();
    if (!(format & DT_NOCLIP))
        painter->setClipRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), Qt::IntersectClip);
    painter->setFont(CurrentFont());
    painter->setPen(ToQColor(this->textColour_));
    int y = rect.top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = rect.top + (rect.Height() - lineHeight) / 2;
    for (const Line& line : lines) {
        int width = metrics.horizontalAdvance(line.text);
        int x = rect.left;
        if (format & DT_CENTER) x = rect.left + (rect.Width() - width) / 2;
        else if (format & DT_RIGHT) x = rect.right - width;
        if (this->mode_ == BackgroundMode::Opaque)
            painter->fillRect(QRect(x, y, width, lineHeight), ToQColor(this->backColour_));
        painter->drawText(QPoint(x, y + metrics.ascent()), line.text);
        // The mark counts in the whole shown text and is moved into this line. With the lines "one
        // two" and "three", a mark at 8 is past the first line's 7 characters and comes to 0 in
        // the second, which starts at 8.
        qsizetype mark = prepared.underline - line.start;
        if (prepared.underline >= 0 && mark >= 0 && mark < line.text.size()) {
            int from = x + metrics.horizontalAdvance(line.text.left(mark));
            int length = metrics.horizontalAdvance(line.text.mid(mark, 1));
            painter->fillRect(QRect(from, y + metrics.ascent() + 1, length, 1), ToQColor(this->textColour_));
        }
        y += lineHeight;
    }
    painter->restore();
    return total;
}

template <typename Base>
bool QtDcOf<Base>::DrawIcon(int x, int y, std::string_view iconName) {
    // An empty icon source is tested for, as calling an empty std::function throws. The answer
    // tells whether the icon exists, not whether a painter was there to draw it.
    const QImage* icon = icons_ ? icons_(iconName) : nullptr;
    if (!icon) return false;
    if (QPainter* painter = Painter()) painter->drawImage(QPoint(x, y), *icon);
    return true;
}
template <typename Base>
bool QtDcOf<Base>::DrawIconScaled(const Rect& place, std::string_view iconName) {
    const QImage* icon = icons_ ? icons_(iconName) : nullptr;
    if (!icon) return false;
    if (place.Width() <= 0 || place.Height() <= 0) return true;
    QImage scaled = icon->scaled(place.Width(), place.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (QPainter* painter = Painter()) painter->drawImage(QPoint(place.left, place.top), scaled);
    return true;
}

// The member definitions are in this file alone, so a context over another Base needs a line of
// its own here to link.
template class QtDcOf<DeviceContext>;
template class QtDcOf<PrinterContext>;

SurfacePainter::SurfacePainter(QImage* surface, QSize size) : target(surface) {
    if (!target) {
        // A QPainter cannot begin on an empty picture, so the scratch picture is at least one
        // pixel.
        scratch = QImage(size.isValid() && !size.isEmpty() ? size : QSize(1, 1), QImage::Format_RGB32);
        scratch.fill(Qt::white);
        target = &scratch;
    }
    painter = std::make_unique<QPainter>(target);
}

// Written here because the header only declares QPainter, and unique_ptr needs the full type to
// delete it.
SurfacePainter::~SurfacePainter() = default;

// SurfacePainter is the first base, so target and painter exist when QtDc's constructor reads
// them. Swapping the bases would hand it pointers not yet set.
SurfaceDc::SurfaceDc(GdiTable& gdi, IconSource icons, QImage* surface, QSize size, std::function<void()> onRelease)
    : SurfacePainter(surface, size),
      QtDc(gdi, std::move(icons), target, painter.get(), target->size(), StockHandle(StockFont::System)),
      onRelease_(std::move(onRelease)) {}

SurfaceDc::~SurfaceDc() {
    // Ended before onRelease_ runs, so that the picture is complete when the button shows it.
    painter->end();
    if (onRelease_) onRelease_();
}

}  // namespace kiv::qt
