/*
 * Brings server addresses and hrefs into a ServerUrl whose path has one spelling, so that two of
 * them can be compared as plain strings. ParseServerUrl takes an absolute URL apart; ResolveHref
 * starts from a base already parsed and hands an href with its own scheme to ParseServerUrl. Both
 * cut the query and fragment first, then resolve dot segments, then normalize the
 * percent-encoding. No state is kept between calls.
 */
#include "sync/sync_urls.h"

#include <cctype>
#include <cstdio>

namespace kiv {
namespace {

bool KeptAsIs(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == '@' || c == ':' ||
           c == '!' || c == '$' || c == '&' || c == '\'' || c == '(' || c == ')' || c == '*' || c == '+' || c == ',' ||
           c == ';' || c == '=';
}

// -1 marks a character that is no hex digit, which NormalizedPath relies on to tell a real escape
// from a stray "%".
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "." and ".." segments resolved, as a browser does.
std::string WithoutDotSegments(const std::string& path) {
    std::string out;
    std::size_t at = 0;
    while (at < path.size()) {
        // Each segment carries its leading slash, so the search starts one past it. "/a/b/../c"
        // splits into "/a", "/b", "/.." and "/c" and comes out as "/a/c"; "/a/b/.." ends as "/a/",
        // still a collection.
        std::size_t end = path.find('/', at + 1);
        std::string segment = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (segment == "/.") {
            if (end == std::string::npos) out += "/";
        } else if (segment == "/..") {
            std::size_t last = out.rfind('/');
            // With nothing left to go up from, out stays empty: "/../x" becomes "/x".
            out.erase(last == std::string::npos ? 0 : last);
            if (end == std::string::npos) out += "/";
        } else {
            out += segment;
        }
        if (end == std::string::npos) break;
        at = end;
    }
    return out.empty() ? "/" : out;
}

}  // namespace

std::string ServerUrl::Host() const {
    std::string host = authority;
    // An IPv6 address has colons of its own, so it is cut at its bracket: "[::1]:8080" gives
    // "[::1]".
    if (!host.empty() && host.front() == '[') return host.substr(0, host.find(']') + 1);
    std::size_t colon = host.rfind(':');
    return colon == std::string::npos ? host : host.substr(0, colon);
}

std::string NormalizedPath(const std::string& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        // A "%" without two hex digits after it is taken as a literal and encoded itself: "%zz"
        // becomes "%25zz".
        if (c == '%' && i + 2 < path.size() && HexValue(path[i + 1]) >= 0 && HexValue(path[i + 2]) >= 0) {
            c = static_cast<unsigned char>(HexValue(path[i + 1]) * 16 + HexValue(path[i + 2]));
            i += 2;
            // Decoding this one would split one segment into two, so "a%2fb" only changes to
            // "a%2Fb".
            if (c == '/') {
                out += "%2F";
                continue;
            }
        }
        if (KeptAsIs(c)) {
            out += static_cast<char>(c);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", c);
            out += code;
        }
    }
    return out;
}

std::optional<ServerUrl> ParseServerUrl(const std::string& text) {
    std::size_t colon = text.find("://");
    if (colon == std::string::npos) return std::nullopt;
    ServerUrl url;
    url.scheme = Lower(text.substr(0, colon));
    if (url.scheme != "http" && url.scheme != "https") return std::nullopt;
    std::size_t start = colon + 3;
    std::size_t end = text.find_first_of("/?#", start);
    url.authority = Lower(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (url.authority.empty() || url.authority.find('@') != std::string::npos ||
        url.authority.find_first_of(" \t\r\n") != std::string::npos)
        return std::nullopt;
    std::string path = end == std::string::npos ? "" : text.substr(end);
    std::size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.erase(cut);
    if (path.empty()) path.push_back('/');
    url.path = NormalizedPath(WithoutDotSegments(path));
    return url;
}

std::optional<ServerUrl> ResolveHref(const ServerUrl& base, const std::string& href) {
    if (href.empty()) return std::nullopt;
    if (href.find("://") != std::string::npos) return ParseServerUrl(href);
    ServerUrl url = base;
    std::string path = href;
    std::size_t cut = path.find_first_of("?#");
    if (cut != std::string::npos) path.erase(cut);
    // A relative href replaces what follows the base's last slash: "work.ics" against "/cal/home/"
    // gives "/cal/home/work.ics", but against "/cal/home" it gives "/cal/work.ics".
    if (path.front() != '/') path = base.path.substr(0, base.path.rfind('/') + 1) + path;
    url.path = NormalizedPath(WithoutDotSegments(path));
    return url;
}

ServerUrl AsCollection(ServerUrl url) {
    if (url.path.empty() || url.path.back() != '/') url.path += '/';
    return url;
}

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

}  // namespace kiv
