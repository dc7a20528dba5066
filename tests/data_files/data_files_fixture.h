// The program of the data-file tests: the store's (its files in a temporary folder behind
// the fault seam, a Ui that records message boxes and cursors) with the options in an
// in-memory profile; windows, such as the notify box, are met on the script backend
// (scripted_test). Records of every format are laid out byte by byte
// (support/record_bytes.h), without the code under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../settings/fake_profile.h"
#include "../store/store_fixture.h"
#include "../support/record_bytes.h"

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

// The event a record's bytes hold, as the store reads it.
inline EventRecord RecordFrom(const RecordBytes& e) {
    Bytes b = e.Build(7);
    EventRecord r;
    DecodeEvent(b.data(), r);
    return r;
}

// The store's test program (StoreTest) with the options kept in memory and an instance
// handle for the notify box.
class DataFilesTest : public StoreTest {
protected:
    DataFilesTest() {
        kiv.platform.privateProfile = &profile;
        kiv.app.InstanceHandle = 1;
    }

    // The folder's files but the data folder's lock file, which stays once a change took it.
    std::vector<std::string> FileNames() const {
        std::vector<std::string> names = dir.FileNames();
        std::erase(names, std::string(kFolderLockName));
        return names;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const ShownMessageBox& box : ui.messageBoxes) texts.push_back(box.text);
        return texts;
    }

    FakeProfile profile;
};

}  // namespace kiv::testing
