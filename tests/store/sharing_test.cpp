// A store object and the real data tool working on one data directory at the
// same time: no change rests on a stale copy of reze.dat.
#include "testfiles.h"
#include "tooltest.h"

#include "store/fooddatabase.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QSet>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using storetest::bytesOf;
using storetest::food;

class SharedDirectory : public testing::Test {
protected:
    void SetUp() override
    {
        storetest::writeBytes(path(), bytesOf(food("A")) + bytesOf(food("B")) + bytesOf(food("C")));
        ASSERT_TRUE(db.open(path()).ok());
    }
    QString path() const { return QDir(dir.path()).filePath("reze.dat"); }
    void tool(const QStringList& args)
    {
        const storetest::ToolRun r = storetest::runTool(QStringList{"-C", dir.path()} + args);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
    }

    QTemporaryDir dir;
    store::FoodDatabase db;
};

TEST_F(SharedDirectory, EveryChangeWorksOnTheFileAsItIsNow)
{
    // An append after the tool's lands after it, not over it.
    tool({"add-food", "D", "1", "2", "3", "4", "1 serving"});
    ASSERT_TRUE(db.appendFood(food("E")).ok());
    EXPECT_EQ(storetest::readBytes(path()),
              bytesOf(food("A")) + bytesOf(food("B")) + bytesOf(food("C")) + bytesOf(food("D")) + bytesOf(food("E")));

    // B was record 2; the tool deleted A, so B is record 1 now.
    tool({"delete-food", "1"});
    const store::FoodRecord b = food("B");
    ASSERT_TRUE(db.writeFood(2, food("B2"), &b).ok());
    EXPECT_EQ(storetest::readBytes(path()).left(240), bytesOf(food("B2")) + bytesOf(food("C")));

    // A deletion keeps what the tool wrote meanwhile and brings nothing back.
    tool({"edit-food", "2", "C2", "1", "2", "3", "4", "1 serving"});
    const store::FoodRecord e = food("E");
    ASSERT_TRUE(db.deleteFood(4, &e).ok());
    EXPECT_EQ(storetest::readBytes(path()), bytesOf(food("B2")) + bytesOf(food("C2")) + bytesOf(food("D")));
    EXPECT_EQ(db.foodcount(), 3);

    // A food the tool deleted is not written over something else.
    tool({"delete-food", "3"});
    const store::FoodRecord d = food("D");
    EXPECT_FALSE(db.writeFood(3, food("D2"), &d).ok());
    EXPECT_FALSE(db.deleteFood(3, &d).ok());
    EXPECT_EQ(storetest::readBytes(path()), bytesOf(food("B2")) + bytesOf(food("C2")));
}

TEST_F(SharedDirectory, RefreshReadsTheFileOnlyWhenItChanged)
{
    EXPECT_FALSE(db.refresh());
    tool({"add-food", "D", "1", "2", "3", "4", "1 serving"});
    EXPECT_TRUE(db.refresh());
    EXPECT_EQ(db.foodcount(), 4);
    EXPECT_EQ(db.makelist({}, {}).size(), 4u);
    EXPECT_FALSE(db.refresh());
}

// The processes /proc/locks shows waiting for a lock on the inode `inode`.
int waitersOn(ino_t inode)
{
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return -1;
    int waiters = 0;
    // "2: -> FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 6 && fields[1] == "->" && fields[6].split(':').last().toULongLong() == inode)
            ++waiters;
    }
    return waiters;
}

// Three tools append twenty foods each while the store appends twenty. They
// start together: each first meets a shared lock held here, and must wait
// for it, as a lock taken shared would not.
TEST_F(SharedDirectory, AppendsAtTheSameTimeAllArrive)
{
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_SH), 0);
    struct stat st;
    ASSERT_EQ(::fstat(folder, &st), 0);

    std::vector<std::unique_ptr<QProcess>> tools;
    for (int t = 0; t < 3; ++t) {
        auto process = std::make_unique<QProcess>();
        const QString script = QStringLiteral("for i in $(seq 1 20); do \"$0\" -C \"$1\" add-food T%1-$i 1 2 3 4 x "
                                              "|| exit 1; done")
                                   .arg(t);
        process->start("sh", {"-c", script, QStringLiteral(BREVALON_DATA_TOOL), dir.path()});
        tools.push_back(std::move(process));
    }
    // Each tool either waits for the lock or, holding it shared, writes.
    const QByteArray before = storetest::readBytes(path());
    QDeadlineTimer hang(60000);
    while (waitersOn(st.st_ino) < 3 && storetest::readBytes(path()) == before && !hang.hasExpired())
        QThread::msleep(5);
    EXPECT_TRUE(storetest::readBytes(path()) == before) << "a tool wrote while the folder was locked";
    EXPECT_EQ(waitersOn(st.st_ino), 3);
    ::close(folder); // lets them go together

    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(db.appendFood(food(QStringLiteral("S-%1").arg(i))).ok());
    for (auto& process : tools) {
        ASSERT_TRUE(process->waitForFinished(60000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
    }

    const QByteArray bytes = storetest::readBytes(path());
    ASSERT_EQ(bytes.size(), (3 + 80) * 120);
    QSet<QString> names;
    for (int record = 0; record < 83; ++record)
        names.insert(QString::fromLatin1(bytes.mid(record * 120, 65)).trimmed());
    EXPECT_EQ(names.size(), 83);
    for (int i = 1; i <= 20; ++i) {
        for (const QString& name : {QStringLiteral("S-%1"), QStringLiteral("T0-%1"), QStringLiteral("T2-%1")})
            EXPECT_TRUE(names.contains(name.arg(i))) << name.arg(i).toStdString();
    }
}

} // namespace
