// Replacing a file's contents so that a crash at any moment leaves the old
// file or the new one, whole: the new bytes are written beside the old file,
// flushed, renamed over it, and the directory is flushed.
//
// The new file keeps the old one's permission bits (and its owner, when this
// process may give it); a symbolic link is written through to the file it
// leads to and stays a link.
#pragma once

#include <string>
#include <string_view>

namespace files {

struct Failure {
    int error = 0;    // errno; 0 when nothing failed
    std::string path; // the file that could not be written or replaced
    explicit operator bool() const { return error != 0; }
};

// Writes "<target><tempSuffix>" and renames it over the target of `path`.
Failure replaceFile(const std::string& path, std::string_view bytes, const std::string& tempSuffix = ".new");

// Writes all of `bytes` at `offset` of the open file; false (errno set) when
// it cannot.
bool writeAll(int fd, std::string_view bytes, long long offset = 0);

// Flushes the directory that holds `path`, so that a file just created or
// renamed there survives a crash.
void syncDirectoryOf(const std::string& path);

} // namespace files
