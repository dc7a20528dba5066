// Closing Kiv and the end of the desktop session: confirmation only after the program set
// the system date; the session's end runs the shut-down work without a quit request.
#include <gtest/gtest.h>

#include <string>

#include "../support/app_run.h"

namespace kiv::testing {
namespace {

const std::string kConfirm =
    "message \"Date Kiv\" \" System Date Was Changed\\r\\nDo You Really Want To Quit\" icon question buttons okcancel\n";

TEST(ShutdownTest, CloseEndsAtOnceWhileTheDateWasNotChanged) {
    AppRun run("close\n", At(1993, 9, 14));
    run.WriteEmptyEventFiles();
    EXPECT_EQ(run.Run(), 0);
    std::vector<std::string> expected = {"window \"Date Kiv\" normal", "window \"Date Kiv\" closed",
                                         "help quit \"kiv.hlp\"", "exit 0"};
    EXPECT_EQ(run.Lines(), expected);
}

TEST(ShutdownTest, AfterADateChangeCloseAndTheSessionEndAskFirst) {
    AppRun run("close\n" + kConfirm + "answer cancel\n" +           // keeps running
                   "endsession\n" + kConfirm + "answer cancel\n" +  // refuses the end of the session
                   "close\n" + kConfirm + "answer ok\n",
               At(1993, 9, 14));
    run.WriteEmptyEventFiles();
    run.kiv.app.SystemDateChanged = 1;
    EXPECT_EQ(run.Run(), 0) << run.Transcript();
    std::string transcript = run.Transcript();
    EXPECT_NE(transcript.find("endsession refused\n"), std::string::npos);
    EXPECT_NE(transcript.find("answer ok\nwindow \"Date Kiv\" closed\nhelp quit \"kiv.hlp\"\nexit 0\n"),
              std::string::npos);
}

TEST(ShutdownTest, AgreeingToTheSessionEndReleasesTheHelpFileAndEnds) {
    AppRun run("endsession\n", At(1993, 9, 14));
    run.WriteEmptyEventFiles();
    EXPECT_EQ(run.Run(), 0);
    std::vector<std::string> expected = {"window \"Date Kiv\" normal", "help quit \"kiv.hlp\"", "endsession agreed",
                                         "exit 0"};
    EXPECT_EQ(run.Lines(), expected);
    EXPECT_FALSE(run.kiv.app.Drawing.PanelBrush);
}

}  // namespace
}  // namespace kiv::testing
