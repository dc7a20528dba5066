// The desktop as Kiv's dialogs and windows see it. Two backends implement it: the script
// backend (headless, follows a script, writes a transcript) and the Qt desktop backend.
//
// This first part holds what the stores and settings need: message boxes, the beep and the
// cursor. Windows, dialogs, controls, menus, timers and drawing are added beside it.
#pragma once

#include <cstdint>
#include <string>

namespace kiv {

// A window of the program, 0 for none. The backend hands out handles.
using WindowHandle = std::uint32_t;
inline constexpr WindowHandle kNoWindow = 0;

enum class MbIcon { None, Information, Exclamation, Question, Stop };
enum class MbButtons { Ok, OkCancel, YesNo, RetryCancel };
// Answers carry the old desktop's button numbers.
enum MbAnswer : int { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };

enum class CursorKind { Arrow, Hourglass };

class Ui {
public:
    virtual ~Ui() = default;
    // Text and caption are Windows-1252. defaultButton is 1 for the first button, 2 for the
    // second. A system-modal box stays above every window until answered.
    virtual int MessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                           MbIcon icon, MbButtons buttons, int defaultButton = 1,
                           bool systemModal = false) = 0;
    virtual void Beep() = 0;
    virtual void SetCursor(CursorKind cursor) = 0;
};

}  // namespace kiv
