#include "platform/single_instance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kiv {
namespace {

constexpr const char* kGreeting = "kiv-instance 1\n";
// How long a start tries to reach the first copy, which may have taken the lock a moment
// before it listens; and how long the first copy waits for a request's text.
constexpr int kConnectTriesMs = 2000;
constexpr int kReadRequestMs = 500;

// The folder's key: FNV-1a of its path, so that any path fits a socket's short name.
std::string FolderKey(const std::string& folder) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (unsigned char c : folder) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/') return "";
    std::string folder = std::string(runtime) + "/kiv";
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return "";
    return folder;
}

// The folder as the file system names it, so that two spellings of one folder are one key.
std::string CanonicalFolder(const std::string& folder) {
    char* real = realpath(folder.c_str(), nullptr);
    if (!real) return folder;
    std::string out = real;
    std::free(real);
    return out;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::string RequestText(const InstanceRequest& request) {
    std::string text = kGreeting;
    if (request.kind == InstanceRequest::Kind::Check) return text + "check\n";
    std::string words;
    for (char c : request.words) words += c == '\n' ? ' ' : c;
    return text + "start " + words + "\n";
}

bool ParseRequest(const std::string& text, InstanceRequest& request) {
    if (text.rfind(kGreeting, 0) != 0) return false;
    std::string line = text.substr(std::strlen(kGreeting));
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line == "check") {
        request = {InstanceRequest::Kind::Check, ""};
        return true;
    }
    if (line.rfind("start", 0) == 0) {
        request = {InstanceRequest::Kind::Start, line.size() > 6 ? line.substr(6) : ""};
        return true;
    }
    return false;
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Sends the request to the socket; retries while the first copy is not listening yet.
bool SendRequest(const std::string& path, const InstanceRequest& request) {
    sockaddr_un address;
    if (!FillAddress(path, address)) return false;
    for (int waited = 0; waited <= kConnectTriesMs; waited += 50) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            bool sent = WriteAll(fd, RequestText(request));
            close(fd);
            return sent;
        }
        int cause = errno;
        close(fd);
        if (cause != ENOENT && cause != ECONNREFUSED && cause != EAGAIN) return false;
        usleep(50 * 1000);
    }
    return false;
}

// The socket this process listens on; a process claims one data folder at most.
int listeningSocket = -1;

class SocketListener : public InstanceListener {
public:
    SocketListener(int lock, int socket, std::string path) : lock_(lock), socket_(socket), path_(std::move(path)) {
        listeningSocket = socket_;
    }
    ~SocketListener() override {
        if (listeningSocket == socket_) listeningSocket = -1;
        unlink(path_.c_str());
        close(socket_);
        close(lock_);  // the lock goes last: no later start finds the socket of a copy that ended
    }

    std::vector<InstanceRequest> TakeRequests(int waitMs) override {
        std::vector<InstanceRequest> requests;
        pollfd ready{socket_, POLLIN, 0};
        if (poll(&ready, 1, waitMs > 0 ? waitMs : 0) <= 0) return requests;
        for (int client; (client = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
            InstanceRequest request;
            if (ParseRequest(ReadRequest(client), request)) requests.push_back(request);
            close(client);
        }
        return requests;
    }

private:
    // What the client wrote until it closed; a client that says nothing is left after a moment.
    static std::string ReadRequest(int client) {
        std::string text;
        char buffer[512];
        for (;;) {
            pollfd ready{client, POLLIN, 0};
            if (poll(&ready, 1, kReadRequestMs) <= 0) break;
            ssize_t n = read(client, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0 || text.size() > 8192) break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        return text;
    }

    int lock_;
    int socket_;
    std::string path_;
};

std::unique_ptr<InstanceListener> Listen(int lock, const std::string& path) {
    sockaddr_un address;
    if (!FillAddress(path, address)) return nullptr;
    unlink(path.c_str());  // a socket left by a copy that died
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<SocketListener>(lock, fd, path);
}

}  // namespace

std::string InstanceSocketPath(const std::string& folder) {
    std::string runtime = RuntimeFolder();
    return runtime.empty() ? "" : runtime + "/" + FolderKey(CanonicalFolder(folder)) + ".sock";
}

InstanceClaim ClaimInstance(const std::string& folder, const InstanceRequest& request) {
    InstanceClaim claim;
    std::string socketPath = InstanceSocketPath(folder);
    if (socketPath.empty()) return claim;
    std::string lockPath = socketPath.substr(0, socketPath.size() - 5) + ".lock";
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return claim;
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) {
        claim.listener = Listen(lock, socketPath);
        if (!claim.listener) close(lock);
        return claim;
    }
    close(lock);
    claim.handedOver = SendRequest(socketPath, request);
    return claim;
}

bool AwaitLaterStart(int waitMs) {
    if (listeningSocket < 0) return false;
    pollfd ready{listeningSocket, POLLIN, 0};
    return poll(&ready, 1, waitMs) > 0;
}

bool HandToRunningInstance(const std::string& folder, const InstanceRequest& request) {
    std::string socketPath = InstanceSocketPath(folder);
    if (socketPath.empty()) return false;
    std::string lockPath = socketPath.substr(0, socketPath.size() - 5) + ".lock";
    int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return false;
    bool running = flock(lock, LOCK_EX | LOCK_NB) != 0;
    close(lock);
    return running && SendRequest(socketPath, request);
}

}  // namespace kiv
