#include "platform/qt/qt_gdi.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <algorithm>
#include <array>
#include <cctype>

#include "platform/ui/window_rules.h"

namespace kiv::qt {
namespace {

constexpr std::uint32_t kPenBlack = 1, kPenWhite = 2, kPenNull = 3;
constexpr std::uint32_t kBrushWhite = 4, kBrushLightGray = 5, kBrushGray = 6, kBrushDarkGray = 7,
                        kBrushBlack = 8, kBrushHollow = 9;
constexpr std::uint32_t kFontSystem = 10, kFontSystemFixed = 11, kFontAnsiFixed = 12;

// Fully hinted glyphs advance by whole pixels, as the old desktop's did: a line of n
// characters of the fixed-pitch font is exactly n times its character width.
void Hinted(QFont& font) { font.setHintingPreference(QFont::PreferFullHinting); }

// A font pinned to what the desktop resolved it to.
QFont Pinned(const QFont& font) {
    QFontInfo info(font);
    QFont pinned(info.family());
    Hinted(pinned);
    pinned.setPixelSize(info.pixelSize());
    pinned.setWeight(font.weight());
    pinned.setStyleHint(font.styleHint());
    return pinned;
}

bool OneOf(const std::string& face, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return face == name; });
}

// The family for a face the program asks for.
QString FamilyFor(const std::string& face, const DesktopFonts& desktop) {
    if (face.empty()) return desktop.system.family();
    QString asked = QString::fromLatin1(face.data(), static_cast<qsizetype>(face.size()));
    if (QFontDatabase::hasFamily(asked)) return asked;
    std::string lower = LowerCase(face);
    if (OneOf(lower, {"courier", "courier new", "fixedsys", "terminal", "modern", "lucida console"}))
        return desktop.fixed.family();
    if (OneOf(lower, {"tms rmn", "times", "times new roman", "roman", "serif"})) {
        for (const char* serif : {"DejaVu Serif", "Liberation Serif", "Noto Serif"})
            if (QFontDatabase::hasFamily(QString::fromLatin1(serif))) return QString::fromLatin1(serif);
    }
    return desktop.system.family();
}

}  // namespace

QColor ToQColor(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

DesktopFonts ResolveDesktopFonts() {
    DesktopFonts fonts;
    fonts.system = Pinned(QApplication::font());
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter);
    fonts.fixed = Pinned(fixed);
    return fonts;
}

QFont MakeFont(int height, int weight, const std::string& face, const DesktopFonts& desktop) {
    QFont font(FamilyFor(face, desktop));
    Hinted(font);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight <= 0 ? 400 : weight, 100, 900)));
    if (height == 0) {
        font.setPixelSize(desktop.system.pixelSize());
    } else if (height < 0) {
        font.setPixelSize(-height);
    } else {
        // The largest size whose cell is not taller than asked.
        int size = height;
        font.setPixelSize(size);
        while (size > 1 && QFontMetrics(font).height() > height) font.setPixelSize(--size);
    }
    return font;
}

int AverageCharWidth(const QFontMetrics& metrics) {
    static const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int width = metrics.horizontalAdvance(kLetters);
    return (width / 26 + 1) / 2;
}

TextMetrics MetricsOf(const QFont& font, QPaintDevice* device) {
    QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    TextMetrics m;
    m.height = metrics.height();
    m.ascent = metrics.ascent();
    m.descent = metrics.descent();
    // The em size in the device's pixels: a point size scales with the device, a pixel size
    // does not.
    int em = font.pixelSize() > 0 ? font.pixelSize()
                                  : static_cast<int>(font.pointSizeF() * (device ? device->logicalDpiY() : 96) / 72.0 + 0.5);
    m.internalLeading = std::max(0, m.height - em);
    m.externalLeading = std::max(0, metrics.leading());
    m.aveCharWidth = AverageCharWidth(metrics);
    m.maxCharWidth = metrics.maxWidth();
    return m;
}

GdiTable::GdiTable(DesktopFonts fonts) : desktop_(std::move(fonts)) {
    pens_[kPenBlack] = {false, 1, QColor(0, 0, 0)};
    pens_[kPenWhite] = {false, 1, QColor(255, 255, 255)};
    pens_[kPenNull] = {true, 1, QColor(0, 0, 0)};
    brushes_[kBrushWhite] = {false, QColor(255, 255, 255)};
    brushes_[kBrushLightGray] = {false, QColor(192, 192, 192)};
    brushes_[kBrushGray] = {false, QColor(128, 128, 128)};
    brushes_[kBrushDarkGray] = {false, QColor(64, 64, 64)};
    brushes_[kBrushBlack] = {false, QColor(0, 0, 0)};
    brushes_[kBrushHollow] = {true, QColor(0, 0, 0)};
    fonts_[kFontSystem] = desktop_.system;
    fonts_[kFontSystemFixed] = desktop_.fixed;
    fonts_[kFontAnsiFixed] = desktop_.fixed;
}

PenHandle GdiTable::Stock(StockPen pen) const {
    switch (pen) {
    case StockPen::Black: return {kPenBlack};
    case StockPen::White: return {kPenWhite};
    case StockPen::Null: return {kPenNull};
    }
    return {kPenBlack};
}

BrushHandle GdiTable::Stock(StockBrush brush) const {
    switch (brush) {
    case StockBrush::White: return {kBrushWhite};
    case StockBrush::LightGray: return {kBrushLightGray};
    case StockBrush::Gray: return {kBrushGray};
    case StockBrush::DarkGray: return {kBrushDarkGray};
    case StockBrush::Black: return {kBrushBlack};
    case StockBrush::Hollow: return {kBrushHollow};
    }
    return {kBrushWhite};
}

FontHandle GdiTable::Stock(StockFont font) const {
    switch (font) {
    case StockFont::System: return {kFontSystem};
    case StockFont::SystemFixed: return {kFontSystemFixed};
    case StockFont::AnsiFixed: return {kFontAnsiFixed};
    }
    return {kFontSystem};
}

PenHandle GdiTable::AddPen(const PenInfo& pen) {
    pens_[next_] = pen;
    return {next_++};
}

BrushHandle GdiTable::AddBrush(const BrushInfo& brush) {
    brushes_[next_] = brush;
    return {next_++};
}

FontHandle GdiTable::AddFont(const QFont& font) {
    fonts_[next_] = font;
    return {next_++};
}

const PenInfo* GdiTable::Pen(PenHandle pen) const {
    auto found = pens_.find(pen.value);
    return found == pens_.end() ? nullptr : &found->second;
}

const BrushInfo* GdiTable::Brush(BrushHandle brush) const {
    auto found = brushes_.find(brush.value);
    return found == brushes_.end() ? nullptr : &found->second;
}

const QFont* GdiTable::Font(FontHandle font) const {
    auto found = fonts_.find(font.value);
    return found == fonts_.end() ? nullptr : &found->second;
}

void GdiTable::Deselected(std::uint32_t handle) {
    auto found = selected_.find(handle);
    if (found != selected_.end() && --found->second <= 0) selected_.erase(found);
}

template <typename T>
bool GdiTable::Delete(std::uint32_t handle, std::map<std::uint32_t, T>& table) {
    if (handle < kFirstCreated || selected_.count(handle)) return false;
    return table.erase(handle) > 0;
}

bool GdiTable::DeletePen(PenHandle pen) { return Delete(pen.value, pens_); }
bool GdiTable::DeleteBrush(BrushHandle brush) { return Delete(brush.value, brushes_); }
bool GdiTable::DeleteFont(FontHandle font) { return Delete(font.value, fonts_); }

}  // namespace kiv::qt
