// Printing all events of a full event file as a whole process: Kiv started on the desktop
// backend (offscreen) with a script that chooses "Print All Events" and closes, over 9999
// generated events, with the desktop's printer a "pdf" device. Beside it the same run on
// the script backend to its pdf device and to the capture printer, and the start-up alone
// (the same script without the printout), so that the printout's own share shows.
//
// The program timed is the kiv beside this benchmark's folder (build/kiv for
// build/bench/print_events_bench); KIV_PROGRAM names another.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/due_rules.h"
#include "store/event_record.h"
#include "store/store_state.h"
#include "support/event_file_generator.h"
#include "support/process_run.h"

namespace {

constexpr std::int32_t kEventCount = 9999;
constexpr std::uint32_t kSeed = 19930914;
constexpr const char* kClockText = "2024-06-15 09:30";
const kiv::Date kToday{2024, 6, 15};

std::filesystem::path ProgramPath() {
    if (const char* named = std::getenv("KIV_PROGRAM")) return named;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kiv";
}

// Whether the start-up check finds an event to show (it is then shown in one list).
bool AnyDueOrPending(const std::vector<std::uint8_t>& file) {
    kiv::StoreState store;
    for (std::size_t at = kiv::kEventRecordSize; at + kiv::kEventRecordSize <= file.size(); at += kiv::kEventRecordSize) {
        kiv::EventRecord record;
        kiv::DecodeEvent(file.data() + at, record);
        if (kiv::CheckEventDueOn(store, record, kToday) != kiv::kNotDue) return true;
    }
    return false;
}

// A folder with the event file, kiv.ini, the desktop profiles and the scripts.
class PrintFolder : public kiv::bench::RunFolder {
public:
    PrintFolder() : RunFolder("kiv-print") {
        std::vector<std::uint8_t> bytes = kiv::bench::GenerateEventFile(kEventCount, kSeed);
        std::ofstream(File("kiv.d8a"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(File("kiv.ini")) << "[kiv]\nDisplay=Standard\nNotice=NoNotice\nMultiEvent=Yes\n";
        std::string intl = "[intl]\nsShortDate=M/d/yyyy\nsDate=/\n[windows]\n";
        std::ofstream(File("pdf.ini")) << intl << "device=PDF,pdf," << File("all.pdf") << "\n";
        std::ofstream(File("capture.ini")) << intl << "device=Capture,capture,LPT1:\n";
        std::string startup = AnyDueOrPending(bytes) ? "dialog DLG_MULTIDATES\nclick 1\n" : "";
        std::ofstream(File("print.kiv")) << startup << "command 30\nclose\n";
        std::ofstream(File("startup.kiv")) << startup << "close\n";
        std::filesystem::create_directory(Path() / "config");
        std::filesystem::create_directory(Path() / "runtime");
        std::filesystem::permissions(Path() / "runtime", std::filesystem::perms::owner_all);
    }
};

PrintFolder& Folder() {
    static PrintFolder folder;
    return folder;
}

int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
    return kiv::bench::RunProcessIn(Folder().Path(), argv, extraEnvironment, true);
}

// Runs Kiv on the backend with the desktop profile and script, as often as the state asks.
void RunKiv(benchmark::State& state, const std::string& backend, const std::string& desktop, const std::string& script) {
    PrintFolder& folder = Folder();
    const std::vector<std::string> argv{ProgramPath().string()};
    const std::vector<std::string> environment{
        "KIV_UI=" + backend,
        "QT_QPA_PLATFORM=offscreen",
        "XDG_RUNTIME_DIR=" + folder.File("runtime"),
        "KIV_SCRIPT=" + folder.File(script),
        "KIV_TRANSCRIPT=" + folder.File("transcript.txt"),
        "KIV_INI=" + folder.File("kiv.ini"),
        "KIV_DATA_DIR=" + folder.Path().string(),
        "KIV_DESKTOP=" + folder.File(desktop),
        std::string("KIV_CLOCK=") + kClockText,
        "XDG_CONFIG_HOME=" + folder.File("config"),
        "HOME=" + folder.Path().string(),
    };
    for (auto _ : state) {
        if (RunProcess(argv, environment) != 0) {
            state.SkipWithError("kiv did not end with 0 (is it built? KIV_PROGRAM names it)");
            return;
        }
    }
    std::error_code error;
    auto size = std::filesystem::file_size(folder.File("all.pdf"), error);
    if (!error) state.counters["pdf_bytes"] = static_cast<double>(size);
    std::filesystem::remove(folder.File("all.pdf"), error);
}

void BM_PrintAllEventsToPdfDesktopProcess(benchmark::State& state) { RunKiv(state, "qt", "pdf.ini", "print.kiv"); }
BENCHMARK(BM_PrintAllEventsToPdfDesktopProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartupOnlyDesktopProcess(benchmark::State& state) { RunKiv(state, "qt", "pdf.ini", "startup.kiv"); }
BENCHMARK(BM_StartupOnlyDesktopProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintAllEventsToPdfScriptProcess(benchmark::State& state) { RunKiv(state, "script", "pdf.ini", "print.kiv"); }
BENCHMARK(BM_PrintAllEventsToPdfScriptProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrintAllEventsToCaptureScriptProcess(benchmark::State& state) {
    RunKiv(state, "script", "capture.ini", "print.kiv");
}
BENCHMARK(BM_PrintAllEventsToCaptureScriptProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
