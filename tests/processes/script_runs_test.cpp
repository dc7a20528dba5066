// How a scripted run of either backend ends when its script or its transcript fails it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "kiv_process.h"

namespace kiv::testing {
namespace {

// Each name becomes KIV_UI through ScriptedRun, so a build without KIV_TEST_WITH_QT runs the cases
// on the script backend alone.
std::vector<std::string> Backends() {
#ifdef KIV_TEST_WITH_QT
    return {"script", "qt"};
#else
    return {"script"};
#endif
}

TEST(ScriptRuns, ScriptAndTranscriptFailuresEndTheRunWithTheirCodes) {
    struct Case {
        const char* name;
        std::string script;      // relative to the run's folder
        std::string transcript;  // "-": standard output
        bool stdoutFull;         // standard output is /dev/full
        // 2 when the script cannot be read or the transcript cannot be opened, 70 when a write
        // fails later: /dev/full opens normally, then refuses each write with ENOSPC.
        int exitCode;
        const char* said;
    } cases[] = {
        {"a folder as the script", "folder", "out.txt", false, 2, "cannot read the script"},
        {"a missing script", "missing.kiv", "out.txt", false, 2, "cannot read the script"},
        {"a transcript that cannot be made", "close.kiv", "folder/none/out.txt", false, 2, "cannot write the transcript"},
        {"a transcript on a full disk", "close.kiv", "/dev/full", false, 70, "cannot write the transcript /dev/full"},
        {"standard output full", "close.kiv", "-", true, 70, "cannot write the transcript to standard output"},
    };
    for (const std::string& ui : Backends()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(ui + ": " + c.name);
            TempDir dir;
            // Serves two cases: "folder" exists but is no readable file, and "folder/none/out.txt"
            // fails because its parent "none" is absent.
            std::filesystem::create_directory(dir.path() / "folder");
            dir.WriteText("close.kiv", "close\n");
            KivProcessOptions options;
            options.environment = ScriptedRun(dir, ui, c.script, c.transcript);
            options.captureOutput = true;
            if (c.stdoutFull) {
                // Runs after KivProcess has put the pipe on descriptors 1 and 2, so it replaces
                // standard output alone; standard error still reaches the pipe, where the expected
                // text is looked for.
                options.inChild = [] {
                    int full = open("/dev/full", O_WRONLY);
                    dup2(full, 1);
                };
            }
            KivProcess kiv(dir, options);
            // Wait also drains the pipe into Output(), so it has to come before the search below.
            EXPECT_EQ(kiv.Wait(), c.exitCode) << kiv.Output();
            EXPECT_NE(kiv.Output().find(c.said), std::string::npos) << kiv.Output();
        }
    }
}

}  // namespace
}  // namespace kiv::testing
