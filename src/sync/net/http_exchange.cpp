/*
 * Carries out one blocking HTTP request on a single libcurl handle shared by the whole process.
 * PerformHttp resets the handle, sets every option anew from the HttpExchange, and lets two
 * callbacks fill the answer's body and ETag while the transfer runs; status and final URL are read
 * from the handle afterwards. Because the handle is shared, calls must not overlap.
 */
#include "sync/net/http_exchange.h"

#include <curl/curl.h>

#include <cctype>
#include <cstring>

namespace kiv {
namespace {

// libcurl calls this once for each piece that arrives, so the data is appended. Returning anything
// but the full byte count would make libcurl abort the transfer.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// libcurl passes one whole header line per call, without a terminating NUL, hence the copy into a
// string. The name is compared without regard to case and the value loses its outer white space
// but keeps its quotes: a line ETag: "a1" with its CRLF gives "a1", quotes included.
std::size_t CollectEtag(char* data, std::size_t size, std::size_t count, void* out) {
    std::size_t length = size * count;
    std::string line(data, length);
    if (line.size() > 5 && strncasecmp(line.c_str(), "etag:", 5) == 0) {
        std::string value = line.substr(5);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.erase(0, 1);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
        *static_cast<std::string*>(out) = value;
    } else if (line.rfind("HTTP/", 0) == 0) {
        // A new answer (after a redirection) brings its own headers.
        static_cast<std::string*>(out)->clear();
    }
    return length;
}

// One handle for the whole run, so that its connection is used again.
CURL* Handle() {
    static CURL* handle = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return curl_easy_init();
    }();
    return handle;
}

}  // namespace

HttpAnswer PerformHttp(const HttpExchange& x) {
    HttpAnswer answer;
    CURL* curl = Handle();
    if (!curl) {
        answer.error = "the HTTP library could not start";
        return answer;
    }
    // The handle still points at the previous call's strings and buffers, which are gone by now.
    // The reset drops those options but keeps open connections, so it has to come before any new
    // option.
    curl_easy_reset(curl);
    char why[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, why);
    curl_easy_setopt(curl, CURLOPT_URL, x.url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, x.timeoutMs);
    // Connecting gets at most 10 seconds of the whole limit: 30000 ms gives 10000, while 5000 ms
    // stays 5000.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, x.timeoutMs < 10000 ? x.timeoutMs : 10000L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kiv");
    // Redirections stay on HTTPS when the URL was HTTPS; credentials never follow to another host.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    bool secure = x.url.rfind("https://", 0) == 0;
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!x.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, x.caFile.c_str());
    if (!x.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(curl, CURLOPT_USERNAME, x.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, x.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, x.method.c_str());
    if (x.method == "GET") curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // PUT comes in here even with an empty body, so that a length of 0 is sent. libcurl doesn't
    // copy POSTFIELDS, so x.body must stay unchanged until the transfer ends.
    if (!x.body.empty() || x.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, x.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(x.body.size()));
        // A PROPFIND or REPORT after a 301 keeps its method and body.
        curl_easy_setopt(curl, CURLOPT_POSTREDIR, CURL_REDIR_POST_ALL);
    }
    curl_slist* headers = nullptr;
    // Splits the headers at line feeds and skips empty lines. For "A: 1\nB: 2" the first round
    // takes bytes 0 to 3 and goes on at 5; the second finds no line feed and runs to the end.
    for (std::size_t at = 0; at < x.headers.size();) {
        std::size_t end = x.headers.find('\n', at);
        if (end == std::string::npos) end = x.headers.size();
        if (end > at) headers = curl_slist_append(headers, x.headers.substr(at, end - at).c_str());
        at = end + 1;
    }
    // No "Expect: 100-continue" round trip before a body.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectEtag);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.etag);
    CURLcode result = curl_easy_perform(curl);
    // The list must live through curl_easy_perform, since libcurl keeps only the pointer.
    curl_slist_free_all(headers);
    if (result != CURLE_OK) {
        // The error buffer has the more precise text but can stay empty; the general text for the
        // code then stands in. The body may already hold part of an answer here, so callers go by
        // status 0.
        answer.error = why[0] ? why : curl_easy_strerror(result);
        answer.status = 0;
        return answer;
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    char* effective = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    // The effective URL belongs to the handle, so it is copied before the next reset.
    answer.finalUrl = effective ? effective : x.url;
    return answer;
}

}  // namespace kiv
