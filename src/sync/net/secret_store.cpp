/*
 * Stores and looks up sync passwords through libsecret's blocking calls, so the calling thread
 * waits for the Secret Service. Both functions name an item by the same schema and the same url
 * and user attributes; a lookup finds only what was stored under the identical pair. Failures
 * arrive as a GError, which Taken turns into text.
 */
#include "sync/net/secret_store.h"

#include <libsecret/secret.h>

namespace kiv {
namespace {

// The entry with a null name ends the attribute list. Changing the schema's name or attributes
// would leave passwords stored earlier unfound.
const SecretSchema* Schema() {
    static const SecretSchema schema = {"io.github.kiv.Kiv.Sync",
                                        SECRET_SCHEMA_NONE,
                                        {{"url", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Takes over the error and frees it, so the caller must not use it afterwards.
std::string Taken(GError* error) {
    std::string text = error && error->message ? error->message : "the Secret Service failed";
    if (error) g_error_free(error);
    return text;
}

}  // namespace

int LookupSyncPassword(const std::string& url, const std::string& user, std::string& password, std::string& error) {
    GError* failure = nullptr;
    // The attributes are variadic name and value pairs, closed by a null pointer.
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &failure, "url", url.c_str(), "user", user.c_str(),
                                               nullptr);
    if (failure) {
        error = Taken(failure);
        return -1;
    }
    if (!found) return 0;
    // password is written only when an item was found; libsecret's buffer is then released with
    // its own free function.
    password = found;
    secret_password_free(found);
    return 1;
}

bool StoreSyncPassword(const std::string& url, const std::string& user, const std::string& password, std::string& error) {
    GError* failure = nullptr;
    std::string label = "Kiv calendar sync: " + user + " at " + url;
    // Storing again under the same url and user replaces the earlier password. The label is only
    // for display and plays no part in lookups.
    gboolean stored = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(),
                                                 nullptr, &failure, "url", url.c_str(), "user", user.c_str(), nullptr);
    if (failure) {
        error = Taken(failure);
        return false;
    }
    return stored != FALSE;
}

}  // namespace kiv
