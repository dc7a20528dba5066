// What the store's operations work on, handed down by the program that owns it: the record
// files, the clock that says what day it is, the store's own state (the record buffer, the
// calendar tables, the selection lists), the order the event list keeps, and the user
// interface through which a full list says so. The store knows nothing above it: the
// program object converts itself to a Store, so a caller passes the program it holds.
//
// The services are reached only when an operation uses them, so a program whose platform
// lacks one (a test of the calendar tables has no files) still hands over a Store.
#pragma once

namespace kiv {

class Files;
class Clock;
class Ui;
struct StoreState;

class Store {
public:
    Store(Files* files, Clock* clock, Ui* ui, StoreState& state, bool sortByDate)
        : files_(files), clock_(clock), ui_(ui), state_(&state), sortByDate_(sortByDate) {}

    Files& files() const { return *files_; }
    Clock& clock() const { return *clock_; }
    Ui& ui() const { return *ui_; }
    StoreState& state() const { return *state_; }
    // Whether the event list keeps its entries in date order (else in the order added).
    bool sortByDate() const { return sortByDate_; }

private:
    Files* files_;
    Clock* clock_;
    Ui* ui_;
    StoreState* state_;
    bool sortByDate_;
};

}  // namespace kiv
