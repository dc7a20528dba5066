/*
 * Checks the embedded icons: that the resource table and the expected names agree, that each event
 * category leads to an icon, and that the image bytes form a complete PNG of the expected format.
 * The images are not decoded; a few fixed offsets at the start and the closing chunk at the end
 * are compared instead.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "resources/resources.h"
#include "store/category.h"

namespace kiv {
namespace {

const std::array<std::string_view, 12> kIconNames = {
    "BILL",    "BIRTHDAY", "COMPUTER", "INCOME",  "LAW",       "MEDICAL",
    "MEETING", "NOTEPAD",  "SPORTS",   "VEHICLE", "PROG_ICON", "LOGO",
};

// PNG stores its numbers high byte first, so 0, 0, 0, 32 reads as 32. The braces widen each byte
// to unsigned before the shift; a byte of 0x80 or more shifted by 24 as a plain int would reach
// the sign bit.
std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

TEST(Icons, EveryIconIsFoundWhateverTheCase) {
    std::set<std::string_view> listed;
    for (const IconResource* icon : AllIcons()) listed.insert(icon->name);
    EXPECT_EQ(listed, std::set<std::string_view>(kIconNames.begin(), kIconNames.end()));
    for (std::string_view name : kIconNames) {
        SCOPED_TRACE(std::string(name));
        ASSERT_NE(FindIcon(name), nullptr);
        EXPECT_EQ(FindIcon(name)->name, name);
    }
    EXPECT_EQ(FindIcon("prog_icon"), FindIcon("PROG_ICON"));
    EXPECT_EQ(FindIcon("CAKE"), nullptr);
}

TEST(Icons, EveryCategoryHasItsIcon) {
    // Category codes count from 1, so 0 is left out.
    for (std::uint16_t code = 1; code <= 10; ++code) {
        EXPECT_NE(FindIcon(EventCategoryIcon(code)), nullptr) << "category " << code;
    }
}

// A whole PNG: the signature, a first IHDR chunk of 32 x 32 pixels in 8-bit RGBA, and the
// IEND chunk as the last 12 bytes (so the embedded bytes are not cut short).
TEST(Icons, EveryIconIsAWhole32By32Png) {
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const unsigned char iend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    // The name sets compared in the first test would hide an icon listed twice; the plain count
    // does not.
    ASSERT_EQ(AllIcons().size(), kIconNames.size());
    for (const IconResource* icon : AllIcons()) {
        SCOPED_TRACE(std::string(icon->name));
        ASSERT_NE(icon->png, nullptr);
        // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13 and
        // checksum 4. Requiring more than 33 + 12 bytes keeps the reads below inside the array and
        // means that something lies between the first and the last chunk.
        ASSERT_GT(icon->size, 33u + sizeof iend);
        const unsigned char* png = icon->png;
        EXPECT_TRUE(std::equal(signature, signature + 8, png));
        EXPECT_EQ(BigEndian32(png + 8), 13u);  // IHDR's length
        EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(png + 12), 4), "IHDR");
        EXPECT_EQ(BigEndian32(png + 16), 32u);  // width
        EXPECT_EQ(BigEndian32(png + 20), 32u);  // height
        EXPECT_EQ(png[24], 8);                  // bits per channel
        EXPECT_EQ(png[25], 6);                  // colour with alpha
        EXPECT_TRUE(std::equal(iend, iend + 12, png + icon->size - 12));
    }
}

}  // namespace
}  // namespace kiv
