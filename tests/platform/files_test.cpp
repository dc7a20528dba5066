/*
 * Tests the POSIX implementation of Files against real files in a temporary folder, then
 * FaultyFiles, the wrapper that makes chosen calls fail. FilesTest owns the folder and a Files
 * rooted in it; the tests act through files and check the outcome through dir or the system, so
 * that one mistake does not hide another. FaultyFilesTest puts the wrapper over the same Files, so
 * a test can arm a fault, call through faulty and then look at what reached the disk. A fault set
 * without a call number stays armed until Clear, and a numbered one counts from the moment it is
 * set, so the order of arming and calling matters.
 */
#include "platform/files.h"
#include "platform/faulty_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include <string>
#include <vector>

#include "../support/temp_dir.h"

namespace kiv {
namespace {

using Bytes = std::vector<unsigned char>;

class FilesTest : public ::testing::Test {
protected:
    // Declared before files, which is built from its path; members are destroyed in reverse, so
    // files goes before the folder does.
    testing::TempDir dir;
    std::unique_ptr<Files> files = MakePosixFiles(dir.path().string());

    // Reads from the handle's present position to the end, so a caller that has just written must
    // seek back first. The seven-byte buffer makes longer contents take several reads. An error
    // (-1) ends the loop just as the end of the file (0) does, so a failed read shows up as
    // missing text.
    std::string ReadAll(FileHandle h) {
        std::string out;
        char buffer[7];
        std::int64_t n;
        while ((n = files->Read(h, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
        return out;
    }
};

// ReadWrite is the mode that could plausibly create the file, so Exists is asked after both calls:
// a failed open must not leave an empty file behind.
TEST_F(FilesTest, OpenNeverCreates) {
    EXPECT_EQ(files->Open("missing", OpenMode::Read), kFileError);
    EXPECT_EQ(files->Open("missing", OpenMode::ReadWrite), kFileError);
    EXPECT_FALSE(files->Exists("missing"));
}

// A FIFO under a record file's name would make open wait for a writer for ever; a folder
// or a device holds no records. Each is refused at once, by Open and Create alike, and
// left as it was.
TEST_F(FilesTest, OnlyRegularFilesOpen) {
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.path() / "folder");
    // Reached through a link because making a device node needs privileges. /dev/zero itself opens
    // and reads without complaint, so the refusal has to come from a check and not from a failing
    // system call.
    std::filesystem::create_symlink("/dev/zero", dir.path() / "device");
    for (const char* name : {"fifo", "folder", "device"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files->Open(name, OpenMode::Read), kFileError);
        EXPECT_EQ(files->Open(name, OpenMode::ReadWrite), kFileError);
        EXPECT_EQ(files->Create(name), kFileError);
    }
    // A Create that unlinked the name first and then failed would pass the checks above but not
    // this one.
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "fifo"));
    // A regular file reads and writes as ever: the handle blocks again.
    FileHandle h = files->Create("plain");
    ASSERT_NE(h, kFileError);
    EXPECT_EQ(files->Write(h, "abc", 3), 3);
    EXPECT_TRUE(files->Close(h));
}

// Two Files on one folder stand for two copies of Kiv: the second waits, then gives up.
TEST_F(FilesTest, TheFolderLockIsExclusiveUntilReleasedAndLeavesItsFileBehind) {
    // Both objects live in one process, so the lock must tell them apart there too. A plain fcntl
    // record lock belongs to the process and would let the second LockFolder through.
    std::unique_ptr<Files> otherCopy = MakePosixFiles(dir.path().string());
    auto held = files->LockFolder();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(otherCopy->LockFolder(), nullptr);
    // Destroying the returned object is what releases the lock. The lock taken on the next line is
    // a temporary and is gone again at the end of that statement.
    held.reset();
    EXPECT_NE(otherCopy->LockFolder(), nullptr);
    // The lock file has to stay: if it were deleted on release, one copy could hold a lock on the
    // deleted file while another locked a new file of the same name.
    EXPECT_TRUE(files->Exists(kFolderLockName));
}

TEST_F(FilesTest, CreateTruncatesAnExistingFileAndOpensItReadWrite) {
    dir.WriteText("kiv.d8a", "old contents that must go");
    FileHandle h = files->Create("kiv.d8a");
    ASSERT_NE(h, kFileError);
    // Position 0 at the end means the 25 old bytes are gone. Writing and then reading through this
    // same handle shows that Create opens for both; the seek in between is needed because the
    // write leaves the position at 3.
    EXPECT_EQ(files->Seek(h, 0, SeekFrom::End), 0);
    EXPECT_EQ(files->Write(h, "new", 3), 3);
    EXPECT_EQ(files->Seek(h, 0, SeekFrom::Start), 0);
    EXPECT_EQ(ReadAll(h), "new");
    EXPECT_TRUE(files->Flush(h));
    EXPECT_TRUE(files->Close(h));
    EXPECT_EQ(dir.ReadText("kiv.d8a"), "new");
}

TEST_F(FilesTest, CreatedFileIsNotExecutableNorWritableByOthers) {
    ASSERT_TRUE(files->Close(files->Create("kiv.tic")));
    struct stat info {};
    ASSERT_EQ(stat(dir.File("kiv.tic").c_str(), &info), 0);
    // 0133 covers execute for everybody and write for group and others. 0644 & 0133 is 0 and
    // passes; 0755 & 0133 is 0111 and fails.
    EXPECT_EQ(info.st_mode & 0133, 0u);
    EXPECT_EQ(info.st_mode & 0600, 0600u);
}

// A temporary file gets a name of its own each time, never one that exists, and takes the
// permissions of the file it is to replace (0600 for none), whatever the umask says.
TEST_F(FilesTest, TemporaryFilesHaveNamesOfTheirOwnAndTheModeOfTheFileTheyReplace) {
    dir.WriteText("kiv.tic", "old");
    ASSERT_EQ(chmod(dir.File("kiv.tic").c_str(), 0640), 0);
    // With this umask a mode given at creation would lose its group bits, 0640 becoming 0600, so
    // the expected 0640 must be set on the file after it is made.
    mode_t old = umask(077);
    std::string first, second, plain;
    FileHandle a = files->CreateTemporary("kiv.tmp", "kiv.tic", first);
    FileHandle b = files->CreateTemporary("kiv.tmp", "kiv.tic", second);
    FileHandle c = files->CreateTemporary("kiv.tmp", "", plain);
    // The umask belongs to the whole process. It is put back before the first ASSERT, which would
    // leave the function and let the strict mask leak into later tests.
    umask(old);
    ASSERT_NE(a, kFileError);
    ASSERT_NE(b, kFileError);
    ASSERT_NE(c, kFileError);
    EXPECT_NE(first, second);
    for (const std::string& name : {first, second, plain}) {
        // Searching backwards from offset 0 can match just at the start, so this asks whether the
        // name begins with the prefix. The length check then leaves exactly six characters for the
        // unique part.
        EXPECT_EQ(name.rfind("kiv.tmp.", 0), 0u) << name;
        EXPECT_EQ(name.size(), std::string("kiv.tmp.XXXXXX").size()) << name;
    }
    struct stat info {};
    ASSERT_EQ(stat(dir.File(first).c_str(), &info), 0);
    // The mask 07777 takes in the set-user, set-group and sticky bits, so these must be clear as
    // well.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ASSERT_EQ(stat(dir.File(plain).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    // One name for each CreateTemporary call. kiv.tic lies in the same folder but does not begin
    // with the prefix.
    EXPECT_EQ(files->NamesIn("", "kiv.tmp.").size(), 3u);
    for (FileHandle h : {a, b, c}) files->Close(h);
}

// Create and the folder lock never follow a symbolic link: the file it points to is neither
// truncated nor made.
TEST_F(FilesTest, CreateAndTheLockRefuseASymbolicLink) {
    // A second folder holds the targets, so damage done through a link would land outside the
    // folder under test. One link leads to an existing file, which a following Create would empty;
    // the other dangles, and opening it with O_CREAT would make its target.
    testing::TempDir outside;
    outside.WriteText("victim", "keep");
    std::filesystem::create_symlink(outside.File("victim"), dir.File("C0001.clm"));
    std::filesystem::create_symlink(outside.File("absent"), dir.File(kFolderLockName));
    EXPECT_EQ(files->Create("C0001.clm"), kFileError);
    EXPECT_EQ(files->LockFolder(), nullptr);
    EXPECT_EQ(outside.ReadText("victim"), "keep");
    EXPECT_FALSE(std::filesystem::exists(outside.File("absent")));
}

TEST_F(FilesTest, AFolderThatExistsCanBeWrittenAndAMissingOneCannot) {
    EXPECT_TRUE(files->FolderWritable());
    // Making a Files for a missing folder is allowed; the trouble shows when the folder is used or
    // asked about.
    EXPECT_FALSE(MakePosixFiles(dir.File("missing"))->FolderWritable());
}

TEST_F(FilesTest, SeekFromEveryOriginReportsTheNewPosition) {
    dir.WriteText("f", "0123456789");
    FileHandle h = files->Open("f", OpenMode::Read);
    ASSERT_NE(h, kFileError);
    // The calls build on each other's position. Three before the end of ten bytes is 7; reading
    // one byte moves to 8; two back from there is 6.
    EXPECT_EQ(files->Seek(h, -3, SeekFrom::End), 7);
    char c = 0;
    EXPECT_EQ(files->Read(h, &c, 1), 1);
    EXPECT_EQ(c, '7');
    EXPECT_EQ(files->Seek(h, -2, SeekFrom::Current), 6);
    EXPECT_EQ(files->Seek(h, 2, SeekFrom::Start), 2);
    // A position before the start is refused with -1, and the handle stays at 2, where the
    // previous call put it.
    EXPECT_EQ(files->Seek(h, -1, SeekFrom::Start), -1);
    EXPECT_EQ(files->Seek(h, 0, SeekFrom::Current), 2) << "a failed seek does not move";
    files->Close(h);
}

TEST_F(FilesTest, ReadsAtTheEndComeUpShortAndThenEmpty) {
    dir.WriteText("f", "abcde");
    FileHandle h = files->Open("f", OpenMode::Read);
    char buffer[61];
    EXPECT_EQ(files->Seek(h, 2, SeekFrom::Start), 2);
    // Five bytes seen from offset 2 leave three, though 61 were asked for. A short count is no
    // error, so a caller that needs a whole record must compare the count.
    EXPECT_EQ(files->Read(h, buffer, sizeof buffer), 3);
    EXPECT_EQ(files->Read(h, buffer, sizeof buffer), 0);
    // Seeking past the end succeeds and does not change the file; a read from there returns 0, the
    // same as at the end, and not -1.
    EXPECT_EQ(files->Seek(h, 100, SeekFrom::Start), 100);
    EXPECT_EQ(files->Read(h, buffer, sizeof buffer), 0);
    files->Close(h);
}

TEST_F(FilesTest, WriteOnAReadOnlyHandleFails) {
    dir.WriteText("f", "abc");
    FileHandle h = files->Open("f", OpenMode::Read);
    // The mode chosen at Open binds the handle. The answer is -1 and not 0, which separates a
    // refusal from a write that stored nothing.
    EXPECT_EQ(files->Write(h, "x", 1), -1);
    files->Close(h);
    EXPECT_EQ(dir.ReadText("f"), "abc");
}

TEST_F(FilesTest, WritingPastTheEndExtendsTheFileWithZeros) {
    dir.WriteText("f", "ab");
    FileHandle h = files->Open("f", OpenMode::ReadWrite);
    // Two past the end of a two-byte file. The write then lands at offset 4, and offsets 2 and 3,
    // which nobody wrote, must read as zero, making five bytes in all.
    EXPECT_EQ(files->Seek(h, 4, SeekFrom::Start), 4);
    EXPECT_EQ(files->Write(h, "z", 1), 1);
    files->Close(h);
    EXPECT_EQ(dir.ReadBytes("f"), (Bytes{'a', 'b', 0, 0, 'z'}));
}

TEST_F(FilesTest, UnknownAndClosedHandlesFail) {
    char c;
    // kFileError stands for a caller that did not check its Open. Zero matters because it is the
    // descriptor of standard input: handles passed straight to the system would let Close(0) close
    // that.
    for (FileHandle bad : {kFileError, 0, 12345}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(files->Close(bad));
        EXPECT_EQ(files->Read(bad, &c, 1), -1);
        EXPECT_EQ(files->Write(bad, &c, 1), -1);
        EXPECT_EQ(files->Seek(bad, 0, SeekFrom::Start), -1);
        EXPECT_FALSE(files->Flush(bad));
    }
    dir.WriteText("f", "a");
    FileHandle h = files->Open("f", OpenMode::Read);
    EXPECT_TRUE(files->Close(h));
    // A second Close reports failure, so a handle closed twice by mistake does not go unnoticed.
    EXPECT_FALSE(files->Close(h));
    EXPECT_EQ(files->Read(h, &c, 1), -1);
}

TEST_F(FilesTest, HandlesAreDistinctWhileOpenAndNotReusedAtOnce) {
    dir.WriteText("a", "A");
    dir.WriteText("b", "B");
    FileHandle a = files->Open("a", OpenMode::Read);
    FileHandle b = files->Open("b", OpenMode::Read);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    files->Close(a);
    // POSIX hands out the lowest free descriptor, so right after the close of a, a handle that was
    // the bare descriptor would come out equal to it. Handles therefore need a numbering of their
    // own.
    FileHandle c = files->Open("b", OpenMode::Read);
    EXPECT_NE(c, a) << "a stale handle would reach another file";
    // Closing a must not have disturbed b, which was open all along.
    EXPECT_EQ(ReadAll(b), "B");
    files->Close(b);
    files->Close(c);
}

TEST_F(FilesTest, RenameNeverReplacesAnExistingFile) {
    dir.WriteText("kiv.tmp", "new");
    dir.WriteText("kiv.d8a", "old");
    // The system's rename silently replaces its target, so Rename must refuse by itself. Both
    // files are checked: a refusal may lose neither the old data nor the new.
    EXPECT_FALSE(files->Rename("kiv.tmp", "kiv.d8a"));
    EXPECT_EQ(dir.ReadText("kiv.d8a"), "old");
    EXPECT_EQ(dir.ReadText("kiv.tmp"), "new");

    // With the target out of the way the same call succeeds, which shows that the existing file
    // was the reason for the refusal.
    ASSERT_TRUE(files->Remove("kiv.d8a"));
    EXPECT_TRUE(files->Rename("kiv.tmp", "kiv.d8a"));
    EXPECT_EQ(dir.ReadText("kiv.d8a"), "new");
    EXPECT_FALSE(files->Exists("kiv.tmp"));
    EXPECT_FALSE(files->Rename("kiv.tmp", "other")) << "the source is gone";
}

TEST_F(FilesTest, ReplaceRenamesOverAnExistingFile) {
    dir.WriteText("kiv.tmp", "new");
    dir.WriteText("kiv.d8a", "old");
    EXPECT_TRUE(files->Replace("kiv.tmp", "kiv.d8a"));
    EXPECT_EQ(dir.ReadText("kiv.d8a"), "new");
    EXPECT_FALSE(files->Exists("kiv.tmp"));
    // The first Replace moved the source away, so the second has nothing to rename.
    EXPECT_FALSE(files->Replace("kiv.tmp", "kiv.d8a"));
}

TEST_F(FilesTest, RemoveOfAMissingFileFails) {
    EXPECT_FALSE(files->Remove("missing"));
    // An empty file still exists: Exists must not go by size.
    dir.WriteText("f", "");
    EXPECT_TRUE(files->Exists("f"));
    EXPECT_TRUE(files->Remove("f"));
    EXPECT_FALSE(files->Exists("f"));
}

TEST(PosixFilesFolder, NamesAreTakenRelativeToTheFolder) {
    testing::TempDir dir;
    // The fixture passes the folder without this added slash; both spellings must lead to the same
    // place.
    auto files = MakePosixFiles(dir.path().string() + "/");
    FileHandle h = files->Create("kiv.sav");
    ASSERT_NE(h, kFileError);
    files->Close(h);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "kiv.sav"));
}

// The seam: each fault on its own, with the calls that pass through untouched.
class FaultyFilesTest : public FilesTest {
protected:
    // Refers to the fixture's files without owning it. As a member of the derived class it is
    // built after files and destroyed before it.
    FaultyFiles faulty{*files};

    // Rewrites the ten digits through dir, past the wrapper, so each call starts from the same
    // contents. The open does go through faulty: it is counted, and an open fault armed earlier
    // would make the returned handle kFileError.
    FileHandle OpenData() {
        dir.WriteText("kiv.d8a", "0123456789");
        return faulty.Open("kiv.d8a", OpenMode::ReadWrite);
    }
};

// A fault as a script writes it: each line sets what the call would, and a line that
// describes no fault sets nothing.
TEST_F(FaultyFilesTest, FaultLinesSetTheFaultTheyName) {
    dir.WriteText("kiv.sav", "y");
    struct Case {
        const char* line;
        std::vector<bool> opens;  // whether each of three opens of kiv.d8a succeeds
    } cases[] = {
        {"fail open", {false, false, false}},
        {"fail open on 2", {true, false, true}},
        {"fail open \"kiv.d8a\" on 3", {true, true, false}},
        {"fail open \"kiv.sav\"", {true, true, true}},
        {"  fail   open   on   1 ", {false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A wrapper for each line, so faults and call counts do not carry over. "on 2", for
        // example, gives true, false, true across the three opens.
        FaultyFiles seam(*files);
        dir.WriteText("kiv.d8a", "x");
        std::string error;
        ASSERT_TRUE(seam.Apply(c.line, &error)) << error;
        std::vector<bool> opens;
        for (int i = 0; i < 3; ++i) {
            FileHandle h = seam.Open("kiv.d8a", OpenMode::Read);
            opens.push_back(h != kFileError);
            if (h != kFileError) seam.Close(h);
        }
        EXPECT_EQ(opens, c.opens);
    }
    // Each line is wrong in one place: a missing or unknown operation, a file name where writes
    // take none, a call number that is zero, no number or too large for 32 bits, an absent or
    // negative size, or an unclosed quote.
    for (const char* wrong : {"", "fail", "fail jump", "fail write \"kiv.d8a\"", "fail open on 0", "fail open on x",
                              "short write", "short write many", "full", "full -1", "clear on 2", "fail open \"kiv",
                              "ful 10", "fail open on 99999999999"}) {
        SCOPED_TRACE(wrong);
        FaultyFiles seam(*files);
        std::string error;
        EXPECT_FALSE(FaultyFiles::IsFaultLine(wrong));
        EXPECT_FALSE(seam.Apply(wrong, &error));
        EXPECT_FALSE(error.empty());
        // Uses the open and write that a half-read line could have spoiled: had "short write many"
        // been taken as a size of zero, the three bytes would not all be stored.
        FileHandle h = seam.Open("kiv.sav", OpenMode::ReadWrite);
        ASSERT_NE(h, kFileError);  // nothing was set
        EXPECT_EQ(seam.Write(h, "abc", 3), 3);
        seam.Close(h);
    }
}

TEST_F(FaultyFilesTest, FaultLinesForWritesRenamesAndTheLock) {
    FileHandle h = OpenData();
    ASSERT_TRUE(faulty.Apply("short write 2 on 1"));
    EXPECT_EQ(faulty.Write(h, "abcd", 4), 2);
    EXPECT_EQ(faulty.Write(h, "abcd", 4), 4);
    // The budget counts from here and ignores the six bytes written above: three of the next four
    // fit, and the write after that gets -1.
    ASSERT_TRUE(faulty.Apply("full 3"));
    EXPECT_EQ(faulty.Write(h, "abcd", 4), 3);
    EXPECT_EQ(faulty.Write(h, "abcd", 4), -1);
    ASSERT_TRUE(faulty.Apply("clear"));
    EXPECT_EQ(faulty.Write(h, "abcd", 4), 4);
    faulty.Close(h);
    ASSERT_TRUE(faulty.Apply("fail replace"));
    ASSERT_TRUE(faulty.Apply("fail lock on 1"));
    dir.WriteText("a", "1");
    EXPECT_FALSE(faulty.Replace("a", "b"));
    // An injected lock failure looks like a lock held elsewhere, a null result. It was armed for
    // call 1, so the next call gets the real lock.
    EXPECT_EQ(faulty.LockFolder(), nullptr);
    EXPECT_NE(faulty.LockFolder(), nullptr);
}

TEST_F(FaultyFilesTest, FailOpenRefusesOnlyTheNamedFile) {
    dir.WriteText("kiv.d8a", "x");
    dir.WriteText("kiv.sav", "y");
    faulty.FailOpen("kiv.d8a");
    EXPECT_EQ(faulty.Open("kiv.d8a", OpenMode::Read), kFileError);
    EXPECT_EQ(faulty.Open("kiv.d8a", OpenMode::ReadWrite), kFileError);
    FileHandle h = faulty.Open("kiv.sav", OpenMode::Read);
    EXPECT_NE(h, kFileError);
    faulty.Close(h);
    // Refused calls count as well: two for kiv.d8a and one that went through.
    EXPECT_EQ(faulty.Calls(FileOp::Open), 3);
}

TEST_F(FaultyFilesTest, NthCallFailsOnlyThatCallCountedFromWhenTheFaultWasSet) {
    dir.WriteText("f", "x");
    faulty.Close(faulty.Open("f", OpenMode::Read));  // before the fault: not counted
    // Call 2 is the loop's second open. Had the open above been counted, the loop's first one
    // would fail instead.
    faulty.FailOpen("", 2);
    std::vector<bool> opened;
    for (int i = 0; i < 4; ++i) {
        FileHandle h = faulty.Open("f", OpenMode::Read);
        opened.push_back(h != kFileError);
        if (h != kFileError) faulty.Close(h);
    }
    EXPECT_EQ(opened, (std::vector<bool>{true, false, true, true}));
}

TEST_F(FaultyFilesTest, FailCreateLeavesTheOldFile) {
    dir.WriteText("kiv.tmp", "keep");
    faulty.FailCreate("kiv.tmp");
    // The refusal must come before the real Create runs, since that would already have emptied the
    // file.
    EXPECT_EQ(faulty.Create("kiv.tmp"), kFileError);
    EXPECT_EQ(dir.ReadText("kiv.tmp"), "keep");
    FileHandle other = faulty.Create("other");
    EXPECT_NE(other, kFileError);
    faulty.Close(other);
}

TEST_F(FaultyFilesTest, ShortReadReturnsFewerBytesAndTheNextReadGoesOn) {
    FileHandle h = OpenData();
    // The wrapper has to ask the real file for four bytes, not read ten and report four: in the
    // second case the position would be at 10 and the next read would return 0 instead of the
    // remaining six.
    faulty.ShortRead(4, 1);
    char buffer[10];
    EXPECT_EQ(faulty.Read(h, buffer, 10), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(faulty.Read(h, buffer, 10), 6);
    faulty.Close(h);
}

TEST_F(FaultyFilesTest, ShortWriteStoresOnlyWhatItReports) {
    FileHandle h = OpenData();
    // No call number, so the limit of three holds for each write. Six bytes are cut to "abc"; "gh"
    // is below the limit and goes in whole behind it, leaving "56789" untouched.
    faulty.ShortWrite(3);
    EXPECT_EQ(faulty.Write(h, "abcdef", 6), 3);
    EXPECT_EQ(faulty.Write(h, "gh", 2), 2);
    faulty.Close(h);
    EXPECT_EQ(dir.ReadText("kiv.d8a"), "abcgh56789");
}

TEST_F(FaultyFilesTest, DiskFullStoresWhatFitsThenFails) {
    FileHandle h = OpenData();
    // The budget counts bytes written, not growth of the file: these writes overwrite a ten-byte
    // file, yet after 3 + 2 bytes the disk is full.
    faulty.DiskFull(5);
    EXPECT_EQ(faulty.Write(h, "abc", 3), 3);
    EXPECT_EQ(faulty.Write(h, "defg", 4), 2);
    EXPECT_EQ(faulty.Write(h, "h", 1), -1);
    faulty.Close(h);
    EXPECT_EQ(dir.ReadText("kiv.d8a"), "abcde56789");
    faulty.Clear();
    h = faulty.Open("kiv.d8a", OpenMode::ReadWrite);
    EXPECT_EQ(faulty.Write(h, "xyz", 3), 3) << "Clear frees the disk";
    faulty.Close(h);
}

TEST_F(FaultyFilesTest, EachOperationCanBeMadeToFail) {
    struct Case {
        FileOp op;
        const char* name;
    };
    for (Case c : {Case{FileOp::Seek, "seek"}, Case{FileOp::Read, "read"}, Case{FileOp::Write, "write"},
                   Case{FileOp::Flush, "flush"}, Case{FileOp::Close, "close"}}) {
        SCOPED_TRACE(c.name);
        FileHandle h = OpenData();
        // Armed after OpenData, so the setup cannot run into the fault.
        faulty.FailOn(c.op);
        char buffer[4] = {'a', 'b', 'c', 'd'};
        switch (c.op) {
        case FileOp::Seek: EXPECT_EQ(faulty.Seek(h, 3, SeekFrom::Start), -1); break;
        case FileOp::Read: EXPECT_EQ(faulty.Read(h, buffer, 4), -1); break;
        case FileOp::Write: EXPECT_EQ(faulty.Write(h, buffer, 4), -1); break;
        case FileOp::Flush: EXPECT_FALSE(faulty.Flush(h)); break;
        default: break;
        }
        if (c.op == FileOp::Close) {
            EXPECT_FALSE(faulty.Close(h));
            // As with the system's close, a reported failure still gives up the handle. Asking
            // files directly proves it, because the wrapper would answer false in either case.
            EXPECT_FALSE(files->Close(h)) << "closed all the same";
        } else {
            faulty.Close(h);
        }
        // The wrapper is shared by the passes, so a fault left armed would spill into the next
        // one.
        faulty.Clear();
        // In the write pass this shows that none of "abcd" reached the file, not merely that -1
        // was returned.
        EXPECT_EQ(dir.ReadText("kiv.d8a"), "0123456789");
    }
}

TEST_F(FaultyFilesTest, RenameReplaceAndRemoveFailuresTouchNoFile) {
    dir.WriteText("kiv.tmp", "new");
    dir.WriteText("kiv.d8a", "old");
    faulty.FailOn(FileOp::Replace);
    faulty.FailOn(FileOp::Remove);
    // Three faults are armed side by side, each with its own operation. Rename alone has a call
    // number, so its second call passes, and the count of 2 below includes the refused one.
    faulty.FailOn(FileOp::Rename, 1);
    EXPECT_FALSE(faulty.Replace("kiv.tmp", "kiv.d8a"));
    EXPECT_FALSE(faulty.Remove("kiv.d8a"));
    EXPECT_FALSE(faulty.Rename("kiv.tmp", "kiv.new"));
    EXPECT_EQ(dir.ReadText("kiv.d8a"), "old");
    EXPECT_EQ(dir.ReadText("kiv.tmp"), "new");
    EXPECT_TRUE(faulty.Rename("kiv.tmp", "kiv.new")) << "only the first rename fails";
    EXPECT_EQ(faulty.Calls(FileOp::Rename), 2);
}

}  // namespace
}  // namespace kiv
