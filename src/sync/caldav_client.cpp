/*
 * Speaks CalDAV through a transport and a parser handed in at construction, and turns the answers
 * into calendars, listings and texts. Discover leads to the collection, List gives its objects
 * with their ETags, Fetch and Get bring the texts, and Put and Delete change an object only under
 * a condition the server checks. Every request passes through Exchange, which counts it. A failed
 * call puts its reason in error_, which a later success does not clear, so read it right after the
 * failure; Discover hands its reason back in its result instead.
 */
#include "sync/caldav_client.h"

#include "platform/ui/ansi_text.h"

namespace kiv {
namespace {

// Headers are one text with a newline after each, so further ones are simply appended.
constexpr const char* kXmlHeader = "Content-Type: application/xml; charset=utf-8\n";

std::string PropfindBody(const std::string& props) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>" +
           props + "</d:prop></d:propfind>";
}

// Discover asks for the same set at each step: one answer then tells what kind of resource it met
// and where to go next.
constexpr const char* kKindProps =
    "<d:resourcetype/><d:displayname/><d:current-user-principal/><c:calendar-home-set/>"
    "<c:supported-calendar-component-set/><d:supported-report-set/>";

const char* ReasonPhrase(long status) {
    switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 412: return "Precondition Failed";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 507: return "Insufficient Storage";
    default: return "";
    }
}

bool HasComponent(const DavResource& r, const char* name) {
    if (r.components.empty()) return true;  // not given: every kind
    for (const std::string& c : r.components)
        if (c == name) return true;
    return false;
}

}  // namespace

HttpResult CalDavClient::Exchange(const std::string& method, const ServerUrl& url, const std::string& headers,
                                  const std::string& body) {
    // Counted before the transport runs, so an exchange that gets no answer counts too.
    ++requests_;
    return transport_(HttpRequest{method, url.Text(), headers, body});
}

void CalDavClient::Explain(const HttpResult& result, const std::string& method, const ServerUrl& url) {
    // Status 0 means there is no answer to explain, so the transport's own words are used.
    if (result.status == 0) error_ = "the server is not reachable: " + result.error;
    else if (result.status == 401) error_ = "the server refused the user name or password";
    else if (result.status == 404) error_ = "the calendar was not found at " + url.Text();
    else if (result.status == 403) error_ = "the server does not allow " + method + " at " + url.Text();
    else {
        std::string phrase = ReasonPhrase(result.status);
        error_ = "the server could not do " + method + " at " + url.Text() + " (it answered " +
                 std::to_string(result.status) + (phrase.empty() ? "" : " " + phrase) + ")";
    }
}

std::optional<DavMultistatus> CalDavClient::Propfind(const ServerUrl& url, int depth, const std::string& props) {
    HttpResult result = Exchange("PROPFIND", url, std::string(kXmlHeader) + "Depth: " + std::to_string(depth) + "\n",
                                 PropfindBody(props));
    // Only 207 carries the list of resources. A plain 200 is a failure here as well, and Explain
    // words it with the number alone.
    if (result.status != 207) {
        Explain(result, "PROPFIND", url);
        return std::nullopt;
    }
    DavMultistatus answer;
    if (!parse_(result.body, answer)) {
        error_ = "the server's answer at " + url.Text() + " is no WebDAV answer";
        return std::nullopt;
    }
    return answer;
}

// Has three outcomes: the calendar; nothing with found.error set, when the URL names the wrong
// kind of collection; or nothing with no error, when Discover should look further.
std::optional<ServerUrl> CalDavClient::CalendarOf(const ServerUrl& url, const DavResource& r, Discovery& found) {
    if (r.addressBook) {
        found.error = url.Text() + " is an address book, not a calendar";
        return std::nullopt;
    }
    if (r.calendar && !HasComponent(r, "VEVENT")) {
        found.error = url.Text() + " is a calendar that holds no events (a task list?)";
        return std::nullopt;
    }
    if (r.calendar) return AsCollection(url);
    return std::nullopt;
}

Discovery CalDavClient::Discover(const ServerUrl& given) {
    Discovery found;
    ServerUrl url = given;
    auto answer = Propfind(url, 0, kKindProps);
    // A server's root may answer nothing useful: its well-known address leads to the principal.
    if (!answer || answer->resources.empty() ||
        (answer->resources.front().currentUserPrincipal.empty() && !answer->resources.front().calendar &&
         !answer->resources.front().addressBook)) {
        std::string firstError = error_;
        ServerUrl wellKnown = url;
        // Only the path is replaced; the rest of the URL stays as given.
        wellKnown.path = "/.well-known/caldav";
        HttpResult result = Exchange("PROPFIND", wellKnown, std::string(kXmlHeader) + "Depth: 0\n",
                                     PropfindBody(kKindProps));
        DavMultistatus known;
        if (result.status == 207 && parse_(result.body, known) && !known.resources.empty()) {
            // The hrefs in this answer belong to the address that finally gave it, so url moves
            // there before they are resolved.
            if (auto moved = ParseServerUrl(result.finalUrl)) url = *moved;
            answer = known;
        } else if (!answer) {
            found.error = firstError;
            return found;
        }
    }
    const DavResource& here = answer->resources.front();
    if (auto calendar = CalendarOf(url, here, found)) {
        found.calendar = calendar;
        return found;
    }
    // An error from CalendarOf ends the search: going on could pick a calendar other than the one
    // the URL points to.
    if (!found.error.empty()) return found;
    // The principal, then its calendar home, then the calendars in it.
    ServerUrl principal = url;
    // A URL that is itself a principal is used as it is; otherwise the link to the user's
    // principal is followed.
    if (!here.principal && !here.currentUserPrincipal.empty()) {
        auto p = ResolveHref(url, here.currentUserPrincipal);
        if (!p) {
            found.error = "the server named no principal for the user";
            return found;
        }
        principal = *p;
    }
    std::string homeHref = here.calendarHomeSet;
    // The first answer's home counts only if it came from the principal itself. Starting at "/"
    // with the principal at "/principals/ann/", the paths differ and the principal is asked;
    // starting at a principal that names its home, this exchange is saved.
    if (homeHref.empty() || principal.path != url.path) {
        auto p = Propfind(principal, 0, kKindProps);
        if (!p || p->resources.empty()) {
            found.error = error_;
            return found;
        }
        homeHref = p->resources.front().calendarHomeSet;
    }
    if (homeHref.empty()) {
        found.error = url.Text() + " is no calendar, and the server named no calendars for the user there";
        return found;
    }
    auto home = ResolveHref(principal, homeHref);
    if (!home) {
        found.error = "the server named no calendars for the user";
        return found;
    }
    // Depth 1 lists the home together with its direct members; the loop below passes over whatever
    // is no calendar of events.
    auto listed = Propfind(AsCollection(*home), 1, kKindProps);
    if (!listed) {
        found.error = error_;
        return found;
    }
    std::vector<CalendarChoice> calendars;
    for (const DavResource& r : listed->resources) {
        if (!r.calendar || !HasComponent(r, "VEVENT")) continue;
        auto at = ResolveHref(*home, r.href);
        if (at) calendars.push_back({AsCollection(*at).Text(), r.displayName});
    }
    // A single calendar is taken without asking. With two or more, found.calendar stays empty and
    // the choice is left to the caller.
    if (calendars.empty()) found.error = "the user has no calendar of events on the server";
    else if (calendars.size() == 1) found.calendar = ParseServerUrl(calendars.front().url);
    else found.several = calendars;
    return found;
}

// Tries the sync-collection report first if asked to, and falls back to a PROPFIND of the whole
// collection. The caller must look at complete before treating an object absent from the map as
// removed.
std::optional<Listing> CalDavClient::List(const ServerUrl& collection, const std::string& token, bool tryChanges) {
    Listing listing;
    if (tryChanges) {
        // The token is the server's own text and may hold markup characters, so it is escaped
        // before it goes into the XML.
        std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>" +
                           EscapeMarkupText(token) +
                           "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>" +
                           "</d:sync-collection>";
        HttpResult result = Exchange("REPORT", collection, std::string(kXmlHeader) + "Depth: 0\n", body);
        DavMultistatus answer;
        if (result.status == 207 && parse_(result.body, answer)) {
            // An empty token asks for everything, so the answer is a whole listing; with a token
            // it holds changes alone.
            listing.complete = token.empty();
            listing.syncToken = answer.syncToken;
            for (const DavResource& r : answer.resources) {
                auto at = ResolveHref(collection, r.href);
                // Servers may list the collection beside its members, and it is no object to sync.
                if (!at || at->path == collection.path) continue;
                // A whole listing holds the objects there are; some servers add the removed ones.
                if (r.status == 404 && listing.complete) continue;
                // Among changes, a 404 is kept as an empty ETag, which tells the caller that the
                // object was removed.
                listing.objects[at->path] = r.status == 404 ? "" : r.etag;
            }
            // Changes are returned even without a new token. A whole listing without one is
            // dropped, and the PROPFIND below makes it afresh.
            if (!listing.complete || !listing.syncToken.empty()) return listing;
            listing = Listing{};
        } else if (result.status == 401 || result.status == 0 || result.status == 404) {
            Explain(result, "REPORT", collection);
            return std::nullopt;
        }
        // Any other answer (an unknown token, no such report): the whole listing.
    }
    // This listing keeps the defaults: complete is true and syncToken is empty.
    auto answer = Propfind(collection, 1, "<d:getetag/><d:resourcetype/>");
    if (!answer) return std::nullopt;
    for (const DavResource& r : answer->resources) {
        auto at = ResolveHref(collection, r.href);
        // The resource type is asked for so that collections inside this one can be left out.
        if (!at || at->path == collection.path || r.collection) continue;
        listing.objects[at->path] = r.etag;
    }
    return listing;
}

std::optional<std::map<std::string, FetchedText>> CalDavClient::Fetch(const ServerUrl& collection,
                                                                      const std::vector<std::string>& hrefs) {
    std::map<std::string, FetchedText> texts;
    // A few hundred objects an exchange keeps each answer to a few megabytes.
    constexpr std::size_t kBatch = 200;
    // 450 hrefs make three exchanges, of 200, 200 and 50; an empty list makes none and gives an
    // empty map.
    for (std::size_t start = 0; start < hrefs.size(); start += kBatch) {
        std::string body =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<c:calendar-multiget xmlns:d=\"DAV:\" "
            "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:getetag/><c:calendar-data/></d:prop>";
        for (std::size_t i = start; i < hrefs.size() && i < start + kBatch; ++i)
            body += "<d:href>" + EscapeMarkupText(hrefs[i]) + "</d:href>";
        body += "</c:calendar-multiget>";
        HttpResult result = Exchange("REPORT", collection, std::string(kXmlHeader) + "Depth: 1\n", body);
        DavMultistatus answer;
        if (result.status != 207 || !parse_(result.body, answer)) {
            if (result.status == 207) error_ = "the server's answer at " + collection.Text() + " is no WebDAV answer";
            else Explain(result, "REPORT", collection);
            // One failed batch fails the whole call, and the texts of earlier batches are dropped.
            // A caller thus never takes an unfetched object for a missing one.
            return std::nullopt;
        }
        for (const DavResource& r : answer.resources) {
            auto at = ResolveHref(collection, r.href);
            if (!at || r.status == 404 || r.calendarData.empty()) continue;
            // The key is the path of the resolved href, as in List, so the two maps can be
            // matched.
            texts[at->path] = FetchedText{r.etag, r.calendarData};
        }
    }
    return texts;
}

std::optional<FetchedText> CalDavClient::Get(const ServerUrl& collection, const std::string& href) {
    ServerUrl url = collection;
    // The href replaces the whole path, so it must be a full path on the server, as the keys of
    // List are.
    url.path = href;
    HttpResult result = Exchange("GET", url, "", "");
    // A missing object is an answer, not a failure: both fields are empty, while nullopt means the
    // exchange failed.
    if (result.status == 404) return FetchedText{};
    if (result.status != 200) {
        Explain(result, "GET", url);
        return std::nullopt;
    }
    return FetchedText{result.etag, result.body};
}

CalDavClient::WriteResult CalDavClient::Put(const ServerUrl& collection, const std::string& href, const std::string& text,
                                            const std::string& etag, bool create, std::string& newEtag) {
    ServerUrl url = collection;
    url.path = href;
    std::string headers = "Content-Type: text/calendar; charset=utf-8\n";
    // A new object is written only where none exists, and an existing one only while it still has
    // the ETag last seen, so a change made elsewhere is not overwritten.
    headers += create ? "If-None-Match: *\n" : "If-Match: " + etag + "\n";
    HttpResult result = Exchange("PUT", url, headers, text);
    newEtag = result.etag;
    // The condition did not hold. This is no failure and leaves error_ alone; the caller decides
    // what to do about the other change.
    if (result.status == 412) return WriteResult::Precondition;
    if (result.status >= 200 && result.status < 300) return WriteResult::Done;
    Explain(result, "PUT", url);
    return WriteResult::Failed;
}

CalDavClient::WriteResult CalDavClient::Delete(const ServerUrl& collection, const std::string& href,
                                               const std::string& etag) {
    ServerUrl url = collection;
    url.path = href;
    // The ETag keeps an object changed since it was last seen from being deleted.
    HttpResult result = Exchange("DELETE", url, "If-Match: " + etag + "\n", "");
    if (result.status == 412) return WriteResult::Precondition;
    // Gone already is what was wanted.
    if ((result.status >= 200 && result.status < 300) || result.status == 404) return WriteResult::Done;
    Explain(result, "DELETE", url);
    return WriteResult::Failed;
}

}  // namespace kiv
