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
#include "../support/temp_dir.h"
#include "app/program.h"
#include "platform/clock.h"
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "store/event_record.h"

namespace kiv::testing {

using Bytes = std::vector<std::uint8_t>;

// One record laid out byte by byte, without the code under test.
struct RecordBytes {
    std::string notice;  // written as given, then zeros up to the end of its field
    std::int16_t inUse = 1;
    std::int8_t month = 0;
    std::int8_t day = 0;
    std::int16_t year = 0;
    std::int8_t earlyDays = 0;
    std::uint8_t reserved[3] = {0, 0, 0};
    std::int32_t recordNumber = 0;
    std::uint16_t category = 0;
    std::int16_t priority = 0;

    Bytes Build() const {
        Bytes b(61, 0);
        for (std::size_t i = 0; i < notice.size() && i < 43; ++i) b[i] = static_cast<std::uint8_t>(notice[i]);
        auto u16 = [&](std::size_t at, std::uint16_t v) {
            b[at] = static_cast<std::uint8_t>(v & 0xFF);
            b[at + 1] = static_cast<std::uint8_t>(v >> 8);
        };
        u16(43, static_cast<std::uint16_t>(inUse));
        b[45] = static_cast<std::uint8_t>(month);
        b[46] = static_cast<std::uint8_t>(day);
        u16(47, static_cast<std::uint16_t>(year));
        b[49] = static_cast<std::uint8_t>(earlyDays);
        b[50] = reserved[0];
        b[51] = reserved[1];
        b[52] = reserved[2];
        std::uint32_t n = static_cast<std::uint32_t>(recordNumber);
        for (int i = 0; i < 4; ++i) b[53 + i] = static_cast<std::uint8_t>((n >> (8 * i)) & 0xFF);
        u16(57, category);
        u16(59, static_cast<std::uint16_t>(priority));
        return b;
    }
};

// A cleared record: free, year -1, the given record number.
inline RecordBytes FreeRecord(std::int32_t recordNumber = 0) {
    RecordBytes r;
    r.inUse = 0;
    r.year = -1;
    r.recordNumber = recordNumber;
    return r;
}

inline RecordBytes HeaderRecord() {
    RecordBytes r = FreeRecord();
    r.notice = "7";
    return r;
}

inline RecordBytes InUseRecord(const std::string& notice, std::int32_t recordNumber = 0) {
    RecordBytes r;
    r.notice = notice;
    r.month = 6;
    r.day = 15;
    r.recordNumber = recordNumber;
    return r;
}

inline Bytes Concat(const std::vector<RecordBytes>& records) {
    Bytes file;
    for (const RecordBytes& r : records) {
        Bytes b = r.Build();
        file.insert(file.end(), b.begin(), b.end());
    }
    return file;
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
