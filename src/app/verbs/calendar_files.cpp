/*
 * Passes events and calendar text between Kiv and a separately loaded calendar module through a
 * table of functions. Events cross as encoded records laid end to end, and the module answers in
 * byte buffers that are copied into strings and released at once. For writing, the head comes from
 * the constructor, then the text of each event, then the tail, which closes the writer. For
 * reading, the text is parsed once and can then be sorted out against different sets of existing
 * events. Both classes keep a reference to the function table, which must outlive them.
 */
#include "app/verbs/calendar_files.h"

#include <cstdio>
#include <ctime>

#include "platform/files.h"
#include "platform/modules.h"

namespace kiv {

namespace {

// No header or count is included, so the caller passes the number of events beside the bytes.
std::string RecordBytes(const std::vector<EventRecord>& events) {
    std::string bytes;
    bytes.reserve(events.size() * kEventRecordSize);
    for (const EventRecord& e : events) {
        EventBytes b = EncodeEvent(e);
        bytes.append(reinterpret_cast<const char*>(b.data()), b.size());
    }
    return bytes;
}

// Each buffer the module fills must pass through here exactly once, since this releases it. The
// copy goes by size, not up to a zero byte, because the change flags are themselves zero bytes.
std::string Taken(const KivIcalFunctions& ical, KivIcalBytes& bytes) {
    std::string text(bytes.data ? bytes.data : "", bytes.size);
    ical.release(&bytes);
    return text;
}

// Adds to the list without clearing it. "a\nb\n" gives "a" and "b" with no empty line at the end,
// while an empty line in the middle is kept.
void AddLines(const std::string& text, std::vector<std::string>& lines) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
}

}  // namespace

// On null the failure has already been reported through Fail, so the caller only has to stop.
const KivIcalFunctions* Calendars(VerbContext& c, std::string_view verb) {
    std::string why;
    auto functions = LoadModuleTable<KivIcalFunctions>(kIcalModuleFile, kIcalModuleEntry, kKivIcalVersion, &why);
    if (!functions) c.Fail(verb, "iCalendar is not available: " + why);
    return functions;
}

CalendarWriter::CalendarWriter(const KivIcalFunctions& ical, const std::string& stampUtc) : ical_(ical) {
    KivIcalBytes head{};
    writer_ = ical.openWriter(stampUtc.c_str(), &head);
    head_ = Taken(ical, head);
}

// Closes a writer that was abandoned before Tail, dropping the text of the tail.
CalendarWriter::~CalendarWriter() {
    if (writer_) Tail();
}

// Must come before Tail, which gives up the writer. Report lines are added after those of earlier
// events.
std::string CalendarWriter::Event(const EventRecord& event, std::vector<std::string>& report) {
    EventBytes record = EncodeEvent(event);
    KivIcalBytes text{}, lines{};
    ical_.writeEvent(writer_, record.data(), &text, &lines);
    AddLines(Taken(ical_, lines), report);
    return Taken(ical_, text);
}

// Call it once: clearing writer_ keeps the destructor from closing the same writer again. The
// count of exported events stays 0 until this point.
std::string CalendarWriter::Tail() {
    KivIcalBytes tail{};
    exported_ = ical_.closeWriter(writer_, &tail);
    writer_ = nullptr;
    return Taken(ical_, tail);
}

CalendarReading::CalendarReading(const KivIcalFunctions& ical, const std::string& text)
    : ical_(ical), reading_(ical.readCalendar(text.data(), text.size())) {}

CalendarReading::~CalendarReading() { ical_.freeReading(reading_); }

// The reading itself is left unchanged, so a caller can repeat this with a fresh list of events.
IcalImport CalendarReading::SortOut(const std::vector<EventRecord>& existing) const {
    std::string bytes = RecordBytes(existing);
    KivIcalBytes records{}, changed{}, report{}, refusal{};
    KivIcalCounts counts{};
    ical_.sortOut(reading_, reinterpret_cast<const unsigned char*>(bytes.data()), existing.size(), &records, &changed,
                  &report, &refusal, &counts);
    IcalImport result;
    std::string got = Taken(ical_, records), flags = Taken(ical_, changed);
    // The flags run parallel to the records, one byte each. An incomplete record at the end is
    // ignored, and a record without a flag counts as unchanged: with three records and two flags,
    // the third is unchanged.
    for (std::size_t at = 0, i = 0; at + kEventRecordSize <= got.size(); at += kEventRecordSize, ++i) {
        EventRecord e;
        DecodeEvent(reinterpret_cast<const std::uint8_t*>(got.data() + at), e);
        result.events.push_back(e);
        result.eventChanged.push_back(i < flags.size() && flags[i] != 0);
    }
    AddLines(Taken(ical_, report), result.report);
    result.refusal = Taken(ical_, refusal);
    result.imported = counts.imported, result.changed = counts.changed, result.skipped = counts.skipped;
    result.readable = counts.readable != 0;
    return result;
}

namespace {

// Standard input through stdio: the iostreams are left out of Kiv, whose every start would
// otherwise set them up.
std::optional<std::string> ReadStandardInput() {
    std::string text;
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, stdin)) > 0) text.append(block, got);
    // A read of no bytes means either the end or an error; only the end may return the text, or a
    // partial calendar would pass as whole.
    if (std::ferror(stdin)) return std::nullopt;
    return text;
}

}  // namespace

std::optional<std::string> ReadCalendarFile(Files& files, const std::string& path) {
    if (path == "-") return ReadStandardInput();
    return ReadWholeFile(files, path);
}

}  // namespace kiv
