// The entry point of the sync module kiv-sync.so (see sync/sync_module.h): the C table over
// HTTP, the WebDAV answers and the Secret Service.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sync/dav_wire.h"
#include "sync/net/http_exchange.h"
#include "sync/net/multistatus_xml.h"
#include "sync/net/secret_store.h"
#include "sync/sync_module.h"

namespace {

// Hands text across the C boundary as a malloc'ed copy that the receiver owns and gives back
// through Release. One extra byte holds a terminating NUL that size leaves out: "abc" takes 4
// bytes with size 3, and an empty text still gets a 1-byte buffer. If malloc fails, data is null
// and size 0. Whatever out held before is overwritten, not freed.
void Give(const std::string& text, KivSyncBytes* out) {
    out->size = text.size();
    out->data = static_cast<char*>(std::malloc(text.size() + 1));
    if (!out->data) {
        out->size = 0;
        return;
    }
    std::memcpy(out->data, text.data(), text.size());
    out->data[text.size()] = '\0';
}

std::string Text(const char* text) { return text ? text : ""; }

void Perform(const KivSyncRequest* request, KivSyncResponse* response) {
    kiv::HttpExchange x;
    x.method = Text(request->method);
    x.url = Text(request->url);
    x.headers = Text(request->headers);
    // The body is copied by its length, so it may hold NUL bytes; a null body leaves x.body empty.
    if (request->body) x.body.assign(request->body, request->bodySize);
    x.user = Text(request->user);
    x.password = Text(request->password);
    x.caFile = Text(request->caFile);
    x.timeoutMs = request->timeoutMs;
    kiv::HttpAnswer answer = kiv::PerformHttp(x);
    // The password's copy is overwritten before its memory goes back.
    std::fill(x.password.begin(), x.password.end(), '\0');
    response->status = answer.status;
    Give(answer.body, &response->body);
    Give(answer.etag, &response->etag);
    Give(answer.finalUrl, &response->location);
    Give(answer.error, &response->error);
}

int ParseMultistatus(const char* xml, std::size_t size, KivSyncBytes* resources) {
    kiv::DavMultistatus answer;
    bool parsed = kiv::ParseMultistatusXml(std::string(xml, size), answer);
    // A failed parse still fills resources, with an empty text, so the return value is what tells
    // failure apart.
    Give(parsed ? kiv::EncodeMultistatus(answer) : std::string(), resources);
    return parsed ? 1 : 0;
}

int LookupPassword(const char* url, const char* user, KivSyncBytes* password, KivSyncBytes* error) {
    std::string found, why;
    int result = kiv::LookupSyncPassword(Text(url), Text(user), found, why);
    // Both buffers are filled whatever the result, so the caller has two to release even after 0
    // or -1.
    Give(found, password);
    Give(why, error);
    return result;
}

int StorePassword(const char* url, const char* user, const char* password, KivSyncBytes* error) {
    std::string why;
    bool stored = kiv::StoreSyncPassword(Text(url), Text(user), Text(password), why);
    Give(why, error);
    return stored ? 1 : 0;
}

// Pairs with the malloc in Give. Clearing the fields makes a second call on the same KivSyncBytes
// harmless, as free accepts null.
void Release(KivSyncBytes* bytes) {
    if (bytes->data) std::memset(bytes->data, 0, bytes->size);
    std::free(bytes->data);
    bytes->data = nullptr;
    bytes->size = 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const KivSyncFunctions* kiv_sync_functions() {
    // The initializers go by position, so their order must follow the fields of KivSyncFunctions.
    // Being static, the table outlives the call.
    static const KivSyncFunctions functions{kiv::kKivSyncVersion, &Perform,       &ParseMultistatus,
                                            &LookupPassword,      &StorePassword, &Release};
    return &functions;
}
