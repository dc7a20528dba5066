// The functions of libsystemd's sd-bus that Kiv calls, found when they are first needed.
// The library is loaded, not linked: most runs neither set the date nor notify, and the
// library with the libraries it needs would lengthen every start (a headless run above all).
#pragma once

#include <systemd/sd-bus.h>

#include <string>

namespace kiv {

// clang-format off
#define KIV_SD_BUS_FUNCTIONS(X)                                                 \
    X(sd_bus_open_system) X(sd_bus_open_user) X(sd_bus_new)                     \
    X(sd_bus_set_address) X(sd_bus_set_bus_client) X(sd_bus_start)             \
    X(sd_bus_flush_close_unref) X(sd_bus_message_new_method_call)               \
    X(sd_bus_message_append) X(sd_bus_message_append_strv)                      \
    X(sd_bus_message_open_container) X(sd_bus_message_close_container)          \
    X(sd_bus_message_set_allow_interactive_authorization)                       \
    X(sd_bus_message_unref) X(sd_bus_message_get_error) X(sd_bus_message_read)  \
    X(sd_bus_message_read_strv) X(sd_bus_call) X(sd_bus_call_async)             \
    X(sd_bus_match_signal) X(sd_bus_slot_unref) X(sd_bus_process)              \
    X(sd_bus_wait) X(sd_bus_error_free)
// clang-format on

struct SdBus {
#define KIV_SD_BUS_MEMBER(name) decltype(&::name) name = nullptr;
    KIV_SD_BUS_FUNCTIONS(KIV_SD_BUS_MEMBER)
#undef KIV_SD_BUS_MEMBER
    bool loaded = false;
};

// Loaded at the first call; the library stays for the rest of the run. loaded is false
// when it (or one of its functions) could not be found.
const SdBus& Sd();

// Opens the bus at address (a D-Bus address) as a client, or, when address is empty, the
// system bus (system true) or the user's session bus. sd-bus's negative errno on failure.
int OpenBus(const std::string& address, bool system, sd_bus** bus);

// The text of an sd-bus error number (negative or not), as strerror gives it.
std::string BusErrnoText(int r);

}  // namespace kiv
