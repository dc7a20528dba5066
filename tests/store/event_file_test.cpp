/*
 * Tests the event file store: fixed 61-byte records, with the header as record 0 and record n at
 * byte 61 * n. Reads fill and writes take one shared buffer, Current(), so tests put Marker()
 * there first when they must tell fields that were read from fields left alone. Writing,
 * appending, adding and scanning are checked against files built by hand as bytes, and EventScan
 * also against reads of one record at a time. The failure tests arm faults in files, some of which
 * last until Clear() is called.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "store/event_file.h"
#include "store/event_record.h"
#include "store_fixture.h"

namespace kiv {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::FreeRecord;
using testing::HeaderRecord;
using testing::InUseRecord;
using testing::RecordBytes;

class EventFileTest : public testing::StoreTest {
protected:
    // A recognisable buffer, so that "left unchanged" and "first bytes overwritten" show.
    EventRecord Marker() {
        EventRecord r;
        r.notice = "marker record";
        r.inUse = 1;
        r.month = 11;
        r.day = 22;
        r.year = 1999;
        r.earlyDays = 3;
        r.recordNumber = 4321;
        r.category = 7;
        r.priority = 5;
        return r;
    }
    // Reads through Current(), so the buffer's earlier content is lost; compare it before calling
    // this. Starts at 1 to leave out the header and stops at the first record that cannot be read
    // whole.
    std::vector<std::int32_t> ScanInUse() {
        std::vector<std::int32_t> found;
        for (std::int32_t n = 1; ReadEvent(kiv, n) == 1; ++n) {
            if (Current().inUse != 0) found.push_back(n);
        }
        return found;
    }
};

TEST_F(EventFileTest, HandBuiltFileReadsBackFieldByField) {
    // inUse is not set for this record and still reads back as 1, the value RecordBytes starts
    // with.
    RecordBytes birthday;
    birthday.notice = "Ann's birthday";
    birthday.month = 3;
    birthday.day = 14;
    birthday.year = 0;
    birthday.earlyDays = 7;
    birthday.recordNumber = 1;
    birthday.category = 2;
    birthday.priority = 3;
    RecordBytes dentist;
    dentist.notice = "Dentist";
    dentist.inUse = 1;
    dentist.month = 9;
    dentist.day = 2;
    dentist.year = 2025;
    dentist.earlyDays = 14;
    dentist.reserved[0] = 0x11;
    dentist.reserved[2] = 0x33;
    // Stored as 0 although the record stands at position 3: reading gives the stored number and
    // does not work it out from the position.
    dentist.recordNumber = 0;
    dentist.category = 6;
    dentist.priority = 1;
    WriteFile("kiv.d8a", Concat({HeaderRecord(), birthday, FreeRecord(2), dentist}));

    ASSERT_EQ(ReadEvent(kiv, 0), 1);
    EXPECT_EQ(Current().notice, "7");
    EXPECT_EQ(Current().inUse, 0);
    EXPECT_EQ(Current().year, -1);

    ASSERT_EQ(ReadEvent(kiv, 1), 1);
    EXPECT_EQ(Current().notice, "Ann's birthday");
    EXPECT_EQ(Current().inUse, 1);
    EXPECT_EQ(Current().month, 3);
    EXPECT_EQ(Current().day, 14);
    EXPECT_EQ(Current().year, 0);
    EXPECT_EQ(Current().earlyDays, 7);
    EXPECT_EQ(Current().recordNumber, 1);
    EXPECT_EQ(Current().category, 2);
    EXPECT_EQ(Current().priority, 3);

    ASSERT_EQ(ReadEvent(kiv, 2), 1);
    EXPECT_EQ(Current().notice, "");
    EXPECT_EQ(Current().inUse, 0);
    EXPECT_EQ(Current().month, 0);
    EXPECT_EQ(Current().day, 0);
    EXPECT_EQ(Current().year, -1);
    EXPECT_EQ(Current().recordNumber, 2);

    ASSERT_EQ(ReadEvent(kiv, 3), 1);
    EXPECT_EQ(Current().notice, "Dentist");
    EXPECT_EQ(Current().month, 9);
    EXPECT_EQ(Current().day, 2);
    EXPECT_EQ(Current().year, 2025);
    EXPECT_EQ(Current().earlyDays, 14);
    EXPECT_EQ(Current().reserved, (std::array<std::uint8_t, 3>{0x11, 0, 0x33}));
    EXPECT_EQ(Current().recordNumber, 0);
    EXPECT_EQ(Current().category, 6);
    EXPECT_EQ(Current().priority, 1);

    EventRecord before = Current();
    EXPECT_EQ(ReadEvent(kiv, 4), 0);  // past the end
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(ScanInUse(), (std::vector<std::int32_t>{1, 3}));
}

TEST_F(EventFileTest, WrittenFileHasTheExpectedBytes) {
    WriteFile("kiv.d8a", Concat({HeaderRecord()}));
    ClearEvent(Current());
    Current().notice = "Rent";
    Current().inUse = 1;
    Current().day = 1;
    Current().earlyDays = 3;
    Current().category = 1;
    Current().priority = 4;
    // Number 0 asks for the first free place. The file holds just the header, so the event becomes
    // record 1 and that number is stored with it.
    ASSERT_TRUE(WriteEvent(kiv, 0));
    ClearEvent(Current());
    Current().notice = "Car \x80";  // the euro sign of Windows-1252
    Current().inUse = 1;
    Current().month = 2;
    Current().day = 29;
    Current().year = 2028;
    ASSERT_TRUE(AppendEvent(kiv));

    // Two of the expected values were not set by hand above: ClearEvent left the year at -1, and
    // WriteEvent gave the event number 1.
    RecordBytes rent;
    rent.notice = "Rent";
    rent.day = 1;
    rent.year = -1;
    rent.earlyDays = 3;
    rent.recordNumber = 1;
    rent.category = 1;
    rent.priority = 4;
    RecordBytes car;
    car.notice = "Car \x80";
    car.month = 2;
    car.day = 29;
    car.year = 2028;
    car.recordNumber = 0;  // appended unchanged
    EXPECT_EQ(ReadFile("kiv.d8a"), Concat({HeaderRecord(), rent, car}));
}

TEST_F(EventFileTest, WriteEventWithoutNumberTakesTheFirstFreeRecord) {
    struct Row {
        const char* name;
        Bytes file;
        std::int32_t expected;
        // Whole file in bytes, header included: three events and one appended make 5 records, 61 *
        // 5 = 305.
        std::size_t sizeAfter;
    };
    auto inUse = [](int count) {
        std::vector<RecordBytes> records{HeaderRecord()};
        for (int i = 1; i <= count; ++i) records.push_back(InUseRecord("event", i));
        return records;
    };
    // Index 0 is the header, so holes[n] is record n.
    std::vector<RecordBytes> holes = inUse(6);
    holes[3] = FreeRecord(3);
    holes[5] = FreeRecord(5);
    std::vector<RecordBytes> lateHole = inUse(600);
    lateHole[300] = FreeRecord(300);  // past the first block the search reads
    Bytes partialTail = Concat(inUse(2));
    // Three whole records and 20 bytes make 203. The new event goes to byte 183 as record 3 and
    // covers the fragment, which leaves 61 * 4 = 244 bytes.
    partialTail.resize(partialTail.size() + 20, 0x41);
    // An empty file or a cut-off header still gives record 1 at byte 61, so the file grows to 122
    // bytes.
    const std::vector<Row> rows = {
        {"all in use: appended", Concat(inUse(3)), 4, 61 * 5},
        {"free records 3 and 5: into 3", Concat(holes), 3, 61 * 7},
        {"header only: record 1", Concat(inUse(0)), 1, 61 * 2},
        {"free record far down", Concat(lateHole), 300, 61 * 601},
        {"many in use: appended", Concat(inUse(600)), 601, 61 * 602},
        {"partial tail: overwritten in place", partialTail, 3, 61 * 4},
        {"empty file: record 1, never the header", Bytes{}, 1, 61 * 2},
        {"partial header: record 1", Bytes(30, 0x37), 1, 61 * 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile("kiv.d8a", row.file);
        // The marker's number 4321 must give way to the position the write finds.
        Current() = Marker();
        ASSERT_TRUE(WriteEvent(kiv, 0));
        EXPECT_EQ(Current().recordNumber, row.expected);
        EXPECT_EQ(ReadFile("kiv.d8a").size(), row.sizeAfter);
        EventRecord written = Current();
        Current() = EventRecord{};
        ASSERT_EQ(ReadEvent(kiv, row.expected), 1);
        EXPECT_EQ(Current(), written);
    }
}

TEST_F(EventFileTest, WriteEventWithNumberRewritesThatRecordOnly) {
    Bytes original = Concat({HeaderRecord(), InUseRecord("one", 1), InUseRecord("two", 2), InUseRecord("three", 3)});
    WriteFile("kiv.d8a", original);
    Current() = Marker();
    ASSERT_TRUE(WriteEvent(kiv, 2));
    EXPECT_EQ(Current().recordNumber, 2);
    Bytes after = ReadFile("kiv.d8a");
    ASSERT_EQ(after.size(), original.size());
    // Record 2 takes bytes 122 to 182, from 61 * 2 up to 61 * 3 = 183, so the bytes on both sides
    // must stay the same.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 122, original.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 183, after.end(), original.begin() + 183));
    ASSERT_EQ(ReadEvent(kiv, 2), 1);
    EXPECT_EQ(Current().notice, "marker record");
    EXPECT_EQ(Current().recordNumber, 2);

    Current() = Marker();
    // A negative number is refused: the buffer keeps its number and the file its bytes.
    EXPECT_FALSE(WriteEvent(kiv, -1));
    EXPECT_EQ(Current().recordNumber, 4321);
    EXPECT_EQ(ReadFile("kiv.d8a"), after);
}

TEST_F(EventFileTest, AppendedEventKeepsNumberZeroUntilEdited) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("one", 1)}));
    ClearEvent(Current());
    Current().notice = "new";
    Current().inUse = 1;
    ASSERT_TRUE(AppendEvent(kiv));
    // Appending stores the buffer's number as it is, here the 0 from ClearEvent, although the
    // event is record 2.
    ASSERT_EQ(ReadEvent(kiv, 2), 1);
    EXPECT_EQ(Current().notice, "new");
    EXPECT_EQ(Current().recordNumber, 0);
    Current().priority = 2;  // the edit dialog changed it
    // Writing to a given place stores that place as the number, so the first edit replaces 0 with
    // 2.
    ASSERT_TRUE(WriteEvent(kiv, 2));
    ASSERT_EQ(ReadEvent(kiv, 2), 1);
    EXPECT_EQ(Current().recordNumber, 2);
    EXPECT_EQ(Current().priority, 2);
}

TEST_F(EventFileTest, AppendGoesAfterTheLastWholeRecord) {
    struct Row {
        const char* name;
        Bytes file;
        std::int32_t expected;
    };
    Bytes partialTail = Concat({HeaderRecord(), InUseRecord("one", 1), InUseRecord("two", 2)});
    // 183 whole bytes and 25 more, 208 in all; the append starts at byte 183, not at the end of
    // the file.
    partialTail.resize(partialTail.size() + 25, 0x41);
    const std::vector<Row> rows = {
        {"whole records", Concat({HeaderRecord(), InUseRecord("one", 1)}), 2},
        {"partial tail is overwritten", partialTail, 3},
        {"header only", Concat({HeaderRecord()}), 1},
        {"partial header is never overwritten", Bytes(30, 0x37), 1},
        {"empty file", Bytes{}, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile("kiv.d8a", row.file);
        Current() = Marker();
        ASSERT_TRUE(AppendEvent(kiv));
        EXPECT_EQ(ReadFile("kiv.d8a").size(), 61u * static_cast<std::size_t>(row.expected + 1));
        Bytes after = ReadFile("kiv.d8a");
        // The bytes that must survive: for the partial tail min(208, 183) = 183, so the fragment
        // may be lost; for the 30-byte header min(30, 61) = 30, so what there is of it stays.
        std::size_t keep = std::min<std::size_t>(row.file.size(), 61 * static_cast<std::size_t>(row.expected));
        EXPECT_TRUE(std::equal(row.file.begin(), row.file.begin() + static_cast<std::ptrdiff_t>(keep), after.begin()));
        EventRecord appended = Current();
        Current() = EventRecord{};
        ASSERT_EQ(ReadEvent(kiv, row.expected), 1);
        EXPECT_EQ(Current(), appended);
        EXPECT_EQ(ReadEvent(kiv, row.expected + 1), 0);
    }
}

TEST_F(EventFileTest, DeletingKeepsTheFileLengthAndTheNumber) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("one", 1), InUseRecord("two", 2), InUseRecord("three", 3)}));
    WriteFile("kiv.sav", Concat({HeaderRecord()}));
    // Deletion takes these steps in this order: read the event, copy it to the saved file, then
    // clear the buffer and write it back. Clearing first would save an empty record.
    ASSERT_EQ(ReadEvent(kiv, 2), 1);
    Current().recordNumber = 2;
    ASSERT_TRUE(AppendSavedEvent(kiv));
    ClearEvent(Current());
    ASSERT_TRUE(WriteEvent(kiv, 2));

    // The record is emptied in place, so later records keep their positions and numbers, and the
    // file keeps its 61 * 4 = 244 bytes.
    EXPECT_EQ(ReadFile("kiv.d8a").size(), 61u * 4);
    ASSERT_EQ(ReadEvent(kiv, 2), 1);
    EXPECT_EQ(Current().inUse, 0);
    EXPECT_EQ(Current().notice, "");
    EXPECT_EQ(Current().year, -1);
    // The number does not depend on what ClearEvent leaves: WriteEvent sets it from the position.
    EXPECT_EQ(Current().recordNumber, 2);
    EXPECT_EQ(ScanInUse(), (std::vector<std::int32_t>{1, 3}));

    // The saved file has a header of its own, so its first event is record 1, while the event
    // inside still carries number 2 from the main file.
    ASSERT_EQ(ReadSavedEvent(kiv, 1), 1);
    EXPECT_EQ(Current().notice, "two");
    EXPECT_EQ(Current().inUse, 1);
    EXPECT_EQ(Current().recordNumber, 2);
    EXPECT_EQ(ReadSavedEvent(kiv, 2), 0);
}

TEST_F(EventFileTest, MissingSavedFileIsNotCreatedAndTheDeletionStillHappens) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("one", 1)}));
    ASSERT_EQ(ReadEvent(kiv, 1), 1);
    EXPECT_FALSE(AppendSavedEvent(kiv));
    EXPECT_FALSE(FileExists("kiv.sav"));
    ClearEvent(Current());
    EXPECT_TRUE(WriteEvent(kiv, 1));
    ASSERT_EQ(ReadEvent(kiv, 1), 1);
    EXPECT_EQ(Current().inUse, 0);
}

TEST_F(EventFileTest, WritesToAMissingFileDoNothing) {
    Current() = Marker();
    EXPECT_FALSE(WriteEvent(kiv, 0));
    EXPECT_FALSE(WriteEvent(kiv, 3));
    EXPECT_FALSE(AppendEvent(kiv));
    EXPECT_FALSE(FileExists("kiv.d8a"));
    // The number too is still 4321, so a write that finds no file leaves the buffer alone.
    EXPECT_EQ(Current(), Marker());
}

TEST_F(EventFileTest, FailedReadsLeaveTheBufferOrOverwriteItsFirstBytes) {
    Bytes whole = Concat({HeaderRecord(), InUseRecord("one", 1)});
    Bytes partialLast = whole;
    Bytes tail = InUseRecord("Tail", 2).Build();
    // The 46 bytes hold the notice, inUse and month; day would be the 47th.
    partialLast.insert(partialLast.end(), tail.begin(), tail.begin() + 46);  // up to the day byte
    struct Row {
        const char* name;
        bool exists;
        Bytes file;
        std::int32_t n;
        bool changed;  // false: the buffer is left as it was
    };
    // At record 2000000000 the byte position is 122,000,000,000, more than 32 bits hold, and the
    // read must still fail with the buffer unchanged.
    const std::vector<Row> rows = {
        {"missing file", false, {}, 1, false},
        {"past the end", true, whole, 2, false},
        {"far past the end", true, whole, 2000000000, false},
        {"negative number", true, whole, -1, false},
        {"empty file, header", true, {}, 0, false},
        {"empty file, first record", true, {}, 1, false},
        {"partial header", true, Bytes(whole.begin(), whole.begin() + 30), 0, true},
        {"partial last record", true, partialLast, 2, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(dir.File("kiv.d8a"));
        if (row.exists) WriteFile("kiv.d8a", row.file);
        Current() = Marker();
        EXPECT_EQ(ReadEvent(kiv, row.n), 0);
        if (!row.changed) {
            EXPECT_EQ(Current(), Marker());
        }
    }
    // What the partial last record leaves: its 46 bytes over the buffer's first bytes.
    Current() = Marker();
    // Needs the partial last record to be the table's last row, since its file is the one still on
    // disk.
    ASSERT_EQ(ReadEvent(kiv, 2), 0);
    EXPECT_EQ(Current().notice, "Tail");
    EXPECT_EQ(Current().inUse, 1);
    EXPECT_EQ(Current().month, 6);
    EXPECT_EQ(Current().day, 22);  // not read: the buffer's own
    EXPECT_EQ(Current().year, 1999);
    EXPECT_EQ(Current().recordNumber, 4321);
}

TEST_F(EventFileTest, OddFieldValuesReadBackAsStored) {
    // Reading does not check or correct fields: month 99 and day -7 come back as stored, and
    // -32768 is the lowest value that 16 signed bits hold.
    RecordBytes odd;
    odd.notice = std::string(43, 'N');  // fills its field: no terminating zero
    odd.inUse = -2;
    odd.month = 99;
    odd.day = -7;
    odd.year = -32768;
    odd.earlyDays = 127;
    WriteFile("kiv.d8a", Concat({HeaderRecord(), odd}));
    ASSERT_EQ(ReadEvent(kiv, 1), 1);
    EXPECT_EQ(Current().notice, std::string(43, 'N'));
    EXPECT_EQ(Current().inUse, -2);
    EXPECT_EQ(Current().month, 99);
    EXPECT_EQ(Current().day, -7);
    EXPECT_EQ(Current().year, -32768);
    EXPECT_EQ(Current().earlyDays, 127);
}

TEST_F(EventFileTest, NoFileStaysOpen) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("one", 1)}));
    WriteFile("kiv.sav", Concat({HeaderRecord()}));
    int before = OpenDescriptors();
    // Calls that succeed stand beside calls that fail, such as record 5 past the end and number
    // -4, since a file must be closed on the failing paths as well.
    ReadEvent(kiv, 1);
    ReadEvent(kiv, 5);
    WriteEvent(kiv, 0);
    WriteEvent(kiv, 1);
    WriteEvent(kiv, -4);
    AppendEvent(kiv);
    AppendSavedEvent(kiv);
    ReadSavedEvent(kiv, 1);
    {
        EventScan scan(kiv, EventFileKind::Events);
        // Holds for a short file such as this one; ScanReadsALongFileInBlocks shows a longer one
        // kept open.
        EXPECT_EQ(OpenDescriptors(), before);  // closed as soon as it was read
        for (std::int32_t n; scan.Next(n);) {
        }
    }
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(files.Calls(FileOp::Open), files.Calls(FileOp::Close));
}

// Random records with a damaged tail of every interesting length.
Bytes RandomFile(std::uint32_t seed, int records, std::size_t tail) {
    // The standard fixes the sequence of mt19937 for a given seed, so each row gets the same file
    // on every run.
    std::mt19937 random(seed);
    std::vector<RecordBytes> list{HeaderRecord()};
    for (int n = 1; n <= records; ++n) {
        // About one record in five is free; the lines below give free records a month and day as
        // well, so a date alone does not mean that an event is in use.
        RecordBytes r = random() % 5 == 0 ? FreeRecord(n) : InUseRecord("event " + std::to_string(random() % 1000), n);
        r.month = static_cast<std::int8_t>(random() % 13);
        r.day = static_cast<std::int8_t>(random() % 32);
        r.earlyDays = static_cast<std::int8_t>(random() % 15);
        list.push_back(r);
    }
    Bytes file = Concat(list);
    Bytes extra = InUseRecord("partial tail record").Build();
    // tail must not exceed one record's 61 bytes; 0 adds nothing, and 60 leaves the record one
    // byte short.
    file.insert(file.end(), extra.begin(), extra.begin() + static_cast<std::ptrdiff_t>(tail));
    return file;
}

TEST_F(EventFileTest, ScanSeesWhatTheOneByOneReadsSee) {
    struct Row {
        const char* name;
        bool exists;
        Bytes file;
        EventFileKind kind;
        std::int32_t first;
    };
    // A block holds kBlockRecords records and the header takes one of those places, so 2 *
    // kBlockRecords - 1 events fill two blocks exactly when the scan starts at 0.
    const std::vector<Row> rows = {
        {"whole records", true, RandomFile(1, 300, 0), EventFileKind::Events, 1},
        {"one byte of a last record", true, RandomFile(2, 40, 1), EventFileKind::Events, 1},
        {"partial notice", true, RandomFile(3, 40, 30), EventFileKind::Events, 1},
        {"partial up to inUse", true, RandomFile(4, 40, 45), EventFileKind::Events, 1},
        {"all but one byte", true, RandomFile(5, 40, 60), EventFileKind::Events, 1},
        {"saved events", true, RandomFile(6, 50, 17), EventFileKind::Saved, 1},
        {"from the header", true, RandomFile(7, 5, 0), EventFileKind::Events, 0},
        {"header only", true, RandomFile(8, 0, 0), EventFileKind::Events, 1},
        {"empty file", true, Bytes{}, EventFileKind::Events, 1},
        {"partial header", true, Bytes(20, 0x37), EventFileKind::Events, 0},
        {"missing file", false, Bytes{}, EventFileKind::Saved, 1},
        // More than one block: the records across the blocks' borders, and a damaged tail
        // in the last block.
        {"several blocks", true, RandomFile(10, 2 * EventScan::kBlockRecords + 5, 17), EventFileKind::Events, 1},
        {"blocks exactly full", true, RandomFile(11, 2 * EventScan::kBlockRecords - 1, 0), EventFileKind::Events, 0},
    };
    // One read's result together with the whole buffer after it, so both ways of reading can be
    // compared step by step.
    struct Step {
        int result;
        EventRecord current;
        bool operator==(const Step&) const = default;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string name = EventFileName(row.kind);
        std::filesystem::remove(dir.File(name));
        if (row.exists) WriteFile(name, row.file);

        std::vector<Step> oneByOne;
        Current() = Marker();
        for (std::int32_t n = row.first;; ++n) {
            int result = row.kind == EventFileKind::Saved ? ReadSavedEvent(kiv, n) : ReadEvent(kiv, n);
            // Recorded before the loop ends, so the failing read and the bytes it may have put
            // over the buffer are compared too.
            oneByOne.push_back({result, Current()});
            if (result == 0) break;
        }

        std::vector<Step> scanned;
        Current() = Marker();
        EventScan scan(kiv, row.kind, row.first);
        for (std::int32_t n, expected = row.first;; ++expected) {
            bool whole = scan.Next(n);
            // Next sets n even on the call that returns false, to the number of the record it
            // could not read whole.
            EXPECT_EQ(n, expected);
            scanned.push_back({whole ? 1 : 0, Current()});
            if (!whole) break;
        }
        ASSERT_EQ(scanned.size(), oneByOne.size());
        for (std::size_t i = 0; i < scanned.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(scanned[i].result, oneByOne[i].result);
            EXPECT_EQ(scanned[i].current, oneByOne[i].current);
        }
        std::int32_t n;
        EXPECT_FALSE(scan.Next(n));  // ended for good, buffer left alone
        EXPECT_EQ(Current(), oneByOne.back().current);

        // Read(n) answers any record in any order as the one-by-one read does, the
        // partial last one, those past the end and a negative number included.
        const std::int32_t last = row.first + static_cast<std::int32_t>(oneByOne.size()) - 1;
        EventScan image(kiv, row.kind, row.first);
        // In the rows with several blocks, going from last to row.first and back makes Read return
        // to blocks it has left; last + 3 and -1 must fail as the direct read does.
        for (std::int32_t k : {last, row.first, last - 1, last / 2, last + 3, -1, row.first}) {
            SCOPED_TRACE("record " + std::to_string(k));
            Current() = Marker();
            int direct = row.kind == EventFileKind::Saved ? ReadSavedEvent(kiv, k) : ReadEvent(kiv, k);
            EventRecord expected = Current();
            Current() = Marker();
            EXPECT_EQ(image.Read(k), direct);
            EXPECT_EQ(Current(), expected);
        }
    }
}

// A long file is read a block at a time, each block once, and stays open only while the
// scan lives: its memory is one block, whatever the file's size.
TEST_F(EventFileTest, ScanReadsALongFileInBlocks) {
    // Two and a half blocks of events; the header adds one record, still within the third block,
    // hence the three reads expected below.
    const std::int32_t records = 5 * EventScan::kBlockRecords / 2;
    WriteFile("kiv.d8a", RandomFile(12, records, 0));
    int opens = files.Calls(FileOp::Open);
    int reads = files.Calls(FileOp::Read);
    int before = OpenDescriptors();
    std::int32_t seen = 0;
    {
        EventScan scan(kiv, EventFileKind::Events);
        EXPECT_EQ(OpenDescriptors(), before + 1);
        for (std::int32_t n; scan.Next(n);) ++seen;
        EXPECT_EQ(OpenDescriptors(), before + 1);  // kept for Read until the scan goes
    }
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_EQ(seen, records);
    EXPECT_EQ(files.Calls(FileOp::Open) - opens, 1);
    EXPECT_EQ(files.Calls(FileOp::Read) - reads, 3);  // header and records in 2.5 blocks
    // A scan left part way closes its file all the same.
    {
        EventScan scan(kiv, EventFileKind::Events);
        std::int32_t n;
        ASSERT_TRUE(scan.Next(n));
    }
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(EventFileTest, ScanReadsTheFileOnce) {
    WriteFile("kiv.d8a", RandomFile(9, 500, 0));
    int opens = files.Calls(FileOp::Open);
    int reads = files.Calls(FileOp::Read);
    EventScan scan(kiv, EventFileKind::Events);
    int seen = 0;
    for (std::int32_t n; scan.Next(n);) ++seen;
    EXPECT_EQ(seen, 500);
    EXPECT_EQ(files.Calls(FileOp::Open) - opens, 1);
    EXPECT_EQ(files.Calls(FileOp::Read) - reads, 1);
    // Steps back from 500 by sevens, 493, 486 and so on down to 3. The scan has ended by now, yet
    // these reads must not open the file again.
    for (std::int32_t n = 500; n > 0; n -= 7) EXPECT_EQ(scan.Read(n), 1);
    EXPECT_EQ(files.Calls(FileOp::Open) - opens, 1);
}

// Failure paths through the fault seam.

TEST_F(EventFileTest, RefusedOpenChangesNothing) {
    Bytes original = Concat({HeaderRecord(), InUseRecord("one", 1)});
    WriteFile("kiv.d8a", original);
    WriteFile("kiv.sav", Concat({HeaderRecord()}));
    // The refusal is not limited to one call, so the reads, writes, appends and the scan below
    // each meet it.
    files.FailOpen();
    Current() = Marker();
    EXPECT_EQ(ReadEvent(kiv, 1), 0);
    EXPECT_EQ(ReadSavedEvent(kiv, 0), 0);
    EXPECT_FALSE(WriteEvent(kiv, 1));
    EXPECT_FALSE(WriteEvent(kiv, 0));
    EXPECT_FALSE(AppendEvent(kiv));
    EXPECT_FALSE(AppendSavedEvent(kiv));
    std::int32_t n;
    // The scan's constructor gives no error; the refused open shows as a first Next that returns
    // false.
    EXPECT_FALSE(EventScan(kiv, EventFileKind::Events).Next(n));
    EXPECT_EQ(Current(), Marker());
    EXPECT_EQ(ReadFile("kiv.d8a"), original);
    EXPECT_EQ(ReadFile("kiv.sav").size(), 61u);
}

TEST_F(EventFileTest, ShortReadFailsAndOverwritesTheFirstBytes) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("Short", 1)}));
    Current() = Marker();
    // One read is cut to 20 bytes, which lie within the notice, so the fields after it keep the
    // marker's values.
    files.ShortRead(20, 1);
    EXPECT_EQ(ReadEvent(kiv, 1), 0);
    EXPECT_EQ(Current().notice, "Short");
    EXPECT_EQ(Current().month, 11);  // beyond the 20 bytes: the buffer's own
    EXPECT_EQ(Current().recordNumber, 4321);
    EXPECT_EQ(ReadEvent(kiv, 1), 1);  // the next read is whole again
    EXPECT_EQ(Current().month, 6);
}

TEST_F(EventFileTest, ShortReadEndsAScan) {
    // Record 4 is whole on disk but must not be seen: a short read ends the scan and is not tried
    // again.
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("event 1", 1), InUseRecord("event 2", 2),
                                 InUseRecord("Third", 3), InUseRecord("event 4", 4)}));
    files.ShortRead(61 * 3 + 5, 1);  // the header, records 1 and 2, and 5 bytes of 3
    Current() = Marker();
    EventScan scan(kiv, EventFileKind::Events);
    std::vector<std::int32_t> seen;
    for (std::int32_t n; scan.Next(n);) seen.push_back(n);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Current().notice, "Third 2");  // record 3's first bytes over record 2's text
}

TEST_F(EventFileTest, ShortOrFailedWritesAreReported) {
    struct Row {
        const char* name;
        void (*fault)(FaultyFiles&);
        bool positionReached;  // the record number is set only once the position is reached
    };
    const std::vector<Row> rows = {
        {"short write", [](FaultyFiles& f) { f.ShortWrite(30); }, true},
        {"disk full", [](FaultyFiles& f) { f.DiskFull(0); }, true},
        {"failed write", [](FaultyFiles& f) { f.FailOn(FileOp::Write); }, true},
        {"failed seek", [](FaultyFiles& f) { f.FailOn(FileOp::Seek); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Written anew for each row, because a short write may have left a damaged record behind.
        WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("one", 1)}));
        WriteFile("kiv.sav", Concat({HeaderRecord()}));
        Current() = Marker();
        row.fault(files);
        EXPECT_FALSE(WriteEvent(kiv, 1));
        // A failed seek leaves 4321; the write faults strike later, when the number in the buffer
        // is already 1, so a changed number does not mean that the event was stored.
        EXPECT_EQ(Current().recordNumber, row.positionReached ? 1 : 4321);
        EXPECT_FALSE(WriteEvent(kiv, 0));
        EXPECT_FALSE(AppendEvent(kiv));
        EXPECT_FALSE(AppendSavedEvent(kiv));
        files.Clear();
        EXPECT_EQ(files.Calls(FileOp::Open), files.Calls(FileOp::Close));
    }
}

TEST_F(EventFileTest, FailedCloseAfterAWriteIsReported) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("one", 1)}));
    Current() = Marker();
    // The record's bytes are written before this, but a close can be where the system reports that
    // they did not reach the disk, so the event counts as not stored.
    files.FailOn(FileOp::Close, 1);
    EXPECT_FALSE(WriteEvent(kiv, 1));
}

// Many events added through one open file land where one WriteEvent(0) or AppendEvent each
// would put them, numbered as they land, and never past the last record number.
TEST_F(EventFileTest, AnAdderPutsEachEventWhereAddingItAloneWouldAndStopsAtTheLastNumber) {
    // Records 0 to 6, with 2 and 5 free: the first new place after the last is 7.
    std::vector<RecordBytes> holes{HeaderRecord()};
    for (int i = 1; i <= 6; ++i) holes.push_back(i == 2 || i == 5 ? FreeRecord(i) : InUseRecord("event", i));
    Bytes partialTail = Concat(holes);
    // 61 * 7 + 20 = 447 bytes; record 7 starts at byte 427 and so covers the fragment.
    partialTail.resize(partialTail.size() + 20, 0x41);
    struct Row {
        const char* name;
        Bytes file;
        bool afterLast;
        std::vector<std::int32_t> numbers;  // of four events added
    };
    const std::vector<Row> rows = {
        {"free records first, then after the last", Concat(holes), false, {2, 5, 7, 8}},
        {"after the last only", Concat(holes), true, {7, 8, 9, 10}},
        {"over a partial tail", partialTail, false, {2, 5, 7, 8}},
        {"an empty file: never the header", Bytes{}, false, {1, 2, 3, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WriteFile("kiv.d8a", row.file);
        EventAdder adder(kiv, row.afterLast);
        ASSERT_TRUE(adder.opened());
        for (std::int32_t expected : row.numbers) {
            Current() = Marker();
            ASSERT_EQ(adder.Add(), EventAdder::Result::Written);
            EXPECT_EQ(Current().recordNumber, expected);
        }
        EXPECT_TRUE(adder.Close());
        for (std::int32_t n : row.numbers) {
            ASSERT_EQ(ReadEvent(kiv, n), 1);
            EXPECT_EQ(Current().notice, "marker record");
            EXPECT_EQ(Current().recordNumber, n);
        }
        EXPECT_EQ(ReadFile("kiv.d8a").size() % kEventRecordSize, 0u);
    }

    // The header and kLastEventRecord - 1 events, which leaves just one number free.
    std::vector<RecordBytes> nearlyFull{HeaderRecord()};
    for (int i = 1; i < kLastEventRecord; ++i) nearlyFull.push_back(InUseRecord("event", i));
    WriteFile("kiv.d8a", Concat(nearlyFull));
    // Room can be asked of an adder opened for reading; this one is a temporary and is gone before
    // the next line opens the file for adding.
    EXPECT_EQ(EventAdder(kiv, false, OpenMode::Read).Room(), 1);
    EventAdder adder(kiv, false);
    EXPECT_EQ(adder.Add(), EventAdder::Result::Written);
    EXPECT_EQ(Current().recordNumber, kLastEventRecord);
    // Full is a result of its own, apart from Failed, and the file does not grow.
    EXPECT_EQ(adder.Add(), EventAdder::Result::Full);
    EXPECT_TRUE(adder.Close());
    EXPECT_EQ(ReadFile("kiv.d8a").size(), static_cast<std::size_t>(kEventRecordSize) * (kLastEventRecord + 1));
}

TEST_F(EventFileTest, AnAdderSaysWhenItCannotOpenOrWrite) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), InUseRecord("one", 1)}));
    files.FailOpen("kiv.d8a");
    EXPECT_FALSE(EventAdder(kiv, false).opened());
    files.Clear();
    EventAdder readOnly(kiv, false, OpenMode::Read);
    // Failed and not Full: there is room for the event, but the file was opened for reading.
    EXPECT_EQ(readOnly.Add(), EventAdder::Result::Failed);
    EventAdder adder(kiv, true);
    files.ShortWrite(30);
    EXPECT_EQ(adder.Add(), EventAdder::Result::Failed);
    files.Clear();
    files.FailOn(FileOp::Close, 1);
    // Close reports its own failure, apart from that of the Add before it, whose fault has been
    // cleared.
    EXPECT_FALSE(adder.Close());
}

}  // namespace
}  // namespace kiv
