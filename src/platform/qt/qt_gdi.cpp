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
    int em = font.pixelSize() > 0
               ? font.pixelSize()
               : static_cast<int>(font.pointSizeF() * (device ? device->logicalDpiY() : 96) / 72.0 + 0.5);
    m.internalLeading = std::max(0, m.height - em);
    m.externalLeading = std::max(0, metrics.leading());
    m.aveCharWidth = AverageCharWidth(metrics);
    m.maxCharWidth = metrics.maxWidth();
    return m;
}

GdiTable::GdiTable(DesktopFonts fonts)
    : GdiObjectTable(ToQColor, fonts.system, fonts.fixed), desktop_(std::move(fonts)) {}

}  // namespace kiv::qt
