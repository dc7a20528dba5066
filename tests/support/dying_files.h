// Files that end the process, as a power cut would, right before the nth call that
// changes the disk (create, write, flush, close, remove, rename, replace) reaches it; and
// a child process to run an operation on them, so that a test can kill it at every step.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files.h"
#include "temp_dir.h"

namespace kiv::testing {

// Exit codes of the child that runs the operation.
inline constexpr int kFinished = 0;
inline constexpr int kDied = 42;

class DyingFiles : public Files {
public:
    DyingFiles(Files& inner, int dieBefore) : inner_(inner), dieBefore_(dieBefore) {}

    FileHandle Open(const std::string& name, OpenMode mode) override { return inner_.Open(name, mode); }
    FileHandle Create(const std::string& name) override { return Step(), inner_.Create(name); }
    FileHandle CreateTemporary(const std::string& stem, const std::string& modeOf, std::string& temporary) override {
        return Step(), inner_.CreateTemporary(stem, modeOf, temporary);
    }
    std::vector<std::string> NamesIn(const std::string& folder, const std::string& prefix) override {
        return inner_.NamesIn(folder, prefix);
    }
    std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from) override {
        return inner_.Seek(file, offset, from);
    }
    std::int64_t Read(FileHandle file, void* buffer, std::size_t count) override {
        return inner_.Read(file, buffer, count);
    }
    std::int64_t Write(FileHandle file, const void* buffer, std::size_t count) override {
        return Step(), inner_.Write(file, buffer, count);
    }
    bool Flush(FileHandle file) override { return Step(), inner_.Flush(file); }
    bool Close(FileHandle file) override { return Step(), inner_.Close(file); }
    bool Remove(const std::string& name) override { return Step(), inner_.Remove(name); }
    bool Rename(const std::string& from, const std::string& to) override { return Step(), inner_.Rename(from, to); }
    bool Replace(const std::string& from, const std::string& to) override { return Step(), inner_.Replace(from, to); }
    bool Exists(const std::string& name) override { return inner_.Exists(name); }
    std::unique_ptr<FolderLock> LockFolder() override { return inner_.LockFolder(); }

private:
    void Step() {
        if (++steps_ == dieBefore_) _exit(kDied);
    }

    Files& inner_;
    int dieBefore_;
    int steps_ = 0;
};

// Runs body(files) in a child process whose files, in the folder, die before their nth
// change to the disk; returns the child's exit code (kDied or kFinished), -1 when it
// ended otherwise.
template <typename Body>
int RunDyingAt(const TempDir& dir, int dieBefore, Body body) {
    pid_t child = fork();
    if (child == 0) {
        std::unique_ptr<Files> disk = MakePosixFiles(dir.path().string());
        DyingFiles files(*disk, dieBefore);
        body(files);
        _exit(kFinished);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace kiv::testing
