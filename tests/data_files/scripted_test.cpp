// The data-file operations as the user meets them, on the script backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_file_setup.h"
#include "common/notify_box.h"
#include "../settings/fake_profile.h"
#include "../support/app_run.h"
#include "data_files_fixture.h"
#include "events/event_commands.h"
#include "store/data_files.h"

namespace kiv::testing {
namespace {

using ::testing::ElementsAre;

// The run of AppRun with the options kept in memory, so the folder holds only data files.
class ScriptedDataFiles : public AppRunTest {
protected:
    ScriptedDataFiles() {
        kiv.platform.privateProfile = &profile;
        kiv.app.InstanceHandle = 1;
    }

    // Runs the operation under the script; the exit code the run would give (70 when the
    // script did not match what the user saw).
    template <typename Operation>
    int Run(const std::string& script, Operation operation) {
        return AppRun::Run(script, [&] {
            operation();
            return 0;
        });
    }
    void WriteFile(const std::string& name, const Bytes& bytes) { dir.WriteBytes(name, bytes); }
    Bytes ReadFile(const std::string& name) const { return dir.ReadBytes(name); }
    // The folder's files but the data folder's lock file, which stays once a change took it.
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names = dir.FileNames();
        std::erase(names, std::string(kFolderLockName));
        return names;
    }

    FakeProfile profile;
};

TEST_F(ScriptedDataFiles, FirstStartBeepsAsksAndCreates) {
    std::int32_t result = -2;
    EXPECT_EQ(Run("message \"Date Kiv\" \"Data File NOT Located. Create It ?\" icon question buttons okcancel\n"
                  "answer ok\n",
                  [&] { result = PrepareDataFiles(kiv, kNoWindow); }),
              0);
    EXPECT_EQ(result, 0);
    EXPECT_THAT(Lines(),
                ElementsAre("beep", "message \"Date Kiv\" \"Data File NOT Located. Create It ?\" question okcancel",
                            "answer ok", "exit 0"));
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"kiv.cli", "kiv.cot", "kiv.d8a", "kiv.sav"}));
}

TEST_F(ScriptedDataFiles, CancelAtTheCreateQuestionSaysTheFileMustBeCreated) {
    std::int32_t result = 0;
    EXPECT_EQ(Run("message \"Date Kiv\" \"Data File NOT Located. Create It ?\"\n"
                  "answer cancel\n"
                  "message \"Date Kiv\" \"Data/Option File MUST Be Created\" icon stop buttons ok\n"
                  "answer ok\n",
                  [&] { result = PrepareDataFiles(kiv, kNoWindow); }),
              0);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(FileNames().empty());
}

TEST_F(ScriptedDataFiles, CompressionShowsTheNotifyBoxWhileItWorks) {
    WriteFile("kiv.d8a", Concat({HeaderRecord(), FreeRecord(1), InUse("b", 2)}));
    EXPECT_EQ(Run("message \"Date Kiv\" \"Compress Event File\"\n"
                  "answer ok\n"
                  "message \"Date Kiv\" \"Your Event File Was Compressed\" icon information\n"
                  "answer ok\n",
                  [&] { CompressEventFile(kiv, kNoWindow); }),
              0);
    EXPECT_THAT(Lines(), ElementsAre("message \"Date Kiv\" \"Compress Event File\" question okcancel", "answer ok",
                                     "window \"kiv\" normal", "window \"kiv\" closed",
                                     "message \"Date Kiv\" \"Your Event File Was Compressed\" information ok",
                                     "answer ok", "exit 0"));
    EXPECT_EQ(ReadFile("kiv.d8a"), Concat({HeaderRecord(), InUse("b", 2)}));
}

TEST_F(ScriptedDataFiles, NotifyBoxPaintsItsTextCentred) {
    // A message box while the box stands lets the script look at it.
    EXPECT_EQ(Run("screen\nanswer ok\n",
                  [&] {
                      NotifyBox(kiv, kNoWindow, "Processing Event File", "kiv", 1);
                      kiv.ui().MessageBox(kNoWindow, "Busy", "Date Kiv", MbIcon::None, MbButtons::Ok);
                      CloseNotifyBox(kiv);
                  }),
              0);
    // The backend's system font: 16-pixel lines, 7-pixel characters: x = 294 / 2 - 147 / 2.
    EXPECT_THAT(Lines(), ElementsAre("window \"kiv\" normal", "message \"Date Kiv\" \"Busy\" none ok", "screen \"kiv\"",
                                     "  text (74,16)-(221,32) \"Processing Event File\" system #000000 on #ffffff",
                                     "answer ok", "window \"kiv\" closed", "exit 0"));
}

}  // namespace
}  // namespace kiv::testing
