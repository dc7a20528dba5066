// The properties of WebDAV resources as a 207 Multi-Status answer lists them, and the plain
// byte form in which the sync module hands them to the program.
#pragma once

#include <string>
#include <vector>

namespace kiv {

struct DavResource {
    std::string href;  // as the server wrote it (percent-encoded)
    int status = 0;    // the response's own status, or that of its found properties
    std::string etag;
    std::string calendarData;
    std::string displayName;
    bool collection = false, calendar = false, addressBook = false, principal = false;
    std::vector<std::string> components;  // supported-calendar-component-set; empty: not given
    std::string currentUserPrincipal;     // hrefs
    std::string calendarHomeSet;
    bool syncCollectionReport = false;  // the collection offers sync-collection
};

struct DavMultistatus {
    std::vector<DavResource> resources;
    std::string syncToken;
};

std::string EncodeMultistatus(const DavMultistatus& answer);
bool DecodeMultistatus(const std::string& bytes, DavMultistatus& answer);

}  // namespace kiv
