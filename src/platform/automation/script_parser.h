// The script of a scripted run (either backend): one step a line, parsed before the program starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kiv::script {

enum class StepKind {
    Dialog,         // dialog NAME
    Message,        // message "CAPTION" "TEXT" [icon ICON] [buttons BUTTONS]
    Answer,         // answer ok|cancel|yes|no|retry
    Expect,         // expect caption "TEXT" | expect ID ...
    Type,           // type ID "TEXT"
    Click,          // click ID
    Select,         // select ID K
    DoubleClick,    // doubleclick ID K
    Press,          // press ID
    Key,            // key enter|escape|tab|space|up|down|left|right
    Command,        // command N
    Menu,           // menu
    Screen,         // screen
    Wait,           // wait DURATION
    HandOver,       // handover DURATION
    TrayHost,       // tray on|off (number 1 or 0)
    TrayClick,      // tray click
    TrayMenu,       // tray menu N
    Close,          // close
    EndSession,     // endsession
    PrinterRows,    // printer rows N
    PrinterFail,    // printer fail ESCAPE CODE
    ListCapacity,   // listbox capacity N
    TimersRefuse,   // timers refuse N
    TimeChange,     // timechange "YYYY-MM-DD HH:MM"
    Desktop,        // desktop SECTION KEY "VALUE"
    Files,          // files FAULT (the fault seam's line, in text)
    SetDateRefuse,  // setdate refuse REFUSAL ["DETAIL"]
};

// What an `expect` step checks.
enum class ExpectKind {
    Caption,
    Text,
    Checked,
    Unchecked,
    Enabled,
    Disabled,
    Visible,
    Hidden,
    Focus,
    Lines,
    Line,
    Selected
};

// A control as a script names it: ID, or ID@N for the N-th control with that id (from 1).
struct ControlName {
    int id = 0;
    int ordinal = 0;  // 0: chosen by the step (see docs/automation.md)
};

struct Step {
    int line = 0;        // line number in the script, from 1
    std::string source;  // the step as written, without comment and surrounding blanks
    StepKind kind = StepKind::Menu;
    std::string word;     // NAME, the answer, the key, the icon, the escape
    std::string text;     // the quoted text (UTF-8), the message box's caption
    std::string text2;    // the message box's text
    std::string buttons;  // message: the buttons word; desktop: the key
    ControlName control;
    ExpectKind expect = ExpectKind::Text;
    long number = 0;  // N, K, the code; wait: milliseconds
};

struct ParseResult {
    std::vector<Step> steps;
    int lines = 0;  // the number of lines in the script
    // When the script is wrong: the line and why; steps then holds the steps before it.
    std::optional<int> errorLine;
    std::string errorSource;
    std::string error;
};

ParseResult ParseScript(const std::string& text);

// Quotes text as scripts and transcripts write strings: "..." with \" \\ \r \n \t \b, and
// \xHH for any other control character (below 0x20, and 0x7F), so that the text can be
// written back into a script as it stands.
std::string QuoteText(const std::string& utf8);

}  // namespace kiv::script
