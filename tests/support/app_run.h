// Runs Kiv's start-up (WinMain) in-process on the script backend: a fresh program, a
// temporary working folder with its own kiv.ini, a fake clock and a scripted user.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "app/program.h"
#include "app/startup.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/script/script_session.h"
#include "resources/resources.h"
#include "store/event_record.h"

namespace kiv::testing {

inline ResourceLookup KivResources() {
    return ResourceLookup{FindDialogTemplate, FindMenuTemplate, FindIcon};
}

// A fake clock time; the weekday is filled in by the clock.
inline LocalTime At(int year, int month, int day, int hour = 8, int minute = 0) {
    LocalTime t;
    t.year = year, t.month = month, t.day = day, t.hour = hour, t.minute = minute;
    FakeClock clock(t);
    return clock.Now();
}

class AppRun {
public:
    // desktop: the lines of a desktop profile ([intl] ...), empty for the backend's own.
    AppRun(const std::string& script, LocalTime start, const std::string& desktop = "") {
        std::string desktopPath;
        if (!desktop.empty()) {
            dir.WriteText("desktop.ini", desktop);
            desktopPath = dir.File("desktop.ini");
        }
        session = std::make_unique<script::ScriptSession>(script::ScriptSessionOptions{
            .script = script, .start = start, .resources = KivResources(), .desktopProfilePath = desktopPath});
        files = MakePosixFiles(dir.path().string());
        ini = MakeIniProfile(dir.File("kiv.ini"));
        desktopProfile = session->ui().OpenDesktopProfile();
        kiv.platform = Platform{files.get(), ini.get(), desktopProfile.get(), &session->clock(), &session->ui()};
        kiv.app.ModuleFileName = "/opt/kiv/bin/kiv";
        WriteIni("");
    }

    // An event file of the current format holding only its header, and its old-event file.
    void WriteEmptyEventFiles() {
        EventRecord header;
        ClearEvent(header);
        header.notice = "7";
        EventBytes bytes = EncodeEvent(header);
        std::vector<unsigned char> raw(bytes.begin(), bytes.end());
        dir.WriteBytes("kiv.d8a", raw);
        dir.WriteBytes("kiv.sav", raw);
    }
    // kiv.ini with the given lines; today's check stays silent when it finds nothing.
    void WriteIni(const std::string& lines) { dir.WriteText("kiv.ini", "[kiv]\nNotice=NoNotice\n" + lines); }

    int Run(const std::string& commandLine = "") {
        return session->Run([&](Ui&) { return WinMain(kiv, 1, 0, commandLine, 0); });
    }
    std::string Transcript() const { return session->Transcript(); }
    const std::vector<std::string>& Lines() const { return session->TranscriptLines(); }

    TempDir dir;
    std::unique_ptr<script::ScriptSession> session;
    std::unique_ptr<Files> files;
    std::unique_ptr<Profile> ini;
    std::unique_ptr<Profile> desktopProfile;
    Program kiv;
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
