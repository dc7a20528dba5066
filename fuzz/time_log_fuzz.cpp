// A time log (kiv.cot or a client's C<number>.clm) of any bytes, measured against a plain
// model of it: the whole 10-byte records from byte 0, a partial tail never one of them;
// then the listing of those records. Input: one byte of settings (bits 0-2: DateOrder 1
// to 8; bit 3: the 24-hour clock; bit 4: the computer log's total; bit 5: no file at
// all; bit 6: an append may create the log), the date separator, then the log's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/fuzz_check.h"
#include "support/memory_files.h"
#include "timelog/log_lines.h"
#include "timelog/time_log_record.h"
#include "timelog/timelog_state.h"

namespace kiv::fuzz {
namespace {

using Bytes = MemoryFiles::Bytes;

const std::string kLogName = "C7.clm";

std::vector<TimeLogRecord> WholeRecords(const Bytes& file) {
    std::vector<TimeLogRecord> records;
    for (std::size_t at = 0; at + kTimeLogRecordSize <= file.size(); at += kTimeLogRecordSize)
        records.push_back(DecodeTimeLog(file.data() + at));
    return records;
}

void CheckReads(const Bytes* file, const std::vector<TimeLogRecord>& model) {
    MemoryFiles files;
    if (file) files.Put(kLogName, *file);
    std::vector<TimeLogRecord> records{TimeLogRecord{}};
    Require(ReadTimeLog(files, kLogName, records) == (file != nullptr), "the log opens exactly when it is there");
    Require(records == model, "a read gives every whole record and nothing else");
    Require(LastLogAction(files, kLogName) == (model.empty() ? 0 : model.back().action),
            "the last action is the last whole record's");
    Require(files.OpenHandles() == 0, "no read leaves the log open");
}

void CheckAppend(const Bytes* file, std::vector<TimeLogRecord> model, bool create) {
    MemoryFiles files;
    if (file) files.Put(kLogName, *file);
    TimeLogRecord added;
    added.minute = 59;
    added.hour = 23;
    added.year = 2026;
    added.day = 31;
    added.month = 12;
    added.action = ActionLogOff;
    const bool appends = file != nullptr || create;
    Require(AppendTimeLog(files, kLogName, added, create) == appends,
            "an append succeeds exactly on a log there or made");
    if (appends) model.push_back(added);
    const Bytes* after = files.Find(kLogName);
    Require(appends ? after && after->size() == model.size() * kTimeLogRecordSize : after == nullptr,
            "an append goes over a partial tail, after the last whole record");
    if (after) Require(WholeRecords(*after) == model, "an append keeps every whole record before it");
    Require(files.OpenHandles() == 0, "an append leaves the log closed");
}

void CheckListing(const std::vector<TimeLogRecord>& model, const LogFormats& formats, bool computerLog) {
    const std::vector<std::string> lines = BuildLogLines(model, formats, computerLog);
    std::size_t listed = 0;
    for (const TimeLogRecord& record : model) listed += record.action != ActionNone;
    Require(lines.size() == listed + 2, "a line for every record with an action, a blank line and the total");
    const std::string total = computerLog ? "Total Computer Time - " : "Total Time - ";
    Require(lines.back().compare(0, total.size(), total) == 0, "the listing ends with its total");
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    const std::uint8_t settings = size > 0 ? data[0] : 0;
    LogFormats formats;
    formats.dateOrder = static_cast<std::int16_t>((settings & 7) + 1);
    formats.timeFormat = (settings & 8) != 0 ? 1 : 0;
    formats.dateSeparator = size > 1 ? static_cast<char>(data[1]) : '/';
    const bool computerLog = (settings & 16) != 0;
    const bool missing = (settings & 32) != 0;
    const fuzz::Bytes file(data + std::min<std::size_t>(size, 2), data + size);
    const fuzz::Bytes* present = missing ? nullptr : &file;
    const std::vector<TimeLogRecord> model = missing ? std::vector<TimeLogRecord>{} : fuzz::WholeRecords(file);
    fuzz::CheckReads(present, model);
    fuzz::CheckAppend(present, model, (settings & 64) != 0);
    fuzz::CheckListing(model, formats, computerLog);
    return 0;
}
