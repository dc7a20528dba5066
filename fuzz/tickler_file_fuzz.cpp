// The tickler file's operations over a file of any bytes, measured against a plain model
// of it: the whole 33-byte records from byte 0, a partial tail never one of them. Input:
// one byte of settings (bits 0-3: the record number n, from -2 to 13; bit 4: no file at
// all), then the file's bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/program.h"
#include "store/whole_file.h"
#include "support/fuzz_check.h"
#include "support/memory_files.h"
#include "ticklers/tickler_file.h"

namespace kiv::fuzz {
namespace {

using Bytes = MemoryFiles::Bytes;

// With 33-byte records, 70 bytes give two of them, bytes 0-32 and 33-65, and the last 4 bytes are
// dropped. This list is the model the checks compare against.
std::vector<Bytes> WholeRecords(const Bytes& file) { return SplitWholeRecords(file, kTicklerRecordSize); }

// The inverse of WholeRecords except for a partial tail, which the joined bytes no longer have.
Bytes Join(const std::vector<Bytes>& records) {
    Bytes file;
    for (const Bytes& r : records) file.insert(file.end(), r.begin(), r.end());
    return file;
}

// Each check builds its own Run, so what one check deletes or appends cannot reach the next. The
// program holds a pointer to the files member of the same object, so a Run must stay where it was
// built, and files is declared first so that it outlives kiv.
struct Run {
    explicit Run(const Bytes* file) {
        // Null means no file under that name, which differs from a file of 0 bytes: that one
        // exists and opens.
        if (file) files.Put(kTicklerFileName, *file);
        kiv.platform.files = &files;
    }
    MemoryFiles files;
    Program kiv;
};

void CheckReads(const Bytes* file, const std::vector<Bytes>& model) {
    Run run(file);
    std::vector<TicklerRecord> all;
    Require(ReadAllTicklers(run.kiv, all) == (file != nullptr), "the list opens exactly when the file is there");
    Require(all.size() == model.size(), "the list holds every whole record and nothing else");
    for (std::size_t i = 0; i < model.size(); ++i) {
        Require(ReadTickler(run.kiv, static_cast<std::int32_t>(i)) == 1, "every whole record reads");
        Require(run.kiv.ticklers.CurrentTickler == DecodeTickler(model[i].data()), "a read gives the record's fields");
        Require(all[i] == run.kiv.ticklers.CurrentTickler, "the list and the reads agree");
        Require(run.kiv.ticklers.CurrentTickler.text.size() <= kTicklerTextFieldSize, "no text runs past its field");
    }
    // The first number past the end is the hard one: in 70 bytes record 2 would start at byte 66,
    // where 4 bytes can still be read, and the answer must be 0. With no file this asks for record
    // 0.
    Require(ReadTickler(run.kiv, static_cast<std::int32_t>(model.size())) == 0, "no read past the last whole record");
    Require(run.files.OpenHandles() == 0, "no read leaves its file open");
}

void CheckDelete(const Bytes* file, const std::vector<Bytes>& model, std::int32_t n) {
    Run run(file);
    const bool inRange = file && n >= 0 && static_cast<std::size_t>(n) < model.size();
    Require(DeleteTickler(run.kiv, n) == inRange, "a deletion succeeds exactly for a whole record");
    const Bytes* after = run.files.Find(kTicklerFileName);
    if (!inRange) {
        // A refusal must keep even the partial tail, so the file is compared byte for byte and not
        // record by record.
        Require(file ? after && *after == *file : after == nullptr, "a refused deletion changes nothing");
    } else {
        std::vector<Bytes> kept = model;
        kept.erase(kept.begin() + n);
        // The tail does go in a deletion that succeeds: 70 bytes with n = 0 leave 33. Deleting the
        // only record must remove the file, not leave an empty one.
        Require(kept.empty() ? after == nullptr : after && *after == Join(kept),
                "a deletion leaves exactly the other whole records, or no file");
    }
    Require(run.files.Find(kTempFileName) == nullptr, "no kiv.tmp is left behind");
    Require(run.files.OpenHandles() == 0, "a deletion leaves no file open");
}

void CheckAppendAndWrite(const Bytes* file, const std::vector<Bytes>& model, std::int32_t n) {
    const TicklerRecord added{"appended", 4};
    Run run(file);
    // AppendTickler and WriteTickler take their record from CurrentTickler, so it is set before
    // each call.
    run.kiv.ticklers.CurrentTickler = added;
    Require(AppendTickler(run.kiv), "an append always succeeds on a sound disk");
    const TicklerBytes laidOut = EncodeTickler(added);
    std::vector<Bytes> grown = model;
    grown.emplace_back(laidOut.begin(), laidOut.end());
    const Bytes* after = run.files.Find(kTicklerFileName);
    // The new record covers a partial tail, so 70 bytes become 99; with no file at first, the
    // append has to create it.
    Require(after && *after == Join(grown), "an append goes after the last whole record");

    // Measured against grown, so the record just appended can be written too: a file of two
    // records accepts n = 2 and refuses n = 3.
    const bool exists = n >= 0 && static_cast<std::size_t>(n) < grown.size();
    const TicklerRecord written{"written", 2};
    run.kiv.ticklers.CurrentTickler = written;
    Require(WriteTickler(run.kiv, n) == exists, "a write succeeds exactly on a whole record");
    if (exists) {
        const TicklerBytes w = EncodeTickler(written);
        grown[static_cast<std::size_t>(n)] = Bytes(w.begin(), w.end());
    }
    after = run.files.Find(kTicklerFileName);
    // After a refused write grown is unchanged, so the same comparison shows that nothing was
    // touched.
    Require(after && *after == Join(grown), "a write changes its record and nothing else");
    Require(run.files.OpenHandles() == 0, "no write leaves its file open");
}

}  // namespace
}  // namespace kiv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    // An empty input counts as settings 0: n is -2 and the file is there with no bytes.
    std::uint8_t settings = size > 0 ? data[0] : 0;
    const std::int32_t n = static_cast<std::int32_t>(settings & 15) - 2;
    const bool missing = (settings & 16) != 0;
    // With size 0 the range starts at data itself, since data + 1 would lie past its end.
    const fuzz::Bytes file(size > 0 ? data + 1 : data, data + size);
    const fuzz::Bytes* present = missing ? nullptr : &file;
    const std::vector<fuzz::Bytes> model = missing ? std::vector<fuzz::Bytes>{} : fuzz::WholeRecords(file);
    fuzz::CheckReads(present, model);
    fuzz::CheckDelete(present, model, n);
    fuzz::CheckAppendAndWrite(present, model, n);
    return 0;
}
