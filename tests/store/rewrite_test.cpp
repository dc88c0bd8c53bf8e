// A file that is rewritten (a food deleted, a meal entry removed) is written
// beside the old one and renamed over it: the old file's permission bits
// stay, a link stays a link, and a reader of the old file keeps its bytes.
#include "store/fooddatabase.h"
#include "store/mealstore.h"

#include "testfiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using storetest::bytesOf;
using storetest::food;

const QDate kMarch6{2026, 3, 6};
constexpr int kDinner = 4;

// One rewrite of each kind, on a file the case has prepared.
struct Rewrite {
    const char* what;
    const char* file;
    void (*prepare)(const QString& path);
    store::Status (*rewrite)(const QString& directory);
};

void twoFoods(const QString& path) { storetest::writeBytes(path, bytesOf(food("A")) + bytesOf(food("B"))); }

store::Status deleteFirstFood(const QString& directory)
{
    store::FoodDatabase db;
    if (store::Status opened = db.open(QDir(directory).filePath("reze.dat")); !opened.ok())
        return opened;
    return db.deleteFood(1);
}

void twoEntries(const QString& path)
{
    store::MealStore meals(QFileInfo(path).absolutePath());
    const store::MealId dinner{kMarch6, kDinner};
    ASSERT_TRUE(meals.add(dinner, food("A"), u"1").ok());
    ASSERT_TRUE(meals.add(dinner, food("B"), u"2").ok());
    if (meals.mealPath(dinner) != path) {
        ASSERT_TRUE(QFile::rename(meals.mealPath(dinner), path));
    }
}

store::Status removeFirstEntry(const QString& directory)
{
    store::MealStore meals(directory);
    return meals.remove({kMarch6, kDinner}, 0);
}

const Rewrite kRewrites[] = {
    {"food deletion", "reze.dat", twoFoods, deleteFirstFood},
    {"meal entry removal", "03062026Dinner", twoEntries, removeFirstEntry},
};

class RewriteTest : public testing::TestWithParam<Rewrite> {
protected:
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
};

mode_t modeOf(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

TEST_P(RewriteTest, KeepsThePermissionBits)
{
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0604)}) {
        const QString file = path(GetParam().file);
        GetParam().prepare(file);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        ASSERT_TRUE(GetParam().rewrite(dir.path()).ok());
        EXPECT_EQ(modeOf(file), mode) << std::oct << mode;
        QFile::remove(file);
    }
}

// Run as root on a person's folder (an administrator's repair, the data
// tool under sudo), a rewrite leaves the file owned by that person, who can
// still write it afterwards.
TEST_P(RewriteTest, KeepsTheOwner)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const QString file = path(GetParam().file);
    GetParam().prepare(file);
    constexpr uid_t user = 4321;
    constexpr gid_t group = 4322;
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), user, group), 0);
    ASSERT_TRUE(GetParam().rewrite(dir.path()).ok());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, user);
    EXPECT_EQ(st.st_gid, group);
}

TEST_P(RewriteTest, WritesThroughALinkToItsTarget)
{
    QDir(dir.path()).mkdir("elsewhere");
    const QString target = path(QStringLiteral("elsewhere/") + GetParam().file);
    GetParam().prepare(target);
    const QByteArray before = storetest::readBytes(target);
    ASSERT_TRUE(QFile::link(target, path(GetParam().file)));

    ASSERT_TRUE(GetParam().rewrite(dir.path()).ok());
    EXPECT_TRUE(QFileInfo(path(GetParam().file)).isSymLink());
    EXPECT_EQ(QFileInfo(path(GetParam().file)).symLinkTarget(), target);
    const QByteArray after = storetest::readBytes(target);
    EXPECT_EQ(after.size(), before.size() / 2);
    EXPECT_EQ(after, before.mid(after.size()));
    EXPECT_FALSE(QFile::exists(target + ".new"));
}

// A rewrite in place would show here: the name leads to a new file, and one
// opened before still holds the old bytes.
TEST_P(RewriteTest, GoesBesideAndRenamesNeverInPlace)
{
    const QString file = path(GetParam().file);
    GetParam().prepare(file);
    const QByteArray before = storetest::readBytes(file);
    struct stat old {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &old), 0);
    const int reader = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    ASSERT_GE(reader, 0);

    ASSERT_TRUE(GetParam().rewrite(dir.path()).ok());
    struct stat now {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &now), 0);
    EXPECT_NE(now.st_ino, old.st_ino);
    QByteArray seen(before.size(), '\0');
    EXPECT_EQ(::pread(reader, seen.data(), size_t(seen.size()), 0), ssize_t(before.size()));
    EXPECT_EQ(seen, before);
    ::close(reader);
}

// Writing the new file fails (a folder stands where it would be written,
// which stops even root): the old bytes stay and the message names the file.
TEST_P(RewriteTest, AFailedWriteKeepsTheOldFileAndNamesIt)
{
    const QString file = path(GetParam().file);
    GetParam().prepare(file);
    const QByteArray before = storetest::readBytes(file);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(GetParam().file) + ".new"));

    const store::Status failed = GetParam().rewrite(dir.path());
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().contains(QString::fromLatin1(GetParam().file))) << failed.message().toStdString();
    EXPECT_EQ(storetest::readBytes(file), before);
    EXPECT_TRUE(QFileInfo(file + ".new").isDir());
}

INSTANTIATE_TEST_SUITE_P(BothKinds, RewriteTest, testing::ValuesIn(kRewrites),
                         [](const testing::TestParamInfo<Rewrite>& info) {
                             return info.index == 0 ? std::string("FoodDeletion") : std::string("MealEntryRemoval");
                         });

} // namespace
