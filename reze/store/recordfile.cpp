/*
 * Wraps the POSIX file calls for the store, turning each failure into a refused Status whose text
 * systemErrorText builds from errno. Reads size their buffer by fstat and fill it with pread,
 * retrying on EINTR. Writes go through files::writeAll followed by fdatasync, and whole-file
 * rewrites through files::replaceFile. Descriptor closes a descriptor opened for a single call on
 * every return path, while openForChanges hands its descriptor to the caller, who closes it with
 * closeFile. DirectoryLock holds an flock on an open directory descriptor for as long as it lives.
 */
#include "store/recordfile.h"

#include "files/replacefile.h"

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

// Owns one descriptor and closes it when destroyed; a negative value means none.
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
    // Gives the descriptor up without closing it and leaves -1 behind.
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

} // namespace

void syncDirectoryOf(const QString& path)
{
    // The path is made absolute first, so a bare file name still yields its folder.
    files::syncDirectoryOf(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString());
}

DirectoryLock::DirectoryLock(const QString& directory)
{
    const QByteArray name = QFile::encodeName(directory);
    // O_DIRECTORY makes the open fail on anything that is not a directory.
    fd_ = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        status_ = Status::refused(systemErrorText(QStringLiteral("Cannot open the folder"), directory, errno));
        return;
    }
    int locked;
    // flock waits until the lock is free; a signal that interrupts the wait starts it again.
    do
        locked = ::flock(fd_, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    // When locking fails, fd_ stays open and the destructor closes it.
    if (locked != 0)
        status_ = Status::refused(systemErrorText(QStringLiteral("Cannot lock the folder"), directory, errno));
}

DirectoryLock::~DirectoryLock()
{
    if (fd_ >= 0)
        ::close(fd_); // releases the lock
}

QString directoryOf(const QString& path) { return QFileInfo(path).absolutePath(); }

QString systemErrorText(const QString& what, const QString& path, int error)
{
    // Only the file name of path appears, as in "Cannot open x: No such file or directory".
    return QStringLiteral("%1 %2: %3")
        .arg(what, QFileInfo(path).fileName(), QString::fromLocal8Bit(std::strerror(error)));
}

Status readWholeFile(const QString& path, std::string& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot open"), path, errno));
    return readAll(fd.get(), path, bytes);
}

Status readWhenPresent(const QString& path, std::string& bytes, bool& present)
{
    const QByteArray name = QFile::encodeName(path);
    Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC));
    // errno is read only when open failed. Any failure other than a missing file counts as
    // present, so that it is reported.
    present = fd.get() >= 0 || errno != ENOENT;
    bytes.clear();
    if (fd.get() < 0)
        return present ? Status::refused(systemErrorText(QStringLiteral("Cannot open"), path, errno)) : Status::done();
    return readAll(fd.get(), path, bytes);
}

Status readAll(int fd, const QString& path, std::string& bytes)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot read"), path, errno));
    // The size at fstat bounds the read: bytes appended later are not read, and a file that shrank
    // leaves bytes cut to what was read.
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Status::refused(systemErrorText(QStringLiteral("Cannot read"), path, errno));
        if (n == 0)
            break; // the file shrank meanwhile
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return Status::done();
}

Status replaceFile(const QString& path, std::string_view bytes)
{
    const files::Failure failed = files::replaceFile(QFile::encodeName(path).toStdString(), bytes);
    if (failed) {
        const QString failedPath = QFile::decodeName(QByteArray::fromStdString(failed.path));
        return Status::refused(systemErrorText(QStringLiteral("Cannot write"), failedPath, failed.error));
    }
    return Status::done();
}

Status writeAt(int fd, const QString& path, long long offset, std::string_view bytes)
{
    // The bytes are flushed with fdatasync before success is reported.
    if (!files::writeAll(fd, bytes, offset) || ::fdatasync(fd) != 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot write"), path, errno));
    return Status::done();
}

bool readAt(int fd, long long offset, char* into, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n =
            ::pread(fd, into + done, size - done, static_cast<off_t>(offset + static_cast<long long>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        // End of file before size bytes (n == 0) gives false, as does any error other than EINTR.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

Status appendRecord(const QString& path, std::string_view record)
{
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (fd.get() < 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot open"), path, errno));
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot read"), path, errno));
    const auto size = static_cast<long long>(record.size());
    // st_size / size * size rounds down to whole records: with 100-byte records and a 250-byte
    // file, the record goes at 200, over the 50-byte partial one.
    if (Status written = writeAt(fd.get(), path, st.st_size / size * size, record); !written.ok())
        return written;
    if (st.st_size == 0)
        syncDirectoryOf(path); // the file may be new
    return Status::done();
}

Status removeWhenEmpty(const QString& path, Presence& presence)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    // Any stat failure sets Missing; only ENOENT counts as no error.
    if (::stat(name.constData(), &st) != 0) {
        presence = Presence::Missing;
        if (errno == ENOENT)
            return Status::done();
        return Status::refused(systemErrorText(QStringLiteral("Cannot read"), path, errno));
    }
    presence = st.st_size == 0 ? Presence::WasEmpty : Presence::Holds;
    if (presence == Presence::WasEmpty && ::unlink(name.constData()) != 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot delete"), path, errno));
    return Status::done();
}

Status openForChanges(const QString& path, int& fd, QString& readOnlyReason)
{
    readOnlyReason.clear();
    const QByteArray name = QFile::encodeName(path);
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Only permission and read-only-filesystem errors fall back to reading; other errors are
    // reported as they are.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
        // The file can still be read; changes are refused with the reason.
        const int writeError = errno;
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            readOnlyReason = systemErrorText(QStringLiteral("Cannot write"), path, writeError);
        else if (errno == ENOENT) // missing, and the folder refuses a new file
            return Status::refused(systemErrorText(QStringLiteral("Cannot create"), path, writeError));
    }
    // When the read-only open fails for another reason, that open's errno is reported.
    if (fd < 0)
        return Status::refused(systemErrorText(QStringLiteral("Cannot open"), path, errno));
    return Status::done();
}

void closeFile(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    // Setting -1 makes a second call close nothing.
    fd = -1;
}

QString unwritableFolderReason(const QString& path)
{
    const QString folder = directoryOf(path);
    // AT_EACCESS checks with the effective IDs, the ones a later open uses.
    if (::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK, AT_EACCESS) != 0)
        return systemErrorText(QStringLiteral("Cannot write in the folder"), folder, errno);
    return {};
}

QString readOnlyFileReason(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // A missing file fails F_OK and so gives no reason.
    if (::faccessat(AT_FDCWD, name.constData(), F_OK, AT_EACCESS) == 0 &&
        ::faccessat(AT_FDCWD, name.constData(), W_OK, AT_EACCESS) != 0)
        return systemErrorText(QStringLiteral("Cannot write"), path, errno);
    return {};
}

namespace {

// Device and inode tell a file renamed over the name from the old one; size and nanosecond
// modification time tell a change in place.
FileState stateOf(const struct stat& st)
{
    FileState state;
    state.device = st.st_dev;
    state.inode = st.st_ino;
    state.size = st.st_size;
    state.modifiedSeconds = st.st_mtim.tv_sec;
    state.modifiedNanoseconds = st.st_mtim.tv_nsec;
    return state;
}

} // namespace

FileState fileState(const QString& path)
{
    struct stat st;
    // A failed stat gives the default state with size -1, which no existing file's state equals.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? stateOf(st) : FileState();
}

FileState fileState(int fd)
{
    struct stat st;
    return ::fstat(fd, &st) == 0 ? stateOf(st) : FileState();
}

} // namespace store
