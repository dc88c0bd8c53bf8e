#pragma once
// File operations shared by the food database and the meal files.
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

// Reads the whole of the open file `fd` (named `path` in messages).
Status readAll(int fd, const QString& path, std::string& bytes);

// Replaces the file's contents with `bytes` by write-beside and rename. The
// new file keeps the old one's permission bits (and owner, when allowed); a
// symbolic link is written through to the file it leads to.
Status replaceFile(const QString& path, std::string_view bytes);

// Writes `bytes` at `offset` of the open descriptor and flushes them to disk.
Status writeAt(int fd, const QString& path, long long offset, std::string_view bytes);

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

}  // namespace store
