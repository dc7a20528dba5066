#include "resources/caption.h"
#include "settings/options.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/profile.h"

namespace kiv {

namespace {

const std::string kSection = "kiv";
// Values are read into a buffer of 30 bytes: 29 characters and the ending zero.
constexpr std::size_t kValueBuffer = 30;

const char* const kDayCodes[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};

// The value of a key as a buffer of kValueBuffer bytes holds it: cut to 29 characters and
// ending at a zero byte, should the file hold one.
std::string ReadValue(Program& kiv, const std::string& key) {
    std::string value = kiv.privateProfile().GetString(kSection, key, "", kValueBuffer);
    const std::size_t zero = value.find('\0');
    if (zero != std::string::npos) value.resize(zero);
    if (value.size() > kValueBuffer - 1) value.resize(kValueBuffer - 1);
    return value;
}

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::int16_t DisplayFromValue(const std::string& value) {
    if (value == "CheckThenQuit") return CheckThenQuit;
    if (value == "Minimized") return Minimized;
    return Standard;
}

std::int16_t NoticeFromValue(const std::string& value) { return value == "NoNotice" ? 0 : 1; }
std::int16_t YesFromValue(const std::string& value) { return value == "Yes" ? 1 : 0; }
std::int16_t TaskFromValue(const std::string& value) { return value == "Job" ? TaskJob : TaskEvents; }
std::int16_t LogFromValue(const std::string& value) { return (value == "YouBetcha" || value == "Yes") ? 1 : 0; }

const char* DisplayValue(std::int16_t display) {
    if (display == CheckThenQuit) return "CheckThenQuit";
    if (display == Minimized) return "Minimized";
    return "Standard";
}

const char* NoticeValue(std::int16_t notice) { return notice == 1 ? "HasNotice" : "NoNotice"; }
const char* YesValue(std::int16_t flag) { return flag ? "Yes" : "No"; }
const char* TaskValue(std::int16_t task) { return task == TaskEvents ? "Kiv" : "Job"; }
const char* LogValue(std::int16_t flag) { return flag ? "YouBetcha" : "NoWhy"; }

// The day whose code the two letters form, or -1.
int DayOfCode(char first, char second) {
    for (int day = 0; day < 7; ++day) {
        if (kDayCodes[day][0] == first && kDayCodes[day][1] == second) return day;
    }
    return -1;
}

bool StartsDayCode(char c) { return c == 'S' || c == 'M' || c == 'T' || c == 'W' || c == 'F'; }

struct KeyWrite {
    const char* key;
    std::string value;
    const char* failureMessage;
};

// Writes one key; on failure tells the owner window, if any. False when the write failed.
bool WriteKey(Program& kiv, WindowHandle window, const KeyWrite& write) {
    if (kiv.privateProfile().WriteString(kSection, write.key, write.value)) return true;
    if (window != kNoWindow) {
        kiv.ui().MessageBox(window, write.failureMessage, kKivCaption, MbIcon::Information, MbButtons::Ok);
    }
    return false;
}

}  // namespace

void ParseWeekend(std::string_view value, std::int16_t (&flags)[7]) {
    for (std::int16_t& flag : flags) flag = 0;
    std::size_t i = 0;
    while (i < value.size() && value[i] == ' ') ++i;
    while (i < value.size()) {
        const char c = UpperAscii(value[i]);
        // A code letter at the very end has no partner: the walk ends there.
        if (!StartsDayCode(c) || i + 1 >= value.size()) {
            ++i;
            continue;
        }
        const int day = DayOfCode(c, UpperAscii(value[i + 1]));
        if (day >= 0) flags[day] = 1;
        // The second letter is used up even when the pair is no day's code ("SSU" is no day).
        i += 2;
    }
}

std::string FormatWeekend(const std::int16_t (&flags)[7]) {
    std::string value;
    for (int day = 0; day < 7; ++day) {
        if (!flags[day]) continue;
        value += kDayCodes[day];
        value += ' ';
    }
    return value;
}

void LoadOptions(Program& kiv) {
    kiv.ui().SetCursor(CursorKind::Hourglass);
    OptionsRecord& options = kiv.settings.Options;
    options.Display = DisplayFromValue(ReadValue(kiv, "Display"));
    options.Notice = NoticeFromValue(ReadValue(kiv, "Notice"));
    options.AskForMonth = YesFromValue(ReadValue(kiv, "AskForMonth"));
    options.AskForPrint = YesFromValue(ReadValue(kiv, "AskForPrint"));
    options.SaveEventOrder = YesFromValue(ReadValue(kiv, "SaveEventOrder"));
    options.MultiEvent = YesFromValue(ReadValue(kiv, "MultiEvent"));
    options.Task = TaskFromValue(ReadValue(kiv, "Task"));
    options.ComputerLog = LogFromValue(ReadValue(kiv, "ComputerLog"));
    options.AutoClientLogoff = LogFromValue(ReadValue(kiv, "AutoClientLogoff"));
    options.AutoComputerLogoff = LogFromValue(ReadValue(kiv, "AutoComputerLogoff"));
    options.Search = YesFromValue(ReadValue(kiv, "Search"));
    options.SortByDate = YesFromValue(ReadValue(kiv, "SortByDate"));
    ParseWeekend(ReadValue(kiv, "Weekend"), options.Weekend);
    kiv.ui().SetCursor(CursorKind::Arrow);
}

int SaveOptions(Program& kiv, WindowHandle window) {
    kiv.ui().SetCursor(CursorKind::Hourglass);
    const OptionsRecord& options = kiv.settings.Options;
    const KeyWrite writes[] = {
        {"Display", DisplayValue(options.Display), "Problems Saving Options Data"},
        {"Notice", NoticeValue(options.Notice), "Problems Saving Event Data"},
        {"SortByDate", YesValue(options.SortByDate), "Problems Saving Sort Data"},
        {"Search", YesValue(options.Search), "Problems Saving Search Data"},
        {"MultiEvent", YesValue(options.MultiEvent), "Problems Saving Multi-Event Data"},
        {"Task", TaskValue(options.Task), "Problems Saving Task Data"},
        {"ComputerLog", LogValue(options.ComputerLog), "Problems Saving Computer Log Data "},
        {"AutoComputerLogoff", LogValue(options.AutoComputerLogoff), "Problems Saving Auto-Computer Data"},
        {"AutoClientLogoff", LogValue(options.AutoClientLogoff), "Problems Saving Task Data"},
        {"AskForMonth", YesValue(options.AskForMonth), "Problems Saving Month Display Data"},
        {"AskForPrint", YesValue(options.AskForPrint), "Problems Saving Print Request Data"},
        {"SaveEventOrder", YesValue(options.SaveEventOrder), "Problems Saving Event Order Data"},
        {"Weekend", FormatWeekend(options.Weekend), "Problems Saving Weekend Data"},
    };
    // Every key in one replace of the file, so that a save (the first start's among them)
    // that is cut short leaves the old options or the new ones, never a part. Only when
    // that fails is each key tried alone, so that the user hears which ones failed.
    std::vector<std::pair<std::string, std::string>> keys;
    for (const KeyWrite& write : writes) keys.emplace_back(write.key, write.value);
    int result = 1;
    if (!kiv.privateProfile().WriteStrings(kSection, keys)) {
        for (const KeyWrite& write : writes) {
            if (!WriteKey(kiv, window, write)) result = 0;
        }
    }
    kiv.ui().SetCursor(CursorKind::Arrow);
    return result;
}

void SetFirstRunOptions(Program& kiv) {
    OptionsRecord& options = kiv.settings.Options;
    options.Notice = 1;
    options.Display = Standard;
    options.Search = 1;
    options.AskForMonth = 1;
    options.MultiEvent = 0;
    for (std::int16_t& flag : options.Weekend) flag = 0;
    options.Weekend[0] = 1;
    options.Weekend[6] = 1;
}

}  // namespace kiv
