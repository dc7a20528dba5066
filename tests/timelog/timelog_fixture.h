// Kiv run in-process on a folder holding the time logs a test lays out, behind the fault
// seam of the record files.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../support/app_run.h"
#include "platform/faulty_files.h"
#include "timelog/client_file.h"
#include "timelog/time_log_record.h"
#include "timelog/timelog_state.h"

namespace kiv::testing {

using Bytes = std::vector<std::uint8_t>;

inline TimeLogRecord Stamp(int hour, int minute, std::int16_t action, int day = 14) {
    TimeLogRecord r;
    r.year = 1993, r.month = 9, r.day = static_cast<std::int8_t>(day);
    r.hour = static_cast<std::uint8_t>(hour), r.minute = static_cast<std::uint8_t>(minute);
    r.action = action;
    return r;
}

inline Bytes LogBytes(const std::vector<TimeLogRecord>& records) {
    Bytes bytes;
    for (const TimeLogRecord& r : records) {
        TimeLogBytes b = EncodeTimeLog(r);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

inline ClientRecord Client(std::int32_t number, const std::string& name, std::int16_t type = ClientCompany) {
    ClientRecord c;
    c.name = name;
    c.description = "work";
    c.type = type;
    c.inUse = 1;
    c.number = number;
    c.startYear = 1993, c.startDay = 1, c.startMonth = 9;
    return c;
}

inline void AppendClientBytes(Bytes& bytes, const ClientRecord& client) {
    ClientBytes b = EncodeClient(client);
    bytes.insert(bytes.end(), b.begin(), b.end());
}

// kiv.cli: the header record, then the clients.
inline Bytes ClientFileBytes(const std::vector<ClientRecord>& clients) {
    ClientRecord header;
    header.name = "7";
    Bytes bytes;
    AppendClientBytes(bytes, header);
    for (const ClientRecord& c : clients) AppendClientBytes(bytes, c);
    return bytes;
}

// A run whose record files go through FaultyFiles; the faults a test sets apply from the
// start of the run.
class TimeLogRun {
public:
    explicit TimeLogRun(const std::string& script, LocalTime start = At(1993, 9, 14, 8, 0))
        : app(script, start), faulty(*app.files) {
        app.WriteEmptyEventFiles();
        app.kiv.platform.files = &faulty;
    }
    void Ini(const std::string& lines) { app.WriteIni("Task=Job\n" + lines); }
    void Write(const std::string& name, const Bytes& bytes) { app.dir.WriteBytes(name, bytes); }
    Bytes Read(const std::string& name) const {
        std::vector<unsigned char> raw = app.dir.ReadBytes(name);
        return Bytes(raw.begin(), raw.end());
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(app.dir.File(name)); }
    int Run() { return app.Run(); }
    bool Saw(const std::string& line) const {
        return std::find(app.Lines().begin(), app.Lines().end(), line) != app.Lines().end();
    }
    // The texts of the main window at the last `screen` step.
    std::vector<std::string> Screen() const { return ScreenTexts(app.Lines()); }
    bool Shows(const std::string& text) const {
        std::vector<std::string> texts = Screen();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    AppRun app;
    FaultyFiles faulty;
};

}  // namespace kiv::testing
