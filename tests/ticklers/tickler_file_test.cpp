/*
 * Checks the tickler record layout and the operations that read, append, replace and delete
 * records in kiv.tic. The expected files are built byte by byte from 33-byte records,
 * independently of the encoder. Reads deliver into the program's CurrentTickler, and appends and
 * writes take their record from it, so the tests set or inspect that buffer around each call. The
 * fault tests set up the file first, then the fault, and afterwards demand the old file unchanged
 * and no temporary file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../store/store_fixture.h"
#include "ticklers/tickler_file.h"

namespace kiv {
namespace {

using testing::Bytes;

// One record laid out byte by byte, without the code under test.
Bytes TicklerAt(const std::string& text, std::uint16_t weekday) {
    // Bytes 0 to 30 hold the text and 31 and 32 the weekday, low byte first: 0x0102 becomes 0x02,
    // 0x01. The zero fill ends a shorter text; a text of 31 characters fills its field and has no
    // zero, which the decoding test makes use of.
    Bytes b(33, 0);
    for (std::size_t i = 0; i < text.size() && i < 31; ++i) b[i] = static_cast<std::uint8_t>(text[i]);
    b[31] = static_cast<std::uint8_t>(weekday & 0xFF);
    b[32] = static_cast<std::uint8_t>(weekday >> 8);
    return b;
}

// Records follow each other with no header or separator, so record n begins at n * 33.
Bytes Join(const std::vector<Bytes>& records) {
    Bytes file;
    for (const Bytes& r : records) file.insert(file.end(), r.begin(), r.end());
    return file;
}

// Five ticklers on Monday .. Friday, named after their record numbers.
Bytes FiveTicklers() {
    return Join(
        {TicklerAt("zero", 1), TicklerAt("one", 2), TicklerAt("two", 3), TicklerAt("three", 4), TicklerAt("four", 5)});
}

class TicklerFileTest : public testing::StoreTest {
protected:
    // The one buffer that ReadTickler fills and that AppendTickler and WriteTickler store from. It
    // keeps its value between calls, so a test can write the same tickler twice without setting it
    // again.
    TicklerRecord& Current() { return kiv.ticklers.CurrentTickler; }
    void SetCurrent(const std::string& text, std::uint16_t weekday) { Current() = TicklerRecord{text, weekday}; }
    Bytes TicFile() const { return ReadFile("kiv.tic"); }
};

TEST(TicklerRecordTest, LaysOutTextAndWeekdayLittleEndian) {
    struct Case {
        const char* name;
        TicklerRecord record;
        Bytes bytes;
    };
    const std::string thirty(30, 'x');
    const Case cases[] = {
        {"plain", {"Water the plants", 3}, TicklerAt("Water the plants", 3)},
        {"empty text", {"", 0}, TicklerAt("", 0)},
        {"thirty characters keep their zero", {thirty, 6}, TicklerAt(thirty, 6)},
        {"longer text cut to thirty", {thirty + "yz", 6}, TicklerAt(thirty, 6)},
        {"weekday high byte", {"a", 0x0102}, TicklerAt("a", 0x0102)},
        {"Windows-1252 byte", {"caf\xe9", 5}, TicklerAt("caf\xe9", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TicklerBytes encoded = EncodeTickler(c.record);
        EXPECT_EQ(Bytes(encoded.begin(), encoded.end()), c.bytes);
        TicklerRecord expected = c.record;
        // The encoder keeps thirty characters so that a zero always follows them; the thirty-two
        // of the long case therefore come back as thirty.
        if (expected.text.size() > 30) expected.text.resize(30);
        EXPECT_EQ(DecodeTickler(c.bytes.data()), expected);
    }
}

TEST(TicklerRecordTest, DecodeStopsAtTheZeroOrTheEndOfTheField) {
    // The text ends at the zero in byte 2, so the junk in byte 5 must not appear in it.
    Bytes junkAfterZero = TicklerAt("ab", 2);
    junkAfterZero[5] = 'J';
    EXPECT_EQ(DecodeTickler(junkAfterZero.data()), (TicklerRecord{"ab", 2}));

    // Without a zero the decoder has to stop after 31 characters, or the weekday bytes would be
    // read as text.
    Bytes noZero = TicklerAt(std::string(31, 'q'), 4);
    EXPECT_EQ(DecodeTickler(noZero.data()), (TicklerRecord{std::string(31, 'q'), 4}));

    TicklerRecord r{"x", 2};
    ClearTickler(r);
    // A cleared tickler has weekday 7, not 0, which keeps it distinct from an empty text on
    // weekday 0, a record that can be stored.
    EXPECT_EQ(r, (TicklerRecord{"", 7}));
}

TEST_F(TicklerFileTest, ReadsWholeRecordsByNumberAndNothingElse) {
    EXPECT_EQ(ReadTickler(kiv, 0), 0) << "no file yet";

    Bytes file = Join({TicklerAt("first", 0), TicklerAt("second", 6)});
    // Two whole records and 20 more bytes make 86, so only numbers 0 and 1 can be read.
    Bytes partial = TicklerAt("partial", 2);
    partial.resize(20);
    file.insert(file.end(), partial.begin(), partial.end());
    WriteFile("kiv.tic", file);

    ASSERT_EQ(ReadTickler(kiv, 1), 1);
    EXPECT_EQ(Current(), (TicklerRecord{"second", 6}));
    ASSERT_EQ(ReadTickler(kiv, 0), 1);
    EXPECT_EQ(Current(), (TicklerRecord{"first", 0}));
    // Number 2 is the partial record, 3 lies wholly past the end and -1 before the start.
    for (std::int32_t n : {2, 3, -1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ReadTickler(kiv, n), 0);
        EXPECT_EQ(Current(), (TicklerRecord{"first", 0})) << "a failed read leaves the buffer alone";
    }

    std::vector<TicklerRecord> all;
    ASSERT_TRUE(ReadAllTicklers(kiv, all));
    EXPECT_EQ(all, (std::vector<TicklerRecord>{{"first", 0}, {"second", 6}}));
}

TEST_F(TicklerFileTest, ReadAllWithoutAFileSaysSo) {
    // Filled beforehand to show that the list is emptied even when there is no file to read.
    std::vector<TicklerRecord> all{{"stale", 1}};
    EXPECT_FALSE(ReadAllTicklers(kiv, all));
    EXPECT_TRUE(all.empty());
}

TEST_F(TicklerFileTest, AppendCreatesTheFileThenAddsAfterTheLastWholeRecord) {
    SetCurrent("Water the plants", 3);
    ASSERT_TRUE(AppendTickler(kiv));
    EXPECT_EQ(TicFile(), TicklerAt("Water the plants", 3));
    EXPECT_FALSE(FileExists("kiv.tmp"));

    // An empty text on weekday 0 encodes as 33 zero bytes and still counts as a record; it must
    // not be taken for free space.
    SetCurrent("", 0);
    ASSERT_TRUE(AppendTickler(kiv));
    EXPECT_EQ(TicFile(), Join({TicklerAt("Water the plants", 3), TicklerAt("", 0)}));

    // A damaged partial tail is written over, keeping every record on its 33-byte place.
    Bytes damaged = TicFile();
    // 66 bytes plus 7 make 73, which holds two whole records, so the third goes to offset 66 and
    // covers the junk. Appending at 73 instead would put it off its 33-byte place.
    damaged.resize(damaged.size() + 7, 'J');
    WriteFile("kiv.tic", damaged);
    SetCurrent("third", 6);
    ASSERT_TRUE(AppendTickler(kiv));
    EXPECT_EQ(TicFile(), Join({TicklerAt("Water the plants", 3), TicklerAt("", 0), TicklerAt("third", 6)}));
}

TEST_F(TicklerFileTest, WriteReplacesOneExistingRecordInPlace) {
    WriteFile("kiv.tic", Join({TicklerAt("zero", 1), TicklerAt("one", 2), TicklerAt("two", 3)}));
    // Matches what record 1 holds, so the write may go ahead. The second write passes no such
    // record and goes by the number alone.
    const TicklerRecord asRead{"one", 2};
    SetCurrent("changed", 5);
    ASSERT_TRUE(WriteTickler(kiv, 1, &asRead));
    EXPECT_EQ(TicFile(), Join({TicklerAt("zero", 1), TicklerAt("changed", 5), TicklerAt("two", 3)}));
    ASSERT_TRUE(WriteTickler(kiv, 2));
    EXPECT_EQ(TicFile(), Join({TicklerAt("zero", 1), TicklerAt("changed", 5), TicklerAt("changed", 5)}));
}

TEST_F(TicklerFileTest, WriteRefusesARecordThatIsNotThereAsRead) {
    const Bytes three = Join({TicklerAt("zero", 1), TicklerAt("one", 2), TicklerAt("two", 3)});
    // This is record 1 as it stands in the file, but the last case offers it for number 0, where
    // "zero" is, so the write has to be refused.
    const TicklerRecord asRead{"one", 2};
    struct Case {
        const char* name;
        std::int32_t n;
        const TicklerRecord* asRead;
    };
    // Three records take 99 bytes. Number 4 would begin at 132, past the end, and number 3 exactly
    // at the end, which is the place of an append and not of a write.
    const Case cases[] = {
        {"past the end would leave a gap of zeros", 4, nullptr},
        {"at the end is not a record", 3, nullptr},
        {"negative", -1, nullptr},
        {"moved by another copy", 0, &asRead},
    };
    SetCurrent("changed", 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("kiv.tic", three);
        EXPECT_FALSE(WriteTickler(kiv, c.n, c.asRead));
        EXPECT_EQ(TicFile(), three);
    }
    std::filesystem::remove(dir.File("kiv.tic"));
    EXPECT_FALSE(WriteTickler(kiv, 0));
    EXPECT_FALSE(FileExists("kiv.tic")) << "a write never creates the file";
}

// Whatever fails, the file afterwards is the old one, whole, and no "kiv.tmp" is left.
TEST_F(TicklerFileTest, WritesThatDoNotReachTheDiskWholeChangeNothing) {
    const Bytes one = TicklerAt("one", 2);
    struct Case {
        const char* name;
        bool fileExists;
        void (*fault)(FaultyFiles&);
    };
    const Case cases[] = {
        {"lock held elsewhere", true, [](FaultyFiles& f) { f.FailOn(FileOp::LockFolder); }},
        // A short write is carried on; it fails when the rest finds no room.
        {"short write, then no room", true,
         [](FaultyFiles& f) {
             f.ShortWrite(10);
             f.DiskFull(10);
         }},
        {"disk full", true, [](FaultyFiles& f) { f.DiskFull(40); }},
        {"flush fails", true, [](FaultyFiles& f) { f.FailOn(FileOp::Flush); }},
        {"close fails", true, [](FaultyFiles& f) { f.FailOn(FileOp::Close); }},
        {"rename over fails", true, [](FaultyFiles& f) { f.FailOn(FileOp::Replace); }},
        {"file will not open", true, [](FaultyFiles& f) { f.FailOpen("kiv.tic"); }},
        {"short read", true, [](FaultyFiles& f) { f.ShortRead(20); }},
        {"new file: lock held elsewhere", false, [](FaultyFiles& f) { f.FailOn(FileOp::LockFolder); }},
        {"new file: create fails", false, [](FaultyFiles& f) { f.FailCreate(); }},
        {"new file: disk full", false, [](FaultyFiles& f) { f.DiskFull(5); }},
        {"new file: rename fails", false, [](FaultyFiles& f) { f.FailOn(FileOp::Rename); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.Clear();
        std::filesystem::remove(dir.File("kiv.tic"));
        if (c.fileExists) WriteFile("kiv.tic", one);
        // Differs from the stored "one" in text and weekday, so a write that got through would
        // show in the comparison.
        SetCurrent("new", 4);
        c.fault(files);
        EXPECT_FALSE(AppendTickler(kiv));
        // The same fault has to stop both an append and a replacement. Without a file the write is
        // skipped, because it is refused then even when nothing fails.
        if (c.fileExists) {
            EXPECT_FALSE(WriteTickler(kiv, 0));
        }
        files.Clear();
        EXPECT_FALSE(FileExists("kiv.tmp"));
        if (c.fileExists) {
            EXPECT_EQ(TicFile(), one);
        } else {
            EXPECT_FALSE(FileExists("kiv.tic")) << "a new file appears whole or not at all";
        }
    }
}

TEST_F(TicklerFileTest, DeleteMovesTheRecordsBehindUpByOne) {
    struct Case {
        const char* name;
        Bytes before;
        std::int32_t n;
        Bytes after;
    };
    // Deletions in the middle, at the start and at the end: each leaves four records, 132 of the
    // 165 bytes, in their old order.
    const Case cases[] = {
        {"record 2 of five", FiveTicklers(), 2,
         Join({TicklerAt("zero", 1), TicklerAt("one", 2), TicklerAt("three", 4), TicklerAt("four", 5)})},
        {"the first", FiveTicklers(), 0,
         Join({TicklerAt("one", 2), TicklerAt("two", 3), TicklerAt("three", 4), TicklerAt("four", 5)})},
        {"the last", FiveTicklers(), 4,
         Join({TicklerAt("zero", 1), TicklerAt("one", 2), TicklerAt("two", 3), TicklerAt("three", 4)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("kiv.tic", c.before);
        ASSERT_TRUE(DeleteTickler(kiv, c.n));
        EXPECT_EQ(TicFile(), c.after);
        EXPECT_FALSE(FileExists("kiv.tmp"));
    }
}

TEST_F(TicklerFileTest, DeletingTheOnlyTicklerRemovesTheFile) {
    WriteFile("kiv.tic", TicklerAt("only", 3));
    // Equal to the stored record, so the check against another copy's change lets the deletion
    // through. An emptied file must not stay behind.
    const TicklerRecord asRead{"only", 3};
    ASSERT_TRUE(DeleteTickler(kiv, 0, &asRead));
    EXPECT_FALSE(FileExists("kiv.tic"));
    EXPECT_FALSE(FileExists("kiv.tmp"));
}

// A file under an older version's fixed temporary name is neither used nor overwritten.
TEST_F(TicklerFileTest, ALeftoverTempFileDoesNotStopADeletion) {
    WriteFile("kiv.tic", FiveTicklers());
    WriteFile("kiv.tmp", Bytes(50, 'L'));
    ASSERT_TRUE(DeleteTickler(kiv, 1));
    EXPECT_EQ(TicFile(), Join({TicklerAt("zero", 1), TicklerAt("two", 3), TicklerAt("three", 4), TicklerAt("four", 5)}));
    // The old bytes must all still be there, so a deletion may not clean up by this name.
    EXPECT_EQ(ReadFile("kiv.tmp"), Bytes(50, 'L'));
}

TEST_F(TicklerFileTest, AFailedDeletionLeavesEveryOldRecord) {
    // Unlike any of the five records, so the deletion is refused by the comparison alone, with no
    // fault set.
    const TicklerRecord stale{"someone else's", 1};
    struct Case {
        const char* name;
        std::int32_t n;
        const TicklerRecord* asRead;
        void (*fault)(FaultyFiles&);
    };
    // The five ticklers have numbers 0 to 4, so 5 is the first one out of range.
    const Case cases[] = {
        {"out of range", 5, nullptr, [](FaultyFiles&) {}},
        {"negative", -1, nullptr, [](FaultyFiles&) {}},
        {"record changed by another copy", 2, &stale, [](FaultyFiles&) {}},
        {"lock held elsewhere", 2, nullptr, [](FaultyFiles& f) { f.FailOn(FileOp::LockFolder); }},
        {"file will not open", 2, nullptr, [](FaultyFiles& f) { f.FailOpen("kiv.tic"); }},
        {"short read", 2, nullptr, [](FaultyFiles& f) { f.ShortRead(40); }},
        {"temp file not created", 2, nullptr, [](FaultyFiles& f) { f.FailCreate(); }},
        {"disk full", 2, nullptr, [](FaultyFiles& f) { f.DiskFull(100); }},
        {"flush fails", 2, nullptr, [](FaultyFiles& f) { f.FailOn(FileOp::Flush); }},
        {"rename over fails", 2, nullptr, [](FaultyFiles& f) { f.FailOn(FileOp::Replace); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.Clear();
        WriteFile("kiv.tic", FiveTicklers());
        c.fault(files);
        EXPECT_FALSE(DeleteTickler(kiv, c.n, c.asRead));
        files.Clear();
        EXPECT_EQ(TicFile(), FiveTicklers());
        EXPECT_FALSE(FileExists("kiv.tmp"));
    }

    // The only tickler is deleted by removing the file, so this path needs a fault on Remove,
    // where the cases above fail on the replacement.
    WriteFile("kiv.tic", TicklerAt("only", 3));
    files.FailOn(FileOp::Remove);
    EXPECT_FALSE(DeleteTickler(kiv, 0));
    files.Clear();
    EXPECT_EQ(TicFile(), TicklerAt("only", 3));
}

TEST_F(TicklerFileTest, StoreOperationsLeaveNoFileOpen) {
    // The results of the calls below are ignored, since only the number of open descriptors
    // counts. The last append runs with a short write, so that path must close its files too.
    const int before = OpenDescriptors();
    WriteFile("kiv.tic", FiveTicklers());
    std::vector<TicklerRecord> all;
    ReadAllTicklers(kiv, all);
    ReadTickler(kiv, 3);
    WriteTickler(kiv, 1);
    AppendTickler(kiv);
    DeleteTickler(kiv, 0);
    files.ShortWrite(3);
    AppendTickler(kiv);
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace kiv
