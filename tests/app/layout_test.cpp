// The main window's layout with the metrics of the old desktop's standard display: a fixed
// font of 8 x 12, a system font of 7 x 16, borders of 1, a caption of 20, a menu bar of 18.
#include <gtest/gtest.h>

#include <string>

#include "app/layout.h"

namespace kiv {
namespace {

LayoutInputs StandardMetrics(bool computerLine, bool workLine) {
    LayoutInputs in;
    in.fixedCharWidth = 8, in.fixedCharHeight = 12;
    in.systemCharWidth = 7, in.systemCharHeight = 16;
    in.borderWidth = 1, in.borderHeight = 1, in.captionHeight = 20, in.menuHeight = 18;
    in.computerLine = computerLine;
    in.workLine = workLine;
    return in;
}

constexpr Rect kSlot1{2, 125, 348, 154};
constexpr Rect kSlot2{2, 154, 348, 183};
constexpr Rect kSlot3{2, 183, 348, 212};
constexpr Rect kNone{0, 0, 0, 0};

TEST(LayoutTest, PanelsAndClockFollowTheFontMetrics) {
    MainWindowLayout layout = LayOutMainWindow(StandardMetrics(false, false));
    EXPECT_EQ(layout.PanelWidth, 172);
    EXPECT_EQ(layout.PanelHeight, 123);
    EXPECT_EQ(layout.LineHeight, 27);
    EXPECT_EQ(layout.MonthPanel, (Rect{2, 2, 174, 125}));
    EXPECT_EQ(layout.TodayPanel, (Rect{176, 2, 348, 125}));
    EXPECT_EQ(layout.ClockRect, (Rect{186, 104, 337, 118}));
    EXPECT_EQ(layout.WindowWidth, 354);
}

struct LineCase {
    const char* name;
    bool computerLine;
    bool workLine;
    Rect computer, work, status;
    int lines;
    int height;
};

class StatusLinesTest : public ::testing::TestWithParam<LineCase> {};

// The lines take the slots from the top: computer, work, then the help line; the window
// grows by one line height and two pixels of allowance for each line.
TEST_P(StatusLinesTest, LinesTakeTheSlotsFromTheTopAndTheWindowGrows) {
    const LineCase& c = GetParam();
    MainWindowLayout layout = LayOutMainWindow(StandardMetrics(c.computerLine, c.workLine));
    EXPECT_EQ(layout.ComputerLine, c.computer);
    EXPECT_EQ(layout.WorkLine, c.work);
    EXPECT_EQ(layout.StatusLine, c.status);
    EXPECT_EQ(layout.LineCount, c.lines);
    EXPECT_EQ(layout.WindowWidth, 354);
    EXPECT_EQ(layout.WindowHeight, c.height);
}

INSTANTIATE_TEST_SUITE_P(Lines, StatusLinesTest,
                         ::testing::Values(LineCase{"HelpLineOnly", false, false, kNone, kNone, kSlot1, 1, 198},
                                           LineCase{"ComputerLog", true, false, kSlot1, kNone, kSlot2, 2, 227},
                                           LineCase{"ClientOnly", false, true, kNone, kSlot1, kSlot2, 2, 227},
                                           LineCase{"ComputerLogAndClient", true, true, kSlot1, kSlot2, kSlot3, 3, 256}),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kiv
