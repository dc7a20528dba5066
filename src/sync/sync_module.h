// The sync module kiv-sync.so: HTTP with libcurl, WebDAV XML with libxml2 and the Secret
// Service with libsecret, loaded only by "kiv sync" (and a sync the program starts), so that
// no other run maps those libraries. As with the calendar module, the program and the module
// share no C++ objects: a table of C functions passes texts as bytes.
#pragma once

#include <cstddef>

extern "C" {

// Bytes the module allocated; given back through KivSyncFunctions::release.
struct KivSyncBytes {
    char* data;
    std::size_t size;
};

struct KivSyncRequest {
    const char* method;   // GET, PUT, DELETE, PROPFIND, REPORT
    const char* url;      // whole, percent-encoded
    const char* headers;  // "Name: value" lines, each ending in '\n'
    const char* body;
    std::size_t bodySize;
    const char* user;
    const char* password;
    const char* caFile;  // "" for the system's certificate store
    long timeoutMs;      // for the whole exchange
};

struct KivSyncResponse {
    long status;  // 0 when no answer arrived
    KivSyncBytes body;
    KivSyncBytes etag;      // the ETag header, as sent
    KivSyncBytes location;  // where the last redirection led (the URL finally answered)
    KivSyncBytes error;     // why no answer arrived, in words
};

struct KivSyncFunctions {
    int version;  // kKivSyncVersion
    // One exchange; redirections are followed within the same origin's scheme. The
    // connection is kept for the next exchange.
    void (*perform)(const KivSyncRequest* request, KivSyncResponse* response);
    // A 207 Multi-Status body as the resources' properties, in the form DavWire reads
    // (sync/dav_wire.h); false when the body is no such XML.
    int (*parseMultistatus)(const char* xml, std::size_t size, KivSyncBytes* resources);
    // The password stored for the URL and user in the Secret Service: 1 found, 0 none, -1
    // the service failed (error says why).
    int (*lookupPassword)(const char* url, const char* user, KivSyncBytes* password, KivSyncBytes* error);
    int (*storePassword)(const char* url, const char* user, const char* password, KivSyncBytes* error);
    void (*release)(KivSyncBytes* bytes);
};

using KivSyncEntry = const KivSyncFunctions* (*)();
}

namespace kiv {

inline constexpr int kKivSyncVersion = 1;
inline constexpr const char* kSyncModuleFile = "kiv-sync.so";
inline constexpr const char* kSyncModuleEntry = "kiv_sync_functions";

}  // namespace kiv
