// The daily check without a login: a systemd user timer and the service it starts, which
// runs "kiv notify" once a day, and at the next resume or boot for a day that was missed
// (Persistent=true). The units are written into $XDG_CONFIG_HOME/systemd/user/ and the
// user's service manager, when one runs, is asked to load and enable them.
#pragma once

#include <string>
#include <vector>

namespace kiv {

inline constexpr const char* kDailyTimerName = "io.github.kiv.Kiv-daily.timer";
inline constexpr const char* kDailyServiceName = "io.github.kiv.Kiv-daily.service";

// $XDG_CONFIG_HOME/systemd/user ("" when no home folder is known).
std::string UserUnitFolder();

// One word of an ExecStart line, quoted as systemd reads it ("%" and "$" doubled).
std::string QuoteUnitArgument(const std::string& argument);

std::string DailyTimerText();
// The service that runs program with arguments; "" when one holds a control character.
std::string DailyServiceText(const std::string& program, const std::vector<std::string>& arguments);

// Whether the user's service manager runs (its private socket is in $XDG_RUNTIME_DIR).
bool UserManagerRuns();

// Runs systemctl --user with the arguments; true when it succeeded. error receives what it
// said on failure.
bool RunUserSystemctl(const std::vector<std::string>& arguments, std::string* error);

}  // namespace kiv
