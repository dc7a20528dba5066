#include "resources/caption.h"
#include "timelog/clients.h"

#include <algorithm>

#include "app/program.h"
#include "common/number_text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/ui/ui.h"
#include "settings/options.h"
#include "timelog/client_dialogs.h"
#include "timelog/client_file.h"
#include "timelog/job_menu.h"
#include "timelog/time_log_record.h"
#include "timelog/timelog_commands.h"

namespace kiv {

namespace {

// LastClientNumber's value is read into a buffer of this size, terminator included.
constexpr std::size_t kLastClientBufferSize = 30;

void ForgetLoggedOnClient(Program& kiv) {
    ClearClient(kiv.timelog.LoggedOnClient);
    ClearClient(kiv.timelog.CurrentClient);
}

// Logs the logged-on client off. When the log-off could not be written the user is told
// and the client stays logged on, as its work log says.
bool LogOffClient(Program& kiv, WindowHandle window) {
    if (WriteClientLog(kiv, kiv.timelog.LoggedOnClient, ActionLogOff) != ActionLogOff) {
        TellTimeNotLogged(kiv, window);
        return false;
    }
    ForgetLoggedOnClient(kiv);
    return true;
}

// Logs CurrentClient on. When the log-on could not be written the user is told and no
// client is logged on.
bool LogOnCurrentClient(Program& kiv, WindowHandle window) {
    if (WriteClientLog(kiv, kiv.timelog.CurrentClient, ActionLogOn) != ActionLogOn) {
        kiv.timelog.ClientLoggedOn = 0;
        ForgetLoggedOnClient(kiv);
        TellTimeNotLogged(kiv, window);
        return false;
    }
    kiv.timelog.LoggedOnClient = kiv.timelog.CurrentClient;
    return true;
}

void AfterWorkChange(Program& kiv, WindowHandle window) {
    RefreshJobMenu(kiv, window);
    RefreshWorkLine(kiv, window);
}

// Reads client n into CurrentClient; false for a record that cannot be read or a client
// deleted meanwhile.
bool ReadLiveClient(Program& kiv, std::int32_t n) {
    return n > 0 && ReadClient(kiv, n) == 1 && kiv.timelog.CurrentClient.inUse != 0;
}

// Writes the record as client n, under the data folder's lock, provided client n still is
// what was read before the dialog (another copy of Kiv may have changed it meanwhile).
// CurrentClient holds the record written afterwards.
bool RewriteUnchangedClient(Program& kiv, std::int32_t n, const ClientRecord& read, ClientRecord record) {
    std::unique_ptr<FolderLock> lock = kiv.files().LockFolder();
    bool unchanged = lock && ReadClient(kiv, n) == 1 && kiv.timelog.CurrentClient == read;
    kiv.timelog.CurrentClient = record;
    return unchanged && RewriteClient(kiv, n) == 1;
}

// The new client in CurrentClient, appended under the data folder's lock: its job number,
// or 0 when it did not reach the file.
std::int32_t AppendNewClient(Program& kiv) {
    std::unique_ptr<FolderLock> lock = kiv.files().LockFolder();
    return lock ? AppendClient(kiv) : 0;
}

// Blanks client n under the data folder's lock, provided it still is what was read. The
// work log goes only once the blank record is in kiv.cli: a live client is never left
// without its log.
bool DeleteUnchangedClient(Program& kiv, std::int32_t n, const ClientRecord& read) {
    std::unique_ptr<FolderLock> lock = kiv.files().LockFolder();
    bool unchanged = lock && ReadClient(kiv, n) == 1 && kiv.timelog.CurrentClient == read;
    ClearClient(kiv.timelog.CurrentClient);
    if (!unchanged || RewriteClient(kiv, n) != 1) return false;
    if (read.number > 0) kiv.files().Remove(ClientLogName(read.number));
    return true;
}

void StampStartDate(ClientRecord& client, const LocalTime& now) {
    client.startYear = static_cast<std::int16_t>(now.year);
    client.startDay = static_cast<std::int8_t>(now.day);
    client.startMonth = static_cast<std::int8_t>(now.month);
    client.inUse = 1;
}

}  // namespace

int WriteClientLog(Program& kiv, const ClientRecord& client, std::int16_t action) {
    std::unique_ptr<FolderLock> lock = kiv.files().LockFolder();
    if (!lock) return -1;
    TimeLogRecord record = StampTimeLog(kiv.clock().Now(), action);
    if (!AppendTimeLog(kiv.files(), ClientLogName(client.number), record, true)) return -1;
    kiv.timelog.ClientLoggedOn = action == ActionLogOn ? 1 : 0;
    return action;
}

std::int32_t ParseLastClientNumber(const std::string& value) {
    if (value.empty()) return 0;
    return static_cast<std::int32_t>(std::clamp<long>(ReadNumber(value), INT32_MIN, INT32_MAX));
}

void RestoreLoggedOnClient(Program& kiv, std::int32_t n) {
    ForgetLoggedOnClient(kiv);
    kiv.timelog.ClientLoggedOn = 0;
    if (n <= 0 || !ReadLiveClient(kiv, n)) return;
    kiv.timelog.LoggedOnClient = kiv.timelog.CurrentClient;
    kiv.timelog.ClientLoggedOn = 1;
    if (kiv.settings.Options.AutoClientLogoff != 0) LogOnCurrentClient(kiv, kNoWindow);
}

std::string LoggedOnClientName(const Program& kiv) { return kiv.timelog.LoggedOnClient.name; }

// ---- Start-up and close -------------------------------------------------------------------

void LoadLastClient(Program& kiv) {
    std::string value = kiv.privateProfile().GetString("kiv", "LastClientNumber", "", kLastClientBufferSize);
    RestoreLoggedOnClient(kiv, ParseLastClientNumber(value));
}

// A profile that already reads as the number to save is left alone: no close rewrites
// kiv.ini for nothing.
int SaveLastClient(Program& kiv, WindowHandle mainWindow) {
    std::int32_t number = kiv.timelog.ClientLoggedOn != 0 ? kiv.timelog.LoggedOnClient.number : 0;
    Profile& profile = kiv.privateProfile();
    if (ParseLastClientNumber(profile.GetString("kiv", "LastClientNumber", "", kLastClientBufferSize)) == number)
        return 1;
    if (profile.WriteString("kiv", "LastClientNumber", std::to_string(number))) return 1;
    if (mainWindow != kNoWindow)
        kiv.ui().MessageBox(mainWindow, "Problems Saving Client Logoff Data", kKivCaption, MbIcon::Information,
                            MbButtons::Ok);
    return 0;
}

// With AutoClientLogoff the client's work stops at the close and starts again at the next
// start-up: it is logged off, but stays the client LastClientNumber names.
void ClientLogOnClose(Program& kiv, WindowHandle mainWindow) {
    TimeLogState& t = kiv.timelog;
    if (kiv.settings.Options.AutoClientLogoff == 0 || t.ClientLoggedOn == 0 || t.ClientLoggedOffAtClose) return;
    ClientRecord client = t.LoggedOnClient;
    LogOffClient(kiv, mainWindow);
    t.LoggedOnClient = client;
    t.ClientLoggedOn = 1;
    t.ClientLoggedOffAtClose = true;
}

// ---- The Job menu ---------------------------------------------------------------------

void OnClientLogOn(Program& kiv, WindowHandle mainWindow) {
    kiv.app.OperationMode = ModeLogOn;
    int picked = RunClientListDialog(kiv, mainWindow);
    kiv.app.OperationMode = ModeNone;
    if (picked != 1) return;
    bool free = kiv.timelog.ClientLoggedOn == 0 || LogOffClient(kiv, mainWindow);
    if (free && ReadLiveClient(kiv, kiv.app.SelectedRecord)) LogOnCurrentClient(kiv, mainWindow);
    AfterWorkChange(kiv, mainWindow);
}

void OnClientLogOff(Program& kiv, WindowHandle mainWindow) {
    if (kiv.timelog.ClientLoggedOn == 0) return;
    LogOffClient(kiv, mainWindow);
    AfterWorkChange(kiv, mainWindow);
}

// New clients one after another, until the user cancels.
void OnCreateClient(Program& kiv, WindowHandle mainWindow) {
    ClientRecord& client = kiv.timelog.CurrentClient;
    for (;;) {
        ClearClient(client);
        kiv.app.OperationMode = ModeAdd;
        if (RunClientTypeDialog(kiv, mainWindow) != 1 || RunClientDialog(kiv, mainWindow) != 1) break;
        StampStartDate(client, kiv.clock().Now());
        std::int32_t n = AppendNewClient(kiv);
        if (n == 0) {
            TellClientNotSaved(kiv, mainWindow);
            break;
        }
        kiv.app.SelectedRecord = n;
    }
    kiv.app.OperationMode = ModeNone;
}

// Edits the logged-on client; the "Work" line shows a changed name at once.
void OnEditClient(Program& kiv, WindowHandle mainWindow) {
    if (kiv.timelog.ClientLoggedOn == 0) return;
    kiv.app.OperationMode = ModeEdit;
    std::int32_t n = kiv.timelog.LoggedOnClient.number;
    if (ReadLiveClient(kiv, n)) {
        ClientRecord read = kiv.timelog.CurrentClient;
        if (RunClientDialog(kiv, mainWindow) == 1) {
            if (RewriteUnchangedClient(kiv, n, read, kiv.timelog.CurrentClient)) {
                kiv.timelog.LoggedOnClient = kiv.timelog.CurrentClient;
                RefreshWorkLine(kiv, mainWindow);
            } else {
                TellClientNotSaved(kiv, mainWindow);
            }
        }
    }
    kiv.app.OperationMode = ModeNone;
}

// The record stays, blanked, so that the number is never given out again.
void OnDeleteClient(Program& kiv, WindowHandle mainWindow) {
    kiv.app.OperationMode = ModeDelete;
    bool confirmed = false;
    std::int32_t n = -1;
    ClientRecord read;
    if (RunClientListDialog(kiv, mainWindow) == 1 && ReadLiveClient(kiv, n = kiv.app.SelectedRecord)) {
        read = kiv.timelog.CurrentClient;
        confirmed = RunClientDialog(kiv, mainWindow) == 1;
    }
    kiv.app.OperationMode = ModeNone;
    if (confirmed && !DeleteUnchangedClient(kiv, n, read)) TellClientNotDeleted(kiv, mainWindow);
}

void OnAutoWorkLogOff(Program& kiv, WindowHandle mainWindow) {
    std::int16_t& option = kiv.settings.Options.AutoClientLogoff;
    option = option == 0 ? 1 : 0;
    RefreshJobMenu(kiv, mainWindow);
    SaveOptions(kiv, mainWindow);
    RefreshWorkLine(kiv, mainWindow);
}

}  // namespace kiv
