/*
 * Packs a parsed WebDAV answer into one string of length-prefixed fields and unpacks it again.
 * EncodeMultistatus writes the token, then each resource as a run of fields that starts with its
 * href; DecodeMultistatus relies on that order, since an href opens a new resource and the fields
 * after it fill that one.
 */
#include "sync/dav_wire.h"

#include <cstdlib>

namespace kiv {
namespace {

// A field is its key, a blank, its length in bytes, a colon and the bytes: any text passes.
void Put(std::string& out, const char* key, const std::string& value) {
    // The length makes escaping needless: the ETag "ab:c" becomes "etag 4:ab:c", and its colon is
    // never searched for. Keys must hold no blank.
    out += key;
    out += ' ';
    out += std::to_string(value.size());
    out += ':';
    out += value;
}

bool Take(const std::string& in, std::size_t& at, std::string& key, std::string& value) {
    std::size_t blank = in.find(' ', at);
    if (blank == std::string::npos) return false;
    std::size_t colon = in.find(':', blank);
    if (colon == std::string::npos) return false;
    key = in.substr(at, blank - at);
    std::string digits = in.substr(blank + 1, colon - blank - 1);
    char* end = nullptr;
    unsigned long long length = std::strtoull(digits.c_str(), &end, 10);
    // The length is checked against the bytes left after the colon, so a cut text fails instead of
    // giving a short value.
    if (digits.empty() || *end != '\0' || length > in.size() - colon - 1) return false;
    value = in.substr(colon + 1, length);
    // Moves past the value to the next key, and only on success. In "etag 4:ab:c" the colon is at
    // 6, so at becomes 7 + 4 = 11.
    at = colon + 1 + length;
    return true;
}

}  // namespace

std::string EncodeMultistatus(const DavMultistatus& answer) {
    std::string out;
    Put(out, "token", answer.syncToken);
    for (const DavResource& r : answer.resources) {
        Put(out, "href", r.href);
        Put(out, "status", std::to_string(r.status));
        Put(out, "etag", r.etag);
        Put(out, "data", r.calendarData);
        Put(out, "name", r.displayName);
        // One letter for each flag that is set, with case telling two of them apart: a calendar
        // collection gives "cC".
        std::string kinds;
        if (r.collection) kinds += 'c';
        if (r.calendar) kinds += 'C';
        if (r.addressBook) kinds += 'A';
        if (r.principal) kinds += 'P';
        if (r.syncCollectionReport) kinds += 'S';
        Put(out, "kinds", kinds);
        // No components means no such field, so the list comes back empty, which HasComponent
        // reads as every kind.
        for (const std::string& c : r.components) Put(out, "component", c);
        Put(out, "principal", r.currentUserPrincipal);
        Put(out, "home", r.calendarHomeSet);
    }
    return out;
}

bool DecodeMultistatus(const std::string& bytes, DavMultistatus& answer) {
    answer = DavMultistatus{};
    std::size_t at = 0;
    std::string key, value;
    while (at < bytes.size()) {
        if (!Take(bytes, at, key, value)) return false;
        if (key == "token") {
            answer.syncToken = value;
            continue;
        }
        if (key == "href") {
            answer.resources.emplace_back();
            answer.resources.back().href = value;
            continue;
        }
        // A resource's field before the first href has nowhere to go, so the text is refused.
        if (answer.resources.empty()) return false;
        DavResource& r = answer.resources.back();
        if (key == "status") r.status = std::atoi(value.c_str());
        else if (key == "etag") r.etag = value;
        else if (key == "data") r.calendarData = value;
        else if (key == "name") r.displayName = value;
        else if (key == "component") r.components.push_back(value);
        else if (key == "principal") r.currentUserPrincipal = value;
        else if (key == "home") r.calendarHomeSet = value;
        else if (key == "kinds") {
            r.collection = value.find('c') != std::string::npos;
            r.calendar = value.find('C') != std::string::npos;
            r.addressBook = value.find('A') != std::string::npos;
            r.principal = value.find('P') != std::string::npos;
            r.syncCollectionReport = value.find('S') != std::string::npos;
        }
    }
    return true;
}

}  // namespace kiv
