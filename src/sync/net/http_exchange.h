// One HTTP exchange with libcurl, TLS checked against the system's certificate store (or the
// CA file named); the connection is kept for the next exchange with the same server.
#pragma once

#include <string>

namespace kiv {

struct HttpExchange {
    std::string method, url, headers, body, user, password, caFile;
    long timeoutMs = 30000;
};

struct HttpAnswer {
    long status = 0;  // 0: no answer (error says why)
    std::string body, etag, finalUrl, error;
};

HttpAnswer PerformHttp(const HttpExchange& exchange);

}  // namespace kiv
