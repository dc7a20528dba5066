// The program's name as its main window's title and its message boxes' captions show it.
#pragma once

namespace kiv {

inline constexpr const char* kKivCaption = "Date Kiv";

}  // namespace kiv
