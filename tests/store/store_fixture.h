// A fresh program for store tests: its files in a temporary folder (through the fault
// seam, which passes every call on until a test sets a fault), a fake clock and a
// recording Ui.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/fake_ui.h"
#include "../support/record_bytes.h"
#include "../support/temp_dir.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "store/event_record.h"

namespace kiv::testing {

inline RecordBytes InUseRecord(const std::string& notice, std::int32_t recordNumber = 0) {
    RecordBytes r;
    r.notice = notice;
    r.month = 6;
    r.day = 15;
    r.recordNumber = recordNumber;
    return r;
}

class StoreTest : public ::testing::Test {
protected:
    StoreTest() : disk_(MakePosixFiles(dir.path().string())), files(*disk_) {
        kiv.platform.files = &files;
        kiv.platform.clock = &clock;
        kiv.platform.ui = &ui;
    }

    void WriteFile(const std::string& name, const Bytes& bytes) { dir.WriteBytes(name, bytes); }
    Bytes ReadFile(const std::string& name) const { return dir.ReadBytes(name); }
    bool FileExists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }
    // The temporary files of rewrites in the folder ("kiv.tmp" and "kiv.tmp.XXXXXX").
    std::vector<std::string> TemporaryFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            if (entry.path().filename().string().rfind("kiv.tmp", 0) == 0) names.push_back(entry.path().filename());
        return names;
    }

    // Descriptors this process holds open: a store operation must leave none behind.
    static int OpenDescriptors() {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
        return count;
    }

    EventRecord& Current() { return kiv.store.CurrentEvent; }

    TempDir dir;

private:
    std::unique_ptr<Files> disk_;

protected:
    FaultyFiles files;
    FakeClock clock{LocalTime{2024, 6, 15, 9, 30, 0, 6}};
    FakeUi ui;
    Program kiv;
};

}  // namespace kiv::testing
