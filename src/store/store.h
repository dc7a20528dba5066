// What the store's operations work on, handed down by the program that owns it: the record
// files, the clock that says what day it is, the store's own state (the record buffer, the
// calendar tables, the selection lists), the order the event list keeps, and how to tell
// the user that a selection list is full. The store knows nothing above it: the program
// object converts itself to a Store, so a caller passes the program it holds.
//
// The services are reached only when an operation uses them, so a program whose platform
// lacks one (a test of the calendar tables has no files) still hands over a Store.
#pragma once

#include <functional>
#include <utility>

#include "platform/ui/messages.h"

namespace kiv {

class Files;
class Clock;
struct StoreState;

class Store {
public:
    // Tells the user, in a box owned by the window, that a list has no room for another entry.
    using NoRoomTeller = std::function<void(WindowHandle owner)>;

    Store(Files* files, Clock* clock, StoreState& state, bool sortByDate, NoRoomTeller tellNoRoom)
        : files_(files), clock_(clock), state_(&state), sortByDate_(sortByDate), tellNoRoom_(std::move(tellNoRoom)) {}

    Files& files() const { return *files_; }
    Clock& clock() const { return *clock_; }
    StoreState& state() const { return *state_; }
    // Whether the event list keeps its entries in date order (else in the order added).
    bool sortByDate() const { return sortByDate_; }
    void TellNoRoom(WindowHandle owner) const {
        if (tellNoRoom_) tellNoRoom_(owner);
    }

private:
    Files* files_;
    Clock* clock_;
    StoreState* state_;
    bool sortByDate_;
    NoRoomTeller tellNoRoom_;
};

}  // namespace kiv
