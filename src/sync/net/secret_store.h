// The sync password in the desktop's Secret Service (libsecret), kept under the collection's
// URL and the user name.
#pragma once

#include <string>

namespace kiv {

// 1 found, 0 none stored, -1 the service failed (error says why).
int LookupSyncPassword(const std::string& url, const std::string& user, std::string& password, std::string& error);
bool StoreSyncPassword(const std::string& url, const std::string& user, const std::string& password, std::string& error);

}  // namespace kiv
