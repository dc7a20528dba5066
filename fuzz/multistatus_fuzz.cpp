// A server's WebDAV answer over any bytes, as the sync reads it: the XML reader refuses or
// reads, and what it read crosses from the sync module to the program unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/fuzz_check.h"
#include "sync/dav_wire.h"
#include "sync/net/multistatus_xml.h"

namespace {

bool Same(const kiv::DavMultistatus& a, const kiv::DavMultistatus& b) {
    if (a.syncToken != b.syncToken || a.resources.size() != b.resources.size()) return false;
    for (std::size_t i = 0; i < a.resources.size(); ++i) {
        const kiv::DavResource &x = a.resources[i], &y = b.resources[i];
        if (x.href != y.href || x.status != y.status || x.etag != y.etag || x.calendarData != y.calendarData ||
            x.displayName != y.displayName || x.collection != y.collection || x.calendar != y.calendar ||
            x.addressBook != y.addressBook || x.principal != y.principal || x.components != y.components ||
            x.currentUserPrincipal != y.currentUserPrincipal || x.calendarHomeSet != y.calendarHomeSet ||
            x.syncCollectionReport != y.syncCollectionReport)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kiv;
    std::string bytes(fuzz::AsText(data, size));
    DavMultistatus read, across;
    // The program's side reads any bytes the module could hand over without harm.
    DecodeMultistatus(bytes, across);
    if (!ParseMultistatusXml(bytes, read)) return 0;
    fuzz::Require(DecodeMultistatus(EncodeMultistatus(read), across) && Same(read, across),
                  "what the module reads reaches the program unchanged");
    return 0;
}
