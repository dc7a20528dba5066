// A WebDAV 207 Multi-Status body read with libxml2: no network access and no entity
// expansion while parsing, whatever the server sends.
#pragma once

#include <string>

#include "sync/dav_wire.h"

namespace kiv {

bool ParseMultistatusXml(const std::string& xml, DavMultistatus& answer);

}  // namespace kiv
