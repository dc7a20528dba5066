// The entry point of the calendar module kiv-ical.so (see ical/ical_exchange.h).
#include "ical/ical_exchange.h"

extern "C" __attribute__((visibility("default"))) const kiv::IcalFunctions* kiv_ical_functions() {
    static const kiv::IcalFunctions functions{&kiv::ExportEvents, &kiv::ImportEvents};
    return &functions;
}
