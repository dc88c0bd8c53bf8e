// Kills a deletion from a large reze.dat at many moments and checks each time
// that the food database is whole: the old file or the new one, never a mix,
// never missing.

#include "store/records.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

#include <chrono>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The process environment, passed to posix_spawn so the tool runs with the test's own environment.
extern char** environ;

namespace {

constexpr int kFoods = 300000; // 36 MB: a deletion takes long enough to be caught midway
constexpr int kMoments = 30;

QByteArray largeDatabase()
{
    QByteArray bytes;
    // Each food record takes 120 bytes, the size the deletion offsets below also use.
    bytes.reserve(qsizetype(kFoods) * 120);
    for (int i = 0; i < kFoods; ++i)
        bytes += storetest::bytesOf(storetest::food(QStringLiteral("Food %1").arg(i, 7, 10, QLatin1Char('0'))));
    return bytes;
}

pid_t startDeletion(const QString& dir, int record)
{
    const QByteArray tool = BREVALON_DATA_TOOL;
    const QByteArray dirArg = dir.toLocal8Bit();
    const QByteArray recordArg = QByteArray::number(record);
    // posix_spawn takes an array of non-const char pointers that ends with nullptr; the
    // const_casts only fit that signature.
    char* argv[] = {const_cast<char*>(tool.constData()),      const_cast<char*>("-C"),
                    const_cast<char*>(dirArg.constData()),    const_cast<char*>("delete-food"),
                    const_cast<char*>(recordArg.constData()), nullptr};
    pid_t pid = -1;
    // Gives -1 when the spawn fails; callers assert that the pid is above 0.
    if (posix_spawn(&pid, tool.constData(), nullptr, nullptr, argv, environ) != 0)
        return -1;
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    // Waits again when a signal interrupts waitpid, and returns the raw status for WIFEXITED and
    // WEXITSTATUS.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(CrashDuringDeletion, LeavesTheOldFileOrTheNewOneWhole)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("reze.dat");
    const QByteArray before = largeDatabase();
    const int record = kFoods / 2;
    // Record numbers start at 1: deleting record 150000 drops the bytes from 149999 * 120 up to
    // 150000 * 120.
    const QByteArray after = before.left(qsizetype(record - 1) * 120) + before.mid(qsizetype(record) * 120);

    // How long one whole deletion takes here.
    storetest::writeBytes(path, before);
    QElapsedTimer timer;
    timer.start();
    const pid_t first = startDeletion(dir.path(), record);
    ASSERT_GT(first, 0);
    const int firstStatus = waitFor(first);
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    // Covers the spawn and the whole deletion, and sets how far apart the kill moments are spread.
    const auto whole = std::chrono::nanoseconds(timer.nsecsElapsed());
    ASSERT_EQ(storetest::readBytes(path), after);

    int old = 0, done = 0;
    for (int moment = 0; moment < kMoments; ++moment) {
        storetest::writeBytes(path, before);
        const pid_t pid = startDeletion(dir.path(), record);
        ASSERT_GT(pid, 0);
        // Moment 0 kills at once and moment 29 at 29/30 of the measured time, so the kills fall
        // across the whole deletion.
        std::this_thread::sleep_for(whole * moment / kMoments);
        ::kill(pid, SIGKILL);
        waitFor(pid);

        const QByteArray now = storetest::readBytes(path);
        ASSERT_TRUE(now == before || now == after)
            << "killed after " << moment << "/" << kMoments << " of a deletion: reze.dat holds " << now.size()
            << " bytes that are neither the old file nor the new one";
        (now == before ? old : done)++;
    }
    std::printf("%d kills left the old file, %d the new one\n", old, done);
}

} // namespace
