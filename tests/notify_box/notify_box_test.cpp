#include "common/notify_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/app_run.h"
#include "../support/fake_ui.h"
#include "app/program.h"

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
    ::testing::Values(CountCase{"Empty", "", 40, 0}, CountCase{"ShortLine", "Processing Event File", 40, 1},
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

// The box on the script backend, whose desktop is 640 x 480 with a 7 x 16 system font, a
// 20-pixel caption and 1-pixel borders.
class NotifyBoxTest : public AppRunTest {
protected:
    static constexpr int kLine = 16;
    static constexpr int kAve = 7;
    static constexpr int kWidth = 42 * kAve + 2;  // 42 characters and two borders
    static int HeightFor(int lines) { return (lines + 2) * kLine + 20 + 2; }

    // Runs body on the scripted desktop; the script is what the user meets meanwhile.
    void Show(const std::string& script, const std::function<void(Ui& ui)>& body) {
        ASSERT_EQ(Run(script,
                      [&] {
                          body(kiv.ui());
                          return 0;
                      }),
                  0)
            << Transcript();
    }
    Rect BoxRect() { return kiv.ui().GetWindowRect(kiv.common.NotifyWindow); }
    // What the box shows, as a `screen` step writes it.
    std::vector<std::string> Drawing() { return session->ui().Screen(kiv.common.NotifyWindow); }
    // One line of text as the box draws it, in black on the window's white.
    static std::string Text(int x, int y, const std::string& text) {
        return "  text (" + std::to_string(x) + "," + std::to_string(y) + ")-(" +
               std::to_string(x + kAve * static_cast<int>(text.size())) + "," + std::to_string(y + kLine) + ") \"" +
               text + "\" system #000000 on #ffffff";
    }
};

TEST_F(NotifyBoxTest, ShortTextIsOneCentredLineOnTheScreen) {
    Show("", [&](Ui& ui) {
        {
            std::string text = "Processing Event File";
            ASSERT_EQ(NotifyBox(kiv, kNoWindow, text, "kiv", kInstance), 1);
        }  // the caller's text is gone: the box paints from its own copy
        ASSERT_NE(kiv.common.NotifyWindow, kNoWindow);
        EXPECT_EQ(ui.GetWindowText(kiv.common.NotifyWindow), "kiv");
        EXPECT_EQ(ui.GetShowState(kiv.common.NotifyWindow), ShowState::Normal);
        // Three lines high: a blank line, the text, a blank line; centred on 640 x 480.
        EXPECT_EQ(HeightFor(1), 70);
        EXPECT_EQ(BoxRect(), (Rect{320 - kWidth / 2, 240 - HeightFor(1) / 2, 320 - kWidth / 2 + kWidth,
                                   240 - HeightFor(1) / 2 + HeightFor(1)}));
        // Painted before NotifyBox returned, centred: 294 / 2 - (21 * 7) / 2 = 74.
        const std::vector<std::string> drawing = {"screen \"kiv\"", Text(74, kLine, "Processing Event File")};
        EXPECT_EQ(Drawing(), drawing);
        ui.SendMessage(kiv.common.NotifyWindow, WM_PAINT, 0, 0);
        EXPECT_EQ(Drawing(), drawing);
    });
    EXPECT_EQ(Transcript(), "window \"kiv\" normal\nexit 0\n");
}

TEST_F(NotifyBoxTest, LongTextIsDrawnWrappedFromTheLeft) {
    Show("", [&](Ui&) {
        ASSERT_EQ(NotifyBox(kiv, kNoWindow, kSpaceAtForty, "kiv", kInstance), 1);
        EXPECT_EQ(BoxRect().Height(), HeightFor(2));
        EXPECT_EQ(Drawing(), (std::vector<std::string>{"screen \"kiv\"", Text(2 * kAve, kLine, std::string(40, 'x')),
                                                       Text(2 * kAve, 2 * kLine, "tail")}));
    });
}

TEST_F(NotifyBoxTest, TwentyLinesAreDrawnAndTheRestIsNot) {
    std::string text;
    for (int i = 1; i <= 25; ++i) text += (i > 1 ? "\n" : "") + std::string("line ") + std::to_string(i);
    Show("", [&](Ui&) {
        ASSERT_EQ(NotifyBox(kiv, kNoWindow, text, "kiv", kInstance), 1);
        EXPECT_EQ(BoxRect().Height(), HeightFor(20));
        const std::vector<std::string> drawing = Drawing();
        ASSERT_EQ(drawing.size(), 1u + 20u);
        EXPECT_EQ(drawing[1], Text(2 * kAve, kLine, "line 1"));
        EXPECT_EQ(drawing.back(), Text(2 * kAve, 20 * kLine, "line 20"));
    });
}

TEST_F(NotifyBoxTest, ShortTextWithNewlineIsStillOneLine) {
    // The height counts the wrapped lines; the paint of a short text does not wrap.
    Show("", [&](Ui&) {
        ASSERT_EQ(NotifyBox(kiv, kNoWindow, "one\ntwo", "kiv", kInstance), 1);
        EXPECT_EQ(BoxRect().Height(), HeightFor(2));
        EXPECT_EQ(Drawing(), (std::vector<std::string>{
                                 "screen \"kiv\"", "  text (123,16)-(172,32) \"one\\ntwo\" system #000000 on #ffffff"}));
    });
}

TEST_F(NotifyBoxTest, TextThatCannotBeWrappedShowsNothing) {
    Show("", [&](Ui& ui) {
        ASSERT_EQ(NotifyBox(kiv, kNoWindow, "fine first line\n" + std::string(50, 'z'), "kiv", kInstance), 1);
        // -1 lines: the box is one line high, and its first line, drawn below the client
        // area, is not seen.
        EXPECT_EQ(BoxRect().Height(), HeightFor(-1));
        EXPECT_EQ(Drawing(), std::vector<std::string>{"screen \"kiv\""});
        // Made taller, the box shows the line it draws.
        ui.SetWindowSize(kiv.common.NotifyWindow, kWidth, HeightFor(1));
        ui.SendMessage(kiv.common.NotifyWindow, WM_PAINT, 0, 0);
        EXPECT_EQ(Drawing(), (std::vector<std::string>{"screen \"kiv\"", Text(2 * kAve, kLine, "fine first line")}));

        CloseNotifyBox(kiv);
        ASSERT_EQ(NotifyBox(kiv, kNoWindow, std::string(45, 'z'), "kiv", kInstance), 1);
        ui.SetWindowSize(kiv.common.NotifyWindow, kWidth, HeightFor(1));
        ui.SendMessage(kiv.common.NotifyWindow, WM_PAINT, 0, 0);
        EXPECT_EQ(Drawing(), std::vector<std::string>{"screen \"kiv\""});
    });
}

TEST_F(NotifyBoxTest, SecondCallClosesTheBoxAndShowsNothing) {
    Show("", [&](Ui& ui) {
        ASSERT_EQ(NotifyBox(kiv, kNoWindow, "Compressing Event File", "kiv", kInstance), 1);
        const WindowHandle first = kiv.common.NotifyWindow;
        // Whatever the arguments, even without an instance: the call only closes.
        EXPECT_EQ(NotifyBox(kiv, kNoWindow, "Another text", "other", 0), 1);
        EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
        EXPECT_FALSE(ui.IsWindow(first));

        // A box can be shown again; the class left from the first one serves.
        EXPECT_EQ(NotifyBox(kiv, kNoWindow, "Again", "kiv", kInstance), 1);
        EXPECT_TRUE(ui.IsWindow(kiv.common.NotifyWindow));
        EXPECT_EQ(CloseNotifyBox(kiv), 1);
        EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
    });
    EXPECT_EQ(CountLines("window \"kiv\" normal"), 2) << Transcript();
    EXPECT_EQ(CountLines("window \"kiv\" closed"), 2) << Transcript();
}

TEST_F(NotifyBoxTest, CloseWithoutABoxDoesNothing) {
    Show("", [&](Ui&) { EXPECT_EQ(CloseNotifyBox(kiv), 1); });
    EXPECT_EQ(Transcript(), "exit 0\n");
}

TEST_F(NotifyBoxTest, NoParentAndNoInstanceIsRefused) {
    Show(
        "message \"\" \"Invalid parent instance handle.\\nUnable To Create NotifyBox.\" icon exclamation "
        "buttons ok\nanswer ok\n",
        [&](Ui&) { EXPECT_EQ(NotifyBox(kiv, kNoWindow, "Processing Event File", "kiv", 0), 0); });
    EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
    EXPECT_EQ(CountLines("window"), 0);
}

// A desktop that refuses every window (the stub's), so the box cannot be made.
TEST(NotifyBoxWithoutWindows, FailedWindowLeavesNoBox) {
    FakeUi ui;
    Program kiv;
    kiv.platform.ui = &ui;
    EXPECT_EQ(NotifyBox(kiv, kNoWindow, "Processing Event File", "kiv", kInstance), 0);
    EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
    EXPECT_TRUE(ui.messageBoxes.empty());
    // A later close has nothing to close.
    EXPECT_EQ(CloseNotifyBox(kiv), 1);
    EXPECT_EQ(kiv.common.NotifyWindow, kNoWindow);
}

struct ParentCase {
    const char* name;
    Rect parent;
    Point expected;
};

class NotifyBoxParentTest : public NotifyBoxTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(NotifyBoxParentTest, CentresOnTheParent) {
    const ParentCase& c = GetParam();
    Show("", [&](Ui& ui) {
        WindowClass parentClass;
        parentClass.name = "parent";
        parentClass.proc = [&ui](WindowHandle w, Msg m, WParam wp, LParam lp) { return ui.DefWindowProc(w, m, wp, lp); };
        ui.RegisterClass(parentClass);
        WindowHandle parent = ui.CreateWindow("parent", "Date Kiv", WS_OVERLAPPEDWINDOW, c.parent.left, c.parent.top,
                                              c.parent.Width(), c.parent.Height());
        ASSERT_EQ(ui.GetWindowRect(parent), c.parent);
        // The parent's program stands for the instance.
        ASSERT_EQ(NotifyBox(kiv, parent, "Processing Event File", "kiv", 0), 1);
        EXPECT_EQ((Point{BoxRect().left, BoxRect().top}), c.expected);
    });
}

// The box is 296 x 70; each halving truncates toward zero, and a negative place becomes 0.
INSTANTIATE_TEST_SUITE_P(Parents, NotifyBoxParentTest,
                         ::testing::Values(ParentCase{"Large", {100, 50, 501, 351}, {100 + 200 - 148, 50 + 150 - 35}},
                                           ParentCase{"NarrowNearTheEdge", {0, 0, 101, 51}, {0, 0}},
                                           ParentCase{"LeftOfTheScreen", {-300, 10, 100, 210}, {0, 110 - 35}}),
                         [](const ::testing::TestParamInfo<ParentCase>& info) { return std::string(info.param.name); });

TEST_F(NotifyBoxTest, OtherMessagesGoToTheDefaultProcedure) {
    Show("", [&](Ui& ui) {
        ASSERT_EQ(NotifyBox(kiv, kNoWindow, "Processing Event File", "kiv", kInstance), 1);
        const WindowHandle box = kiv.common.NotifyWindow;
        const std::vector<std::string> drawing = Drawing();
        ui.SendMessage(box, WM_TIMER, 1, 0);
        EXPECT_EQ(Drawing(), drawing);
        // The default procedure closes a window asked to close; the box does not stop it.
        ui.SendMessage(box, WM_CLOSE, 0, 0);
        EXPECT_FALSE(ui.IsWindow(box));
    });
}

}  // namespace
}  // namespace kiv::testing
