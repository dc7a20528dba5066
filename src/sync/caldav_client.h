// The CalDAV exchanges of a sync, over the sync module's HTTP: finding the user's calendar
// from a server's or principal's URL, listing a collection's objects (sync-collection when
// offered, else a PROPFIND of ETags), fetching them (calendar-multiget) and writing them
// with If-Match and If-None-Match. Every failure is put in words for the user.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sync/dav_wire.h"
#include "sync/sync_urls.h"

namespace kiv {

struct HttpRequest {
    std::string method, url, headers, body;
};

struct HttpResult {
    long status = 0;  // 0: no answer
    std::string body, etag, finalUrl, error;
};

// One exchange (the module's, or a test's); the credentials are the transport's own.
using HttpTransport = std::function<HttpResult(const HttpRequest&)>;
// A 207 body as resources; false when it is no Multi-Status.
using MultistatusParser = std::function<bool(const std::string& body, DavMultistatus& answer)>;

struct CalendarChoice {
    std::string url, name;
};

struct Discovery {
    std::optional<ServerUrl> calendar;    // the collection to sync
    std::vector<CalendarChoice> several;  // more than one calendar: the user names one
    std::string error;                    // why there is none
};

struct Listing {
    std::map<std::string, std::string> objects;  // href (normalized) -> ETag
    bool complete = true;                        // false: objects holds changes since the token only ("" ETag: removed)
    std::string syncToken;                       // "" when the server offers none
};

struct FetchedText {
    std::string etag, text;
};

class CalDavClient {
public:
    CalDavClient(HttpTransport transport, MultistatusParser parser)
        : transport_(std::move(transport)), parse_(std::move(parser)) {}

    // The calendar collection a URL leads to.
    Discovery Discover(const ServerUrl& url);

    // The collection's objects. With a token, the changes since (sync-collection); a token the
    // server no longer knows, or no support for the report, gives the whole listing.
    std::optional<Listing> List(const ServerUrl& collection, const std::string& token, bool tryChanges);

    // The objects' texts and ETags (those the server no longer has are missing from the map).
    std::optional<std::map<std::string, FetchedText>> Fetch(const ServerUrl& collection,
                                                            const std::vector<std::string>& hrefs);
    std::optional<FetchedText> Get(const ServerUrl& collection, const std::string& href);

    enum class WriteResult { Done, Precondition, Failed };
    // etag "" with a new object: If-None-Match: *. newEtag is the ETag the server answered
    // ("" when it sent none).
    WriteResult Put(const ServerUrl& collection, const std::string& href, const std::string& text,
                    const std::string& etag, bool create, std::string& newEtag);
    WriteResult Delete(const ServerUrl& collection, const std::string& href, const std::string& etag);

    // The last failure in words.
    const std::string& error() const { return error_; }
    int requests() const { return requests_; }

private:
    HttpResult Exchange(const std::string& method, const ServerUrl& url, const std::string& headers,
                        const std::string& body);
    std::optional<DavMultistatus> Propfind(const ServerUrl& url, int depth, const std::string& props);
    void Explain(const HttpResult& result, const std::string& method, const ServerUrl& url);
    std::optional<ServerUrl> CalendarOf(const ServerUrl& url, const DavResource& r, Discovery& found);

    HttpTransport transport_;
    MultistatusParser parse_;
    std::string error_;
    int requests_ = 0;
};

}  // namespace kiv
