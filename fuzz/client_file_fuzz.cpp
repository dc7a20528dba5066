// The client file kiv.cli over a file of any bytes, measured against a plain model of it:
// the whole 123-byte records from byte 0 (record 0 the header), a partial tail never one
// of them. Input: one byte of settings (bits 0-3: the record number n, from -2 to 13;
// bit 4: no file at all), then the file's bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/program.h"
#include "store/data_files.h"
#include "support/fuzz_check.h"
#include "support/memory_files.h"
#include "timelog/client_file.h"

namespace kiv::fuzz {
namespace {

using Bytes = MemoryFiles::Bytes;

std::vector<Bytes> WholeRecords(const Bytes& file) { return SplitWholeRecords(file, kClientRecordSize); }

Bytes RecordOf(const ClientRecord& record) {
    const ClientBytes bytes = EncodeClient(record);
    return Bytes(bytes.begin(), bytes.end());
}

// One program over its own store of files in memory. Each check builds a new one, so what a
// rewrite or an append leaves behind never reaches the next check. The program holds a pointer to
// files, which is declared first and is therefore destroyed after it.
struct Run {
    explicit Run(const Bytes* file) {
        // A null pointer means that the client file does not exist, which is a different case from
        // a file of no bytes.
        if (file) files.Put(kClientFileName, *file);
        kiv.platform.files = &files;
    }
    const Bytes* File() const { return files.Find(kClientFileName); }
    MemoryFiles files;
    Program kiv;
};

// The number 99 is a mark: CheckAppend requires the append to replace it with the position of the
// new record.
ClientRecord Sample(const char* name) {
    ClientRecord record;
    record.name = name;
    record.phone = "555 0100";
    record.contact = "Front desk";
    record.description = "Bookkeeping";
    record.type = ClientCompany;
    record.inUse = 1;
    record.number = 99;
    record.startYear = 2026;
    record.startDay = 28;
    record.startMonth = 2;
    return record;
}

// Reads each record of the model in turn and compares it with a direct decode of the same bytes,
// then tries the positions just outside the model at both ends.
void CheckReads(const Bytes* file, const std::vector<Bytes>& model) {
    Run run(file);
    for (std::size_t i = 0; i < model.size(); ++i) {
        Require(ReadClient(run.kiv, static_cast<std::int32_t>(i)) == 1, "every whole record reads");
        const ClientRecord& read = run.kiv.timelog.CurrentClient;
        Require(read == DecodeClient(model[i].data()), "a read gives the record's fields");
        Require(read.name.size() <= kClientNameMax && read.phone.size() <= kClientPhoneMax &&
                    read.contact.size() <= kClientContactMax && read.description.size() <= kClientDescriptionMax,
                "no text runs past its field");
        Require(DecodeClient(EncodeClient(read).data()) == read, "a record read writes back the same");
    }
    // This is a copy, taken after the last good read, so the two refused reads below have
    // something to be compared with. With an empty model it is the client a new program starts
    // with.
    const ClientRecord before = run.kiv.timelog.CurrentClient;
    // The index model.size() is where a partial tail would lie. A file of 296 bytes has two whole
    // records (246 bytes) and a tail of 50, so reading record 2 must fail.
    Require(ReadClient(run.kiv, static_cast<std::int32_t>(model.size())) == 0, "no read past the last whole record");
    Require(ReadClient(run.kiv, -1) == 0, "no read before the first record");
    Require(run.kiv.timelog.CurrentClient == before, "a refused read leaves the client as it was");
    Require(run.files.OpenHandles() == 0, "no read leaves the file open");
}

// The model is taken by value because the record rewritten is replaced in it.
void CheckRewrite(const Bytes* file, std::vector<Bytes> model, std::int32_t n) {
    Run run(file);
    run.kiv.timelog.CurrentClient = Sample("Rewritten");
    // Record 0 is the header and is left out. When n is positive but not below the number of whole
    // records, such as 5 in a file of three, neither branch below applies and only the check for
    // open handles is made.
    const bool onRecord = file && n > 0 && static_cast<std::size_t>(n) < model.size();
    const int rewritten = RewriteClient(run.kiv, n);
    if (n <= 0 || !file) {
        Require(rewritten == 0, "no rewrite of the header or of a missing file");
        Require(file ? run.File() && *run.File() == *file : run.File() == nullptr, "a refused rewrite changes nothing");
    } else if (onRecord) {
        Require(rewritten == 1, "a rewrite of a whole record succeeds");
        // The record expected is encoded from CurrentClient as it stands after the call, not from
        // a second Sample.
        model[static_cast<std::size_t>(n)] = RecordOf(run.kiv.timelog.CurrentClient);
        // Starting from a copy of the whole file makes the comparison cover the header, the other
        // records and a partial tail. For n = 2 only bytes 246 to 368 may differ.
        Bytes expected = *file;
        std::copy(model[static_cast<std::size_t>(n)].begin(), model[static_cast<std::size_t>(n)].end(),
                  expected.begin() + static_cast<std::ptrdiff_t>(n * kClientRecordSize));
        Require(*run.File() == expected, "a rewrite changes its record and nothing else");
    }
    Require(run.files.OpenHandles() == 0, "a rewrite leaves the file closed");
}

// Appends one client and works out the number and file size expected from the model alone. A
// missing file has to stay missing, and the number returned is then 0.
void CheckAppend(const Bytes* file, std::vector<Bytes> model) {
    Run run(file);
    run.kiv.timelog.CurrentClient = Sample("Appended");
    const std::int32_t number = AppendClient(run.kiv);
    if (!file) {
        Require(number == 0 && run.File() == nullptr, "no append makes the file");
        return;
    }
    // Number 0 belongs to the header, so a file without one whole record still gives 1. A file of
    // 300 bytes has two whole records and a tail of 54: the new record is number 2, starts at byte
    // 246 over the tail, and the file ends at 369 bytes.
    const std::size_t expected = std::max<std::size_t>(1, model.size());
    Require(number == static_cast<std::int32_t>(expected), "an append takes the number after the last whole record");
    Require(run.kiv.timelog.CurrentClient.number == number, "the appended client keeps its number");
    const Bytes* after = run.File();
    Require(after && after->size() == (expected + 1) * kClientRecordSize, "an append goes over a partial tail");
    const std::vector<Bytes> records = WholeRecords(*after);
    // The size required above gives records at least one entry more than model, so this comparison
    // stays inside it.
    Require(std::equal(model.begin(), model.end(), records.begin()), "an append keeps every whole record before it");
    Require(records.back() == RecordOf(run.kiv.timelog.CurrentClient), "the appended record holds the client");
    if (model.empty()) {
        // Here the old file is shorter than one record and the new one is two records long. An old
        // file of 50 bytes must grow to 246 with its first 50 bytes as they were.
        const Bytes head(file->begin(), file->end());
        Require(std::equal(head.begin(), head.end(), after->begin()), "the bytes of a partial header are kept");
    }
    Require(run.files.OpenHandles() == 0, "an append leaves the file closed");
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    // An empty input counts as settings 0, which gives n = -2 and an empty file that exists.
    const std::uint8_t settings = size > 0 ? data[0] : 0;
    // Settings of 0x13, for example, give n = 3 - 2 = 1 with bit 4 set, so the file is missing.
    const std::int32_t n = static_cast<std::int32_t>(settings & 15) - 2;
    const bool missing = (settings & 16) != 0;
    // With no input there is no settings byte to step over, and data + 1 would lie past the end.
    const fuzz::Bytes file(size > 0 ? data + 1 : data, data + size);
    const fuzz::Bytes* present = missing ? nullptr : &file;
    const std::vector<fuzz::Bytes> model = missing ? std::vector<fuzz::Bytes>{} : fuzz::WholeRecords(file);
    fuzz::CheckReads(present, model);
    fuzz::CheckRewrite(present, model, n);
    fuzz::CheckAppend(present, model);
    return 0;
}
