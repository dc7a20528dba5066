// The about box and the two "How" pages on their shared procedure, driven by a scripted user.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../support/app_run.h"
#include "app/program.h"
#include "common/about_dialogs.h"
#include "platform/ui/ui.h"
#include "resources/resources.h"

namespace kiv {
namespace {

using ::testing::ElementsAre;

// Adds to the shared run fixture a way to hide one dialog template and a filter for the
// transcript's dialog lines. A test makes the shared procedure, runs a command under a script of
// user steps, then checks the exit code, the command's result and the transcript.
class AboutDialogsTest : public testing::AppRunTest {
protected:
    // Runs body under the script with Kiv's templates, less the one named missing; the code
    // the process would end with.
    int Run(const std::string& script, const std::function<void()>& body, std::string_view missing = "") {
        // Set anew on each run, so a template hidden in one run is back in the next. An empty name
        // hides nothing. The lambda holds a view, not a copy, so the name must outlive the
        // lookups; the tests pass literals.
        resources.findDialog = [missing](std::string_view name) -> const DialogTemplate* {
            return !missing.empty() && ResourceNameEquals(name, missing) ? nullptr : FindDialogTemplate(name);
        };
        return AppRun::Run(
            script,
            [&] {
                body();
                // The body itself ends with 0, so any other code comes from the run around it.
                return 0;
            },
            OwnerStart());
    }
    // The transcript's lines that open or close a dialog.
    std::vector<std::string> DialogLines() const {
        // Matching at position 0 keeps the opening and closing lines and passes over the controls,
        // whose lines start with two blanks.
        std::vector<std::string> found;
        for (const std::string& line : session->TranscriptLines())
            if (line.rfind("dialog ", 0) == 0) found.push_back(line);
        return found;
    }
};

TEST_F(AboutDialogsTest, TheAboutBoxShowsKivsLinesWithoutACaption) {
    MakeSharedDialogProc(kiv);
    // Neither way of closing the box gives -1, so a body that never ran would show in the result.
    int result = -1;
    EXPECT_EQ(Run("dialog DLG_ABOUT\nexpect caption \"\"\nclick 1\n", [&] { result = AboutDialog(kiv, kNoWindow); }), 0)
        << session->Transcript();
    EXPECT_EQ(result, 1);
    const std::vector<std::string>& lines = session->TranscriptLines();
    // An assertion that stops the test, because the range of 14 lines below would otherwise reach
    // past the end of a shorter transcript.
    ASSERT_GE(lines.size(), 14u);
    EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 14),
                ElementsAre("dialog DLG_ABOUT \"\"", "  100 ctext \"Kiv\"", "  111 ctext \"02/02/93\"",
                            "  110 icon \"prog_icon\"", "  -1@1 ctext \"A Personal Date Reminder\"",
                            "  -1@2 ctext \"Events, Ticklers And\"", "  -1@3 ctext \"Time Logs\"",
                            "  -1@4 ctext \"For The Linux Desktop\"", "  1 default \"Ave Atque Vale\" focus",
                            "  -1@5 ctext \"Written By\"", "  -1@6 ctext \"The Kiv Developers\"",
                            "  -1@7 ctext \"Free To Share\"", "  -1@8 icon \"LOGO\"",
                            "  -1@9 ctext \"Never Miss A Date\""));
}

TEST_F(AboutDialogsTest, TheAboutBoxClosesOnItsButtonEnterAndEscape) {
    struct Case {
        const char* step;
        int result;
    };
    // Enter gives the same 1 as a click on the default button; Escape gives 0.
    const Case cases[] = {{"click 1", 1}, {"key enter", 1}, {"key escape", 0}};
    MakeSharedDialogProc(kiv);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        int result = -1;
        EXPECT_EQ(Run(std::string(c.step) + "\n", [&] { result = AboutDialog(kiv, kNoWindow); }), 0)
            << session->Transcript();
        EXPECT_EQ(result, c.result);
    }
}

// Each way of closing the first page gets its own run, and the script expects the second page
// after all three, so the first page's result must not decide whether the second appears.
TEST_F(AboutDialogsTest, TheSecondHowPageFollowsTheFirstHoweverItWasClosed) {
    MakeSharedDialogProc(kiv);
    for (const char* close : {"click 1", "key enter", "key escape"}) {
        SCOPED_TRACE(close);
        // Escape closes the first page with 0, the other two steps with 1. The conversion to
        // std::string makes this a comparison of text and not of pointers.
        const std::string closed = std::string(close) == "key escape" ? "0" : "1";
        EXPECT_EQ(Run(std::string("dialog DLG_HOW\nexpect caption \"How\"\nexpect 1 \"Continue\"\n") + close +
                          "\ndialog DLG_HOW2\nexpect caption \"How\"\nexpect 1 \"Finem Respice\"\nclick 1\n",
                      [&] { HowToResetDialogs(kiv, kNoWindow); }),
                  0)
            << session->Transcript();
        // The command ends only after the second page.
        EXPECT_THAT(DialogLines(), ElementsAre("dialog DLG_HOW \"How\"", "dialog DLG_HOW closed " + closed,
                                               "dialog DLG_HOW2 \"How\"", "dialog DLG_HOW2 closed 1"));
        EXPECT_EQ(session->LastLine(), "exit 0");
    }
}

// Hiding the first page must not end the command: the script starts directly at the second page.
// The name is given in lower case, so the test also relies on template names matching without
// regard to case, and on DLG_HOW2 not matching its shorter neighbour.
TEST_F(AboutDialogsTest, TheSecondHowPageIsShownWhenTheFirstCannotBe) {
    MakeSharedDialogProc(kiv);
    EXPECT_EQ(Run(
                  "dialog DLG_HOW2\nkey enter\n", [&] { HowToResetDialogs(kiv, kNoWindow); }, "dlg_how"),
              0)
        << session->Transcript();
    EXPECT_THAT(DialogLines(), ElementsAre("dialog DLG_HOW2 \"How\"", "dialog DLG_HOW2 closed 1"));
}

// The script is empty because no dialog is there to answer. The result must change from -1 to 0,
// the same value Escape gives, so a caller cannot take the missing box for a confirmed one.
TEST_F(AboutDialogsTest, AMissingAboutTemplateShowsNothingAndConfirmsNothing) {
    MakeSharedDialogProc(kiv);
    int result = -1;
    EXPECT_EQ(Run(
                  "", [&] { result = AboutDialog(kiv, kNoWindow); }, "dlg_about"),
              0)
        << session->Transcript();
    EXPECT_EQ(result, 0);
    EXPECT_THAT(DialogLines(), ::testing::IsEmpty());
}

// The never-made case has to come first, since the second pass makes the procedure and frees it
// again. Both must behave alike: the about box returns 0 and neither it nor the How pages leave a
// dialog line.
TEST_F(AboutDialogsTest, NothingIsShownBeforeTheSharedProcedureIsMadeOrAfterItIsFreed) {
    for (bool madeAndFreed : {false, true}) {
        SCOPED_TRACE(madeAndFreed ? "made and freed" : "never made");
        if (madeAndFreed) {
            MakeSharedDialogProc(kiv);
            FreeSharedDialogProc(kiv);
        }
        int result = -1;
        EXPECT_EQ(Run("",
                      [&] {
                          // Both commands share one run, so the empty list of dialog lines below
                          // covers the about box and the two pages together.
                          result = AboutDialog(kiv, kNoWindow);
                          HowToResetDialogs(kiv, kNoWindow);
                      }),
                  0)
            << session->Transcript();
        EXPECT_EQ(result, 0);
        EXPECT_THAT(DialogLines(), ::testing::IsEmpty());
    }
}

}  // namespace
}  // namespace kiv
