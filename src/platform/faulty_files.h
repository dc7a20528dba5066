// A test seam: Files that pass every call on to other Files, except the calls a test
// chose to make fail or come up short. With it the failure paths of a store can be
// reached on any machine, as root, without a full disk.
//
//     auto disk = MakePosixFiles(dir);
//     FaultyFiles files(*disk);
//     files.FailOpen("kiv.d8a");            // every Open of kiv.d8a is refused
//     files.ShortRead(20, 2);               // the 2nd Read from now returns at most 20 bytes
//     files.DiskFull(100);                  // 100 more bytes fit, then writes fail
//     files.FailOn(FileOp::Rename, 1);      // the next Rename fails
//
// A fault's nthCall counts the calls it applies to from the moment it is set: 1 is the
// next such call, 2 the one after it; 0 means every such call. Faults stay set until
// Clear(). Apply sets one from a line of words, as a script writes it:
//
//     fail OP [on K]           OP: open create seek read write flush close remove rename
//                                  replace exists lock
//     fail open "NAME" [on K]  (and fail create "NAME"): only calls on that file
//     short read N [on K]      short write N [on K]
//     full N                   N more bytes fit on the disk
//     read-only                the folder cannot be written (a read-only file system):
//                                  no file is made, no lock had, FolderWritable is false
//     clear
//
// without "on K" the fault applies to every such call. How a failed call answers:
//   Open, Create        kFileError, nothing opened or created
//   Seek, Read, Write   -1, nothing moved, read or written
//   Flush               false
//   Close               false, but the file is closed all the same (as close(2) does)
//   Remove, Rename,     false, no file touched
//   Replace, Exists
//   LockFolder          null, as when another copy holds the lock
// A temporary file (CreateTemporary) goes by its stem: "fail create "kiv.tmp"" makes every
// temporary of that stem fail.
#pragma once

#include "platform/files.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kiv {

enum class FileOp { Open, Create, Seek, Read, Write, Flush, Close, Remove, Rename, Replace, Exists, LockFolder };
inline constexpr std::size_t kFileOpCount = 12;

class FaultyFiles : public Files {
public:
    explicit FaultyFiles(Files& inner) : inner_(inner) {}

    // The operation fails (see the table above), on every call or on the nth one.
    void FailOn(FileOp op, int nthCall = 0);
    // Open of the named file is refused ("" names every file).
    void FailOpen(const std::string& name = "", int nthCall = 0);
    // Create of the named file fails ("" names every file).
    void FailCreate(const std::string& name = "", int nthCall = 0);
    // Read returns at most bytes bytes.
    void ShortRead(std::size_t bytes, int nthCall = 0);
    // Write stores at most bytes bytes and reports how many it stored.
    void ShortWrite(std::size_t bytes, int nthCall = 0);
    // Only roomBytes more bytes fit on the disk: a write stores what still fits and
    // reports that count; a write that finds no room left reports -1.
    void DiskFull(std::size_t roomBytes);
    // The folder cannot be written from now on (see read-only above).
    void ReadOnly() { readOnly_ = true; }
    // Removes every fault; the call counts stay.
    void Clear();
    // Sets the fault the words describe (see above). False, with the reason in error and
    // nothing set, when they describe none.
    bool Apply(const std::string& words, std::string* error = nullptr);
    // Whether the words describe a fault, without setting it (for a script's parser).
    static bool IsFaultLine(const std::string& words, std::string* error = nullptr);
    // How many calls of the operation reached these Files since they were made.
    int Calls(FileOp op) const { return calls_[Index(op)]; }

    FileHandle Open(const std::string& name, OpenMode mode) override;
    FileHandle Create(const std::string& name) override;
    FileHandle CreateTemporary(const std::string& stem, const std::string& modeOf, std::string& temporary) override;
    std::vector<std::string> NamesIn(const std::string& folder, const std::string& prefix) override;
    bool FolderWritable() override;
    std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from) override;
    std::int64_t Read(FileHandle file, void* buffer, std::size_t count) override;
    std::int64_t Write(FileHandle file, const void* buffer, std::size_t count) override;
    bool Flush(FileHandle file) override;
    bool Close(FileHandle file) override;
    bool Remove(const std::string& name) override;
    bool Rename(const std::string& from, const std::string& to) override;
    bool Replace(const std::string& from, const std::string& to) override;
    bool Exists(const std::string& name) override;
    std::unique_ptr<FolderLock> LockFolder() override;

private:
    enum class Effect { Fail, Short };
    struct Fault {
        FileOp op;
        Effect effect;
        std::string name;       // only calls on this file name; "" for any
        int nthCall;            // 0: every call
        std::size_t bytes = 0;  // the limit of a short read or write
        int seen = 0;           // matching calls since the fault was set
    };

    static std::size_t Index(FileOp op) { return static_cast<std::size_t>(op); }
    void Add(FileOp op, Effect effect, const std::string& name, int nthCall, std::size_t bytes);
    // Counts the call and returns the fault that applies to it, or nullptr.
    const Fault* Strike(FileOp op, const std::string& name = "");
    std::size_t WriteLimit(std::size_t count, const Fault* fault) const;
    // The name a fault knows a file by: a temporary's stem, else the name itself.
    std::string FaultName(const std::string& name) const;

    Files& inner_;
    std::vector<Fault> faults_;
    std::array<int, kFileOpCount> calls_{};
    std::map<std::string, std::string> temporaryStems_;  // temporary name -> its stem
    bool readOnly_ = false;
    bool diskLimited_ = false;
    std::size_t diskRoom_ = 0;
};

}  // namespace kiv
