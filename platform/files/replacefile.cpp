/*
 * Replaces a file's contents so that a crash leaves either the old or the new file whole.
 * replaceFile follows a symbolic link to its target and writes the bytes to a temporary file
 * beside it, carrying over the old owner and permission bits. It then flushes that file, renames
 * it over the target and flushes the directory through syncDirectoryOf. If a step fails after the
 * temporary file exists, that file is unlinked.
 */
#include "files/replacefile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

bool writeAll(int fd, std::string_view bytes, long long offset)
{
    while (!bytes.empty()) {
        // pwrite may write fewer bytes than asked, so the view and offset advance by n: 10 bytes
        // with n = 6 leaves 4 to write at offset + 6. EINTR repeats the same call.
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        offset += n;
    }
    return true;
}

namespace {

// The file a link leads to; `path` itself when it is no link or leads nowhere.
std::string linkTarget(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

} // namespace

void syncDirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "a/b" gives "a" and a bare name gives ".". "/b" gives "/", because substr(0, 0) would be
    // empty.
    const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

Failure replaceFile(const std::string& path, std::string_view bytes, const std::string& tempSuffix)
{
    const std::string target = linkTarget(path);
    struct stat old;
    const bool hadOld = ::stat(target.c_str(), &old) == 0;

    const std::string temporary = target + tempSuffix;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return {errno, temporary};
    if (hadOld && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        // Only a privileged process may give the file away; the bits stay.
    }
    // Only the permission, setuid/setgid and sticky bits (07777) carry over, and a new file gets
    // 0644. fchmod sets this mode exactly, while the 0600 passed to open is reduced by the umask.
    const mode_t mode = hadOld ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        return {error, path};
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return {error, path};
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return {error, path};
    }
    syncDirectoryOf(target);
    return {};
}

} // namespace files
