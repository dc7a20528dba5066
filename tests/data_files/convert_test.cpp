#include "app/data_file_setup.h"
#include "store/data_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_files_fixture.h"

namespace kiv::testing {
namespace {

const char* const kConvertQuestion = "An OLD Data Format Was Located. Convert It ?";
const char* const kMustConvert = "Your Data Must Be Converted Before You Proceed";

// Three events of an older file, with a negative record number, odd reserved bytes and a
// notice that fills its field to the last byte before the zero.
std::vector<RecordBytes> OldEvents() {
    RecordBytes a = InUse("Mother's birthday", 1);
    a.month = 3;
    a.day = 12;
    a.year = 0;
    a.earlyDays = 14;
    a.reserved[0] = 0xAB;
    a.reserved[2] = 0x01;
    RecordBytes b = InUse(std::string(42, 'N'), 2);
    b.category = 5;
    b.priority = 3;
    RecordBytes c = InUse("Insurance due \xE9t\xE9", -2);
    c.inUse = 0;  // a free record is converted like any other
    c.category = 10;
    c.priority = 5;
    return {a, b, c};
}

// What the converted file must hold: the header's notice becomes "7" and keeps its other
// fields; version 1 events get category 8 and priority 1.
Bytes Converted(const RecordBytes& oldHeader, const std::vector<RecordBytes>& events, int version) {
    std::vector<RecordBytes> records = {oldHeader};
    records[0].notice = "7";
    records.insert(records.end(), events.begin(), events.end());
    if (version == 1) {
        for (RecordBytes& e : records) {
            e.category = 8;
            e.priority = 1;
        }
    }
    return Concat(records);
}

RecordBytes OldHeader(int version) {
    RecordBytes header = HeaderRecord(std::to_string(version));
    header.reserved[1] = 0x42;  // carried over
    header.recordNumber = 0;
    return header;
}

class ConvertVersionTest : public DataFilesTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConvertVersionTest, ConvertsBothFilesAndRunsOn) {
    const int version = GetParam();
    const RecordBytes header = OldHeader(version);
    std::vector<RecordBytes> events = OldEvents();
    std::vector<RecordBytes> saved = {InUse("Deleted long ago", 7)};
    WriteFile("kiv.d8a", Concat({header, events[0], events[1], events[2]}, version));
    WriteFile("kiv.sav", Concat({header, saved[0]}, version));

    EXPECT_EQ(PrepareDataFiles(kiv, 7), 3);

    EXPECT_EQ(ui.beeps, 1);
    ASSERT_EQ(BoxTexts(), std::vector<std::string>{kConvertQuestion});
    EXPECT_EQ(ui.messageBoxes[0].icon, MbIcon::Question);
    EXPECT_EQ(ui.messageBoxes[0].buttons, MbButtons::OkCancel);
    EXPECT_EQ(ui.messageBoxes[0].caption, "Date Kiv");
    EXPECT_EQ(ReadFile("kiv.d8a").size(), 4u * 61u);
    EXPECT_EQ(ReadFile("kiv.d8a"), Converted(header, events, version));
    EXPECT_EQ(ReadFile("kiv.sav"), Converted(header, saved, version));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(ui.cursors, (std::vector<CursorKind>{CursorKind::Hourglass, CursorKind::Arrow}));
}

INSTANTIATE_TEST_SUITE_P(Versions, ConvertVersionTest, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) { return "Version" + std::to_string(info.param); });

TEST_F(DataFilesTest, ConversionStopsAtThePartialLastRecord) {
    Bytes old = Concat({OldHeader(1), InUse("one", 1), InUse("two", 2)}, 1);
    old.resize(old.size() + 20, 0x33);
    WriteFile("kiv.d8a", old);
    EXPECT_EQ(ConvertEventFile(kiv.files(), "kiv.d8a", 1), 1);
    EXPECT_EQ(ReadFile("kiv.d8a"), Converted(OldHeader(1), {InUse("one", 1), InUse("two", 2)}, 1));
}

// Files the program cannot use: it asks, fails, says the data must be converted and quits,
// leaving the file as it was.
TEST_F(DataFilesTest, UnknownVersionIsNotConverted) {
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes shortWithSeven = Concat({HeaderRecord()});
    shortWithSeven.resize(10);
    const Case cases[] = {
        {"VersionFive", Concat({HeaderRecord("5"), InUse("a", 1)})},
        {"NoNumber", Concat({HeaderRecord("Kiv"), InUse("a", 1)})},
        {"Empty", {}},
        // Too short for a header: version 0, whatever its first bytes say.
        {"ShorterThanAHeader", shortWithSeven},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messageBoxes.clear();
        WriteFile("kiv.d8a", c.file);
        EXPECT_EQ(PrepareDataFiles(kiv, 7), -1);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConvertQuestion, kMustConvert}));
        EXPECT_EQ(ui.messageBoxes[1].icon, MbIcon::Exclamation);
        EXPECT_EQ(ReadFile("kiv.d8a"), c.file);
        EXPECT_FALSE(FileExists("kiv.sav"));
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    }
}

TEST_F(DataFilesTest, DeclinedConversionQuitsAndChangesNothing) {
    const Bytes old = Concat({OldHeader(2), InUse("a", 1)}, 2);
    WriteFile("kiv.d8a", old);
    ui.answers = {IDCANCEL};
    EXPECT_EQ(PrepareDataFiles(kiv, 7), -1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConvertQuestion, kMustConvert}));
    EXPECT_EQ(ReadFile("kiv.d8a"), old);
    EXPECT_TRUE(ui.cursors.empty());
}

// Each file is converted by its own format: without an old-event file only the event file
// is converted, and the start makes a new old-event file.
TEST_F(DataFilesTest, MissingSavedFileConvertsTheEventFileAndMakesANewOne) {
    WriteFile("kiv.d8a", Concat({OldHeader(1), InUse("a", 1), InUse("b", 2)}, 1));
    EXPECT_EQ(PrepareDataFiles(kiv, 7), 2);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConvertQuestion}));
    const Bytes converted = Converted(OldHeader(1), {InUse("a", 1), InUse("b", 2)}, 1);
    EXPECT_EQ(ReadFile("kiv.d8a"), converted);
    EXPECT_EQ(ReadFile("kiv.sav"), Concat({HeaderRecord()}));
}

// A conversion killed between the two files leaves "kiv.d8a" converted and "kiv.sav" of
// the old format: the next start notices and converts "kiv.sav" alone; and an old file
// that holds only its header converts like any other.
TEST_F(DataFilesTest, EachFileIsConvertedByItsOwnFormat) {
    struct Case {
        const char* name;
        Bytes events;
        Bytes saved;
        Bytes eventsAfter;
        Bytes savedAfter;
    } cases[] = {
        {"old-event file left old", Concat({HeaderRecord(), InUse("a", 1)}), Concat({OldHeader(2), InUse("s", 1)}, 2),
         Concat({HeaderRecord(), InUse("a", 1)}), Converted(OldHeader(2), {InUse("s", 1)}, 2)},
        {"formats differ", Concat({OldHeader(2), InUse("a", 1)}, 2), Concat({OldHeader(1), InUse("s", 1)}, 1),
         Converted(OldHeader(2), {InUse("a", 1)}, 2), Converted(OldHeader(1), {InUse("s", 1)}, 1)},
        {"headers only", Concat({OldHeader(1)}, 1), Concat({OldHeader(1)}, 1), Converted(OldHeader(1), {}, 1),
         Converted(OldHeader(1), {}, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("kiv.d8a", c.events);
        WriteFile("kiv.sav", c.saved);
        ui.messageBoxes.clear();
        EXPECT_NE(PrepareDataFiles(kiv, 7), -1);
        EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConvertQuestion}));
        EXPECT_EQ(ReadFile("kiv.d8a"), c.eventsAfter);
        EXPECT_EQ(ReadFile("kiv.sav"), c.savedAfter);
        // and the next start asks nothing
        ui.messageBoxes.clear();
        EXPECT_NE(PrepareDataFiles(kiv, 7), -1);
        EXPECT_TRUE(ui.messageBoxes.empty());
    }
}

// A conversion that cannot put its result in place counts as failed and leaves the old
// file whole under its name.
struct ConvertFault {
    const char* name;
    void (*set)(FaultyFiles& files);
};

class ConvertFaultTest : public DataFilesTest, public ::testing::WithParamInterface<ConvertFault> {};

TEST_P(ConvertFaultTest, OldFileStaysAsItWas) {
    const Bytes old = Concat({OldHeader(1), InUse("a", 1), InUse("b", 2)}, 1);
    WriteFile("kiv.d8a", old);
    GetParam().set(files);
    EXPECT_EQ(ConvertEventFile(kiv.files(), "kiv.d8a", 1), 0);
    EXPECT_EQ(ReadFile("kiv.d8a"), old);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Faults, ConvertFaultTest,
                         ::testing::Values(ConvertFault{"OpenFails", [](FaultyFiles& f) { f.FailOpen("kiv.d8a"); }},
                                           ConvertFault{"CreateFails", [](FaultyFiles& f) { f.FailCreate("kiv.tmp"); }},
                                           ConvertFault{"DiskFull", [](FaultyFiles& f) { f.DiskFull(100); }},
                                           ConvertFault{"FlushFails", [](FaultyFiles& f) { f.FailOn(FileOp::Flush); }},
                                           ConvertFault{"ReplaceFails",
                                                        [](FaultyFiles& f) { f.FailOn(FileOp::Replace); }}),
                         [](const ::testing::TestParamInfo<ConvertFault>& info) { return std::string(info.param.name); });

TEST_F(DataFilesTest, FailedConversionAtStartUpQuits) {
    const Bytes old = Concat({OldHeader(2), InUse("a", 1)}, 2);
    WriteFile("kiv.d8a", old);
    WriteFile("kiv.sav", Concat({OldHeader(2)}, 2));
    files.FailOn(FileOp::Replace);
    EXPECT_EQ(PrepareDataFiles(kiv, 7), -1);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{kConvertQuestion, kMustConvert}));
    EXPECT_EQ(ReadFile("kiv.d8a"), old);
}

TEST_F(DataFilesTest, OnlyVersionsOneAndTwoConvert) {
    const Bytes file = Concat({HeaderRecord("3"), InUse("a", 1)});
    WriteFile("kiv.d8a", file);
    for (int version : {0, 3, 7, -1}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(ConvertEventFile(kiv.files(), "kiv.d8a", version), 0);
    }
    EXPECT_EQ(ReadFile("kiv.d8a"), file);
    EXPECT_EQ(files.Calls(FileOp::Create), 0);
}

}  // namespace
}  // namespace kiv::testing
