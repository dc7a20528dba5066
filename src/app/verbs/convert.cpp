// kiv convert: the event files of an older format converted as Kiv's start converts them,
// under the data folder's lock, without its questions.
#include <memory>

#include "app/program.h"
#include "app/verbs/verb_table.h"
#include "platform/files.h"
#include "store/data_files.h"

namespace kiv {

int RunConvertVerb(VerbContext& c, std::span<const std::string> arguments) {
    VerbArguments args = ReadArguments(arguments, {}, {});
    if (!args.error.empty() || !args.words.empty()) return c.Refuse("convert", ArgumentRefusal(args));
    Files& files = c.kiv.files();
    const EventFileCheck events = CheckEventFile(files, kEventFileName);
    const EventFileCheck saved = CheckEventFile(files, kSavedEventFileName);
    const bool eventsOld = events.state == EventFileState::OldFormat;
    const bool savedOld = saved.state == EventFileState::OldFormat;
    // Anything but the current or an older format is no file to convert: the usual reason.
    if (!eventsOld)
        if (std::optional<int> refused = CheckEventFileFor(c, "convert", EventFileKind::Events)) return *refused;
    if (!eventsOld && !savedOld) {
        c.err += "kiv convert: the event files in " + c.dataFolder + " are of the current format: nothing to convert\n";
        return kVerbDone;
    }
    bool converted = false;
    {
        std::unique_ptr<FolderLock> lock = files.LockFolder();
        if (!lock) {
            if (!files.FolderWritable()) return c.Fail("convert", "The Data Folder Cannot Be Written: " + c.dataFolder);
            return c.Fail("convert", "Another Copy Of Kiv Is Using Your Data Files: Your Data Was NOT Converted");
        }
        // The formats are read again under the lock: another copy may have converted meanwhile.
        converted = ConvertEventFiles(files);
    }
    if (!converted)
        return c.Fail("convert", "Your Data Was NOT Converted: the files in " + c.dataFolder + " are as they were");
    if (eventsOld)
        c.out += "Converted " + FileInFolder(c, kEventFileName) + " from format " + std::to_string(events.format) + "\n";
    if (savedOld)
        c.out += "Converted " + FileInFolder(c, kSavedEventFileName) + " from format " + std::to_string(saved.format) +
                 "\n";
    return kVerbDone;
}

}  // namespace kiv
