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

// Replaces the file's contents with `bytes` by write-beside and rename.
Status replaceFile(const QString& path, std::string_view bytes);

// Writes `bytes` at `offset` of the open descriptor and flushes them to disk.
Status writeAt(int fd, const QString& path, long long offset, std::string_view bytes);

// Flushes the directory that holds `path`, so that a file just created there
// survives a crash.
void syncDirectoryOf(const QString& path);

QString systemErrorText(const QString& what, const QString& path, int error);

}  // namespace store
