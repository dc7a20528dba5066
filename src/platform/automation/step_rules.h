// The rules of the steps as every backend that follows a script speaks them
// (docs/automation.md): the transcript's words, the classes of controls the steps act on,
// what a step finds wrong with a control, the lines a transcript holds and the wording of
// stop lines. The script driver and both backends write their transcripts through these,
// so that the two transcripts of one script are the same by construction.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "platform/automation/script_parser.h"
#include "platform/automation/transcript.h"
#include "platform/ui/dialog_keys.h"
#include "platform/ui/menu_model.h"
#include "platform/ui/ui.h"

namespace kiv::script {

// Where a backend writes one transcript line.
using LineSink = std::function<void(const std::string&)>;

// ---- Words -------------------------------------------------------------------------------

const char* KindWord(ControlKind kind);
const char* IconWord(MbIcon icon);
const char* ButtonsWord(MbButtons buttons);
// The answer an `answer` word gives on a box with these buttons, if the box offers it.
std::optional<int> AnswerOf(MbButtons buttons, std::string_view word);

// ---- Controls ----------------------------------------------------------------------------

// What `click` acts on (buttons) and what a step acts on (controls that take input) are
// the dialog manager's kinds.
using kiv::IsButton;
using kiv::IsPushButton;
using kiv::TakesInput;
// Statics, buttons and group boxes show "&" marks as access keys; the others show text as it is.
bool ShowsPrefixes(ControlKind kind);

// The dialog key of a `key` step's word (VK_DOWN for "down" and any word not known).
WParam DialogKeyOf(std::string_view word);

// What a step is about to do with a control: which control of an id it wants.
enum class ControlPurpose { Expect, Click, Press, Type, Select };

// How a transcript names a control: "ID", or "ID@N" when N-th of several with the id.
template <typename Control>
std::string NameOfControl(const std::vector<Control>& controls, const Control& control) {
    int count = 0, ordinal = 0;
    for (const Control& c : controls) {
        if (c.tmpl->id != control.tmpl->id) continue;
        ++count;
        if (c.index == control.index) ordinal = count;
    }
    std::string name = std::to_string(control.tmpl->id);
    if (count > 1) name += "@" + std::to_string(ordinal);
    return name;
}

// The control a step names among a dialog's controls (each with `tmpl` and `index`): ID@N
// is the N-th with the id; a bare ID is the first that suits the purpose, else the first
// with the id. Null when there is none, with *why saying what the dialog has.
template <typename Control>
Control* ChooseControl(std::vector<Control>& controls, const ControlName& wanted, ControlPurpose purpose,
                       std::string_view dialogName, std::string* why) {
    std::vector<Control*> withId;
    for (Control& c : controls)
        if (c.tmpl->id == wanted.id) withId.push_back(&c);
    std::string name = std::to_string(wanted.id);
    if (wanted.ordinal > 0) {
        if (static_cast<std::size_t>(wanted.ordinal) <= withId.size())
            return withId[static_cast<std::size_t>(wanted.ordinal - 1)];
        *why = "the dialog " + std::string(dialogName) + " has " + std::to_string(withId.size()) +
               " controls with id " + name;
        return nullptr;
    }
    if (withId.empty()) {
        *why = "the dialog " + std::string(dialogName) + " has no control " + name;
        return nullptr;
    }
    auto first = [&](auto predicate) -> Control* {
        for (Control* c : withId)
            if (predicate(c->tmpl->kind)) return c;
        return nullptr;
    };
    Control* chosen = nullptr;
    switch (purpose) {
    case ControlPurpose::Click:
        chosen = first(IsPushButton);
        if (!chosen) chosen = first(IsButton);
        break;
    case ControlPurpose::Press: chosen = first([](ControlKind k) { return k == ControlKind::OwnerDraw; }); break;
    default: chosen = first(TakesInput); break;
    }
    return chosen ? chosen : withId.front();
}

using kiv::ResolveControl;

struct ControlState {
    std::string name;  // as NameOfControl gives it
    ControlKind kind = ControlKind::LeftText;
    std::string shown;  // UTF-8: the text shown; a list box's selected line
    bool checked = false;
    bool enabled = true;
    bool visible = true;
    bool focus = false;
    std::vector<std::string> lines;  // a list box's lines, UTF-8
    int selected = -1;               // a list box's selected line, or -1
};

// The control's state from its model: its text as shown (a list box's selected line), its
// marks, lines and state; name as NameOfControl gives it.
ControlState StateOfModel(const ControlModel& control, std::string name, bool focus);

// What keeps a step of this kind from acting on the control ("12 is not a button"), if anything.
std::optional<std::string> WrongKind(StepKind step, const ControlState& control);
// What keeps the user from using the control (hidden or disabled), if anything.
std::optional<std::string> Unusable(const ControlState& control);
// What an `expect` step on a control found instead, if it does not hold.
std::optional<std::string> ExpectMismatch(const Step& step, const ControlState& control);
// What an `expect caption` step found instead, if it does not hold.
std::optional<std::string> CaptionMismatch(const Step& step, const std::string& utf8Caption);

// ---- Transcript lines (texts are Windows-1252 unless named UTF-8) -------------------------

std::string MessageLine(const std::string& caption, const std::string& text, MbIcon icon, MbButtons buttons,
                        int defaultButton, bool systemModal);
std::string AnswerLine(std::string_view word);
std::string DialogLine(const DialogTemplate& tmpl, const std::string& title, bool modal);
// The control's line and, for a list box, the lines it holds.
std::vector<std::string> ControlLines(const ControlState& control);
std::string DialogClosedLine(const DialogTemplate& tmpl);
// A modal dialog's end, with the result its procedure ended it with.
std::string DialogClosedLine(const DialogTemplate& tmpl, int result);
std::string WindowLine(const std::string& title, ShowState show);
std::string WindowClosedLine(const std::string& title);
// A text a window other than the main window shows (the notify box's), under its window
// line: written when a paint shows texts that differ from what it showed before.
std::string WindowTextLine(const std::string& text);
// The `screen` step's first line; tmpl is the dialog's, or null for a window.
std::string ScreenLine(const DialogTemplate* tmpl, const std::string& title);
std::string HelpLine(const std::string& helpFile, HelpCommand command);
std::string EndSessionLine(bool agreed);
// A menu item's text as the transcript quotes it (without its "&" marks).
std::string QuotedItemText(const std::string& text);
std::string CommandLine(int id, const std::string& itemText);

// The `menu` step's lines for a menu with `name` and `items` (each with text, id, flags,
// items), or null for none.
void WriteMenuItem(const std::string& indent, const std::string& text, int id, std::uint32_t flags, bool bar,
                   bool& right, const LineSink& line);
template <typename Menu>
void WriteMenu(const Menu* menu, const LineSink& line) {
    if (!menu) {
        line("menu none");
        return;
    }
    line("menu " + menu->name);
    bool right = false;
    auto write = [&](auto& self, const auto& items, const std::string& indent, bool bar) -> void {
        for (const auto& item : items) {
            WriteMenuItem(indent, item.text, item.id, item.flags, bar, right, line);
            if (item.flags & MF_POPUP) self(self, item.items, indent + "  ", false);
        }
    };
    write(write, menu->items, "  ", true);
}

// ---- What a step found --------------------------------------------------------------------

inline constexpr const char* kNoMainWindow = "there is no main window";
inline constexpr const char* kMainDisabled = "the main window is disabled";
inline constexpr const char* kMainHasNoMenu = "the main window has no menu";
inline constexpr const char* kWaitNeedsFakeClock = "wait needs the fake clock: set KIV_CLOCK";

// How a stop line speaks of what waits for the user.
std::string DescribeBox(const std::string& caption, const std::string& text);
std::string DescribeDialog(const DialogTemplate& tmpl, const std::string& title);
std::string DescribeMainWindow(const std::string* title);  // null: no main window

std::string DialogDisabled(const DialogTemplate& tmpl);
// What a `message` step found instead, if the box is not the one it names.
std::optional<std::string> BoxMismatch(const Step& step, const std::string& caption, const std::string& text,
                                       MbIcon icon, MbButtons buttons);
std::string NoSuchAnswer(MbButtons buttons);
std::string NoSuchCommand(const std::string& menuName, int id);
std::string CommandGrayed(int id, const std::string& itemText);
std::string TooFewLines(const ControlState& list);

// ---- Stop lines and the end --------------------------------------------------------------

// "stopped at line N (SOURCE): FOUND"
std::string StopLine(int line, const std::string& source, const std::string& found);
std::string StopLine(const Step& step, const std::string& found);
// The script ran out at its line `last` while `waiting` waited for the user.
std::string StopAtEndLine(int last, const std::string& waiting);
// Writes the program's end ("exit N"); a step not yet taken makes the run fail. Gives the
// run's exit code.
int WriteProgramEnd(int exitCode, const Step* pending, const LineSink& line);

// ---- The script and its transcript --------------------------------------------------------

struct LoadedScript {
    std::vector<Step> steps;
    int lines = 0;
    std::unique_ptr<Transcript> transcript;
    // The script is wrong: its stop line is in the transcript, and the run ends with
    // kScriptFailed before the program starts.
    bool refused = false;
};
// Reads the script at scriptPath ("-": standard input), opens the transcript at
// transcriptPath ("" or "-": standard output) and parses the script. What cannot be read
// or written is said on standard error: nullopt.
std::optional<LoadedScript> LoadScript(const std::string& scriptPath, const std::string& transcriptPath);

// The desktop profile of a scripted run when KIV_DESKTOP names none: fixed values, so that
// transcripts are the same on every machine; the printer is the capture printer.
std::unique_ptr<Profile> MakeFixedDesktopProfile();

}  // namespace kiv::script
