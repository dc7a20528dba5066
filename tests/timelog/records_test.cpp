/*
 * Pins the byte layout of the time-log and client records, together with the append position, the
 * client list line and the parsing of a stored client number. Encoded records are compared with
 * literal bytes as well as decoded again, because a round trip alone would miss an offset that is
 * wrong in both directions.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "timelog/client_dialogs.h"
#include "timelog/client_file.h"
#include "timelog/clients.h"
#include "timelog/time_log_record.h"

namespace kiv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A record is ten bytes: minute, hour, the reserved word, a two-byte year, day, month and a
// two-byte action. The year 2038 is 0x07F6, so it is stored as F6 07.
TEST(TimeLogRecordBytes, FieldsSitAtTheirOffsetsLittleEndian) {
    TimeLogRecord r;
    r.minute = 5, r.hour = 23, r.year = 2038, r.day = 19, r.month = 1, r.action = ActionLogOff;
    TimeLogBytes bytes = EncodeTimeLog(r);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), (Bytes{5, 23, 0, 0, 0xF6, 0x07, 19, 1, 2, 0}));
    EXPECT_EQ(DecodeTimeLog(bytes.data()), r);
    // The reserved word is carried but never written by Kiv.
    const std::uint8_t stored[] = {59, 0, 0xAA, 0xBB, 0xC9, 0x07, 31, 12, 1, 0};
    TimeLogRecord read = DecodeTimeLog(stored);
    EXPECT_EQ(read.minute, 59);
    EXPECT_EQ(read.year, 1993);
    EXPECT_EQ(read.month, 12);
    EXPECT_EQ(read.action, ActionLogOn);
}

// A partial record at the end is overwritten, so every record stays on its boundary.
TEST(TimeLogRecordBytes, AppendsGoAfterTheLastWholeRecord) {
    EXPECT_EQ(TimeLogAppendOffset(0), 0);
    EXPECT_EQ(TimeLogAppendOffset(9), 0);
    EXPECT_EQ(TimeLogAppendOffset(10), 10);
    EXPECT_EQ(TimeLogAppendOffset(25), 20);
}

// Each text field keeps a last byte for the terminating zero. The phone starts at 31 and has 18
// bytes, so 17 digits fit and byte 48 stays zero.
TEST(ClientRecordBytes, FieldsSitAtTheirOffsetsAndTextsStopShortOfTheirFields) {
    ClientRecord c;
    c.name = "Acme";
    c.phone = std::string(20, '5');  // longer than the field: cut to 17
    c.contact = "Wile";
    c.description = "Anvils";
    c.type = ClientCompany, c.inUse = 1, c.number = 0x01020304, c.startYear = 1993, c.startDay = 14, c.startMonth = 9;
    ClientBytes b = EncodeClient(c);
    // The length is given because the literal holds a zero, at which the plain constructor would
    // stop.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[0]), 5), std::string("Acme\0", 5));
    EXPECT_EQ(b[31 + 16], '5');
    EXPECT_EQ(b[31 + 17], 0);
    EXPECT_EQ(b[49], 'W');
    EXPECT_EQ(b[80], 'A');
    EXPECT_EQ((Bytes{b[111], b[112], b[113], b[114]}), (Bytes{3, 0, 1, 0}));
    EXPECT_EQ((Bytes{b[115], b[116], b[117], b[118]}), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ((Bytes{b[119], b[120], b[121], b[122]}), (Bytes{0xC9, 0x07, 14, 9}));

    ClientRecord back = DecodeClient(b.data());
    // The expected record is cut the same way as the stored one before the two are compared.
    c.phone.resize(17);
    EXPECT_EQ(back, c);

    // A damaged field without its terminating zero reads as its first 30 characters.
    b.fill('x');
    EXPECT_EQ(DecodeClient(b.data()).name, std::string(30, 'x'));
}

// A seven-digit number fills the column with no padding, and an empty description still leaves its
// brackets.
TEST(ClientListLine, RightAlignsTheJobNumberInSevenCharacters) {
    EXPECT_EQ(ClientListLine(7, "Acme", "Anvils"), "      7  Acme  (Anvils)");
    EXPECT_EQ(ClientListLine(12345, "A", ""), "  12345  A  ()");
    EXPECT_EQ(ClientListLine(1234567, "A", "B"), "1234567  A  (B)");
}

// Leading spaces are skipped and the number ends at the first character that is not a digit. Text
// without a number gives 0, and a value too large is held at INT32_MAX instead of wrapping.
TEST(LastClientNumber, ReadsLikeAtol) {
    struct Case {
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {" 12abc", 12}, {"12abc", 12}, {"-3", -3}, {"+4", 4}, {"", 0}, {"0", 0}, {"abc", 0}, {"99999999999", INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseLastClientNumber(c.value), c.expected) << '"' << c.value << '"';
}

}  // namespace
}  // namespace kiv
