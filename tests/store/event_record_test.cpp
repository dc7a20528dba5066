/*
 * Pins down the 61-byte stored form of an event by comparing decoder and encoder with bytes placed
 * by hand, so that a mistake made alike in both directions cannot cancel out. One hand-built
 * record serves as decoder input, as the basis of the expected encoder output, and as a starting
 * state with no field at zero for the clearing and overlay tests. The lookup from category code to
 * label and icon name is checked last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "store/category.h"
#include "store/event_record.h"

namespace kiv {
namespace {

// 61 bytes laid out by hand: "Ann" in a field with leftovers after its zero, negative
// and multi-byte values so that sign and byte order both show.
EventBytes HandBuiltRecord() {
    EventBytes b{};
    b[0] = 'A';
    b[1] = 'n';
    b[2] = 'n';
    b[3] = 0;
    // The notice field runs from byte 0 to byte 42. These two bytes stand for remains of a longer
    // text: decoding stops at the zero in byte 3 and must not pick them up.
    b[4] = 'x';
    b[42] = 'y';
    b[43] = 0x01;
    b[44] = 0x00;  // inUse 1
    b[45] = 0x0C;  // month 12
    b[46] = 0xF9;  // day -7
    // The low byte comes first: 0xE8 is 232 and 0x07 counts 7 * 256 = 1792, together 2024.
    b[47] = 0xE8;
    b[48] = 0x07;  // year 2024
    b[49] = 0x7F;  // earlyDays 127
    b[50] = 0xAA;
    b[51] = 0xBB;
    b[52] = 0xCC;  // reserved
    b[53] = 0x0F;
    b[54] = 0x27;
    b[55] = 0x00;
    b[56] = 0x00;  // recordNumber 9999
    b[57] = 0x02;
    b[58] = 0x01;  // category 258
    b[59] = 0xFE;
    b[60] = 0xFF;  // priority -2
    return b;
}

TEST(EventRecordTest, DecodesEveryFieldAtItsOffset) {
    EventRecord r = DecodeEvent(HandBuiltRecord());
    EXPECT_EQ(r.notice, "Ann");
    EXPECT_EQ(r.inUse, 1);
    EXPECT_EQ(r.month, 12);
    EXPECT_EQ(r.day, -7);
    EXPECT_EQ(r.year, 2024);
    EXPECT_EQ(r.earlyDays, 127);
    EXPECT_EQ(r.reserved, (std::array<std::uint8_t, 3>{0xAA, 0xBB, 0xCC}));
    EXPECT_EQ(r.recordNumber, 9999);
    EXPECT_EQ(r.category, 258);
    EXPECT_EQ(r.priority, -2);
}

TEST(EventRecordTest, DecodesExtremeValues) {
    EventBytes b{};
    b[43] = 0x00;
    b[44] = 0x80;  // inUse -32768: still in use
    b[45] = 99;
    b[47] = 0x00;
    b[48] = 0x80;  // year -32768
    b[53] = 0xFF;
    b[54] = 0xFF;
    b[55] = 0xFF;
    b[56] = 0xFF;  // recordNumber -1
    // The all-ones bytes that give -1 in the signed recordNumber give 65535 here, because category
    // is unsigned.
    b[57] = 0xFF;
    b[58] = 0xFF;  // category 65535
    EventRecord r = DecodeEvent(b);
    EXPECT_EQ(r.inUse, -32768);
    EXPECT_EQ(r.month, 99);
    EXPECT_EQ(r.year, -32768);
    EXPECT_EQ(r.recordNumber, -1);
    EXPECT_EQ(r.category, 65535);
}

TEST(EventRecordTest, EncodesToTheExpectedBytes) {
    EventRecord r;
    r.notice = "Ann";
    r.inUse = 1;
    r.month = 12;
    r.day = -7;
    r.year = 2024;
    r.earlyDays = 127;
    r.reserved = {0xAA, 0xBB, 0xCC};
    r.recordNumber = 9999;
    r.category = 258;
    r.priority = -2;
    EventBytes expected = HandBuiltRecord();
    expected[4] = 0;  // the bytes after the text's zero are written as zero
    expected[42] = 0;
    EXPECT_EQ(EncodeEvent(r), expected);
}

TEST(EventRecordTest, NoticeWithoutZeroIsReadAsItsFieldOnly) {
    EventBytes b{};
    for (std::size_t i = 0; i < kNoticeFieldSize; ++i) b[i] = static_cast<std::uint8_t>('a' + i % 26);
    b[kInUseOffset] = 'Z';  // would join the text if the reader ran past the field
    EventRecord r = DecodeEvent(b);
    ASSERT_EQ(r.notice.size(), kNoticeFieldSize);
    EXPECT_EQ(r.notice.back(), 'a' + (kNoticeFieldSize - 1) % 26);
}

// Reading accepts 43 characters without a zero, but writing gives the last byte of the field to
// the terminator, which leaves room for 42.
TEST(EventRecordTest, WrittenNoticeIsCutTo42CharactersAndTerminated) {
    EventRecord r;
    r.notice = std::string(50, 'x');
    EventBytes b = EncodeEvent(r);
    EXPECT_EQ(b[41], 'x');
    EXPECT_EQ(b[42], 0);
    EXPECT_EQ(DecodeEvent(b).notice, std::string(42, 'x'));
}

TEST(EventRecordTest, WindowsCodePageBytesPassThrough) {
    EventRecord r;
    // The space after each escape matters: a hex escape takes in every hex digit that follows, so
    // without it the 5 would join the \x80.
    r.notice = "Caf\xE9 \x80 5";  // e acute and the euro sign in Windows-1252
    EXPECT_EQ(DecodeEvent(EncodeEvent(r)).notice, r.notice);
}

TEST(EventRecordTest, ClearEventGivesTheClearedState) {
    EventRecord r = DecodeEvent(HandBuiltRecord());
    ClearEvent(r);
    EXPECT_EQ(r.notice, "");
    EXPECT_EQ(r.inUse, 0);
    EXPECT_EQ(r.month, 0);
    EXPECT_EQ(r.day, 0);
    // A cleared year is -1, so a cleared record differs from one decoded from zero bytes.
    EXPECT_EQ(r.year, -1);
    EXPECT_EQ(r.earlyDays, 0);
    EXPECT_EQ(r.reserved, (std::array<std::uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(r.recordNumber, 0);
    EXPECT_EQ(r.category, 0);
    EXPECT_EQ(r.priority, 0);
}

TEST(EventRecordTest, OverlayReplacesOnlyTheFirstBytes) {
    EventRecord r = DecodeEvent(HandBuiltRecord());
    // A partial record that ends just after its month byte.
    std::vector<std::uint8_t> partial(kMonthOffset + 1, 0);
    std::string text = "Bobby";
    std::copy(text.begin(), text.end(), partial.begin());
    partial[kMonthOffset] = 5;
    OverlayEventBytes(r, partial.data(), partial.size());
    EXPECT_EQ(r.notice, "Bobby");
    // Zero bytes in the partial record count as data, so inUse goes from 1 to 0. Bytes 0 to 45 are
    // replaced; day, at byte 46, is the first field to keep its value.
    EXPECT_EQ(r.inUse, 0);
    EXPECT_EQ(r.month, 5);
    EXPECT_EQ(r.day, -7);
    EXPECT_EQ(r.year, 2024);
    EXPECT_EQ(r.recordNumber, 9999);
    EXPECT_EQ(r.priority, -2);
}

TEST(EventRecordTest, OverlayKeepsTheLastCharacterOfAFullField) {
    EventRecord r;
    r.notice = std::string(43, 'q');
    const std::uint8_t partial[] = {'A', 'B'};
    // The untouched tail must survive whole: 2 new characters plus 41 old ones make 43, one more
    // than EncodeEvent would write.
    OverlayEventBytes(r, partial, sizeof partial);
    EXPECT_EQ(r.notice, "AB" + std::string(41, 'q'));
}

TEST(EventCategoryTest, LabelsAndIcons) {
    struct Row {
        std::uint16_t code;
        const char* label;
        const char* icon;
    };
    // Codes 0 and 11 lie just outside the known range of 1 to 10, and 65535 is the largest the
    // type holds. Decoding lets such values through, so the lookups answer them with empty text.
    const std::vector<Row> rows = {
        {0, "", ""},
        {1, "Bill/Expenses", "BILL"},
        {2, "Birthday/Anniversary", "BIRTHDAY"},
        {3, "Computer", "COMPUTER"},
        {4, "Income/Wages", "INCOME"},
        {5, "Legal/Court", "LAW"},
        {6, "Medical/Dental", "MEDICAL"},
        {7, "Meeting/Appointment", "MEETING"},
        {8, "General/Misc.", "NOTEPAD"},
        {9, "Sports/Hobbies", "SPORTS"},
        {10, "Vehicle/Travel", "VEHICLE"},
        {11, "", ""},
        {65535, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(EventCategoryLabel(row.code), row.label);
        EXPECT_EQ(EventCategoryIcon(row.code), row.icon);
    }
}

}  // namespace
}  // namespace kiv
