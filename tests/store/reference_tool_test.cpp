// The data tool's reference and import commands through its real binary.
#include "testfiles.h"
#include "tooltest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

using storetest::food;
using storetest::runTool;

// Each test gets a fresh temporary directory holding a bvuninst.dlm of six 120-byte food records,
// followed by a few stray bytes that form no record.
class ReferenceTool : public testing::Test {
protected:
    void SetUp() override
    {
        QByteArray bytes;
        for (const char* name : {"Muffin, blueberry", "Blueberries, raw", "BLUEFISH, cooked", "Hamburger, plain",
                                 "Cheeseburger", " Burgundy wine"})
            bytes += storetest::bytesOf(food(QString::fromLatin1(name), "1", "2", "3", "4", "1 cup (148 g)"));
        storetest::writeBytes(path("bvuninst.dlm"), bytes + "partial");
    }
    // -C points the tool at the temporary directory, so the tests touch no other data.
    storetest::ToolRun run(QStringList args) { return runTool(QStringList{"-C", dir.path()} + args); }
    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    // Splits the output into lines, dropping the empty piece after the final newline.
    QStringList lines(const storetest::ToolRun& r) const
    {
        QStringList out = r.out.split('\n');
        if (!out.isEmpty() && out.back().isEmpty())
            out.removeLast();
        return out;
    }
    // Record numbers start at 1, so record 4 is bytes 360 to 479 of the reference file.
    QByteArray reference(int record) const
    {
        return storetest::readBytes(path("bvuninst.dlm")).mid(qsizetype(record - 1) * 120, 120);
    }

    QTemporaryDir dir;
};

// The default order ignores case and puts " Burgundy wine", with its leading blank, first. A
// prefix is matched with its surrounding blanks trimmed, and both options match without regard to
// case.
TEST_F(ReferenceTool, ListsAsTheImportWindow)
{
    const struct {
        QStringList options;
        QStringList records;
    } cases[] = {
        {{}, {"6", "2", "3", "5", "4", "1"}},
        {{"--prefix", " blu "}, {"2", "3"}},
        {{"--contains", "burg"}, {"6", "5", "4"}},
        {{"--prefix", "ch", "--contains", "BURG"}, {"5"}},
        {{"--contains", "nothing like it"}, {}},
        // Words in any order, blanks between them of any length.
        {{"--contains", "burger cheese"}, {"5"}},
        {{"--contains", " raw   blue "}, {"2"}},
        {{"--contains", "wine burg"}, {"6"}},
        {{"--prefix", "blu", "--contains", "cooked fish"}, {"3"}},
    };
    for (const auto& c : cases) {
        const storetest::ToolRun r = run(QStringList{"reference"} + c.options);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        QStringList records;
        for (const QString& line : lines(r))
            records << line.section('\t', 0, 0);
        EXPECT_EQ(records, c.records) << c.options.join(' ').toStdString();
    }
    const QStringList all = lines(run({"reference"}));
    ASSERT_FALSE(all.isEmpty());
    // Each line is the record number, a tab, the name padded to 65, a blank, and the serving
    // padded to 35.
    EXPECT_EQ(all[0],
              "6\t" + QString(" Burgundy wine").leftJustified(65) + ' ' + QString("1 cup (148 g)").leftJustified(35));
}

TEST_F(ReferenceTool, ImportAppendsByteForByteInTheOrderGiven)
{
    const QByteArray referenceBefore = storetest::readBytes(path("bvuninst.dlm"));
    // Importing record 4 twice shows that duplicates are kept and that the order follows the
    // arguments.
    const storetest::ToolRun first = run({"import", "4", "2", "4"});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, " 3 Items transferred\n");
    EXPECT_EQ(storetest::readBytes(path("reze.dat")), reference(4) + reference(2) + reference(4)); // created

    // A second import appends after the first three records, and the reference file itself never
    // changes.
    ASSERT_EQ(run({"import", "6"}).status, 0);
    EXPECT_EQ(QFileInfo(path("reze.dat")).size(), 4 * 120);
    EXPECT_EQ(storetest::readBytes(path("reze.dat")).mid(360), reference(6));
    EXPECT_EQ(storetest::readBytes(path("bvuninst.dlm")), referenceBefore);

    // The imported foods are foods like any other.
    EXPECT_EQ(lines(run({"foods", "--prefix", "ham"})).size(), 2);
}

// A reze.dat holding one food lets the test check that no refused command appends anything.
TEST_F(ReferenceTool, BadInputIsRefusedAndNothingIsAppended)
{
    storetest::writeBytes(path("reze.dat"), storetest::bytesOf(food("Apple")));
    // One bad record refuses the whole command, so 2 is not imported beside the partial record 7.
    // Zero, negatives, non-digits and an eleven-digit number are refused too, as are missing or
    // extra arguments.
    const QList<QStringList> refused = {
        {"import", "2", "7"}, // 7 would be the partial record
        {"import", "0"},      {"import", "2", "x"},      {"import", "-1"},       {"import", "99999999999"},
        {"import"},           {"reference", "--prefix"}, {"reference", "extra"},
    };
    for (const QStringList& args : refused) {
        const storetest::ToolRun r = run(args);
        // Each refusal must give status 2, with a message on stderr and nothing on stdout.
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, QString()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(storetest::readBytes(path("reze.dat")), storetest::bytesOf(food("Apple")));
}

TEST_F(ReferenceTool, AMissingReferenceFileIsToldAndNothingIsCreated)
{
    QFile::remove(path("bvuninst.dlm"));
    for (const QStringList& args : {QStringList{"reference"}, QStringList{"import", "1"}}) {
        const storetest::ToolRun r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains("bvuninst.dlm")) << r.err.toStdString();
    }
    // When bvuninst.dlm is missing, neither command creates it or reze.dat.
    EXPECT_FALSE(QFile::exists(path("bvuninst.dlm")));
    EXPECT_FALSE(QFile::exists(path("reze.dat")));
}

TEST_F(ReferenceTool, TheShippedFileListsInFull)
{
    QFile::remove(path("bvuninst.dlm"));
    ASSERT_TRUE(QFile::copy(SHIPPED_REFERENCE, path("bvuninst.dlm")));
    const storetest::ToolRun r = run({"reference"});
    ASSERT_EQ(r.status, 0);
    const QStringList all = lines(r);
    // Integer division ignores any trailing partial record, so the listing has one line per whole
    // record.
    EXPECT_EQ(all.size(), QFileInfo(path("bvuninst.dlm")).size() / 120);
    for (const QString& line : all)
        ASSERT_EQ(line.section('\t', 1).size(), 101) << line.toStdString();
    EXPECT_FALSE(lines(run({"reference", "--prefix", "blu"})).isEmpty());
}

TEST_F(ReferenceTool, HelpNamesBothCommands)
{
    // Runs without -C.
    const storetest::ToolRun r = runTool({"--help"});
    EXPECT_TRUE(r.out.contains("reference [--prefix TEXT] [--contains TEXT]"));
    EXPECT_TRUE(r.out.contains("import RECORD..."));
}

} // namespace
