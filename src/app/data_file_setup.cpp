#include "app/data_file_setup.h"

#include <memory>
#include <string>

#include "common/folder_lock.h"
#include "platform/ui/ui.h"
#include "resources/caption.h"
#include "settings/options.h"
#include "store/data_files.h"
#include "store/event_file.h"

namespace kiv {

namespace {

const char* const kNotCreatedText = "Your Data Files Were NOT Created";

// The create step of a first start: the event file with its header, then the first-run
// options saved whole. True only when both worked.
bool CreateFirstFiles(Program& kiv, WindowHandle owner) {
    Ui& ui = kiv.ui();
    ui.SetCursor(CursorKind::Hourglass);
    bool created = false;
    // Under the lock; another copy of Kiv at its first start may have made the file
    // meanwhile, and then it is used. The options are saved after the lock is let go: a
    // failure to save them shows boxes.
    if (std::unique_ptr<FolderLock> lock = LockDataFolder(kiv, owner, kNotCreatedText))
        created = FileOpens(kiv.files(), kEventFileName) || CreateEventFile(kiv.files());
    bool saved = false;
    if (created) {
        SetFirstRunOptions(kiv);
        saved = SaveOptions(kiv, owner) == 1;
    }
    ui.SetCursor(CursorKind::Arrow);
    return created && saved;
}

// The missing event file: ask, create it, or make the program quit (false).
bool OfferNewEventFile(Program& kiv, WindowHandle owner) {
    Ui& ui = kiv.ui();
    ui.Beep();
    int answer = ui.MessageBox(owner, "Data File NOT Located. Create It ?", kKivCaption, MbIcon::Question,
                               MbButtons::OkCancel);
    if (answer == IDOK && CreateFirstFiles(kiv, owner)) return true;
    ui.MessageBox(owner, "Data/Option File MUST Be Created", kKivCaption, MbIcon::Stop, MbButtons::Ok);
    return false;
}

// The companion files a first start (or a start after one was lost) makes, under the lock.
// Like a companion file that cannot be made, they are skipped while another copy of Kiv
// keeps the lock (that copy makes them, or the next start does).
void MakeMissingCompanionFiles(Files& files, bool missing) {
    if (!missing) return;
    if (std::unique_ptr<FolderLock> lock = files.LockFolder()) CreateCompanionFiles(files);
}

// "kiv.d8a" is there but does not open: a folder, a FIFO or a device under its name, or a
// file Kiv may not read. It is left alone, and Kiv quits.
void ReportUnusableEventFile(Program& kiv, WindowHandle owner) {
    kiv.ui().MessageBox(owner, "Data File Located, But It Could NOT Be Opened", kKivCaption, MbIcon::Stop, MbButtons::Ok);
}

}  // namespace

std::int32_t PrepareDataFiles(Program& kiv, WindowHandle owner) {
    Files& files = kiv.files();
    // Each file is opened once to learn what start-up needs of it.
    DataFilesFound found = FindDataFiles(files);
    std::int32_t records = 0;
    if (!found.eventsOpen) {
        if (files.Exists(kEventFileName)) {
            ReportUnusableEventFile(kiv, owner);
            return -1;
        }
        if (!OfferNewEventFile(kiv, owner)) return -1;
    } else if (found.NeedConverting()) {
        // Each file's format is its own: a conversion cut short between the two files leaves
        // "kiv.d8a" converted and "kiv.sav" not, and the next start converts "kiv.sav".
        if (ConvertOldFiles(kiv, owner) == 0) return -1;
        records = CountEventRecords(files);
    } else {
        records = found.eventRecords;
    }
    MakeMissingCompanionFiles(files, found.CompanionMissing());
    return records;
}

int ConvertOldFiles(Program& kiv, WindowHandle owner) {
    Ui& ui = kiv.ui();
    ui.Beep();
    int answer = ui.MessageBox(owner, "An OLD Data Format Was Located. Convert It ?", kKivCaption, MbIcon::Question,
                               MbButtons::OkCancel);
    bool converted = false;
    if (answer == IDOK) {
        ui.SetCursor(CursorKind::Hourglass);
        // Under the lock each file's format is read again: another copy of Kiv may have
        // converted it meanwhile.
        if (std::unique_ptr<FolderLock> lock = LockDataFolder(kiv, owner, "Your Data Was NOT Converted"))
            converted = ConvertEventFiles(kiv.files());
        ui.SetCursor(CursorKind::Arrow);
    }
    if (!converted) {
        ui.MessageBox(owner, "Your Data Must Be Converted Before You Proceed", kKivCaption, MbIcon::Exclamation,
                      MbButtons::Ok);
    }
    return converted ? 1 : 0;
}

}  // namespace kiv
