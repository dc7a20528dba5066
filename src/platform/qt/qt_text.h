// Text at the desktop's edge: Kiv's Windows-1252 bytes become Qt's Unicode and back, and
// the "&" marks of labels become Qt's (which read them the same way).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kiv::qt {

QString ToQt(std::string_view ansi);
// Characters Windows-1252 cannot hold are left out.
std::string FromQt(const QString& text);
// True when every character of the text has a Windows-1252 byte.
bool FitsAnsi(const QString& text);

// A text with "&" marks as the user sees it: "&&" one "&", a single "&" dropped.
QString WithoutAccessMarks(const QString& text);
// The access key a text's single "&" marks, lower-cased; a null QChar when none.
QChar AccessKeyOf(const QString& text);
// A text in which every "&" is shown as it is (for Qt widgets that read marks).
QString EscapeAccessMarks(const QString& text);

}  // namespace kiv::qt
