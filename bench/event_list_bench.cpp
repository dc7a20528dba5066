// The event list in date order for long files: every event of a generated event file
// collected as the Edit list collects it (scan, next due date, AddToEventList with
// SortByDate on), then handed out in order. Beside it the list alone, with the keys
// ready. Each reports the peak memory of the process while it ran (peak_rss_mb; the
// peak is reset after the event file was generated, where the kernel allows it).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/support/fake_ui.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "store/due_rules.h"
#include "store/event_file.h"
#include "store/event_list.h"
#include "support/event_file_generator.h"

namespace {

constexpr std::uint32_t kSeed = 20240615;
const kiv::Date kToday{2024, 6, 15};

// Lets the peak resident size start again from the present size (Linux: clear_refs 5).
void ResetPeakRss() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5\n";
}

// The peak resident size (VmHWM), in megabytes; 0 when it cannot be read.
double PeakRssMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

class ListSetup {
public:
    explicit ListSetup(std::int32_t count) : folder_(count, kSeed) {
        files_ = kiv::MakePosixFiles(folder_.path().string());
        kiv.platform.files = files_.get();
        kiv.platform.ui = &ui_;
        kiv.settings.Options.SortByDate = 1;
    }

    kiv::Program kiv;

private:
    kiv::bench::GeneratedEventFolder folder_;
    std::unique_ptr<kiv::Files> files_;
    kiv::testing::FakeUi ui_;
};

ListSetup& Setup(std::int32_t count) {
    static std::map<std::int32_t, std::unique_ptr<ListSetup>> setups;
    auto& setup = setups[count];
    if (!setup) setup = std::make_unique<ListSetup>(count);
    return *setup;
}

// Every event in use, by its next due date; the number handed out.
std::int64_t CollectAndWalk(kiv::Program& kiv) {
    kiv::ResetEventList(kiv);
    kiv::EventScan scan(kiv, kiv::EventFileKind::Events);
    for (std::int32_t n; scan.Next(n);) {
        if (kiv.store.CurrentEvent.inUse == 0) continue;
        kiv::CheckEventDueOn(kiv.store, kiv.store.CurrentEvent, kToday);
        if (kiv::AddToEventList(kiv, n, kiv.store.EventDateKey) == 0) break;
    }
    std::int64_t handed = 0;
    while (kiv::NextListedEvent(kiv) != -1) ++handed;
    kiv::FreeEventList(kiv);
    return handed;
}

void BM_DateOrderedList(benchmark::State& state) {
    kiv::Program& kiv = Setup(static_cast<std::int32_t>(state.range(0))).kiv;
    ResetPeakRss();
    for (auto _ : state) benchmark::DoNotOptimize(CollectAndWalk(kiv));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
}

// The list alone: the same keys, added and handed out.
void BM_DateOrderedListOnly(benchmark::State& state) {
    kiv::Program& kiv = Setup(static_cast<std::int32_t>(state.range(0))).kiv;
    std::vector<std::pair<std::int32_t, std::int64_t>> keys;
    kiv::EventScan scan(kiv, kiv::EventFileKind::Events);
    for (std::int32_t n; scan.Next(n);) {
        if (kiv.store.CurrentEvent.inUse == 0) continue;
        kiv::CheckEventDueOn(kiv.store, kiv.store.CurrentEvent, kToday);
        keys.emplace_back(n, kiv.store.EventDateKey);
    }
    ResetPeakRss();
    for (auto _ : state) {
        kiv::ResetEventList(kiv);
        for (const auto& [n, key] : keys) kiv::AddToEventList(kiv, n, key);
        std::int64_t handed = 0;
        while (kiv::NextListedEvent(kiv) != -1) ++handed;
        kiv::FreeEventList(kiv);
        benchmark::DoNotOptimize(handed);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
    state.counters["peak_rss_mb"] = PeakRssMegabytes();
}

}  // namespace

BENCHMARK(BM_DateOrderedList)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateOrderedListOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
