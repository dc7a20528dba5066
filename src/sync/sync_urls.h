// The URLs of a CalDAV server as Kiv keeps and compares them: a path is always held in one
// percent-encoded form, so that "/alice@example.org/my calendar/" given by the user and
// "/alice%40example.org/my%20calendar/" sent by the server name the same collection.
#pragma once

#include <optional>
#include <string>

namespace kiv {

struct ServerUrl {
    std::string scheme;     // "http" or "https"
    std::string authority;  // host[:port]
    std::string path;       // normalized, starting with "/"

    std::string Origin() const { return scheme + "://" + authority; }
    std::string Text() const { return Origin() + path; }
    std::string Host() const;
    bool operator==(const ServerUrl&) const = default;
};

// An http:// or https:// URL without user information; the query and fragment are dropped.
std::optional<ServerUrl> ParseServerUrl(const std::string& text);

// One form for a path: every byte but the unreserved ones, "/", "@", ":" and the
// sub-delimiters percent-encoded, in capitals; an encoded "/" stays encoded.
std::string NormalizedPath(const std::string& path);

// The URL an href of the server's answer names, relative to the URL asked.
std::optional<ServerUrl> ResolveHref(const ServerUrl& base, const std::string& href);

// The path ends with "/": a collection's URL.
ServerUrl AsCollection(ServerUrl url);

bool IsLoopbackHost(const std::string& host);

}  // namespace kiv
