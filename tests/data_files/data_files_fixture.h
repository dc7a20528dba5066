// A fresh program for the data-file tests: its files in a temporary folder behind the
// fault seam, options in an in-memory profile, and a Ui that records message boxes and
// cursors (windows, such as the notify box, are met on the script backend: scripted_test). Records of every format are laid out byte by byte
// (support/record_bytes.h), without the code under test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../settings/fake_profile.h"
#include "../support/fake_ui.h"
#include "../support/record_bytes.h"
#include "../support/temp_dir.h"
#include "app/program.h"
#include "platform/faulty_files.h"
#include "platform/files.h"

namespace kiv::testing {

// An event in use, its date and fields made from its number.
inline RecordBytes InUse(const std::string& notice, std::int32_t recordNumber) {
    RecordBytes e;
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
    std::vector<std::string> FileNames() const { return dir.FileNames(); }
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
    FakeUi ui;
    Program kiv;
};

}  // namespace kiv::testing
