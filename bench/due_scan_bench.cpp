// One full due scan of the event file, as today's check makes it: every record read and
// checked with CheckEventDue, due and pending ones collected in the EventList. Beside it
// the time of one plain read of the whole file, and the same scan with one ReadEvent per
// record (open, seek, read, close each time) for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../tests/support/fake_ui.h"
#include "app/program.h"
#include "events/todays_check.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "store/due_rules.h"
#include "store/event_file.h"
#include "store/event_list.h"
#include "support/event_file_generator.h"

namespace {

constexpr std::uint32_t kSeed = 20240615;

// A folder holding a generated "kiv.d8a" of a given size, and a program working in it.
class ScanSetup {
public:
    explicit ScanSetup(std::int32_t count) : folder_(count, kSeed) {
        files_ = kiv::MakePosixFiles(folder_.path().string());
        realClock_ = kiv::MakeRealClock();
        kiv.platform.files = files_.get();
        kiv.platform.clock = realClock_.get();
        kiv.platform.ui = &ui_;
    }
    void UseFakeClock() { kiv.platform.clock = &fakeClock_; }
    void UseRealClock() { kiv.platform.clock = realClock_.get(); }

    kiv::Program kiv;

private:
    kiv::bench::GeneratedEventFolder folder_;
    std::unique_ptr<kiv::Files> files_;
    std::unique_ptr<kiv::Clock> realClock_;
    kiv::testing::FakeUi ui_;
    kiv::FakeClock fakeClock_{kiv::LocalTime{2024, 6, 15, 9, 30, 0, 6}};
};

ScanSetup& Setup(std::int32_t count) {
    static std::map<std::int32_t, std::unique_ptr<ScanSetup>> setups;
    auto& setup = setups[count];
    if (!setup) setup = std::make_unique<ScanSetup>(count);
    return *setup;
}

void BM_ReadWholeFile(benchmark::State& state) {
    kiv::Program& kiv = Setup(static_cast<std::int32_t>(state.range(0))).kiv;
    std::vector<std::uint8_t> bytes;
    for (auto _ : state) {
        kiv::FileHandle file = kiv.files().Open(kiv::kEventFileName, kiv::OpenMode::Read);
        std::int64_t size = kiv.files().Seek(file, 0, kiv::SeekFrom::End);
        kiv.files().Seek(file, 0, kiv::SeekFrom::Start);
        bytes.resize(static_cast<std::size_t>(size));
        benchmark::DoNotOptimize(kiv.files().Read(file, bytes.data(), bytes.size()));
        kiv.files().Close(file);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The scan of today's check, reading the file once.
int DueScan(kiv::Program& kiv) {
    int found = 0;
    kiv::ResetEventList(kiv);
    kiv::EventScan scan(kiv, kiv::EventFileKind::Events);
    for (std::int32_t n; scan.Next(n);) {
        if (kiv::CheckEventDue(kiv, kiv.store.CurrentEvent) == kiv::kNotDue) continue;
        ++found;
        if (kiv::AddToEventList(kiv, n, kiv.store.EventDateKey) == 0) break;
    }
    kiv::FreeEventList(kiv);
    return found;
}

void BM_DueScan(benchmark::State& state) {
    kiv::Program& kiv = Setup(static_cast<std::int32_t>(state.range(0))).kiv;
    for (auto _ : state) benchmark::DoNotOptimize(DueScan(kiv));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same with the fake clock: what the rule itself costs, without reading the real clock.
void BM_DueScanFakeClock(benchmark::State& state) {
    ScanSetup& setup = Setup(static_cast<std::int32_t>(state.range(0)));
    setup.UseFakeClock();
    for (auto _ : state) benchmark::DoNotOptimize(DueScan(setup.kiv));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    setup.UseRealClock();
}

// The scan as the store operations make it one record at a time.
void BM_DueScanOneByOne(benchmark::State& state) {
    kiv::Program& kiv = Setup(static_cast<std::int32_t>(state.range(0))).kiv;
    for (auto _ : state) {
        int found = 0;
        kiv::ResetEventList(kiv);
        for (std::int32_t n = 1; kiv::ReadEvent(kiv, n) == 1; ++n) {
            if (kiv::CheckEventDue(kiv, kiv.store.CurrentEvent) == kiv::kNotDue) continue;
            ++found;
            if (kiv::AddToEventList(kiv, n, kiv.store.EventDateKey) == 0) break;
        }
        kiv::FreeEventList(kiv);
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The scan exactly as today's check makes it: today read once for the whole scan, every
// record judged against it with the due rule.
void BM_TodaysCheckScan(benchmark::State& state) {
    kiv::Program& kiv = Setup(static_cast<std::int32_t>(state.range(0))).kiv;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kiv::CollectDueEvents(kiv).found);
        kiv::FreeEventList(kiv);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ReadWholeFile)->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueScan)->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueScanFakeClock)->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TodaysCheckScan)->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DueScanOneByOne)->Arg(100)->Arg(1000)->Arg(9999)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
