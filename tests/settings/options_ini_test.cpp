// The options through a real kiv.ini file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../support/fake_ui.h"
#include "../support/temp_dir.h"
#include "app/program.h"
#include "platform/profile.h"
#include "settings/options.h"

namespace kiv {
namespace {

using testing::FakeUi;
using testing::TempDir;

// A fresh program on the kiv.ini of the folder, as one run of Kiv sees it.
struct KivRun {
    // The platform only borrows the profile and the UI; this struct owns both. They are declared
    // before kiv and so outlive it.
    explicit KivRun(const std::string& path) : profile(MakeIniProfile(path)) {
        kiv.platform.privateProfile = profile.get();
        kiv.platform.ui = &ui;
    }
    std::unique_ptr<Profile> profile;
    FakeUi ui;
    Program kiv;
};

TEST(OptionsIniTest, OptionsRoundTripThroughKivIniKeepingTheUsersOtherLines) {
    TempDir dir;
    // The section is in upper case while the code asks for "kiv", and Yes and mo are spellings
    // that a save does not write itself.
    dir.WriteText("kiv.ini",
                  "; written by hand\r\n[other]\r\nx=1\r\n[KIV]\r\nLastClientNumber=12\r\n"
                  "ComputerLog=Yes\r\nWeekend=mo\r\n");
    const std::string path = dir.File("kiv.ini");

    KivRun first(path);
    LoadOptions(first.kiv);
    OptionsRecord& options = first.kiv.settings.Options;
    EXPECT_EQ(options.ComputerLog, 1);
    EXPECT_EQ(options.Weekend[1], 1);
    options.Display = Minimized;
    options.Notice = 0;
    options.Task = TaskJob;
    options.SortByDate = 1;
    options.AutoClientLogoff = 1;
    // Monday came from the file, so clearing it shows that a save also removes days.
    options.Weekend[1] = 0;
    options.Weekend[0] = options.Weekend[6] = 1;
    ASSERT_EQ(SaveOptions(first.kiv, 7), 1);
    EXPECT_TRUE(first.ui.messageBoxes.empty());

    // The second run shares nothing with the first but the path, so whatever it reads must have
    // reached the file.
    KivRun second(path);
    LoadOptions(second.kiv);
    const OptionsRecord& read = second.kiv.settings.Options;
    EXPECT_EQ(read.Display, Minimized);
    EXPECT_EQ(read.Notice, 0);
    EXPECT_EQ(read.Task, TaskJob);
    EXPECT_EQ(read.SortByDate, 1);
    EXPECT_EQ(read.AutoClientLogoff, 1);
    EXPECT_EQ(read.ComputerLog, 1);
    EXPECT_EQ(read.AutoComputerLogoff, 0);
    EXPECT_EQ(read.Search, 0);
    const std::int16_t weekend[7] = {1, 0, 0, 0, 0, 0, 1};
    for (int day = 0; day < 7; ++day) EXPECT_EQ(read.Weekend[day], weekend[day]) << day;

    // The test never changed this option, yet its text went from Yes to YouBetcha: a save rewrites
    // the known keys in its own spelling, and leaves LastClientNumber and the other section as
    // they were.
    EXPECT_EQ(second.profile->GetString("kiv", "ComputerLog", "", 30), "YouBetcha");
    EXPECT_EQ(second.profile->GetInt("kiv", "LastClientNumber", 0), 12);
    EXPECT_EQ(second.profile->GetString("other", "x", "", 30), "1");
    EXPECT_NE(dir.ReadText("kiv.ini").find("; written by hand"), std::string::npos);
}

}  // namespace
}  // namespace kiv
