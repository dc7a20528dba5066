// What the desktop does to the running program: a refused timer at start-up, a time set
// by another program, changed regional settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/app_run.h"

namespace kiv::testing {
namespace {

// Scripted runs of the whole program in which the desktop interferes: it refuses timers, moves the
// clock or changes regional settings. Each test builds an AppRun from script steps and a fixed
// start time, writes empty event files before Run, and then reads the transcript or the screen
// texts. kTimerBox is the script's form of the message box; the transcript words the same box a
// little differently.
const std::string kTimerBox = "message \"kiv\" \"Too many clocks or timers!\" icon exclamation buttons retrycancel\n";

bool Shows(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(DesktopEventsTest, ARefusedTimerIsAskedForAgainUntilCancel) {
    // Two refusals need two boxes and two retries; the third request succeeds, and the window
    // follows the second answer directly.
    AppRun retried("timers refuse 2\n" + kTimerBox + "answer retry\n" + kTimerBox + "answer retry\nclose\n",
                   At(1993, 9, 14));
    retried.WriteEmptyEventFiles();
    EXPECT_EQ(retried.Run(), 0) << retried.Transcript();
    EXPECT_NE(retried.Transcript().find("answer retry\nwindow \"Date Kiv\" normal\n"), std::string::npos);

    // Cancel ends the program before its window was ever shown; the shut-down still runs.
    AppRun cancelled("timers refuse 1\n" + kTimerBox + "answer cancel\n", At(1993, 9, 14));
    cancelled.WriteEmptyEventFiles();
    EXPECT_EQ(cancelled.Run(), 0) << cancelled.Transcript();
    EXPECT_EQ(cancelled.Transcript(),
              "message \"kiv\" \"Too many clocks or timers!\" exclamation retrycancel\n"
              "answer cancel\n"
              "help quit \"kiv.hlp\"\n"
              "exit 0\n");
}

TEST(DesktopEventsTest, ATimeSetFromOutsideShowsByTheNextTick) {
    AppRun run("timechange \"1993-10-02 17:30\"\nwait 15s\nscreen\nclose\n", At(1993, 9, 14, 8, 0));
    run.WriteEmptyEventFiles();
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    std::vector<std::string> texts = ScreenTexts(run.Lines());
    EXPECT_TRUE(Shows(texts, " October 1993 "));
    EXPECT_TRUE(Shows(texts, "Saturday"));
    EXPECT_TRUE(Shows(texts, " 2 "));
    // The clock is the last text of a screen. Fifteen seconds after 17:30 it still shows that
    // minute.
    EXPECT_EQ(texts.back(), " 5:30 PM ");
}

TEST(DesktopEventsTest, ChangedRegionalSettingsRedrawTheClockAtOnce) {
    // No wait stands between the steps, so the redraw cannot come from passing time. With iTime 1,
    // 14:05 shows as "1405"; with iTime 0 and the new separator it is "2.05 PM".
    AppRun run("desktop intl iTime \"1\"\nscreen\ndesktop intl sTime \".\"\ndesktop intl iTime \"0\"\nscreen\nclose\n",
               At(1993, 9, 14, 14, 5));
    run.WriteEmptyEventFiles();
    ASSERT_EQ(run.Run(), 0) << run.Transcript();
    std::vector<std::vector<std::string>> screens = AllScreenTexts(run.Lines());
    ASSERT_EQ(screens.size(), 2u);
    EXPECT_EQ(screens[0].back(), " 1405 ");
    EXPECT_EQ(screens[1].back(), " 2.05 PM ");
}

}  // namespace
}  // namespace kiv::testing
