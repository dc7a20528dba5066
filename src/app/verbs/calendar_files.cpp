#include "app/verbs/calendar_files.h"

#include <cstdio>
#include <ctime>

#include "platform/files.h"
#include "platform/modules.h"

namespace kiv {

namespace {

std::string RecordBytes(const std::vector<EventRecord>& events) {
    std::string bytes;
    for (const EventRecord& e : events) {
        EventBytes b = EncodeEvent(e);
        bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return bytes;
}

std::string Taken(const KivIcalFunctions& ical, KivIcalBytes& bytes) {
    std::string text(bytes.data ? bytes.data : "", bytes.size);
    ical.release(&bytes);
    return text;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

}  // namespace

const KivIcalFunctions* Calendars(VerbContext& c, std::string_view verb) {
    std::string why;
    auto entry = reinterpret_cast<KivIcalEntry>(LoadModuleEntry(kIcalModuleFile, kIcalModuleEntry, &why));
    const KivIcalFunctions* functions = entry ? entry() : nullptr;
    if (!functions || functions->version != kKivIcalVersion) {
        c.Fail(verb,
               "iCalendar is not available: " + (entry ? kIcalModuleFile + std::string(" is of another Kiv") : why));
        return nullptr;
    }
    return functions;
}

IcalExport ExportThrough(const KivIcalFunctions& ical, const std::vector<EventRecord>& events, const std::string& stamp) {
    std::string bytes = RecordBytes(events);
    KivIcalBytes calendar{}, report{};
    IcalExport result;
    result.exported = ical.exportEvents(reinterpret_cast<const unsigned char*>(bytes.data()), events.size(),
                                        stamp.c_str(), &calendar, &report);
    result.text = Taken(ical, calendar);
    result.report = LinesOf(Taken(ical, report));
    return result;
}

IcalImport ImportThrough(const KivIcalFunctions& ical, const std::string& text, const std::vector<EventRecord>& existing) {
    std::string bytes = RecordBytes(existing);
    KivIcalBytes records{}, report{};
    KivIcalCounts counts{};
    ical.importEvents(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), existing.size(),
                      &records, &report, &counts);
    IcalImport result;
    std::string got = Taken(ical, records);
    for (std::size_t at = 0; at + kEventRecordSize <= got.size(); at += kEventRecordSize) {
        EventRecord e;
        DecodeEvent(reinterpret_cast<const std::uint8_t*>(got.data() + at), e);
        result.events.push_back(e);
    }
    result.report = LinesOf(Taken(ical, report));
    result.imported = counts.imported, result.changed = counts.changed, result.skipped = counts.skipped;
    result.readable = counts.readable != 0;
    return result;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[24];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool WriteWholeFile(Files& files, const std::string& path, const std::string& text) {
    std::string temporary = path + ".kiv-tmp";
    FileHandle file = files.Create(temporary);
    if (file == kFileError) return false;
    bool written = files.Write(file, text.data(), text.size()) == static_cast<std::int64_t>(text.size());
    written = files.Flush(file) && written;
    written = files.Close(file) && written;
    if (written && files.Replace(temporary, path)) return true;
    files.Remove(temporary);
    return false;
}

namespace {

// Standard input through stdio: the iostreams are left out of Kiv, whose every start would
// otherwise set them up.
std::optional<std::string> ReadStandardInput() {
    std::string text;
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) text.append(block, got);
    if (std::ferror(stdin)) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> ReadWholeFile(Files& files, const std::string& path) {
    if (path == "-") return ReadStandardInput();
    FileHandle file = files.Open(path, OpenMode::Read);
    if (file == kFileError) return std::nullopt;
    std::string text;
    char block[65536];
    std::int64_t got;
    while ((got = files.Read(file, block, sizeof block)) > 0) text.append(block, static_cast<std::size_t>(got));
    files.Close(file);
    if (got < 0) return std::nullopt;
    return text;
}

}  // namespace kiv
