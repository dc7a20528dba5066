// The program object: the platform services Kiv runs on and the shared state of every
// subsystem. One object per run (and per test), so nothing leaks from one to the next.
#pragma once

#include <memory>

#include "app/app_state.h"
#include "common/common_state.h"
#include "events/events_state.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/ui.h"
#include "print/print_state.h"
#include "settings/settings_state.h"
#include "store/store.h"
#include "store/store_state.h"
#include "ticklers/tickler_state.h"
#include "timelog/timelog_state.h"

namespace kiv {

class Files;
class Profile;
class Clock;
class Ui;
class SystemDate;
class NotificationService;
class InstanceListener;

struct Platform {
    Files* files = nullptr;             // record files, relative to the working directory
    Profile* privateProfile = nullptr;  // kiv.ini
    Profile* desktopProfile = nullptr;  // [intl] and [windows] of the desktop
    Clock* clock = nullptr;
    Ui* ui = nullptr;
    SystemDate* systemDate = nullptr;  // sets the date; none: the date cannot be set
    // The desktop's notification service; none: no notifications.
    NotificationService* notifications = nullptr;
    // The requests of later starts on the data folder; none: this copy does not take them.
    InstanceListener* instance = nullptr;
};

struct Program {
    Platform platform;
    StoreState store;
    SettingsState settings;
    AppState app;
    EventsState events;
    TicklerState ticklers;
    TimeLogState timelog;
    PrintState print;
    CommonState common;
    // Which of the dialog runners' guard slots are taken.
    DialogGuards guards;

    Files& files() const { return *platform.files; }
    Profile& privateProfile() const { return *platform.privateProfile; }
    Profile& desktopProfile() const { return *platform.desktopProfile; }
    Clock& clock() const { return *platform.clock; }
    Ui& ui() const { return *platform.ui; }

    // What the store's operations work on: the store takes the program as a Store.
    operator Store();
};

// The services a program runs on, as Kiv's entry point and the in-process test runs make
// them.
struct ProgramParts {
    Files* files = nullptr;
    Profile* privateProfile = nullptr;
    Clock* clock = nullptr;
    Ui* ui = nullptr;
    SystemDate* systemDate = nullptr;
};

// Puts the program on its parts. Its desktop profile is the one the UI opens, so that what a
// script's `desktop` steps set reaches it (the desktop's own when the UI opens none);
// `desktopProfile` keeps it for as long as the program runs on this UI. The notification
// service and the listener of later starts are set by the entry point alone.
void WireProgram(Program& kiv, const ProgramParts& parts, std::unique_ptr<Profile>& desktopProfile);

}  // namespace kiv
