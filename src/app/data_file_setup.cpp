#include "app/data_file_setup.h"

#include <algorithm>
#include <string>

#include "common/number_text.h"
#include "platform/ui/ui.h"
#include "settings/options.h"
#include "store/data_files.h"
#include "store/event_file.h"

namespace kiv {

namespace {

const std::string kCaption = "Date Kiv";

// The create step of a first start: the event file with its header, then the first-run
// options saved whole. True only when both worked.
bool CreateFirstFiles(Program& kiv, WindowHandle owner) {
    Ui& ui = kiv.ui();
    ui.SetCursor(CursorKind::Hourglass);
    bool created = CreateEventFile(kiv.files());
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
    int answer = ui.MessageBox(owner, "Data File NOT Located. Create It ?", kCaption, MbIcon::Question,
                               MbButtons::OkCancel);
    if (answer == IDOK && CreateFirstFiles(kiv, owner)) return true;
    ui.MessageBox(owner, "Data/Option File MUST Be Created", kCaption, MbIcon::Stop, MbButtons::Ok);
    return false;
}

// The decimal number the header's notice starts with; 0 when the header cannot be read
// whole (an empty or truncated file), however many of its bytes arrived.
int EventFileVersion(Program& kiv) {
    if (ReadEvent(kiv, 0) != 1) return 0;
    long version = ReadNumber(kiv.store.CurrentEvent.notice);
    return static_cast<int>(std::clamp<long>(version, -1000000, 1000000));
}

}  // namespace

std::int32_t PrepareDataFiles(Program& kiv, WindowHandle owner) {
    Files& files = kiv.files();
    std::int32_t records = 0;
    if (!FileOpens(files, kEventFileName)) {
        if (!OfferNewEventFile(kiv, owner)) return -1;
    } else {
        int version = EventFileVersion(kiv);
        if (version != kCurrentEventFormat && ConvertOldFiles(kiv, owner, version) == 0) return -1;
        records = CountEventRecords(files);
    }
    CreateCompanionFiles(files);
    return records;
}

int ConvertOldFiles(Program& kiv, WindowHandle owner, int version) {
    Ui& ui = kiv.ui();
    ui.Beep();
    int answer = ui.MessageBox(owner, "An OLD Data Format Was Located. Convert It ?", kCaption, MbIcon::Question,
                               MbButtons::OkCancel);
    bool converted = false;
    if (answer == IDOK) {
        ui.SetCursor(CursorKind::Hourglass);
        converted = ConvertEventFiles(kiv.files(), version);
        ui.SetCursor(CursorKind::Arrow);
    }
    if (!converted) {
        ui.MessageBox(owner, "Your Data Must Be Converted Before You Proceed", kCaption, MbIcon::Exclamation,
                      MbButtons::Ok);
    }
    return converted ? 1 : 0;
}

}  // namespace kiv
