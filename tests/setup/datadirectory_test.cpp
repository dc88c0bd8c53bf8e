// The data directory on first start: made with its parents, given the
// reference food file once, and told about in plain words when it cannot be.
#include "datadirectory.h"

#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary directory holding shipped.dlm, 240 'R' bytes, used as the
// reference food file.
class DataDirectory : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        reference = dir.filePath(QStringLiteral("shipped.dlm"));
        write(reference, QByteArray(240, 'R'));
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // An unreadable or missing file reads as empty, and every expected value here is non-empty, so
    // a missing file fails the comparison.
    static QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString reference;
};

TEST_F(DataDirectory, FirstStartMakesTheDirectoryAndCopiesTheReferenceOnce)
{
    // The parent folder share does not exist yet, so a success here shows the folder is made with
    // its parents.
    const QString data = dir.filePath(QStringLiteral("share/brevalon"));
    // An empty string means success; any problem comes back as a message.
    EXPECT_EQ(setup::prepareDataDirectory(data, reference), QString());
    EXPECT_EQ(read(data + QStringLiteral("/bvuninst.dlm")), QByteArray(240, 'R'));
    // Listing hidden files too shows the copy is the only entry, with no temporary or partial file
    // left beside it.
    EXPECT_EQ(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bvuninst.dlm")});

    // A later start leaves the user's files and their reference alone.
    write(data + QStringLiteral("/bvuninst.dlm"), "own");
    write(data + QStringLiteral("/reze.dat"), "foods");
    EXPECT_EQ(setup::prepareDataDirectory(data, reference), QString());
    EXPECT_EQ(read(data + QStringLiteral("/bvuninst.dlm")), QByteArray("own"));
    EXPECT_EQ(read(data + QStringLiteral("/reze.dat")), QByteArray("foods"));
}

TEST_F(DataDirectory, WithoutAShippedReferenceTheDirectoryIsStillMade)
{
    const QString data = dir.filePath(QStringLiteral("brevalon"));
    // An empty reference path skips the copy but still succeeds and makes the folder.
    EXPECT_EQ(setup::prepareDataDirectory(data, QString()), QString());
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/bvuninst.dlm")));
}

// What a person eats is health data: a new data folder is the owner's alone,
// whatever the umask; an existing folder keeps the mode its owner gave it.
TEST_F(DataDirectory, ANewFolderIsPrivateAndAnExistingOneKeepsItsMode)
{
    const QString made = dir.filePath(QStringLiteral("share/brevalon"));
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    // The existing folder is given mode 0755 before the call; the check afterwards shows
    // prepareDataDirectory does not tighten it.
    Unprivileged::openUp(open, 0755);
    // With the umask at 0, a new folder would get every bit the code asks for, so a result of 0700
    // must come from the code itself; the old umask is put back after both calls.
    const mode_t umaskBefore = ::umask(0);
    EXPECT_EQ(setup::prepareDataDirectory(made, reference), QString());
    EXPECT_EQ(setup::prepareDataDirectory(open, reference), QString());
    ::umask(umaskBefore);
    const auto mode = [](const QString& path) {
        struct stat st{};
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits; a failed stat gives 0, which matches neither expectation.
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    EXPECT_EQ(mode(made), 0700u);
    EXPECT_EQ(mode(open), 0755u);
}

TEST_F(DataDirectory, ProblemsAreToldAndLeaveNoHalfFile)
{
    const QString file = dir.filePath(QStringLiteral("brevalon"));
    // A plain file stands where the data folder should be, and the message names that case.
    write(file, "x");
    EXPECT_TRUE(setup::prepareDataDirectory(file, reference).contains(QStringLiteral("is a file, not a folder")));

    // The parent brevalon is that plain file, so the folder beneath it cannot be made.
    EXPECT_TRUE(setup::prepareDataDirectory(dir.filePath(QStringLiteral("brevalon/data")), reference)
                    .contains(QStringLiteral("could not create its data folder")));

    const QString data = dir.filePath(QStringLiteral("data"));
    // The folder can be made, but the reference does not exist; the message names the read, and no
    // partial bvuninst.dlm may be left behind.
    EXPECT_TRUE(setup::prepareDataDirectory(data, dir.filePath(QStringLiteral("missing.dlm")))
                    .contains(QStringLiteral("could not read its reference food list")));
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/bvuninst.dlm")));
}

TEST_F(DataDirectory, AFolderThatCannotBeWrittenIsToldAndLeftEmpty)
{
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    Unprivileged::openUp(dir.path());
    // The locked folder gets mode 0555, which has no write bit, so both copying into it and making
    // a folder inside it must fail.
    Unprivileged::openUp(locked, 0555);
    Unprivileged nobody;
    EXPECT_TRUE(setup::prepareDataDirectory(locked, reference)
                    .contains(QStringLiteral("could not copy its reference food list")));
    EXPECT_TRUE(setup::prepareDataDirectory(locked + QStringLiteral("/brevalon"), reference)
                    .contains(QStringLiteral("could not create its data folder")));
    // After both failed calls the folder holds nothing, hidden entries included, so a failed copy
    // leaves no partial file.
    EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
