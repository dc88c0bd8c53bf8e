#include "store/recordfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace store {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes, long long offset)
{
    while (!bytes.empty()) {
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

}  // namespace

void syncDirectoryOf(const QString& path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    Descriptor fd(::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

DirectoryLock::DirectoryLock(const QString& directory)
{
    const QByteArray name = QFile::encodeName(directory);
    fd_ = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        status_ = Status::refused(systemErrorText(QStringLiteral("Cannot open the folder"), directory, errno));
        return;
    }
    int locked;
    do
        locked = ::flock(fd_, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    if (locked != 0)
        status_ = Status::refused(systemErrorText(QStringLiteral("Cannot lock the folder"), directory, errno));
}

DirectoryLock::~DirectoryLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // releases the lock
}

QString directoryOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

QString systemErrorText(const QString& what, const QString& path, int error)
{
    return QStringLiteral("%1 %2: %3").arg(what, QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error)));
}

Status readWholeFile(const QString& path, std::string& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot open"), path, errno));
    return readAll(fd.get(), path, bytes);
}

Status readAll(int fd, const QString& path, std::string& bytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot read"), path, errno));
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Status::refused(systemErrorText(QStringLiteral("Cannot read"), path, errno));
        if (n == 0)
            break;  // the file shrank meanwhile
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return Status::done();
}

Status replaceFile(const QString& path, std::string_view bytes)
{
    // A link is written through: the file it leads to is the one replaced,
    // and the link stays a link.
    const QFileInfo info(path);
    const QString target = info.isSymLink() && !info.canonicalFilePath().isEmpty() ? info.canonicalFilePath() : path;
    const QByteArray targetName = QFile::encodeName(target);
    // The new file gets the old one's permission bits, and its owner when
    // this process may give it.
    struct stat old;
    const bool hadOld = ::stat(targetName.constData(), &old) == 0;

    const QString temporary = target + QStringLiteral(".new");
    const QByteArray tempName = QFile::encodeName(temporary);
    Descriptor fd(::open(tempName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot write"), temporary, errno));
    if (hadOld) {
        (void)::fchown(fd.get(), old.st_uid, old.st_gid);  // refused unless privileged
    }
    const mode_t mode = hadOld ? (old.st_mode & 07777) : 0644;
    if (::fchmod(fd.get(), mode) != 0 || !writeAll(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return Status::refused(systemErrorText(QStringLiteral("Cannot write"), path, error));
    }
    ::close(fd.release());
    if (::rename(tempName.constData(), targetName.constData()) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return Status::refused(systemErrorText(QStringLiteral("Cannot replace"), path, error));
    }
    syncDirectoryOf(target);
    return Status::done();
}

Status writeAt(int fd, const QString& path, long long offset, std::string_view bytes)
{
    if (!writeAll(fd, bytes, offset) || ::fdatasync(fd) != 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot write"), path, errno));
    return Status::done();
}

}  // namespace store
