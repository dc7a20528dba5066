// Kiv's entry point: reads the command line, and unless it asks only for the help, the
// version or the autostart entry, builds the program from the platform services (record
// files in the data folder: $XDG_DATA_HOME/kiv, or the one --data-dir or KIV_DATA_DIR
// names; the private and
// desktop profiles, the clock, the UI backend KIV_UI names) and runs the start-up.
//
// Built twice: as kiv, which links no Qt and hands a run on the desktop backend over to the
// desktop program (KIV_DESKTOP_PROGRAM_DIR), and as kiv-desktop, with the backend built in
// (KIV_HAVE_QT). KIV_FILES_DIR names the installed help file's folder from the program's.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/command_line_actions.h"
#include "app/verbs/verbs.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/clock.h"
#include "platform/data_folder.h"
#include "platform/desktop_program.h"
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "platform/notifications.h"
#include "platform/profile.h"
#include "platform/program_path.h"
#include "platform/single_instance.h"
#include "platform/system_date.h"
#include "platform/ui/backend.h"
#include "resources/resources.h"

#ifndef KIV_FILES_DIR
#define KIV_FILES_DIR "../share/kiv"
#endif

namespace {

// The program's own file; the help file lies beside it or in its installed files folder.
std::string ProgramFileName(const char* argv0) {
    std::string self = kiv::RunningProgramPath();
    if (!self.empty()) return self;
    std::error_code error;
    std::filesystem::path guess = std::filesystem::absolute(argv0 ? argv0 : "kiv", error);
    return error ? std::string(argv0 ? argv0 : "kiv") : guess.string();
}

// The name messages give the program: the last part of what the user typed.
std::string ProgramName(const char* argv0) {
    std::string typed = argv0 && *argv0 ? argv0 : "kiv";
    std::string::size_type slash = typed.rfind('/');
    return slash == std::string::npos ? typed : typed.substr(slash + 1);
}

kiv::UiFactory DesktopFactory() {
#ifdef KIV_HAVE_QT
    return &kiv::MakeQtUi;
#else
    return nullptr;
#endif
}

// A command-line verb: its output to standard output, its report to standard error.
int RunVerb(kiv::Program& program, const kiv::CommandLine& line, const std::string& callerFolder,
            const std::string& dataFolder) {
    std::string out, err;
    int code = kiv::RunVerb(program, line.verb, line.verbArguments, callerFolder, dataFolder, out, err);
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fwrite(err.data(), 1, err.size(), stderr);
    if (std::fflush(stdout) != 0 && code == kiv::kVerbDone) return kiv::kVerbFailed;
    return code;
}

#ifdef KIV_DESKTOP_PROGRAM_DIR
// The desktop program, started in this process's place with the data folder chosen here
// and the start-up words. Returns only when it could not be started.
int HandOverToDesktopProgram(const std::string& programName, const kiv::CommandLine& commandLine, const char* argv0,
                             const std::string& dataFolder) {
    std::vector<std::string> arguments{argv0 ? argv0 : "kiv", "--data-dir=" + dataFolder, "--"};
    arguments.insert(arguments.end(), commandLine.startupWords.empty() ? 0 : 1, commandLine.startupWords);
    std::string error;
    kiv::RunDesktopProgram(kiv::DesktopProgramPath(kiv::RunningProgramPath(), KIV_DESKTOP_PROGRAM_DIR), arguments,
                           &error);
    std::fprintf(stderr, "%s: %s\n", programName.c_str(), error.c_str());
    return 2;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // Past the process's file-size limit (ulimit -f) a write fails with EFBIG and is
    // reported like any failed write, instead of the signal ending Kiv mid-change.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string programName = ProgramName(argc > 0 ? argv[0] : nullptr);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const kiv::CommandLine commandLine = kiv::ParseCommandLine(arguments);
    if (std::optional<int> done = kiv::RunCommandLineAction(commandLine, programName)) return *done;
    const bool verb = commandLine.action == kiv::CommandAction::Verb;
    std::error_code noFolder;
    const std::string callerFolder = std::filesystem::current_path(noFolder).string();
    const std::string dataFolder = kiv::ChosenDataFolder(commandLine, std::getenv(kiv::kDataDirVariable));
    {
        std::string error;
        if (!kiv::EnterDataFolder(dataFolder, &error)) {
            std::fprintf(stderr, "%s: %s\n", programName.c_str(), error.c_str());
            return 1;
        }
    }

    // One window program per data folder: a later start hands its words to the one that
    // runs and ends, having checked and logged nothing. Verbs are never held up by it.
    kiv::InstanceClaim instance;
    if (!verb) {
        instance = kiv::ClaimInstance(dataFolder, {kiv::InstanceRequest::Kind::Start, commandLine.startupWords});
        if (instance.handedOver) return 0;
    }

#ifdef KIV_DESKTOP_PROGRAM_DIR
    // Verbs never open a window: they run here, on no desktop toolkit. The desktop program
    // claims the data folder again for itself.
    if (!verb && kiv::DesktopBackendChosen()) {
        instance.listener.reset();
        return HandOverToDesktopProgram(programName, commandLine, argc > 0 ? argv[0] : nullptr, dataFolder);
    }
#endif

    // A KIV_CLOCK that is not a time has been reported already: Kiv does not start.
    std::unique_ptr<kiv::Clock> clock = kiv::MakeClockFromEnvironment();
    if (!clock) return 2;

    // A scripted run's record files go through the fault seam, so that its `files` steps can
    // make the next file operations fail.
    std::unique_ptr<kiv::Files> disk = kiv::MakePosixFiles("");
    const bool scripted = std::getenv("KIV_SCRIPT") != nullptr && !verb;
    kiv::FaultyFiles faults(*disk);
    kiv::Files* files = scripted ? static_cast<kiv::Files*>(&faults) : disk.get();

    kiv::UiSetup setup;
    setup.clock = clock.get();
    setup.fileFaults = scripted ? &faults : nullptr;
    setup.resources = kiv::KivResources();
    setup.argc = argc;
    setup.argv = argv;
    std::string error;
    std::unique_ptr<kiv::Ui> ui = verb ? kiv::MakeHeadlessUi(setup)
                                       : kiv::MakeUiFromEnvironment(setup, DesktopFactory(), &error);
    if (!ui) {
        std::fprintf(stderr, "kiv: %s\n", error.c_str());
        return 2;
    }

    // kiv.ini is read once; Kiv's own saves and the option dialogs' opening read it again.
    std::unique_ptr<kiv::Profile> privateProfile = kiv::MakeIniProfile(kiv::PrivateProfilePath(), kiv::IniReads::Once);
    std::unique_ptr<kiv::SystemDate> systemDate = kiv::MakeSystemDate(*clock);
    std::unique_ptr<kiv::NotificationService> notifications = verb ? nullptr
                                                                   : kiv::MakeNotificationServiceFromEnvironment();

    auto program = std::make_unique<kiv::Program>();
    // The backend opens the desktop profile (KIV_DESKTOP's file, or its own).
    std::unique_ptr<kiv::Profile> desktopProfile;
    kiv::WireProgram(*program, {files, privateProfile.get(), clock.get(), ui.get(), systemDate.get()}, desktopProfile);
    program->platform.notifications = notifications.get();
    program->platform.instance = instance.listener.get();
    program->app.ModuleFileName = kiv::HelpLookupFileName(ProgramFileName(argc > 0 ? argv[0] : nullptr), KIV_FILES_DIR,
                                                          [](const std::string& file) {
                                                              std::error_code error;
                                                              return std::filesystem::exists(file, error);
                                                          });

    if (verb) return RunVerb(*program, commandLine, callerFolder, dataFolder);
    int exitCode = kiv::WinMain(*program, 1, 0, commandLine.startupWords, 0);
    return ui->EndProgram(exitCode);
}
