// Runs Kiv in-process on the script backend: a fresh program, a temporary working folder
// holding its record files and kiv.ini (reached through the fault seam, which passes every
// call on until a test sets a fault), a fake clock and a scripted user.
//
//     AppRun run(script, At(1993, 9, 14));   // Kiv's start-up (WinMain) under the script,
//     run.Run();                             // with a kiv.ini whose today's check is silent
//
//     AppRun run;                            // any Kiv code under a script of its own:
//     run.Run(script, [&] { return ...; });  // the program, folder and files stay between runs
//     run.Run(script, [&](WindowHandle owner) { ... });  // ... with an owner window
//
// AppRunTest is the same run as the fixture of a TEST_F.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "event_records.h"
#include "record_bytes.h"
#include "temp_dir.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/faulty_files.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/script/script_session.h"
#include "resources/resources.h"
#include "store/event_record.h"

namespace kiv::testing {

// A fake clock time; the weekday is filled in by the clock.
inline LocalTime At(int year, int month, int day, int hour = 8, int minute = 0) {
    LocalTime t;
    t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute;
    FakeClock clock(t);
    return clock.Now();
}

inline EventRecord FreeEvent(std::int32_t recordNumber) {
    EventRecord e;
    ClearEvent(e);
    e.recordNumber = recordNumber;
    return e;
}

// An event as stored: the given one with its record number.
inline EventRecord Numbered(EventRecord record, std::int32_t n) {
    record.recordNumber = n;
    return record;
}

// The record's 61 bytes, laid out without the code under test.
inline Bytes BytesOf(const EventRecord& record) { return RecordOf(record).Build(); }

class AppRun {
public:
    // A run of test code: each Run below brings its script. No kiv.ini is written.
    AppRun()
        : files(MakePosixFiles(dir.path().string())), faults(*files), ini(MakeIniProfile(dir.File("kiv.ini"), faults)) {
        kiv.platform.files = &faults;
        kiv.platform.privateProfile = ini.get();
        kiv.app.ModuleFileName = "/opt/kiv/bin/kiv";
    }

    // A run of Kiv's start-up under the script (Run(commandLine)), with a kiv.ini that keeps
    // today's check silent. desktop: the lines of a desktop profile ([intl] ...), empty for
    // the backend's own.
    AppRun(const std::string& script, LocalTime start, const std::string& desktop = "") : AppRun() {
        std::string desktopPath;
        if (!desktop.empty()) {
            dir.WriteText("desktop.ini", desktop);
            desktopPath = dir.File("desktop.ini");
        }
        Start(script, start, desktopPath);
        WriteIni("");
    }

    // Christmas Day 1993, a Saturday: the day most runs of test code start on.
    static LocalTime Christmas() { return LocalTime{1993, 12, 25, 8, 0, 0, 6}; }
    // 14 September 1993, a Tuesday: where a run with an owner window starts.
    static LocalTime OwnerStart() { return LocalTime{1993, 9, 14, 8, 0, 0, 2}; }

    // WinMain under the script the run was made with; the code the process would end with.
    int Run(const std::string& commandLine = "") {
        return session->Run([&](Ui&) { return WinMain(kiv, 1, 0, commandLine, 0); });
    }
    // body under the script; the exit code the run would end with (70 when the script
    // stopped it or steps were left over).
    int Run(const std::string& script, const std::function<int()>& body, LocalTime start = Christmas()) {
        Start(script, start, "");
        return session->Run([&](Ui&) { return body(); });
    }
    // body under the script, given a hidden owner window standing for the main window.
    int Run(const std::string& script, const std::function<void(WindowHandle owner)>& body,
            LocalTime start = OwnerStart()) {
        Start(script, start, "");
        return session->Run([&](Ui& ui) {
            WindowClass owner;
            owner.name = "owner";
            owner.proc = [&ui](WindowHandle w, Msg m, WParam wp, LParam lp) { return ui.DefWindowProc(w, m, wp, lp); };
            ui.RegisterClass(owner);
            body(ui.CreateWindow("owner", "Date Kiv", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100));
            return 0;
        });
    }

    std::string Transcript() const { return session->Transcript(); }
    const std::vector<std::string>& Lines() const { return session->TranscriptLines(); }
    // How many transcript lines start with the text.
    int CountLines(const std::string& start) const {
        int count = 0;
        for (const std::string& line : Lines()) count += line.rfind(start, 0) == 0 ? 1 : 0;
        return count;
    }

    // kiv.ini with the given lines; today's check stays silent when it finds nothing.
    void WriteIni(const std::string& lines) { dir.WriteText("kiv.ini", "[kiv]\nNotice=NoNotice\n" + lines); }
    bool IniWritten() const { return std::filesystem::exists(dir.File("kiv.ini")); }
    std::string Ini() const { return dir.ReadText("kiv.ini"); }

    // A file of the current format: the header record, then the records as given.
    void WriteEventFile(const std::string& name, const std::vector<EventRecord>& records) {
        std::vector<RecordBytes> file = {HeaderRecord()};
        for (const EventRecord& r : records) file.push_back(RecordOf(r));
        dir.WriteBytes(name, Concat(file));
    }
    void WriteEvents(const std::vector<EventRecord>& records) { WriteEventFile("kiv.d8a", records); }
    void WriteSaved(const std::vector<EventRecord>& records) { WriteEventFile("kiv.sav", records); }
    // An event file of the current format holding only its header, and its old-event file.
    void WriteEmptyEventFiles() {
        WriteEvents({});
        WriteSaved({});
    }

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
    std::unique_ptr<Files> files;  // the folder itself
    FaultyFiles faults;            // the files Kiv is given: the folder through the fault seam
    std::unique_ptr<Profile> ini;  // kiv.ini in the folder, through the fault seam
    // The templates, menus and icons the next session finds; a test may take one away.
    ResourceLookup resources = KivResources();
    std::unique_ptr<script::ScriptSession> session;
    std::unique_ptr<Profile> desktopProfile;
    Program kiv;

private:
    // A new scripted user and fake clock for the program; the folder and its files stay.
    void Start(const std::string& script, LocalTime start, const std::string& desktopPath) {
        kiv.platform.desktopProfile = nullptr;
        desktopProfile.reset();
        session = std::make_unique<script::ScriptSession>(script::ScriptSessionOptions{
            .script = script, .start = start, .resources = resources, .desktopProfilePath = desktopPath, .makeUi = {}});
        // The files, profile and date service the test gave the program stay.
        WireProgram(kiv,
                    {kiv.platform.files, kiv.platform.privateProfile, &session->clock(), &session->ui(),
                     kiv.platform.systemDate},
                    desktopProfile);
    }
};

// The run as the fixture of a TEST_F: the test's body reaches kiv, dir, faults and Run.
class AppRunTest : public ::testing::Test, public AppRun {
protected:
    using AppRun::Run;  // not the Test's own
};

// The texts drawn on the main window, in drawing order, from the transcript of one
// `screen` step: each is the quoted text of a "text" line.
inline std::vector<std::string> ScreenTexts(const std::vector<std::string>& lines) {
    std::vector<std::string> texts;
    bool inScreen = false;
    for (const std::string& line : lines) {
        if (line.rfind("screen ", 0) == 0) {
            inScreen = true;
            texts.clear();
            continue;
        }
        if (!inScreen) continue;
        if (line.rfind("  ", 0) != 0) {
            inScreen = false;
            continue;
        }
        if (line.rfind("  text ", 0) != 0) continue;
        std::size_t open = line.find('"');
        std::size_t close = line.find('"', open + 1);
        while (close != std::string::npos && line[close - 1] == '\\') close = line.find('"', close + 1);
        texts.push_back(line.substr(open + 1, close - open - 1));
    }
    return texts;
}

// The texts of every `screen` step, one list per step.
inline std::vector<std::vector<std::string>> AllScreenTexts(const std::vector<std::string>& lines) {
    std::vector<std::vector<std::string>> screens;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at].rfind("screen ", 0) != 0) continue;
        std::size_t end = at + 1;
        while (end < lines.size() && lines[end].rfind("  ", 0) == 0) ++end;
        screens.push_back(ScreenTexts({lines.begin() + static_cast<long>(at), lines.begin() + static_cast<long>(end)}));
    }
    return screens;
}

// The screen line of the text drawn, or "" when none was.
inline std::string ScreenLineOf(const std::vector<std::string>& lines, const std::string& text) {
    std::string wanted = "\"" + text + "\"";
    std::string found;
    for (const std::string& line : lines)
        if (line.rfind("  text ", 0) == 0 && line.find(wanted) != std::string::npos) found = line;
    return found;
}

}  // namespace kiv::testing
