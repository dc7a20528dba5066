// A fresh program for the data-file tests: its files in a temporary folder behind the
// fault seam, options in an in-memory profile, and a Ui that records message boxes,
// cursors and the notify box's window. Records of every format are laid out here byte by
// byte, without the code under test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../notify_box/window_fake_ui.h"
#include "../settings/fake_profile.h"
#include "../support/temp_dir.h"
#include "app/program.h"
#include "platform/faulty_files.h"
#include "platform/files.h"

namespace kiv::testing {

using Bytes = std::vector<std::uint8_t>;

inline void PutLe16(Bytes& b, std::size_t at, std::int32_t value) {
    b[at] = static_cast<std::uint8_t>(value & 0xFF);
    b[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// The fields every format shares; the layout of formats 1 (55 bytes), 2 (59) and 7 (61).
struct Event {
    std::string notice;
    std::int16_t inUse = 1;
    std::int8_t month = 0;
    std::int8_t day = 0;
    std::int16_t year = 0;
    std::int8_t earlyDays = 0;
    std::uint8_t reserved[3] = {0, 0, 0};
    std::int32_t recordNumber = 0;
    std::uint16_t category = 0;
    std::int16_t priority = 0;

    Bytes Build(int version) const {
        const std::size_t size = version == 1 ? 55 : version == 2 ? 59 : 61;
        Bytes b(size, 0);
        for (std::size_t i = 0; i < notice.size() && i < 43; ++i) b[i] = static_cast<std::uint8_t>(notice[i]);
        PutLe16(b, 43, inUse);
        b[45] = static_cast<std::uint8_t>(month);
        b[46] = static_cast<std::uint8_t>(day);
        PutLe16(b, 47, year);
        b[49] = static_cast<std::uint8_t>(earlyDays);
        for (int i = 0; i < 3; ++i) b[50 + i] = reserved[i];
        if (version == 7) {
            for (int i = 0; i < 4; ++i)
                b[53 + i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(recordNumber) >> (8 * i)) & 0xFF);
            PutLe16(b, 57, category);
            PutLe16(b, 59, priority);
        } else {
            PutLe16(b, 53, recordNumber);
            if (version == 2) {
                PutLe16(b, 55, category);
                PutLe16(b, 57, priority);
            }
        }
        return b;
    }
};

// A cleared record: free, every date field open, year -1.
inline Event Free(std::int32_t recordNumber = 0) {
    Event e;
    e.inUse = 0;
    e.year = -1;
    e.recordNumber = recordNumber;
    return e;
}

inline Event Header(const std::string& version = "7") {
    Event e = Free();
    e.notice = version;
    return e;
}

inline Event InUse(const std::string& notice, std::int32_t recordNumber) {
    Event e;
    e.notice = notice;
    e.month = 6;
    e.day = static_cast<std::int8_t>(recordNumber % 28 + 1);
    e.year = 1994;
    e.earlyDays = 3;
    e.recordNumber = recordNumber;
    e.category = 2;
    e.priority = 4;
    return e;
}

inline Bytes FileOf(const std::vector<Event>& events, int version = 7) {
    Bytes file;
    for (const Event& e : events) {
        Bytes b = e.Build(version);
        file.insert(file.end(), b.begin(), b.end());
    }
    return file;
}

class DataFilesTest : public ::testing::Test {
protected:
    DataFilesTest() : disk_(MakePosixFiles(dir.path().string())), files(*disk_) {
        kiv.platform.files = &files;
        kiv.platform.privateProfile = &profile;
        kiv.platform.ui = &ui;
        kiv.app.InstanceHandle = 1;
    }

    void WriteFile(const std::string& name, const Bytes& bytes) { dir.WriteBytes(name, bytes); }
    Bytes ReadFile(const std::string& name) const { return dir.ReadBytes(name); }
    bool FileExists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const ShownMessageBox& box : ui.messageBoxes) texts.push_back(box.text);
        return texts;
    }

    TempDir dir;

private:
    std::unique_ptr<Files> disk_;

protected:
    FaultyFiles files;
    FakeProfile profile;
    WindowFakeUi ui;
    Program kiv;
};

}  // namespace kiv::testing
