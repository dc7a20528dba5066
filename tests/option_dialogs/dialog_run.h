// Runs Kiv code in-process on the script backend with Kiv's own templates: a fresh program,
// a temporary folder holding its kiv.ini (written through files a test can make fail), a
// fake clock, a scripted user and a hidden owner window standing for the main window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "../support/temp_dir.h"
#include "app/program.h"
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/script/script_session.h"
#include "platform/ui/ui.h"
#include "resources/resources.h"

namespace kiv::testing {

class DialogRun {
public:
    DialogRun() : disk_(MakePosixFiles(dir.path().string())), files(*disk_), ini(MakeIniProfile(dir.File("kiv.ini"), files)) {
        kiv.platform.files = &files;
        kiv.platform.privateProfile = ini.get();
    }

    // Runs body under the script with an owner window; the code the process would end with.
    int Run(const std::string& script, const std::function<void(WindowHandle owner)>& body) {
        session_ = std::make_unique<script::ScriptSession>(script::ScriptSessionOptions{
            .script = script, .start = {1993, 9, 14, 8, 0, 0, 2},
            .resources = {FindDialogTemplate, FindMenuTemplate, FindIcon}, .desktopProfilePath = ""});
        kiv.platform.ui = &session_->ui();
        kiv.platform.clock = &session_->clock();
        return session_->Run([&](Ui& ui) {
            WindowClass owner;
            owner.name = "owner";
            owner.proc = [&ui](WindowHandle w, Msg m, WParam wp, LParam lp) { return ui.DefWindowProc(w, m, wp, lp); };
            ui.RegisterClass(owner);
            body(ui.CreateWindow("owner", "Date Kiv", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100));
            return 0;
        });
    }

    std::string Transcript() const { return session_->Transcript(); }
    bool IniWritten() const { return std::filesystem::exists(dir.File("kiv.ini")); }
    std::string Ini() const { return dir.ReadText("kiv.ini"); }

    TempDir dir;

private:
    std::unique_ptr<Files> disk_;

public:
    FaultyFiles files;
    std::unique_ptr<Profile> ini;
    Program kiv;

private:
    std::unique_ptr<script::ScriptSession> session_;
};

}  // namespace kiv::testing
