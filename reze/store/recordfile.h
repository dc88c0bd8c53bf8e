#pragma once
// The file operations of the food database and the meal files; nothing else
// in the store calls the operating system's file functions.
//
// A file that is rewritten is written beside the old one ("<name>.new"),
// flushed to disk and renamed over it, so that a crash at any moment leaves
// either the old file or the new one, whole.

#include "store/status.h"

#include <QString>
#include <string>
#include <string_view>

namespace store {

// Reads the whole file; a missing or unreadable file is refused.
Status readWholeFile(const QString& path, std::string& bytes);

// Reads the whole file when it exists; a missing file sets `present` false
// and is no failure. Nothing is ever changed, an empty file included.
Status readWhenPresent(const QString& path, std::string& bytes, bool& present);

// Reads the whole of the open file `fd` (named `path` in messages).
Status readAll(int fd, const QString& path, std::string& bytes);

// Reads `size` bytes at `offset` of the open file; false when it cannot.
bool readAt(int fd, long long offset, char* into, std::size_t size);

// Replaces the file's contents with `bytes` by write-beside and rename. The
// new file keeps the old one's permission bits (and owner, when allowed); a
// symbolic link is written through to the file it leads to.
Status replaceFile(const QString& path, std::string_view bytes);

// Writes `bytes` at `offset` of the open descriptor and flushes them to disk.
Status writeAt(int fd, const QString& path, long long offset, std::string_view bytes);

// Writes `record` after the last whole record of the file (over a partial
// record at its end), creating the file when it is missing.
Status appendRecord(const QString& path, std::string_view record);

// What a record file is on disk: missing, empty (and then deleted, as an
// empty record file holds nothing), or holding bytes.
enum class Presence { Missing, WasEmpty, Holds };
Status removeWhenEmpty(const QString& path, Presence& presence);

// Opens a file for reading and writing, creating it when missing. When it may
// be read but not written, opens it for reading only and says why in
// `readOnlyReason`. The descriptor is -1 when the file cannot be opened.
Status openForChanges(const QString& path, int& fd, QString& readOnlyReason);
void closeFile(int& fd);

// Why the existing file at `path` cannot be written; empty when it can or
// when there is no such file.
QString readOnlyFileReason(const QString& path);

// Why no file can be written in the folder that holds `path`; empty when one can.
QString unwritableFolderReason(const QString& path);

// What the file looked like at one moment: a later change of it, or another
// file renamed over its name, gives another state.
struct FileState {
    unsigned long long device = 0, inode = 0;
    long long size = -1, modifiedSeconds = 0, modifiedNanoseconds = 0;
    bool operator==(const FileState&) const = default;
};
FileState fileState(const QString& path);
FileState fileState(int fd);

// Flushes the directory that holds `path`, so that a file just created there
// survives a crash.
void syncDirectoryOf(const QString& path);

// An exclusive advisory lock on a directory, held while the object lives.
// Every program that changes the data files (the windows, the data tool)
// takes it around each change, so that no change rests on a copy of a file
// that another program rewrote meanwhile. Waits while another holds it.
class DirectoryLock {
public:
    explicit DirectoryLock(const QString& directory);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Refused when the directory cannot be opened or locked.
    const Status& status() const { return status_; }

private:
    int fd_ = -1;
    Status status_ = Status::done();
};

// The directory that holds `path`.
QString directoryOf(const QString& path);

QString systemErrorText(const QString& what, const QString& path, int error);

} // namespace store
