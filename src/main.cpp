// Kiv's entry point: builds the program from the platform services (record files in the
// working directory, the private and desktop profiles, the clock, the UI backend KIV_UI
// names) and runs the start-up.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/program.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/ui/backend.h"
#include "resources/resources.h"

namespace {

// The program's own file, where its help file lies beside it.
std::string ProgramFileName(const char* argv0) {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return self.string();
    std::filesystem::path guess = std::filesystem::absolute(argv0 ? argv0 : "kiv", error);
    return error ? std::string(argv0 ? argv0 : "kiv") : guess.string();
}

std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

kiv::UiFactory DesktopFactory() {
#ifdef KIV_HAVE_QT
    return &kiv::MakeQtUi;
#else
    return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Past the process's file-size limit (ulimit -f) a write fails with EFBIG and is
    // reported like any failed write, instead of the signal ending Kiv mid-change.
    std::signal(SIGXFSZ, SIG_IGN);
    // A KIV_CLOCK that is not a time has been reported already: Kiv does not start.
    std::unique_ptr<kiv::Clock> clock = kiv::MakeClockFromEnvironment();
    if (!clock) return 2;

    kiv::UiSetup setup;
    setup.clock = clock.get();
    setup.resources.findDialog = kiv::FindDialogTemplate;
    setup.resources.findMenu = kiv::FindMenuTemplate;
    setup.resources.findIcon = kiv::FindIcon;
    setup.argc = argc;
    setup.argv = argv;
    std::string error;
    std::unique_ptr<kiv::Ui> ui = kiv::MakeUiFromEnvironment(setup, DesktopFactory(), &error);
    if (!ui) {
        std::fprintf(stderr, "kiv: %s\n", error.c_str());
        return 2;
    }

    std::unique_ptr<kiv::Files> files = kiv::MakePosixFiles("");
    std::unique_ptr<kiv::Profile> privateProfile = kiv::MakeIniProfile(kiv::PrivateProfilePath());
    // KIV_DESKTOP names the desktop profile; without it the backend gives its own.
    std::unique_ptr<kiv::Profile> desktopProfile =
        std::getenv("KIV_DESKTOP") ? kiv::MakeDesktopProfile() : ui->OpenDesktopProfile();
    if (!desktopProfile) desktopProfile = kiv::MakeDesktopProfile();

    auto program = std::make_unique<kiv::Program>();
    program->platform = kiv::Platform{files.get(), privateProfile.get(), desktopProfile.get(), clock.get(), ui.get()};
    program->app.ModuleFileName = ProgramFileName(argc > 0 ? argv[0] : nullptr);

    int exitCode = kiv::WinMain(*program, 1, 0, CommandLine(argc, argv), 0);
    return ui->EndProgram(exitCode);
}
