// Record-file access by handle, as Kiv's stores use it: open, create, seek, read, write,
// close, delete and rename, on files named relative to the working directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kiv {

using FileHandle = int;
inline constexpr FileHandle kFileError = -1;

enum class OpenMode { Read, ReadWrite };

// The data folder's lock while this object lives (see Files::LockFolder).
class FolderLock {
public:
    virtual ~FolderLock() = default;
};

// The lock file of the data folder: it is never replaced, renamed or removed, so every
// copy of Kiv that locks it locks the same file.
inline constexpr const char* kFolderLockName = "kiv.lck";
enum class SeekFrom { Start, Current, End };

// What a name is on the disk, a symbolic link at its end not followed.
enum class NameKind { Missing, Regular, SymbolicLink, Fifo, CharacterDevice, Folder, Other };

// Which file a name reaches: equal for two names of one file (hard links, ../ and the like).
struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

class Files {
public:
    virtual ~Files() = default;
    // Opens an existing regular file; never creates one. kFileError when it cannot, and for
    // a folder, a FIFO or a device under the name (refused at once, never waited on).
    virtual FileHandle Open(const std::string& name, OpenMode mode) = 0;
    // Creates a regular file (mode 0600), or truncates an existing one, open for reading and
    // writing. A symbolic link under the name is refused, never written through.
    virtual FileHandle Create(const std::string& name) = 0;
    // Creates a new file under a name no file has: stem, a dot and six random letters and
    // digits. It is made only where no file, folder or symbolic link is, so a name planted
    // in the folder is never written through. It gets the permissions of the file modeOf
    // names, or 0600 when there is none (modeOf "" or missing). temporary is set to the
    // name made; kFileError when none could be.
    virtual FileHandle CreateTemporary(const std::string& stem, const std::string& modeOf, std::string& temporary);
    // Whether new files can be made in the folder: false on a read-only file system or in a
    // folder the user may not write. Files without a folder of their own say true.
    virtual bool FolderWritable();
    // The new position from the start of the file, or -1.
    virtual std::int64_t Seek(FileHandle file, std::int64_t offset, SeekFrom from) = 0;
    // The number of bytes read (0 at the end), or -1.
    virtual std::int64_t Read(FileHandle file, void* buffer, std::size_t count) = 0;
    // The number of bytes written; fewer than asked when the disk is full, -1 on error.
    virtual std::int64_t Write(FileHandle file, const void* buffer, std::size_t count) = 0;
    // Forces what was written to the disk. False when that failed.
    virtual bool Flush(FileHandle file) = 0;
    virtual bool Close(FileHandle file) = 0;
    virtual bool Remove(const std::string& name) = 0;
    // Renames a file; fails when the new name exists already.
    virtual bool Rename(const std::string& from, const std::string& to) = 0;
    // Renames a file over an existing one in one step (for whole-file replacement).
    virtual bool Replace(const std::string& from, const std::string& to) = 0;
    virtual bool Exists(const std::string& name) = 0;
    // Takes the exclusive lock of the data folder for one read-modify-write of its files,
    // waiting up to about two seconds while another copy of Kiv holds it. Null when it
    // could not be had: the caller then writes nothing and says so. Not re-entrant: a
    // second lock taken while the first is held waits for it and fails. Never hold it
    // while a dialog waits for the user. Files without a folder of their own (test
    // doubles) hand out a lock that guards nothing.
    virtual std::unique_ptr<FolderLock> LockFolder();

    // For files written outside Kiv's own records (an exported calendar). The defaults of
    // these suit test doubles without a folder: nothing is there, nothing opens.
    //
    // Opens an existing FIFO or character device for writing, waiting for a FIFO's reader;
    // kFileError for any other kind of file.
    virtual FileHandle OpenStream(const std::string& name);
    // The process's standard output, as a handle to write to and close.
    virtual FileHandle StandardOutput();
    virtual NameKind KindOf(const std::string& name);
    // The file the name reaches, following a symbolic link at its end when asked.
    virtual std::optional<FileIdentity> IdentityOf(const std::string& name, bool followLink);
    // The names in a folder (relative to these files' folder; "" is that folder itself) that
    // begin with prefix, such as leftover temporary files; none for files without a folder.
    virtual std::vector<std::string> NamesIn(const std::string& folder, const std::string& prefix);
};

// Where WriteWholeFile puts the new file: under a name that holds no file yet (a file there,
// even one that could not be opened, is never touched), or in place of the old file.
enum class WholeFileTarget { NewName, ReplaceOld };

// Puts `size` bytes under `name` as one whole file: writes them to a temporary file of its
// own (CreateTemporary of `temporaryStem`: never a name that exists or a planted link),
// carrying on after a short write, forces them to the disk, closes it and renames it to the
// name in one step (Rename or Replace, which also make the folder's new entry survive a
// power cut). The new file keeps the permissions of the file it replaces; a new one is
// 0600. At every moment the old file or the new one is complete under the name. On any
// failure the temporary file is removed and the old file is as it was. `beforeRename`,
// when given, is shown the complete temporary file's name just before the rename.
bool WriteWholeFile(Files& files, const std::string& name, const std::string& temporaryStem, const void* data,
                    std::size_t size, WholeFileTarget target,
                    const std::function<void(const std::string& temporary)>& beforeRename = {});

// WriteWholeFile with the content written by `produce` (which returns false when it could
// not write it all), so that content of any size never has to be held in memory.
bool WriteWholeFileFrom(Files& files, const std::string& name, const std::string& temporaryStem,
                        const std::function<bool(FileHandle file)>& produce, WholeFileTarget target);

// The whole content of a file, or nothing when it cannot be opened or read to its end.
std::optional<std::string> ReadWholeFile(Files& files, const std::string& name);

// Files in the given folder (names are taken relative to it; "" is the working directory).
std::unique_ptr<Files> MakePosixFiles(std::string folder = "");

// The exclusive lock of the lock file at path (made when missing, never removed), waiting
// as LockFolder does; null when it could not be had. For files that live outside the data
// folder, such as the private profile.
std::unique_ptr<FolderLock> LockFileAt(const std::string& path);

// Whether a process with this id runs now. A temporary file named after the process that
// writes it is a leftover once that process is gone.
bool ProcessRuns(long pid);
// This process's id.
long ThisProcessId();

}  // namespace kiv
