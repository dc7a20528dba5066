/*
 * Turns the state of dialogs, message boxes, menus and windows into transcript lines, and checks
 * that state against the steps of a script. A check gives nullopt when the step holds and
 * otherwise a phrase saying what was found, which StopLine can put behind the step's line number
 * and source. Program texts pass through Utf8 first, because steps and transcripts hold UTF-8.
 * LoadScript prepares a run by reading the script, opening the transcript and only then parsing;
 * WriteProgramEnd writes the last lines and settles the exit code.
 */
#include "platform/automation/step_rules.h"

#include <cstdio>
#include <cstdlib>

#include "platform/automation/recorded_drawing.h"
#include "platform/ui/ansi_text.h"
#include "platform/ui/resources.h"

namespace kiv::script {
namespace {

// A program text must pass through here before it is compared with a step or quoted. An e-acute,
// for example, is the one byte E9 in Windows-1252 but C3 A9 in UTF-8, so unconverted texts would
// never match.
std::string Utf8(const std::string& ansi) { return AnsiToUtf8(ansi); }

// False when the script cannot be read to its end: missing, unreadable, a folder (which
// opens, and then fails its first read). Read through stdio: Kiv sets up no iostreams.
bool ReadScriptText(const std::string& path, std::string& text) {
    // Binary mode hands the bytes over as they are in the file, line ends included.
    std::FILE* in = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!in) return false;
    text.clear();
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0) text.append(block, got);
    // fread gives 0 both at the end and on an error, so only ferror tells a whole script from a
    // broken read. It has to be asked before fclose, after which the stream is gone.
    bool whole = !std::ferror(in);
    if (in != stdin) std::fclose(in);
    return whole;
}

// Answers from a fixed table, so nothing of the machine's own settings reaches a transcript. A key
// that is not in the table gives the caller's default.
class FixedDesktopProfile : public Profile {
public:
    std::string GetString(const std::string& section, const std::string& key, const std::string& defaultValue,
                          std::size_t bufferSize) override {
        std::string value = defaultValue;
        // Section and key must both match. The loop runs on after a match, so a later duplicate
        // entry would win over an earlier one.
        for (const auto& entry : kEntries) {
            if (ResourceNameEquals(section, entry.section) && ResourceNameEquals(key, entry.key)) value = entry.value;
        }
        // bufferSize counts the terminating null, as in the Windows profile calls: with 5,
        // "M/d/yyyy" comes back as "M/d/". Zero needs its own case, because 0 - 1 wraps to the
        // largest size_t and substr would then return the whole value.
        if (bufferSize == 0) return "";
        return value.substr(0, bufferSize - 1);
    }
    int GetInt(const std::string& section, const std::string& key, int defaultValue) override {
        std::string value = GetString(section, key, "", 64);
        // A missing key and an empty value both give the default, since GetString is asked with ""
        // as its own default. A value that does not start with a number, such as "M/d/yyyy", gives
        // 0 from atoi and not the default.
        if (value.empty()) return defaultValue;
        return std::atoi(value.c_str());
    }
    // The desktop profile is the desktop's: Kiv only reads it.
    bool WriteString(const std::string&, const std::string&, const std::string&) override { return false; }

private:
    struct Entry {
        const char* section;
        const char* key;
        const char* value;
    };
    static constexpr Entry kEntries[] = {
        {"intl", "sShortDate", "M/d/yyyy"},
        {"intl", "sDate", "/"},
        {"intl", "iTime", "0"},
        {"intl", "sTime", ":"},
        {"windows", "device", "Capture,capture,LPT1:"},
    };
};

}  // namespace

// ---- Words -------------------------------------------------------------------------------

const char* KindWord(ControlKind kind) {
    switch (kind) {
    case ControlKind::LeftText: return "text";
    case ControlKind::CentredText: return "ctext";
    case ControlKind::RightText: return "rtext";
    case ControlKind::GroupBox: return "group";
    case ControlKind::PushButton: return "button";
    case ControlKind::DefPushButton: return "default";
    case ControlKind::RadioButton: return "radio";
    case ControlKind::CheckBox: return "check";
    case ControlKind::Edit: return "edit";
    case ControlKind::ListBox: return "list";
    case ControlKind::Icon: return "icon";
    case ControlKind::OwnerDraw: return "owner";
    }
    // Reached only by a value that none of the cases names.
    return "?";
}

const char* IconWord(MbIcon icon) {
    switch (icon) {
    case MbIcon::None: return "none";
    case MbIcon::Information: return "information";
    case MbIcon::Exclamation: return "exclamation";
    case MbIcon::Question: return "question";
    case MbIcon::Stop: return "stop";
    }
    return "none";
}

const char* ButtonsWord(MbButtons buttons) {
    switch (buttons) {
    case MbButtons::Ok: return "ok";
    case MbButtons::OkCancel: return "okcancel";
    case MbButtons::YesNo: return "yesno";
    case MbButtons::RetryCancel: return "retrycancel";
    }
    return "ok";
}

// The word is looked up among the buttons of this box alone, so "cancel" gives IDCANCEL on an
// OkCancel box but nullopt on a YesNo box.
std::optional<int> AnswerOf(MbButtons buttons, std::string_view word) {
    std::vector<std::pair<std::string_view, int>> offered;
    switch (buttons) {
    case MbButtons::Ok: offered = {{"ok", IDOK}}; break;
    case MbButtons::OkCancel: offered = {{"ok", IDOK}, {"cancel", IDCANCEL}}; break;
    case MbButtons::YesNo: offered = {{"yes", IDYES}, {"no", IDNO}}; break;
    case MbButtons::RetryCancel: offered = {{"retry", IDRETRY}, {"cancel", IDCANCEL}}; break;
    }
    for (const auto& [name, answer] : offered)
        if (name == word) return answer;
    return std::nullopt;
}

// ---- Controls ----------------------------------------------------------------------------

bool ShowsPrefixes(ControlKind kind) {
    return kind != ControlKind::Edit && kind != ControlKind::ListBox && kind != ControlKind::Icon;
}

// Takes a snapshot in the form the checks and ControlLines use, so both judge the same texts. A
// button with the text "&Open" is shown as "Open", while an edit field holding "A&B" keeps its
// mark.
ControlState StateOfModel(const ControlModel& control, std::string name, bool focus) {
    ControlState state;
    state.name = std::move(name);
    state.kind = control.tmpl->kind;
    // A list box shows its selected line, or nothing when selected is negative. The index is used
    // as it stands, so selected must be below the number of lines.
    if (state.kind == ControlKind::ListBox)
        state.shown = control.selected >= 0 ? Utf8(control.lines[static_cast<std::size_t>(control.selected)].text) : "";
    else state.shown = Utf8(ShowsPrefixes(state.kind) ? WithoutPrefixes(control.text) : control.text);
    state.checked = control.checked;
    state.enabled = control.enabled;
    state.visible = control.visible;
    state.focus = focus;
    for (const ListLine& line : control.lines) state.lines.push_back(Utf8(line.text));
    state.selected = control.selected;
    return state;
}

// Needed even after ChooseControl, which falls back to the first control with the id when none
// suits the purpose, and which takes ID@N without looking at the kind. Steps that are not listed
// here accept every kind.
std::optional<std::string> WrongKind(StepKind step, const ControlState& control) {
    const char* wanted = nullptr;
    switch (step) {
    case StepKind::Type:
        if (control.kind != ControlKind::Edit) wanted = "an edit field";
        break;
    case StepKind::Click:
        if (!IsButton(control.kind)) wanted = "a button";
        break;
    case StepKind::Press:
        if (control.kind != ControlKind::OwnerDraw) wanted = "an owner-drawn button";
        break;
    case StepKind::Select:
    case StepKind::DoubleClick:
        if (control.kind != ControlKind::ListBox) wanted = "a list box";
        break;
    default: break;
    }
    if (!wanted) return std::nullopt;
    return control.name + " is not " + wanted;
}

WParam DialogKeyOf(std::string_view word) {
    if (word == "enter") return VK_RETURN;
    if (word == "escape") return VK_ESCAPE;
    if (word == "tab") return VK_TAB;
    if (word == "space") return VK_SPACE;
    if (word == "left") return VK_LEFT;
    if (word == "right") return VK_RIGHT;
    if (word == "up") return VK_UP;
    return VK_DOWN;
}

// Hidden is tested first, so a control that is both hidden and disabled is reported as hidden.
std::optional<std::string> Unusable(const ControlState& control) {
    if (!control.visible) return control.name + " " + QuoteText(control.shown) + " is hidden";
    if (!control.enabled) return control.name + " " + QuoteText(control.shown) + " is disabled";
    return std::nullopt;
}

std::string TooFewLines(const ControlState& list) {
    return list.name + " has " + std::to_string(list.lines.size()) + " lines";
}

std::optional<std::string> ExpectMismatch(const Step& step, const ControlState& c) {
    // The text in `what` is built before the call, even when the check holds, so each case must be
    // able to word its finding for any state of the control.
    auto found = [&](bool ok, const std::string& what) -> std::optional<std::string> {
        if (ok) return std::nullopt;
        return c.name + " " + what;
    };
    // Made signed to match step.number, so that a negative number in a step compares as negative
    // and not as a huge unsigned value.
    long lines = static_cast<long>(c.lines.size());
    switch (step.expect) {
    case ExpectKind::Text: return found(c.shown == step.text, "shows " + QuoteText(c.shown));
    case ExpectKind::Checked: return found(c.checked, "is unchecked");
    case ExpectKind::Unchecked: return found(!c.checked, "is checked");
    case ExpectKind::Enabled: return found(c.enabled, "is disabled");
    case ExpectKind::Disabled: return found(!c.enabled, "is enabled");
    case ExpectKind::Visible: return found(c.visible, "is hidden");
    case ExpectKind::Hidden: return found(!c.visible, "is visible");
    case ExpectKind::Focus: return found(c.focus, "does not have the focus");
    case ExpectKind::Lines: return found(lines == step.number, "has " + std::to_string(lines) + " lines");
    case ExpectKind::Line: {
        if (step.number < 0 || step.number >= lines) return TooFewLines(c);
        const std::string& line = c.lines[static_cast<std::size_t>(step.number)];
        return found(line == step.text, "has line " + std::to_string(step.number) + " " + QuoteText(line));
    }
    case ExpectKind::Selected:
        return found(c.selected == step.number,
                     c.selected < 0 ? "has no line selected" : "has line " + std::to_string(c.selected) + " selected");
    // A caption belongs to a window and not to a control, so CaptionMismatch checks it. Here it
    // would come out as nullopt, as if it held, so callers have to sort out caption steps
    // beforehand.
    case ExpectKind::Caption: break;
    }
    return std::nullopt;
}

// The caption must already be UTF-8, unlike the texts given to BoxMismatch, which converts them
// itself.
std::optional<std::string> CaptionMismatch(const Step& step, const std::string& utf8Caption) {
    if (utf8Caption == step.text) return std::nullopt;
    return "found the caption " + QuoteText(utf8Caption);
}

// ---- Transcript lines --------------------------------------------------------------------

std::string MessageLine(const std::string& caption, const std::string& text, MbIcon icon, MbButtons buttons,
                        int defaultButton, bool systemModal) {
    std::string line = "message " + QuoteText(Utf8(caption)) + " " + QuoteText(Utf8(text)) + " " + IconWord(icon) +
                       " " + ButtonsWord(buttons);
    // Only a second default button is written. A question box may give: message "Kiv" "Save?"
    // question yesno default 2; with the first button as default the line ends after yesno.
    if (defaultButton == 2) line += " default 2";
    if (systemModal) line += " system-modal";
    return line;
}

std::string AnswerLine(std::string_view word) { return "answer " + std::string(word); }

std::string DialogLine(const DialogTemplate& tmpl, const std::string& title, bool modal) {
    std::string line = "dialog " + std::string(tmpl.name) + " " + QuoteText(Utf8(title));
    if (tmpl.style & DS_SYSMODAL) line += " system-modal";
    if (!modal) line += " modeless";
    return line;
}

std::vector<std::string> ControlLines(const ControlState& c) {
    bool list = c.kind == ControlKind::ListBox;
    std::string entry = "  " + c.name + " " + KindWord(c.kind);
    // A list box's shown text is left out because its selected index and the lines below already
    // tell it.
    if (!list) entry += " " + QuoteText(c.shown);
    if (c.checked) entry += " checked";
    if (!c.enabled) entry += " disabled";
    if (!c.visible) entry += " hidden";
    if (c.focus) entry += " focus";
    if (list) {
        entry += " lines " + std::to_string(c.lines.size());
        if (c.selected >= 0) entry += " selected " + std::to_string(c.selected);
    }
    std::vector<std::string> lines{entry};
    if (list) {
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            lines.push_back("    line " + std::to_string(i) + " " + QuoteText(c.lines[i]));
    }
    return lines;
}

std::string DialogClosedLine(const DialogTemplate& tmpl) { return "dialog " + std::string(tmpl.name) + " closed"; }

std::string DialogClosedLine(const DialogTemplate& tmpl, int result) {
    return DialogClosedLine(tmpl) + " " + std::to_string(result);
}

std::string WindowLine(const std::string& title, ShowState show) {
    const char* state = show == ShowState::Normal ? "normal" : show == ShowState::Minimized ? "minimized" : "hidden";
    return "window " + QuoteText(Utf8(title)) + " " + state;
}

std::string WindowClosedLine(const std::string& title) { return "window " + QuoteText(Utf8(title)) + " closed"; }

std::string WindowTextLine(const std::string& text) { return "  text " + QuoteText(Utf8(text)); }

std::string ScreenLine(const DialogTemplate* tmpl, const std::string& title) {
    if (tmpl) return "screen " + std::string(tmpl->name) + " " + QuoteText(Utf8(title));
    return "screen " + QuoteText(Utf8(title));
}

std::string HelpLine(const std::string& helpFile, HelpCommand command) {
    // Only the name after the last slash or backslash is written, so the folder the program runs
    // from does not change the transcript: "help/kiv.hlp" becomes "kiv.hlp". A path without either
    // is taken whole.
    std::size_t slash = helpFile.find_last_of("/\\");
    std::string name = slash == std::string::npos ? helpFile : helpFile.substr(slash + 1);
    return std::string("help ") + (command == HelpCommand::Index ? "index " : "quit ") + QuoteText(Utf8(name));
}

std::string EndSessionLine(bool agreed) { return agreed ? "endsession agreed" : "endsession refused"; }

std::string QuotedItemText(const std::string& text) { return QuoteText(Utf8(WithoutPrefixes(text))); }

// A bar item's "\b" stays in the text here, as the item has it.
std::string CommandLine(int id, const std::string& itemText) {
    return "command " + std::to_string(id) + " " + QuotedItemText(itemText);
}

// A bar item whose text starts with "\b" stands at the right, and so does every bar item
// after it.
void WriteMenuItem(const std::string& indent, const std::string& itemText, int id, std::uint32_t flags, bool bar,
                   bool& right, const LineSink& line) {
    // A separator is finished before its text is looked at, so it never changes `right`.
    if (flags & MF_SEPARATOR) {
        line(indent + "separator");
        return;
    }
    std::string text = itemText;
    // `right` belongs to the caller and lasts for one whole menu, which is how the mark carries
    // over to later bar items. The "\b" is taken off here so that it does not show up in the
    // quoted text.
    if (bar && !text.empty() && text.front() == '\b') {
        right = true;
        text.erase(0, 1);
    }
    std::string entry = indent + ((flags & MF_POPUP) ? std::string("popup") : std::to_string(id)) + " " +
                        QuotedItemText(text);
    if (flags & MF_CHECKED) entry += " checked";
    if (flags & MF_GRAYED) entry += " grayed";
    // MF_HELP moves just its own item, since it does not set `right`. With the bar items "File",
    // "\bInfo" and "Extra", the last two are written with "right"; were "Info" marked by MF_HELP
    // instead, "Extra" would stay without it.
    if (bar && (right || (flags & MF_HELP))) entry += " right";
    line(entry);
}

// ---- What a step found --------------------------------------------------------------------

std::string DescribeBox(const std::string& caption, const std::string& text) {
    return "the message box " + QuoteText(Utf8(caption)) + " " + QuoteText(Utf8(text));
}

std::string DescribeDialog(const DialogTemplate& tmpl, const std::string& title) {
    return "the dialog " + std::string(tmpl.name) + " " + QuoteText(Utf8(title));
}

std::string DescribeMainWindow(const std::string* title) {
    return title ? "the main window " + QuoteText(Utf8(*title)) : "the message loop (no window)";
}

std::string DialogDisabled(const DialogTemplate& tmpl) {
    return "the dialog " + std::string(tmpl.name) + " is disabled";
}

std::optional<std::string> BoxMismatch(const Step& step, const std::string& caption, const std::string& text,
                                       MbIcon icon, MbButtons buttons) {
    // The step keeps the caption in text and the message in text2. Icon and buttons count only
    // when the script names them: an empty word accepts whatever the box has, while "none" demands
    // a box without an icon.
    bool same = Utf8(caption) == step.text && Utf8(text) == step.text2 &&
                (step.word.empty() || step.word == IconWord(icon)) &&
                (step.buttons.empty() || step.buttons == ButtonsWord(buttons));
    if (same) return std::nullopt;
    // Names icon and buttons even when the step left them out, so the stop line describes the box
    // in full.
    return "found " + DescribeBox(caption, text) + " " + IconWord(icon) + " " + ButtonsWord(buttons);
}

std::string NoSuchAnswer(MbButtons buttons) {
    return std::string("the message box has the buttons ") + ButtonsWord(buttons);
}

std::string NoSuchCommand(const std::string& menuName, int id) {
    return "the menu " + menuName + " has no command " + std::to_string(id);
}

std::string CommandGrayed(int id, const std::string& itemText) {
    return "the command " + std::to_string(id) + " " + QuotedItemText(itemText) + " is grayed";
}

// ---- Stop lines and the end --------------------------------------------------------------

std::string StopLine(int line, const std::string& source, const std::string& found) {
    return "stopped at line " + std::to_string(line) + " (" + source + "): " + found;
}

std::string StopLine(const Step& step, const std::string& found) { return StopLine(step.line, step.source, found); }

std::string StopAtEndLine(int last, const std::string& waiting) {
    return "stopped at end of script (line " + std::to_string(last) + "): " + waiting + " is waiting for input";
}

// With a step still pending, the exit line is followed by a stop line and kScriptFailed replaces
// the program's own code, so a program that ends early with 0 still fails the run.
int WriteProgramEnd(int exitCode, const Step* pending, const LineSink& line) {
    line("exit " + std::to_string(exitCode));
    if (!pending) return exitCode;
    line(StopLine(*pending, "the program ended with exit code " + std::to_string(exitCode)));
    return kScriptFailed;
}

// ---- The script and its transcript --------------------------------------------------------

std::optional<LoadedScript> LoadScript(const std::string& scriptPath, const std::string& transcriptPath) {
    std::string text;
    // Read before the transcript is opened, so a script that cannot be read ends the run without
    // touching the transcript's path.
    if (!ReadScriptText(scriptPath, text)) {
        std::fprintf(stderr, "kiv: cannot read the script %s\n", scriptPath.c_str());
        return std::nullopt;
    }
    std::string error;
    LoadedScript loaded;
    // Opened before parsing, because a parse error is reported as a stop line in the transcript
    // itself.
    loaded.transcript = Transcript::ToFile(transcriptPath, &error);
    if (!loaded.transcript) {
        std::fprintf(stderr, "kiv: %s\n", error.c_str());
        return std::nullopt;
    }
    ParseResult parsed = ParseScript(text);
    // A wrong script still gives a LoadedScript, with refused set and no steps: those parsed
    // before the error are dropped. Callers must therefore test refused as well as nullopt, or the
    // script would look like an empty one.
    if (parsed.errorLine) {
        loaded.transcript->Line(StopLine(*parsed.errorLine, parsed.errorSource, parsed.error));
        loaded.refused = true;
        return loaded;
    }
    loaded.steps = std::move(parsed.steps);
    loaded.lines = parsed.lines;
    return loaded;
}

std::unique_ptr<Profile> MakeFixedDesktopProfile() { return std::make_unique<FixedDesktopProfile>(); }

}  // namespace kiv::script
