// Record files on POSIX: small integer handles over file descriptors, names taken
// relative to one folder.
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <dirent.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <limits>
#include <chrono>
#include <map>
#include <thread>
#include <utility>

namespace kiv {
namespace {

// Retries a system call that a signal interrupted before it did anything.
template <typename Call>
auto RetryOnSignal(Call call) {
    auto result = call();
    while (result == -1 && errno == EINTR) result = call();
    return result;
}

int OpenFlags(OpenMode mode) { return (mode == OpenMode::Read ? O_RDONLY : O_RDWR) | O_CLOEXEC; }

int Whence(SeekFrom from) {
    switch (from) {
    case SeekFrom::Start: return SEEK_SET;
    case SeekFrom::Current: return SEEK_CUR;
    case SeekFrom::End: return SEEK_END;
    }
    return SEEK_SET;
}

// The descriptor when it is a regular file's, made blocking again; else closed, and -1
// (errno EINVAL). It was opened without blocking, so that a FIFO or a device under a
// record file's name is refused at once instead of waiting for a writer.
int OnlyRegular(int fd) {
    if (fd < 0) return fd;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        errno = EINVAL;
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

// Moves from to to, failing when to exists. The kernel's no-replace rename is atomic;
// where a file system lacks it, a hard link fails on an existing name just the same.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    if (link(from.c_str(), to.c_str()) != 0) return false;
    if (unlink(from.c_str()) != 0) {
        unlink(to.c_str());
        return false;
    }
    return true;
}

// Forces the folder's entry for a renamed file to the disk, so that a finished rename is
// not undone by a power cut. A failure here is not the rename's: the rename itself happened.
void SyncFolderOf(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = RetryOnSignal([&] { return open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// flock() on the lock file's own descriptor: released by closing it, and by the kernel when
// the process dies, so a killed copy never leaves the folder locked.
class PosixFolderLock : public FolderLock {
public:
    explicit PosixFolderLock(int fd) : fd_(fd) {}
    ~PosixFolderLock() override { close(fd_); }

private:
    int fd_;
};

std::unique_ptr<FolderLock> LockFile(const std::string& path) {
    using namespace std::chrono;
    // A link planted under the lock file's name is not followed: no file is made elsewhere.
    int fd = RetryOnSignal([&] { return open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600); });
    if (fd < 0) return nullptr;
    auto deadline = steady_clock::now() + seconds(2);
    while (true) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return std::make_unique<PosixFolderLock>(fd);
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        if (steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(milliseconds(5));
    }
    close(fd);
    return nullptr;
}

// Six letters and digits from the kernel's random source, for a name nobody can guess.
std::string RandomPart() {
    constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[6] = {};
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Without the random source the clock and the process id still make the name unique
        // enough: O_EXCL refuses every name that exists all the same.
        unsigned long seed = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                             static_cast<unsigned long>(getpid());
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(seed >>= 5);
    }
    std::string part;
    for (unsigned char b : bytes) part += kAlphabet[b % (sizeof kAlphabet - 1)];
    return part;
}

// The permissions a new file takes: those of the file it replaces, else private to the user.
mode_t ModeFor(const std::string& modeOf) {
    struct stat info {};
    if (modeOf.empty() || stat(modeOf.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0600;
    return info.st_mode & 07777;
}

class PosixFiles : public Files {
public:
    explicit PosixFiles(std::string folder) : folder_(std::move(folder)) {}
    ~PosixFiles() override {
        for (auto& [handle, fd] : open_) close(fd);
    }

    FileHandle Open(const std::string& name, OpenMode mode) override {
        return Adopt(OnlyRegular(RetryOnSignal([&] { return open(Path(name).c_str(), OpenFlags(mode) | O_NONBLOCK); })));
    }

    FileHandle Create(const std::string& name) override {
        return Adopt(OnlyRegular(RetryOnSignal([&] {
            return open(Path(name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        })));
    }

    FileHandle CreateTemporary(const std::string& stem, const std::string& modeOf, std::string& temporary) override {
        mode_t mode = ModeFor(modeOf.empty() ? std::string() : Path(modeOf));
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name = stem + "." + RandomPart();
            int fd = RetryOnSignal(
                [&] { return open(Path(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600); });
            if (fd < 0 && errno == EEXIST) continue;
            if (fd < 0) return kFileError;
            // Set after the file is made, so the umask does not narrow the mode kept.
            if (fchmod(fd, mode) != 0) {
                close(fd);
                unlink(Path(name).c_str());
                return kFileError;
            }
            temporary = name;
            return Adopt(fd);
        }
        errno = EEXIST;
        return kFileError;
    }

    bool FolderWritable() override {
        std::string folder = folder_.empty() ? "." : folder_;
        struct statvfs system {};
        if (statvfs(folder.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0) return false;
        return access(folder.c_str(), W_OK | X_OK) == 0;
    }

    std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from) override {
        int fd = Descriptor(file);
        if (fd < 0) return -1;
        off_t position = lseek(fd, static_cast<off_t>(offset), Whence(from));
        return position < 0 ? -1 : static_cast<std::int64_t>(position);
    }

    std::int64_t Read(FileHandle file, void* buffer, std::size_t count) override {
        int fd = Descriptor(file);
        if (fd < 0) return -1;
        return RetryOnSignal([&] { return read(fd, buffer, count); });
    }

    std::int64_t Write(FileHandle file, const void* buffer, std::size_t count) override {
        int fd = Descriptor(file);
        if (fd < 0) return -1;
        return RetryOnSignal([&] { return write(fd, buffer, count); });
    }

    bool Flush(FileHandle file) override {
        int fd = Descriptor(file);
        return fd >= 0 && RetryOnSignal([&] { return fsync(fd); }) == 0;
    }

    bool Close(FileHandle file) override {
        auto found = open_.find(file);
        if (found == open_.end()) return false;
        int fd = found->second;
        open_.erase(found);
        // The descriptor is gone after close() even when it reports EINTR: never retry.
        return close(fd) == 0 || errno == EINTR;
    }

    bool Remove(const std::string& name) override { return unlink(Path(name).c_str()) == 0; }

    bool Rename(const std::string& from, const std::string& to) override {
        if (!RenameNoReplace(Path(from), Path(to))) return false;
        SyncFolderOf(Path(to));
        return true;
    }

    bool Replace(const std::string& from, const std::string& to) override {
        if (rename(Path(from).c_str(), Path(to).c_str()) != 0) return false;
        SyncFolderOf(Path(to));
        return true;
    }

    bool Exists(const std::string& name) override {
        struct stat info {};
        return stat(Path(name).c_str(), &info) == 0;
    }

    std::unique_ptr<FolderLock> LockFolder() override { return LockFile(Path(kFolderLockName)); }

    FileHandle OpenStream(const std::string& name) override {
        int fd = RetryOnSignal([&] { return open(Path(name).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC); });
        struct stat info {};
        if (fd >= 0 && (fstat(fd, &info) != 0 || !(S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)))) {
            close(fd);
            return kFileError;
        }
        return Adopt(fd);
    }

    FileHandle StandardOutput() override { return Adopt(fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3)); }

    NameKind KindOf(const std::string& name) override {
        struct stat info {};
        if (lstat(Path(name).c_str(), &info) != 0) return NameKind::Missing;
        if (S_ISREG(info.st_mode)) return NameKind::Regular;
        if (S_ISLNK(info.st_mode)) return NameKind::SymbolicLink;
        if (S_ISFIFO(info.st_mode)) return NameKind::Fifo;
        if (S_ISCHR(info.st_mode)) return NameKind::CharacterDevice;
        if (S_ISDIR(info.st_mode)) return NameKind::Folder;
        return NameKind::Other;
    }

    std::optional<FileIdentity> IdentityOf(const std::string& name, bool followLink) override {
        struct stat info {};
        int got = followLink ? stat(Path(name).c_str(), &info) : lstat(Path(name).c_str(), &info);
        if (got != 0) return std::nullopt;
        return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    }

    std::vector<std::string> NamesIn(const std::string& folder, const std::string& prefix) override {
        std::vector<std::string> names;
        DIR* dir = opendir(Path(folder.empty() ? "." : folder).c_str());
        if (!dir) return names;
        while (dirent* entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
        }
        closedir(dir);
        return names;
    }

private:
    std::string Path(const std::string& name) const {
        if (folder_.empty() || (!name.empty() && name.front() == '/')) return name;
        return folder_.back() == '/' ? folder_ + name : folder_ + "/" + name;
    }

    FileHandle Adopt(int fd) {
        if (fd < 0) return kFileError;
        // Handles are not reused soon, so a stale handle fails instead of reaching another file.
        while (open_.count(next_) != 0) Step();
        FileHandle handle = next_;
        Step();
        open_[handle] = fd;
        return handle;
    }

    void Step() { next_ = next_ == std::numeric_limits<FileHandle>::max() ? 1 : next_ + 1; }

    int Descriptor(FileHandle file) const {
        auto found = open_.find(file);
        return found == open_.end() ? -1 : found->second;
    }

    std::string folder_;
    std::map<FileHandle, int> open_;
    FileHandle next_ = 1;
};

}  // namespace

std::unique_ptr<FolderLock> Files::LockFolder() { return std::make_unique<FolderLock>(); }

FileHandle Files::OpenStream(const std::string&) { return kFileError; }
FileHandle Files::StandardOutput() { return kFileError; }
NameKind Files::KindOf(const std::string& name) { return Exists(name) ? NameKind::Regular : NameKind::Missing; }
std::optional<FileIdentity> Files::IdentityOf(const std::string&, bool) { return std::nullopt; }
std::vector<std::string> Files::NamesIn(const std::string&, const std::string&) { return {}; }

std::unique_ptr<Files> MakePosixFiles(std::string folder) { return std::make_unique<PosixFiles>(std::move(folder)); }

std::unique_ptr<FolderLock> LockFileAt(const std::string& path) { return LockFile(path); }

bool ProcessRuns(long pid) {
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return false;
    // EPERM: it runs, under another user.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

long ThisProcessId() { return static_cast<long>(getpid()); }

}  // namespace kiv
