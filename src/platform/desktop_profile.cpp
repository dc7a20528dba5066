// The desktop profile. Kiv's date dialogs and lists read the old desktop's [intl] keys;
// on Linux those values are derived from the strftime formats of the LC_TIME locale.
//
// The date rule: the three numeric fields of the date format, in their order, joined by
// the first character found between the first two fields. %d gives a two-letter day and
// %m a two-letter month, except in a month-first format, where both take one letter (as
// the old US default "M/d/yy" did); %e or a "-" flag gives a one-letter day or month
// whatever the order; %y gives "yy" and %Y "yyyy"; %b, %B and %h count as the month.
// A separator that a profile cannot hold (one outside Windows-1252, a control character,
// a blank, an ASCII letter or digit, or none at all, as in ja_JP's "%Y年%m月%d日") gives "/", so the date keeps
// its order (year-month-day for ja_JP: "yyyy/MM/dd"). A format without exactly one day,
// one month and one year gives the C locale's "M/d/yy" with "/".
//
// The time rule: iTime is "1" when the first hour is a 24-hour one (%H, %k, %T, %R) and
// "0" for a 12-hour one (%I, %l, %r) or none; sTime is the first character between two
// time fields (":" for %T, %R and %r; ":" when there is none or it cannot be held).
#include "platform/desktop_intl.h"
#include "platform/ini_text.h"
#include "platform/profile.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace kiv {
namespace {

// One piece of a strftime format: a conversion, or one literal character.
struct Piece {
    char conversion = 0;    // 0 for a literal
    bool unpadded = false;  // the "-" flag
    std::string literal;    // one UTF-8 character
};

std::string_view Expansion(char conversion) {
    switch (conversion) {
    case 'D': return "%m/%d/%y";
    case 'F': return "%Y-%m-%d";
    case 'T': return "%H:%M:%S";
    case 'R': return "%H:%M";
    case 'r': return "%I:%M:%S %p";
    default: return {};
    }
}

std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

void Split(std::string_view format, std::vector<Piece>& pieces, int depth = 0) {
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(format[i])), format.size() - i);
            pieces.push_back(Piece{0, false, std::string(format.substr(i, length))});
            i += length;
            continue;
        }
        bool unpadded = false;
        for (++i; i < format.size() && format[i] && std::strchr("_-0^#", format[i]); ++i) unpadded |= format[i] == '-';
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
        if (i < format.size() && (format[i] == 'E' || format[i] == 'O')) ++i;
        if (i >= format.size() || format[i] == '\0') break;
        char conversion = format[i++];
        if (conversion == '%') pieces.push_back(Piece{0, false, "%"});
        else if (conversion == 'n') pieces.push_back(Piece{0, false, "\n"});
        else if (conversion == 't') pieces.push_back(Piece{0, false, "\t"});
        else if (!Expansion(conversion).empty() && depth == 0) Split(Expansion(conversion), pieces, 1);
        else pieces.push_back(Piece{conversion, unpadded, {}});
    }
}

// The one Windows-1252 byte a separator character is, when it can be one. Profiles drop
// blanks around values, so a blank cannot be held; a letter or digit would read as part
// of a field ("d", "M", "y") when the short date is taken apart again.
std::optional<char> ProfileCharacter(const std::string& utf8) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    if (utf8.size() == 1 && byte(0) > 0x20 && byte(0) < 0x7F) {
        return std::isalnum(byte(0)) ? std::nullopt : std::optional<char>(utf8[0]);
    }
    if (utf8.size() == 2 && (byte(0) == 0xC2 || byte(0) == 0xC3) && (byte(1) & 0xC0) == 0x80) {
        unsigned code = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        if (code > 0xA0) return static_cast<char>(code);
    }
    return std::nullopt;
}

enum class DatePart { Day, Month, Year, None };

DatePart DatePartOf(char conversion) {
    switch (conversion) {
    case 'd':
    case 'e': return DatePart::Day;
    case 'm':
    case 'b':
    case 'B':
    case 'h': return DatePart::Month;
    case 'y':
    case 'Y': return DatePart::Year;
    default: return DatePart::None;
    }
}

bool IsTimeField(char conversion) { return conversion && std::strchr("HkIlMS", conversion) != nullptr; }

// The first literal character between the first two pieces that pass isField.
template <typename IsField>
std::optional<std::string> FirstSeparator(const std::vector<Piece>& pieces, IsField isField) {
    bool afterField = false;
    std::optional<std::string> pending;
    for (const Piece& piece : pieces) {
        if (piece.conversion != 0 && isField(piece.conversion)) {
            if (afterField && pending) return pending;
            afterField = true;
        } else if (piece.conversion == 0 && afterField && !pending) {
            pending = piece.literal;
        }
    }
    return std::nullopt;
}

std::string FieldText(const Piece& field, bool monthFirst) {
    switch (field.conversion) {
    case 'y': return "yy";
    case 'Y': return "yyyy";
    case 'e': return "d";
    case 'd': return field.unpadded || monthFirst ? "d" : "dd";
    default: return field.unpadded || monthFirst ? "M" : "MM";
    }
}

void SetDate(const std::vector<Piece>& pieces, DesktopIntl& intl) {
    std::vector<Piece> fields;
    int seen[3] = {0, 0, 0};
    for (const Piece& piece : pieces) {
        DatePart part = DatePartOf(piece.conversion);
        if (part == DatePart::None) continue;
        fields.push_back(piece);
        ++seen[static_cast<int>(part)];
    }
    if (fields.size() != 3 || seen[0] != 1 || seen[1] != 1 || seen[2] != 1) return;  // keep C's
    std::optional<std::string> found = FirstSeparator(pieces, [](char c) { return DatePartOf(c) != DatePart::None; });
    std::optional<char> separator = found ? ProfileCharacter(*found) : std::nullopt;
    intl.sDate = std::string(1, separator.value_or('/'));
    bool monthFirst = DatePartOf(fields[0].conversion) == DatePart::Month;
    intl.sShortDate = FieldText(fields[0], monthFirst) + intl.sDate + FieldText(fields[1], monthFirst) + intl.sDate +
                      FieldText(fields[2], monthFirst);
}

void SetTime(const std::vector<Piece>& pieces, DesktopIntl& intl) {
    intl.iTime = "0";
    for (const Piece& piece : pieces) {
        if (piece.conversion == 'H' || piece.conversion == 'k') {
            intl.iTime = "1";
            break;
        }
        if (piece.conversion == 'I' || piece.conversion == 'l') break;
    }
    std::optional<std::string> found = FirstSeparator(pieces, IsTimeField);
    std::optional<char> separator = found ? ProfileCharacter(*found) : std::nullopt;
    intl.sTime = std::string(1, separator.value_or(':'));
}

// A locale's strings are in its own character set; outside UTF-8 only ASCII is trusted,
// and any other byte stands for a character a profile cannot hold.
std::string AsUtf8(const char* text, bool isUtf8) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (isUtf8 || static_cast<unsigned char>(*p) < 0x80) out += *p;
        else out += "\xEF\xBF\xBD";
    }
    return out;
}

bool IsUtf8Codeset(const char* codeset) {
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
}

// Answers every read from fixed text, and refuses every write.
class ReadOnlyTextProfile : public Profile {
public:
    explicit ReadOnlyTextProfile(std::string text) : text_(std::move(text)) {}
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t bufferSize) override {
        return IniGetString(text_, section, key, defaultValue, bufferSize);
    }
    int GetInt(const std::string& section, const std::string& key, int defaultValue) override {
        return IniGetInt(text_, section, key, defaultValue);
    }
    bool WriteString(const std::string&, const std::string&, const std::string&) override { return false; }

private:
    std::string text_;
};

// A file named by KIV_DESKTOP stands for the desktop's settings: Kiv reads it and never
// changes it.
class ReadOnlyProfile : public Profile {
public:
    explicit ReadOnlyProfile(std::unique_ptr<Profile> inner) : inner_(std::move(inner)) {}
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t bufferSize) override {
        return inner_->GetString(section, key, defaultValue, bufferSize);
    }
    int GetInt(const std::string& section, const std::string& key, int defaultValue) override {
        return inner_->GetInt(section, key, defaultValue);
    }
    bool WriteString(const std::string&, const std::string&, const std::string&) override { return false; }
    void Reread() override { inner_->Reread(); }

private:
    std::unique_ptr<Profile> inner_;
};

}  // namespace

DesktopIntl DesktopIntlFromFormats(std::string_view dateFormat, std::string_view timeFormat) {
    DesktopIntl intl;
    std::vector<Piece> datePieces;
    Split(dateFormat, datePieces);
    SetDate(datePieces, intl);
    std::vector<Piece> timePieces;
    Split(timeFormat, timePieces);
    SetTime(timePieces, intl);
    return intl;
}

DesktopIntl DesktopIntlFromLocale() {
    // The character set comes with LC_CTYPE; without a usable one only ASCII is trusted.
    locale_t locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (!locale) locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
    if (!locale) locale = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", static_cast<locale_t>(0));
    if (!locale) return DesktopIntlFromFormats("%m/%d/%y", "%H:%M:%S");
    bool isUtf8 = IsUtf8Codeset(nl_langinfo_l(CODESET, locale));
    std::string dateFormat = AsUtf8(nl_langinfo_l(D_FMT, locale), isUtf8);
    std::string timeFormat = AsUtf8(nl_langinfo_l(T_FMT, locale), isUtf8);
    freelocale(locale);
    return DesktopIntlFromFormats(dateFormat, timeFormat);
}

std::string DesktopProfileText(const DesktopIntl& intl) {
    return "[intl]\nsShortDate=" + intl.sShortDate + "\nsDate=" + intl.sDate + "\niTime=" + intl.iTime +
           "\nsTime=" + intl.sTime + "\n[windows]\ndevice=\n";
}

std::unique_ptr<Profile> MakeDesktopProfile() {
    const char* named = std::getenv("KIV_DESKTOP");
    if (named && *named) return std::make_unique<ReadOnlyProfile>(MakeIniProfile(named));
    return std::make_unique<ReadOnlyTextProfile>(DesktopProfileText(DesktopIntlFromLocale()));
}

}  // namespace kiv
