// What Kiv's dialogs rely on the layer for, on the script backend: the contracts of
// dialog_semantics.h.
#include "dialog_semantics.h"

namespace kiv::testing {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(ScriptBackend, DialogSemantics, ::testing::Types<Scripted>);

class ScriptDialogSemantics : public Scripted {};

// A message box or modal dialog opened from an owner-drawn cell takes the focus: the cell
// hears that it lost it and, when the box or dialog is gone, that it has it again.
TEST_F(ScriptDialogSemantics, AModalBoxOrDialogTakesTheFocusFromTheOwnersCellAndGivesItBack) {
    std::vector<std::string> log;
    Run("dialog DLG_CELLS\npress 1\nmessage \"Box\" \"Text\"\nanswer ok\ndialog DLG_TEST\nclick 2\n"
        "dialog DLG_CELLS\nclick 2\n",
        [&](Ui& ui) {
            return ui.DialogBox("DLG_CELLS", kNoWindow, [&](WindowHandle d, Msg m, WParam w, LParam lp) {
                if (m == WM_DRAWITEM) {
                    const DrawItem& item = DrawItemOf(lp);
                    if (item.action == ODA_FOCUS)
                        log.push_back("focus " + std::to_string(item.controlIndex) + " state " +
                                      std::to_string(item.state));
                    return true;
                }
                if (m != WM_COMMAND) return m == WM_INITDIALOG;
                if (ui.GetControlTemplate(d, CommandControlIndex(lp))->kind == ControlKind::DefPushButton) {
                    ui.EndDialog(d, 1);
                } else if (w == 1) {
                    ui.MessageBox(d, "Text", "Box", MbIcon::None, MbButtons::Ok);
                    log.push_back("box answered");
                    ui.DialogBox("DLG_TEST", d, [&](WindowHandle t, Msg tm, WParam tw, LParam) {
                        if (tm == WM_COMMAND && tw == 2) ui.EndDialog(t, 0);
                        return tm == WM_INITDIALOG || tm == WM_COMMAND;
                    });
                    log.push_back("dialog ended");
                }
                return true;
            });
        });
    EXPECT_THAT(log, ::testing::ElementsAre("focus 1 state 4", "focus 1 state 0", "focus 1 state 4", "box answered",
                                            "focus 1 state 0", "focus 1 state 4", "dialog ended", "focus 1 state 0"));
}

}  // namespace
}  // namespace kiv::testing
