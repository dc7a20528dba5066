// kiv export: the events of the event (or old-event) file as one iCalendar file.
//
// The calendar is written one event at a time as the event file is read, so its size never
// has to fit in memory. A regular file (or a new name) is replaced whole: the calendar goes to
// a temporary file of its own beside it, made new (never through a symbolic link), and is
// renamed over the name, which replaces a symbolic link itself rather than the file it
// points to. A FIFO, a character device and "-" (standard output) are written directly.
// Kiv's own files of the data folder are never a target.
#include <array>
#include <cstdlib>

#include "app/program.h"
#include "app/verbs/calendar_files.h"
#include "app/verbs/verb_table.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "store/data_files.h"
#include "store/sync_state.h"
#include "store/whole_file.h"
#include "ticklers/tickler_file.h"

namespace kiv {

namespace {

// The temporary files of exports: ".kiv-export-PID.tmp", in the folder of the target.
constexpr const char* kExportTempPrefix = ".kiv-export-";
constexpr const char* kExportTempSuffix = ".tmp";

std::string FolderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsWorkLogName(const std::string& name) {
    if (name.size() < 6 || name[0] != 'C' || name.compare(name.size() - 4, 4, ".clm") != 0) return false;
    for (std::size_t i = 1; i + 4 < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

constexpr std::array<const char*, 9> kRecordFileNames = {kEventFileName,       kSavedEventFileName, kTicklerFileName,
                                                         kComputerLogFileName, kClientFileName,     "kiv.ini",
                                                         kFolderLockName,      kTempFileName,       kSyncStateFileName};

bool IsRecordFileName(const std::string& name) {
    for (const char* own : kRecordFileNames)
        if (name == own) return true;
    return IsWorkLogName(name);
}

// Whether the target is one of Kiv's own files: a record file's name in the data folder
// however the folder is named, another name of one of them, or the private profile.
bool IsKivsOwnFile(VerbContext& c, const std::string& target) {
    Files& data = c.kiv.files();
    auto folder = c.callerFiles.IdentityOf(FolderOf(target), true);
    if (folder && folder == data.IdentityOf(".", true) && IsRecordFileName(BaseOf(target))) return true;
    auto file = c.callerFiles.IdentityOf(target, false);
    if (!file) return false;
    for (const char* own : kRecordFileNames)
        if (file == data.IdentityOf(own, false)) return true;
    return file == c.callerFiles.IdentityOf(PrivateProfilePath(), false);
}

// Temporary files of exports to this folder whose writer is gone.
void RemoveLeftoverTemporaries(Files& files, const std::string& folder) {
    const std::string prefix = kExportTempPrefix, suffix = kExportTempSuffix;
    for (const std::string& name : files.NamesIn(folder, prefix)) {
        // .kiv-export-PID.tmp followed by the random part of the temporary's name (or not,
        // as an older Kiv named it).
        std::size_t digits = name.find_first_not_of("0123456789", prefix.size());
        if (digits == std::string::npos || digits == prefix.size()) continue;
        std::string rest = name.substr(digits);
        if (rest != suffix && rest.compare(0, suffix.size() + 1, suffix + ".") != 0) continue;
        long number = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        if (number == ThisProcessId() || !ProcessRuns(number)) files.Remove(InFolder(folder, name));
    }
}

// Writes the calendar into the open file in pieces of about 64 KB: the head, each event of
// the file in order, the tail.
class CalendarStream {
public:
    CalendarStream(Files& files, FileHandle file) : files_(files), file_(file) {}

    bool Put(const std::string& text) {
        pending_ += text;
        return pending_.size() < kPiece || Flush();
    }
    bool Flush() {
        std::size_t done = 0;
        while (done < pending_.size()) {
            std::int64_t n = files_.Write(file_, pending_.data() + done, pending_.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        pending_.clear();
        return true;
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;
    Files& files_;
    FileHandle file_;
    std::string pending_;
};

struct Written {
    int events = 0;    // in use in the event file
    int exported = 0;  // written to the calendar
};

bool WriteCalendar(VerbContext& c, const KivIcalFunctions& ical, EventFileKind which, Files& files, FileHandle file,
                   Written& written, std::vector<std::string>& report) {
    CalendarStream stream(files, file);
    CalendarWriter writer(ical, IcalUtcStampNow());
    if (!stream.Put(writer.head())) return false;
    EventScan scan(c.kiv, which);
    for (std::int32_t n; scan.Next(n);) {
        if (c.kiv.store.CurrentEvent.inUse == 0) continue;
        ++written.events;
        if (!stream.Put(writer.Event(c.kiv.store.CurrentEvent, report))) return false;
    }
    bool whole = stream.Put(writer.Tail()) && stream.Flush();
    written.exported = writer.exported();
    return whole;
}

}  // namespace

int RunExportVerb(VerbContext& c, std::span<const std::string> arguments) {
    constexpr std::array<std::string_view, 1> flags = {"old"};
    VerbArguments args = ReadArguments(arguments, {}, flags);
    if (!args.error.empty()) return c.Refuse("export", args.error);
    if (args.words.size() != 1) return c.Refuse("export", "name one file to write, or - for standard output");
    EventFileKind which = args.Has("old") ? EventFileKind::Saved : EventFileKind::Events;
    if (std::optional<int> refused = CheckEventFileFor(c, "export", which)) return *refused;
    const std::string& target = args.words.front();
    if (target != "-" && IsKivsOwnFile(c, target))
        return c.Refuse("export", "refusing to overwrite Kiv's own file " + target);
    const KivIcalFunctions* ical = Calendars(c, "export");
    if (!ical) return kVerbFailed;

    Files& files = c.callerFiles;
    Written written;
    std::vector<std::string> report;
    bool done = false;
    NameKind kind = target == "-" ? NameKind::CharacterDevice : files.KindOf(target);
    if (target == "-" || kind == NameKind::Fifo || kind == NameKind::CharacterDevice) {
        FileHandle file = target == "-" ? files.StandardOutput() : files.OpenStream(target);
        if (file == kFileError) return c.Fail("export", "cannot write " + target);
        done = WriteCalendar(c, *ical, which, files, file, written, report);
        done = files.Close(file) && done;
    } else if (kind == NameKind::Missing || kind == NameKind::Regular || kind == NameKind::SymbolicLink) {
        std::string folder = FolderOf(target);
        RemoveLeftoverTemporaries(files, folder);
        std::string temporary = InFolder(folder, kExportTempPrefix + std::to_string(ThisProcessId()) + kExportTempSuffix);
        done = WriteWholeFileFrom(
            files, target, temporary,
            [&](FileHandle file) { return WriteCalendar(c, *ical, which, files, file, written, report); },
            WholeFileTarget::ReplaceOld);
    } else {
        return c.Fail("export", "cannot write " + target + ": it is no file a calendar can be written to");
    }
    for (const std::string& line : report) c.err += "kiv export: " + line + "\n";
    if (!done) return c.Fail("export", "cannot write " + target);
    c.err += "Exported " + std::to_string(written.exported) + " of " + std::to_string(written.events) + " events\n";
    return kVerbDone;
}

}  // namespace kiv
