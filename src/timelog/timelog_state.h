// The computer log and the clients.
#pragma once

#include <cstdint>
#include <string>

namespace kiv {

// LogAction: what a record of a time log says.
inline constexpr std::int16_t ActionNone = 0;  // only in the all-zero record of a new log
inline constexpr std::int16_t ActionLogOn = 1;
inline constexpr std::int16_t ActionLogOff = 2;

// ClientType.
inline constexpr std::int16_t ClientNone = 0;
inline constexpr std::int16_t ClientPerson = 1;
inline constexpr std::int16_t ClientProject = 2;
inline constexpr std::int16_t ClientCompany = 3;

// The 123-byte record of kiv.cli. The texts are Windows-1252, without the terminating zero
// of their fields, and hold at most 30, 17, 30 and 30 characters.
struct ClientRecord {
    std::string name;
    std::string phone;
    std::string contact;
    std::string description;
    std::int16_t type = ClientNone;
    std::int16_t inUse = 0;      // 1 a live client; 0 deleted, or the header record
    std::int32_t number = 0;     // the job number: the record's index in kiv.cli
    std::int16_t startYear = 0;  // the day the client was created; 0 none
    std::int8_t startDay = 0;
    std::int8_t startMonth = 0;

    bool operator==(const ClientRecord&) const = default;
};

struct TimeLogState {
    // The action of kiv.cot's last record as last read or written: 0 none, 1 logged on,
    // 2 logged off.
    std::int16_t ComputerState = 0;
    // Set while a client is logged on.
    std::int16_t ClientLoggedOn = 0;
    // The buffer the client dialogs and kiv.cli's operations share.
    ClientRecord CurrentClient;
    // The logged-on client's record, as it was when it was logged on (or edited).
    ClientRecord LoggedOnClient;
    // Set once the close hook logged the client off: the end of the session and the
    // destruction of the window that follows it run the hooks twice, and the client is
    // logged off once.
    bool ClientLoggedOffAtClose = false;
};

}  // namespace kiv
