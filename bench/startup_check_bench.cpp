// The start-up check of a full event file with nothing to show: Kiv started as a whole
// process on the script backend with Display CheckThenQuit and Notice off, over 9999
// events of which none is due or pending today. Beside it the floor: one process that
// reads the same file once (cat), and the check alone inside one process.
//
// The program timed is the kiv beside this benchmark's folder (build/kiv for
// build/bench/startup_check_bench); KIV_PROGRAM names another.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/program.h"
#include "events/todays_check.h"
#include "platform/files.h"
#include "platform/script/script_session.h"
#include "resources/resources.h"
#include "store/due_rules.h"
#include "store/event_record.h"
#include "support/event_file_generator.h"
#include "support/process_run.h"

namespace {

constexpr std::int32_t kEventCount = 9999;
constexpr std::uint32_t kSeed = 19930914;
// The day of the check, as KIV_CLOCK gives it and as the file is made for.
constexpr const char* kClockText = "2024-06-15 09:30";
const kiv::LocalTime kToday{2024, 6, 15, 9, 30, 0, 6};

// A generated file of a long-used kind, keeping only records that are not due or pending
// on the day (free records stay among them), in the order generated.
std::vector<std::uint8_t> QuietEventFile(std::int32_t count) {
    std::vector<std::uint8_t> candidates = kiv::bench::GenerateEventFile(count * 4, kSeed);
    std::vector<std::uint8_t> out(candidates.begin(), candidates.begin() + kiv::kEventRecordSize);
    kiv::StoreState store;
    const kiv::Date today{static_cast<std::int16_t>(kToday.year), static_cast<std::int8_t>(kToday.month),
                          static_cast<std::int8_t>(kToday.day)};
    std::int32_t kept = 0;
    for (std::size_t at = kiv::kEventRecordSize; at + kiv::kEventRecordSize <= candidates.size() && kept < count;
         at += kiv::kEventRecordSize) {
        kiv::EventRecord record;
        kiv::DecodeEvent(candidates.data() + at, record);
        if (kiv::CheckEventDueOn(store, record, today) != kiv::kNotDue) continue;
        out.insert(out.end(), candidates.begin() + static_cast<std::ptrdiff_t>(at),
                   candidates.begin() + static_cast<std::ptrdiff_t>(at + kiv::kEventRecordSize));
        ++kept;
    }
    if (kept != count) throw std::runtime_error("not enough quiet events generated");
    return out;
}

std::filesystem::path ProgramPath() {
    if (const char* named = std::getenv("KIV_PROGRAM")) return named;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kiv";
}

// A folder with the event file, its kiv.ini and an empty script, removed afterwards.
class StartupFolder : public kiv::bench::RunFolder {
public:
    StartupFolder() : RunFolder("kiv-startup") {
        std::vector<std::uint8_t> bytes = QuietEventFile(kEventCount);
        std::ofstream(File("kiv.d8a"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        std::ofstream(File("kiv.ini")) << "[kiv]\nDisplay=CheckThenQuit\nNotice=NoNotice\n";
        std::ofstream(File("empty.kiv")) << "";
        std::filesystem::create_directory(Path() / "config");
    }
};

StartupFolder& Folder() {
    static StartupFolder folder;
    return folder;
}

int RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnvironment) {
    return kiv::bench::RunProcessIn(Folder().Path(), argv, extraEnvironment);
}

void BM_StartupCheckProcess(benchmark::State& state) {
    StartupFolder& folder = Folder();
    const std::vector<std::string> argv{ProgramPath().string()};
    const std::vector<std::string> environment{
        "KIV_UI=script",
        "KIV_SCRIPT=" + folder.File("empty.kiv"),
        "KIV_TRANSCRIPT=" + folder.File("transcript.txt"),
        "KIV_INI=" + folder.File("kiv.ini"),
        "KIV_DATA_DIR=" + folder.Path().string(),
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
}
BENCHMARK(BM_StartupCheckProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFileOnceProcess(benchmark::State& state) {
    const std::vector<std::string> argv{"/bin/cat", Folder().File("kiv.d8a")};
    for (auto _ : state) {
        if (RunProcess(argv, {}) != 0) {
            state.SkipWithError("cat failed");
            return;
        }
    }
}
BENCHMARK(BM_ReadFileOnceProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// The check alone: CheckTodaysEvents inside a running program, nothing shown.
void BM_StartupCheckInProcess(benchmark::State& state) {
    StartupFolder& folder = Folder();
    std::unique_ptr<kiv::Files> files = kiv::MakePosixFiles(folder.Path().string());
    kiv::script::ScriptSession session(kiv::script::ScriptSessionOptions{
        .script = "", .start = kToday, .resources = kiv::KivResources(), .desktopProfilePath = "", .makeUi = {}});
    kiv::Program kiv;
    kiv.platform.files = files.get();
    kiv.platform.clock = &session.clock();
    kiv.platform.ui = &session.ui();
    kiv.settings.Options.Notice = 0;
    int found = 0;
    session.Run([&](kiv::Ui&) {
        for (auto _ : state) found += kiv::CheckTodaysEvents(kiv, kiv::kNoWindow);
        return 0;
    });
    if (found != 0) state.SkipWithError("an event was due: the file is not quiet");
}
BENCHMARK(BM_StartupCheckInProcess)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
