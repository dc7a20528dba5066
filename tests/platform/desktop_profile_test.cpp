/*
 * Checks how a locale's date and time formats become the intl values of a Windows-style profile,
 * and how that profile is read. A table maps strftime patterns to expected values, and random
 * patterns then test the rules that must hold for whatever a locale contains. The remaining tests
 * build the profile from the environment, either from the locale or from a file named by
 * KIV_DESKTOP, and require that it refuses writes.
 */
#include "platform/desktop_intl.h"
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <random>
#include <string>

#include "../support/temp_dir.h"
#include "scoped_env.h"

namespace kiv {
namespace {

// The first two patterns are the input in strftime notation; the other four are the expected
// results. iTime is \"1\" for a 24-hour clock and \"0\" for a 12-hour one, so %T gives \"1\" and
// %r gives \"0\".
struct FormatCase {
    const char* name;
    const char* dateFormat;
    const char* timeFormat;
    const char* sShortDate;
    const char* sDate;
    const char* iTime;
    const char* sTime;
};
// GoogleTest finds this by argument lookup and prints the row's name in failures instead of the
// struct's raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class DesktopFormatsTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(DesktopFormatsTest, GiveTheIntlValues) {
    const FormatCase& c = GetParam();
    DesktopIntl intl = DesktopIntlFromFormats(c.dateFormat, c.timeFormat);
    EXPECT_EQ(intl.sShortDate, c.sShortDate);
    EXPECT_EQ(intl.sDate, c.sDate);
    EXPECT_EQ(intl.iTime, c.iTime);
    EXPECT_EQ(intl.sTime, c.sTime);
}

// Field order and separator are judged apart. In \"%dd%m-%Y\" the letter d cannot separate, so
// \"/\" is used but day, month, year order stays. A date without all three fields, or with one
// twice, falls back whole to M/d/yy. Month-first dates are given unpadded although %m pads. The
// middle dot shrinks to the single byte B7, since a separator is one byte.
const FormatCase kFormats[] = {
    {"C", "%m/%d/%y", "%H:%M:%S", "M/d/yy", "/", "1", ":"},
    {"en_US", "%m/%d/%Y", "%r", "M/d/yyyy", "/", "0", ":"},
    {"de_DE", "%d.%m.%Y", "%T", "dd.MM.yyyy", ".", "1", ":"},
    {"ja_JP", "%Y年%m月%d日", "%H時%M分%S秒", "yyyy/MM/dd", "/", "1", ":"},
    {"ko_KR", "%Y년 %m월 %d일", "%H시 %M분 %S초", "yyyy/MM/dd", "/", "1", ":"},
    {"Iso", "%Y-%m-%d", "%R", "yyyy-MM-dd", "-", "1", ":"},
    {"en_GB", "%d/%m/%y", "%T", "dd/MM/yy", "/", "1", ":"},
    {"GlibcShortD", "%D", "%T", "M/d/yy", "/", "1", ":"},
    {"GlibcShortF", "%F", "%T", "yyyy-MM-dd", "-", "1", ":"},
    {"HungarianTrailingDots", "%Y. %m. %d.", "%H.%M.%S", "yyyy.MM.dd", ".", "1", "."},
    {"UnpaddedDay", "%e.%m.%Y", "%k:%M", "d.MM.yyyy", ".", "1", ":"},
    {"GnuNoPaddingFlags", "%-d/%-m/%Y", "%-H:%M", "d/M/yyyy", "/", "1", ":"},
    {"TwelveHourWithDots", "%d-%m-%Y", "%I.%M.%S %p", "dd-MM-yyyy", "-", "0", "."},
    {"TwelveHourLeadingAmPm", "%Y/%m/%d", "%p %l:%M", "yyyy/MM/dd", "/", "0", ":"},
    {"EraModifiers", "%Od.%Om.%EY", "%OH:%OM", "dd.MM.yyyy", ".", "1", ":"},
    {"MonthName", "%d %b %Y", "%T", "dd/MM/yyyy", "/", "1", ":"},
    {"Latin1Separator", "%d\u00B7%m\u00B7%Y", "%H\u00B7%M", "dd\xB7MM\xB7yyyy", "\xB7", "1", "\xB7"},
    {"NoSeparator", "%Y%m%d", "%H%M", "yyyy/MM/dd", "/", "1", ":"},
    {"LetterSeparator", "%dd%m-%Y", "%Hh%M", "dd/MM/yyyy", "/", "1", ":"},
    {"TabSeparator", "%d%t%m%t%Y", "%H%t%M", "dd/MM/yyyy", "/", "1", ":"},
    {"OnlyTwoFields", "%d/%m", "%H:%M", "M/d/yy", "/", "1", ":"},
    {"DayTwice", "%d/%d/%Y", "%H:%M", "M/d/yy", "/", "1", ":"},
    {"Empty", "", "", "M/d/yy", "/", "0", ":"},
    {"TrailingPercent", "%d.%m.%Y%", "%H:%M%", "dd.MM.yyyy", ".", "1", ":"},
};

// The name becomes part of the test's name, so each row needs a unique one made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Locales, DesktopFormatsTest, ::testing::ValuesIn(kFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever a locale's formats hold, the values are ones a profile can carry: one printable
// character per separator, a known iTime, and three fields joined by sDate.
TEST(DesktopFormatsRandomTest, AnyFormatGivesUsableValues) {
    // A fixed seed makes this generator yield the same sequence on each platform, so a failing
    // round can be repeated.
    std::mt19937 random(1991);
    // Bytes are drawn singly, so the three-byte UTF-8 character near the end is usually torn apart
    // and the formats contain invalid UTF-8 as well as stray percent signs.
    const std::string alphabet("%dmyYeDFTRrHIklMSpE0-_./:\xE5\xB9\xB4 \t", 30);
    for (int round = 0; round < 3000; ++round) {
        std::string date, time;
        // Lengths run from 0 to 15, so empty formats occur too.
        for (int i = static_cast<int>(random() % 16); i > 0; --i) date += alphabet[random() % alphabet.size()];
        for (int i = static_cast<int>(random() % 16); i > 0; --i) time += alphabet[random() % alphabet.size()];
        DesktopIntl intl = DesktopIntlFromFormats(date, time);
        SCOPED_TRACE(::testing::PrintToString(date) + " " + ::testing::PrintToString(time));
        ASSERT_EQ(intl.sDate.size(), 1u);
        ASSERT_EQ(intl.sTime.size(), 1u);
        // Where char is signed, a separator such as B7 would be negative and fail the comparison
        // without the cast.
        ASSERT_GT(static_cast<unsigned char>(intl.sDate[0]), 0x20);
        ASSERT_GT(static_cast<unsigned char>(intl.sTime[0]), 0x20);
        ASSERT_TRUE(intl.iTime == "0" || intl.iTime == "1");
        std::string shape = intl.sShortDate;
        // Marking the separators makes the shape the same for each of them: M/d/yy becomes M|d|yy,
        // and two marks mean three fields.
        for (char& c : shape) {
            if (c == intl.sDate[0]) c = '|';
        }
        ASSERT_EQ(std::count(shape.begin(), shape.end(), '|'), 2) << intl.sShortDate;
    }
}

class DesktopProfileTest : public ::testing::Test {
protected:
    testing::ScopedEnv env;
};

TEST_F(DesktopProfileTest, CLocaleGivesTheCValues) {
    // With this variable set, the profile would come from a file and not from the locale. LC_ALL
    // outranks the other locale variables, so setting it alone is enough.
    env.Unset("KIV_DESKTOP");
    env.Set("LC_ALL", "C");
    auto profile = MakeDesktopProfile();
    EXPECT_EQ(profile->GetString("intl", "sShortDate", "", 10), "M/d/yy");
    // Section and key names are matched without regard to case.
    EXPECT_EQ(profile->GetString("INTL", "sdate", "", 2), "/");
    EXPECT_EQ(profile->GetInt("intl", "iTime", 0), 1);
    EXPECT_EQ(profile->GetString("intl", "sTime", "", 2), ":");
    // The key is present with an empty value, so the default of three commas is not returned.
    EXPECT_EQ(profile->GetString("windows", "device", ",,,", 80), "");
    EXPECT_FALSE(profile->WriteString("intl", "sDate", "-"));
    EXPECT_EQ(profile->GetString("intl", "sDate", "", 2), "/");
}

TEST_F(DesktopProfileTest, LocaleThatIsNotInstalledFallsBackToC) {
    // A name that no system is expected to have installed; the result must equal the C row of the
    // table above.
    env.Set("LC_ALL", "xx_XX.UTF-8");
    DesktopIntl intl = DesktopIntlFromLocale();
    EXPECT_EQ(intl.sShortDate, "M/d/yy");
    EXPECT_EQ(intl.sDate, "/");
    EXPECT_EQ(intl.iTime, "1");
    EXPECT_EQ(intl.sTime, ":");
}

TEST_F(DesktopProfileTest, ReadingTheLocaleLeavesTheProgramsLocaleAlone) {
    // A null argument only asks for the current locale. The answer is copied at once because a
    // later setlocale call may overwrite the buffer it points to.
    std::string before = std::setlocale(LC_ALL, nullptr);
    env.Set("LC_ALL", "C.UTF-8");
    // Called only for its side effects, under a locale whose name differs from the C locale a
    // program starts with.
    DesktopIntlFromLocale();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
}

TEST_F(DesktopProfileTest, KivDesktopFileIsReadAsItIsAndNeverWritten) {
    testing::TempDir dir;
    // The line ends are CR LF, and the values read back must not carry the CR.
    const std::string text =
        "[intl]\r\nsShortDate=dd.MM.yyyy\r\nsDate=.\r\niTime=1\r\n[windows]\r\ndevice=PDF,pdf,out.pdf\r\n";
    dir.WriteText("win.ini", text);
    env.Set("KIV_DESKTOP", dir.File("win.ini"));
    auto profile = MakeDesktopProfile();
    EXPECT_EQ(profile->GetString("intl", "sShortDate", "", 30), "dd.MM.yyyy");
    EXPECT_EQ(profile->GetString("intl", "sTime", ":", 2), ":") << "missing keys take the default";
    EXPECT_EQ(profile->GetString("windows", "device", ",,,", 80), "PDF,pdf,out.pdf");
    EXPECT_FALSE(profile->WriteString("intl", "sDate", "-"));
    // Compares the whole file byte for byte, so rewriting it with other line ends would fail as
    // well.
    EXPECT_EQ(dir.ReadText("win.ini"), text);
}

}  // namespace
}  // namespace kiv
