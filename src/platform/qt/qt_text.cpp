/*
 * Text crosses between the two encodings by way of UTF-8, and the label readers walk from the left
 * taking each "&" together with the character after it.
 */
#include "platform/qt/qt_text.h"

#include "platform/ui/ansi_text.h"

namespace kiv::qt {

QString ToQt(std::string_view ansi) { return QString::fromStdString(AnsiToUtf8(ansi)); }

std::string FromQt(const QString& text) { return Utf8ToAnsi(text.toStdString()); }

bool FitsAnsi(const QString& text) {
    int rejected = 0;
    Utf8ToAnsi(text.toStdString(), &rejected);
    return rejected == 0;
}

QString WithoutAccessMarks(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            if (i + 1 < text.size()) shown += text[++i];
            continue;
        }
        shown += text[i];
    }
    return shown;
}

QChar AccessKeyOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') return text[i + 1].toLower();
        // Steps over the second half of "&&", which would otherwise count as a mark: in "A&&B&c"
        // the key is "c", not "b".
        ++i;
    }
    return {};
}

QString EscapeAccessMarks(const QString& text) {
    QString escaped = text;
    escaped.replace(u'&', QStringLiteral("&&"));
    return escaped;
}

}  // namespace kiv::qt
