/*
 * Looks up libsystemd's sd-bus functions at run time and keeps them in one shared table, through
 * which OpenBus makes its calls.
 */
#include "platform/sd_bus_library.h"

#include <dlfcn.h>

#include <cstring>

namespace kiv {
namespace {

SdBus LoadSdBus() {
    SdBus api;
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return api;
    bool all = true;
#define KIV_SD_BUS_FIND(name)                                              \
    api.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    all = all && api.name;
    KIV_SD_BUS_FUNCTIONS(KIV_SD_BUS_FIND)
#undef KIV_SD_BUS_FIND
    api.loaded = all;
    return api;
}

}  // namespace

const SdBus& Sd() {
    static const SdBus api = LoadSdBus();
    return api;
}

// Check Sd().loaded before calling: without the library these function pointers are null.
int OpenBus(const std::string& address, bool system, sd_bus** bus) {
    if (address.empty()) return system ? Sd().sd_bus_open_system(bus) : Sd().sd_bus_open_user(bus);
    int r = Sd().sd_bus_new(bus);
    if (r < 0) return r;
    // From here on a failure returns with *bus already set, so the caller still has to release it.
    if ((r = Sd().sd_bus_set_address(*bus, address.c_str())) < 0) return r;
    if ((r = Sd().sd_bus_set_bus_client(*bus, 1)) < 0) return r;
    return Sd().sd_bus_start(*bus);
}

std::string BusErrnoText(int r) { return std::strerror(r < 0 ? -r : r); }

}  // namespace kiv
