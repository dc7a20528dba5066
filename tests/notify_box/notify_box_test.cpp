#include "common/notify_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program.h"
#include "window_fake_ui.h"

namespace kiv::testing {
namespace {

constexpr std::uint32_t kInstance = 1;

// ---- Counting wrapped lines ---------------------------------------------------------

struct CountCase {
    const char* name;
    std::string text;
    int width;
    int lines;
};

std::string Repeat(const std::string& piece, int times, const std::string& between = "") {
    std::string text;
    for (int i = 0; i < times; ++i) text += (i ? between : "") + piece;
    return text;
}

// 40 characters: "aaaaaaaaa " three times and "bbbbbbbbb" + "c".
const std::string kForty = Repeat("aaaaaaaaa ", 3) + "bbbbbbbbbc";
// 45 characters whose character at offset 40 is a space.
const std::string kSpaceAtForty = std::string(40, 'x') + " tail";

class CountNotifyLinesTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountNotifyLinesTest, CountsWrappedLines) {
    const CountCase& c = GetParam();
    EXPECT_EQ(CountNotifyLines(c.text, c.width), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CountNotifyLinesTest,
    ::testing::Values(
        CountCase{"Empty", "", 40, 0},
        CountCase{"ShortLine", "Processing Event File", 40, 1},
        CountCase{"ThirtyNine", std::string(39, 'x'), 40, 1},
        // The zero after the 40th character is no space: the line breaks at the last space.
        CountCase{"FortyBreaksAtLastSpace", kForty, 40, 2},
        CountCase{"FortyWithoutSpace", std::string(40, 'x'), 40, -1},
        CountCase{"SpaceRightAfterForty", kSpaceAtForty, 40, 2},
        CountCase{"Newlines", "first\nsecond\nthird", 40, 3},
        CountCase{"NewlineAtEndStartsAnEmptyLine", "first\n", 40, 2},
        CountCase{"TwentyFiveLinesShowTwenty", Repeat("line", 25, "\n"), 40, 20},
        CountCase{"LongRunAfterAGoodLine", "short line\n" + std::string(41, 'y'), 40, -1},
        CountCase{"OtherWidth", "hello world again", 10, 3},
        CountCase{"EndsAtZeroByte", std::string("one\0two\nthree", 13), 40, 1}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

// ---- The box ------------------------------------------------------------------------

class NotifyBoxTest : public ::testing::Test {
protected:
    NotifyBoxTest() { kiv.platform.ui = &ui; }

    const FakeWindow& Box() { return ui.windows.at(kiv.common.NotifyWindow); }

    static constexpr int kLine = 18;      // tmHeight + tmExternalLeading
    static constexpr int kAve = 7;
    static constexpr int kWidth = 42 * kAve + 2;  // 42 characters and two borders
    static int HeightFor(int lines) { return (lines + 2) * kLine + 20 + 2; }

    WindowFakeUi ui;
    Program kiv;
};

TEST_F(NotifyBoxTest, ShortTextIsOneCentredLineOnTheScreen) {
    {
        std::string text = "Processing Event File";
        ASSERT_EQ(NotifyBox(kiv, kNoWindow, text, "kiv", kInstance), 1);
    }  // the caller's text is gone: the box paints from its own copy
    ASSERT_NE(kiv.common.NotifyWindow, kNoWindow);
    const FakeWindow& box = Box();
    EXPECT_EQ(box.className, "NotifyWndClassName");
    EXPECT_EQ(box.title, "kiv");
    EXPECT_EQ(box.style, static_cast<std::uint32_t>(WS_OVERLAPPED | WS_BORDER));
    EXPECT_EQ(box.owner, kNoWindow);
    EXPECT_TRUE(box.visible);
    // Three lines high: a blank line, the text, a blank line; centred on 640 x 480.
    EXPECT_EQ(box.rect, (Rect{320 - kWidth / 2, 240 - HeightFor(1) / 2, 320 - kWidth / 2 + kWidth,
                              240 - HeightFor(1) / 2 + HeightFor(1)}));
    EXPECT_EQ(HeightFor(1), 76);

    // Painted before NotifyBox returned, centred: 294 / 2 - (21 * 7) / 2 = 74.
    const std::vector<TextDrawn> once = {{74, kLine, "Processing Event File"}};
    EXPECT_EQ(box.painted, once);
    EXPECT_EQ(ui.textColours, (std::vector<Colour>{Rgb(0, 0, 0), Rgb(255, 255, 255)}));

    ui.SendMessage(kiv.common.NotifyWindow, WM_PAINT, 0, 0);
    EXPECT_EQ(Box().painted.size(), 2u);
    EXPECT_EQ(Box().painted[1], once[0]);

    const WindowClass& registered = ui.classes.at("NotifyWndClassName");
    EXPECT_EQ(registered.style, static_cast<std::uint32_t>(CS_NONE));
    EXPECT_EQ(registered.background, SysColour::Window);
    EXPECT_EQ(registered.cursor, CursorKind::Arrow);
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(NotifyBoxTest, LongTextIsDrawnWrappedFromTheLeft) {
    ASSERT_EQ(NotifyBox(kiv, kNoWindow, kSpaceAtForty, "kiv", kInstance), 1);
    EXPECT_EQ(Box().rect.Height(), HeightFor(2));
    EXPECT_EQ(Box().painted, (std::vector<TextDrawn>{{2 * kAve, kLine, std::string(40, 'x')},
                                                     {2 * kAve, 2 * kLine, "tail"}}));
}

TEST_F(NotifyBoxTest, TwentyLinesAreDrawnAndTheRestIsNot) {
    std::string text;
    for (int i = 1; i <= 25; ++i) text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    ASSERT_EQ(NotifyBox(kiv, kNoWindow, text, "kiv", kInstance), 1);
    EXPECT_EQ(Box().rect.Height(), HeightFor(20));
    ASSERT_EQ(Box().painted.size(), 20u);
    EXPECT_EQ(Box().painted.front(), (TextDrawn{2 * kAve, kLine, "line 1"}));
    EXPECT_EQ(Box().painted.back(), (TextDrawn{2 * kAve, 20 * kLine, "line 20"}));
}

TEST_F(NotifyBoxTest, ShortTextWithNewlineIsStillOneLine) {
    // The height counts the wrapped lines; the paint of a short text does not wrap.
    ASSERT_EQ(NotifyBox(kiv, kNoWindow, "one\ntwo", "kiv", kInstance), 1);
    EXPECT_EQ(Box().rect.Height(), HeightFor(2));
    ASSERT_EQ(Box().painted.size(), 1u);
    EXPECT_EQ(Box().painted[0].text, "one\ntwo");
}

TEST_F(NotifyBoxTest, TextThatCannotBeWrappedShowsNothing) {
    std::string text = "fine first line\n" + std::string(50, 'z');
    ASSERT_EQ(NotifyBox(kiv, kNoWindow, text, "kiv", kInstance), 1);
    // -1 lines: the box is one line high, and what is drawn lies below its client area.
    EXPECT_EQ(Box().rect.Height(), HeightFor(-1));
    EXPECT_EQ(Box().painted, (std::vector<TextDrawn>{{2 * kAve, kLine, "fine first line"}}));

    CloseNotifyBox(kiv);
    ASSERT_EQ(NotifyBox(kiv, kNoWindow, std::string(45, 'z'), "kiv", kInstance), 1);
    EXPECT_TRUE(Box().painted.empty());
}

TEST_F(NotifyBoxTest, SecondCallClosesTheBoxAndShowsNothing) {
    ASSERT_EQ(NotifyBox(kiv, kNoWindow, "Compressing Event File", "kiv", kInstance), 1);
    // Whatever the arguments, even without an instance: the call only closes.
    EXPECT_EQ(NotifyBox(kiv, kNoWindow, "Another text", "other", 0), 1);
    EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
    EXPECT_TRUE(ui.windows.empty());
    EXPECT_TRUE(ui.messageBoxes.empty());

    // A box can be shown again; the class left from the first one serves.
    EXPECT_EQ(NotifyBox(kiv, kNoWindow, "Again", "kiv", kInstance), 1);
    EXPECT_EQ(ui.registerCalls, 2);
    EXPECT_EQ(ui.windows.size(), 1u);
    EXPECT_EQ(CloseNotifyBox(kiv), 1);
    EXPECT_TRUE(ui.windows.empty());
}

TEST_F(NotifyBoxTest, CloseWithoutABoxDoesNothing) {
    EXPECT_EQ(CloseNotifyBox(kiv), 1);
    EXPECT_TRUE(ui.log.empty());
    EXPECT_TRUE(ui.messageBoxes.empty());
}

TEST_F(NotifyBoxTest, NoParentAndNoInstanceIsRefused) {
    EXPECT_EQ(NotifyBox(kiv, kNoWindow, "Processing Event File", "kiv", 0), 0);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text, "Invalid parent instance handle.\nUnable To Create NotifyBox.");
    EXPECT_EQ(ui.messageBoxes[0].caption, "");
    EXPECT_EQ(ui.messageBoxes[0].icon, MbIcon::Exclamation);
    EXPECT_TRUE(ui.windows.empty());
    EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
}

TEST_F(NotifyBoxTest, FailedWindowLeavesNoBox) {
    ui.failCreateWindow = true;
    EXPECT_EQ(NotifyBox(kiv, kNoWindow, "Processing Event File", "kiv", kInstance), 0);
    EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
    EXPECT_TRUE(ui.messageBoxes.empty());
    // A later close has nothing to close.
    EXPECT_EQ(CloseNotifyBox(kiv), 1);
    EXPECT_EQ(std::count(ui.log.begin(), ui.log.end(), "destroy"), 0);
}

struct ParentCase {
    const char* name;
    Rect parent;
    Point expected;
};

class NotifyBoxParentTest : public NotifyBoxTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(NotifyBoxParentTest, CentresOnTheParentAndBelongsToIt) {
    const ParentCase& c = GetParam();
    WindowHandle parent = ui.MakeParent(c.parent);
    // The parent's program stands for the instance.
    ASSERT_EQ(NotifyBox(kiv, parent, "Processing Event File", "kiv", 0), 1);
    EXPECT_EQ(Box().owner, parent);
    EXPECT_EQ((Point{Box().rect.left, Box().rect.top}), c.expected);
    EXPECT_EQ(ui.classes.at("NotifyWndClassName").style, static_cast<std::uint32_t>(CS_PARENTDC));
}

// The box is 296 x 76; each halving truncates toward zero, and a negative place becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Parents, NotifyBoxParentTest,
    ::testing::Values(ParentCase{"Large", {100, 50, 501, 351}, {100 + 200 - 148, 50 + 150 - 38}},
                      ParentCase{"NarrowNearTheEdge", {0, 0, 101, 51}, {0, 0}},
                      ParentCase{"LeftOfTheScreen", {-300, 10, 100, 210}, {0, 110 - 38}}),
    [](const ::testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });

TEST_F(NotifyBoxTest, OtherMessagesGoToTheDefaultProcedure) {
    ASSERT_EQ(NotifyBox(kiv, kNoWindow, "Processing Event File", "kiv", kInstance), 1);
    ui.defaultMessages.clear();
    ui.SendMessage(kiv.common.NotifyWindow, WM_CLOSE, 0, 0);
    ui.SendMessage(kiv.common.NotifyWindow, WM_TIMER, 1, 0);
    EXPECT_EQ(ui.defaultMessages, (std::vector<Msg>{WM_CLOSE, WM_TIMER}));
    EXPECT_EQ(Box().painted.size(), 1u);
}

}  // namespace
}  // namespace kiv::testing
