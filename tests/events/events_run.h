// Runs the event dialogs in-process on the script backend: a fresh program, its files in a
// temporary folder (through the fault seam), a fake clock and a scripted user.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/event_records.h"
#include "../support/temp_dir.h"
#include "app/program.h"
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "platform/script/script_session.h"
#include "resources/resources.h"
#include "store/event_record.h"

namespace kiv::testing {

inline EventRecord FreeEvent(std::int32_t recordNumber) {
    EventRecord e;
    ClearEvent(e);
    e.recordNumber = recordNumber;
    return e;
}

inline std::vector<std::uint8_t> Bytes(const EventRecord& record) {
    EventBytes b = EncodeEvent(record);
    return {b.begin(), b.end()};
}

class EventsTest : public ::testing::Test {
protected:
    EventsTest() : disk_(MakePosixFiles(dir.path().string())), files(*disk_) {}

    // Christmas Day 1993, a Saturday: the day most tests run on.
    static LocalTime Christmas() { return LocalTime{1993, 12, 25, 8, 0, 0, 6}; }

    // Runs body under the script; the exit code the run would end with (70 when the
    // script stopped it or steps were left over).
    int Run(const std::string& script, const std::function<int()>& body, LocalTime start = Christmas()) {
        session_ = std::make_unique<script::ScriptSession>(script::ScriptSessionOptions{
            .script = script,
            .start = start,
            .resources = ResourceLookup{FindDialogTemplate, FindMenuTemplate, FindIcon},
            .desktopProfilePath = ""});
        kiv.platform = Platform{&files, nullptr, nullptr, &session_->clock(), &session_->ui()};
        return session_->Run([&](Ui&) { return body(); });
    }
    std::string Transcript() const { return session_->Transcript(); }
    const std::vector<std::string>& Lines() const { return session_->TranscriptLines(); }
    // How many transcript lines start with the text.
    int CountLines(const std::string& start) const {
        int count = 0;
        for (const std::string& line : Lines()) count += line.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    // A file of the current format: the header record, then the records as given.
    void WriteEventFile(const std::string& name, const std::vector<EventRecord>& records) {
        EventRecord header;
        ClearEvent(header);
        header.notice = "7";
        std::vector<unsigned char> bytes = Bytes(header);
        for (const EventRecord& r : records) {
            std::vector<std::uint8_t> b = Bytes(r);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        dir.WriteBytes(name, bytes);
    }
    void WriteEvents(const std::vector<EventRecord>& records) { WriteEventFile("kiv.d8a", records); }
    void WriteSaved(const std::vector<EventRecord>& records) { WriteEventFile("kiv.sav", records); }

    // The records after the header.
    std::vector<EventRecord> ReadEventFile(const std::string& name) const {
        std::vector<unsigned char> bytes = dir.ReadBytes(name);
        std::vector<EventRecord> records;
        for (std::size_t at = kEventRecordSize; at + kEventRecordSize <= bytes.size(); at += kEventRecordSize) {
            EventRecord r;
            DecodeEvent(bytes.data() + at, r);
            records.push_back(r);
        }
        return records;
    }
    std::vector<EventRecord> Events() const { return ReadEventFile("kiv.d8a"); }
    std::vector<EventRecord> Saved() const { return ReadEventFile("kiv.sav"); }

    TempDir dir;

private:
    std::unique_ptr<Files> disk_;
    std::unique_ptr<script::ScriptSession> session_;

protected:
    FaultyFiles files;
    Program kiv;
};

// An event as stored: the given one with its record number.
inline EventRecord Numbered(EventRecord record, std::int32_t n) {
    record.recordNumber = n;
    return record;
}

}  // namespace kiv::testing
