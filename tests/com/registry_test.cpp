/*
 * Tests the text registry: com::reg::Tree is an in-memory key tree whose key and value names
 * compare without case, serialize writes it as a REGEDIT4 file under HKEY_CLASSES_ROOT, and parse
 * reads one back. Parse returns an empty result on success and otherwise an error naming a line,
 * which the malformed-input tests check against the expected line numbers. load reads the registry
 * file and update applies a callback to the loaded tree and stores it. The file tests run under
 * the TempRegistry fixture and check that a failed or refused update leaves the file as it was,
 * that folders it makes get mode 0700, and that forked writers and readers neither lose keys nor
 * see a partial file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <com/registry.h>

#include <fstream>
#include <sstream>

#include "TempRegistry.h"

using com::reg::Tree;
using com::reg::Value;

TEST(RegText, RoundTrip)
{
    Tree t;
    t.setString("CLSID\\{X}", "", "Karvo1 Control");
    t.setString("CLSID\\{X}\\InprocServer32", "", "/opt/lib/lib karvo.so");
    t.setString("CLSID\\{X}\\InprocServer32", "ThreadingModel", "Apartment");
    // Numbers are written as dword values with eight hex digits, as the find below expects.
    t.setValue("CLSID\\{X}", "Count", Value::number(0x20191));
    // Quotes, backslashes and a newline in both the value name and the data must survive the round
    // trip.
    t.setString("Odd", "quote\"and\\slash", "a\"b\\c\nd");
    // A key with no values is still written and read back.
    t.createKey("CLSID\\{X}\\Control");
    // A value on the root itself is written under the bare [HKEY_CLASSES_ROOT] header, before any
    // subkey.
    t.setString("", "RootValue", "kept");
    std::string text = com::reg::serialize(t);
    EXPECT_EQ(text.rfind("REGEDIT4\n\n[HKEY_CLASSES_ROOT]\n\"RootValue\"=\"kept\"\n", 0), 0u) << text;
    EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\CLSID\\{X}\\InprocServer32]\n@=\"/opt/lib/lib karvo.so\"\n"
                        "\"ThreadingModel\"=\"Apartment\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\"Count\"=dword:00020191"), std::string::npos);
    Tree back;
    // An empty result means the parse succeeded.
    ASSERT_FALSE(com::reg::parse(text, back));
    EXPECT_EQ(com::reg::serialize(back), text);
    // The value name and key are looked up in a different case than they were written.
    EXPECT_EQ(back.string("Odd", "QUOTE\"AND\\SLASH"), "a\"b\\c\nd");
    EXPECT_TRUE(back.exists("clsid\\{x}\\control"));
}

TEST(RegText, KeysCompareWithoutCase)
{
    Tree t;
    t.setString("CLSID\\{AB}", "", "one");
    // The same path in another case names the same key, so this overwrites "one" instead of adding
    // a second key.
    t.setString("clsid\\{ab}", "", "two");
    EXPECT_EQ(t.subkeys("").size(), 1u);
    EXPECT_EQ(t.string("CLSID\\{AB}"), "two");
    // Deleting a parent removes its whole subtree; a second delete of the same key reports false.
    EXPECT_TRUE(t.deleteKey("Clsid"));
    EXPECT_FALSE(t.exists("CLSID\\{AB}"));
    EXPECT_FALSE(t.deleteKey("CLSID"));
}

TEST(RegText, ImportsDeletionsAndComments)
{
    Tree t;
    // Covers CRLF line ends, ';' comment lines, "v"=- to delete a value and [-key] to delete a
    // key, each applied in file order.
    ASSERT_FALSE(com::reg::parse("REGEDIT4\r\n\r\n; a comment\r\n[HKEY_CLASSES_ROOT\\A\\B]\r\n@=\"x\"\r\n"
                                 "\"v\"=\"y\"\r\n\"v\"=-\r\n[HKEY_CLASSES_ROOT\\C]\r\n[-HKEY_CLASSES_ROOT\\C]\r\n",
                                 t));
    EXPECT_EQ(t.string("A\\B"), "x");
    EXPECT_FALSE(t.value("A\\B", "v"));
    EXPECT_FALSE(t.exists("C"));
}

// A file saved by an editor that starts it with a UTF-8 byte-order mark
// reads as the same file without it, whatever its line ends.
TEST(RegText, AByteOrderMarkAtTheStartIsSkipped)
{
    const std::string body = "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\A]\n@=\"x\"\n\"v\"=dword:00000010\n";
    Tree plain;
    ASSERT_FALSE(com::reg::parse(body, plain));
    std::string crlf;
    for (char c : body)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const std::string& text : {body, crlf}) {
        Tree t;
        // The three bytes are the UTF-8 byte-order mark; both LF and CRLF bodies must give the
        // same tree as the plain body.
        const auto err = com::reg::parse("\xEF\xBB\xBF" + text, t);
        ASSERT_FALSE(err) << err->line << ": " << err->message;
        EXPECT_EQ(com::reg::serialize(t), com::reg::serialize(plain));
        EXPECT_EQ(t.string("A"), "x");
    }
}

TEST(RegText, MalformedFilesNameTheLine)
{
    struct Case {
        const char* text;
        int line;
    } cases[] = {
        {"", 1},
        {"REGEDIT5\n", 1},
        {"REGEDIT4\n@=\"x\"\n", 2},
        {"REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software]\n", 3},
        {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A\n", 2},
        {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n@=\"unterminated\n", 3},
        {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"v\"=dword:123456789\n", 3},
        {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"v\"=dword:xyz\n", 3},
        {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"v\"=hex:01,02\n", 3},
        {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n\"v\"\"x\"\n", 3},
        {"REGEDIT4\n[HKEY_CLASSES_ROOT\\A]\n@=\"x\" trailing\n", 3},
        {"REGEDIT4\n[HKEY_CLASSES_ROOTX]\n", 2},
    };
    for (const Case& c : cases) {
        Tree t;
        auto err = com::reg::parse(c.text, t);
        ASSERT_TRUE(err) << c.text;
        EXPECT_EQ(err->line, c.line) << c.text << ": " << err->message;
    }
}

// Nesting is bounded when a file is read, and a tree built deeper through
// the interface is still copied and freed without recursion.
TEST(RegText, DeepNesting)
{
    auto nested = [](std::size_t depth) {
        std::string key = "HKEY_CLASSES_ROOT";
        for (std::size_t i = 0; i < depth; ++i)
            key += "\\k";
        return "REGEDIT4\n\n[" + key + "]\n@=\"deep\"\n";
    };
    Tree ok;
    // Exactly kMaxDepth levels are accepted, and allKeys counts every key on the path, giving
    // kMaxDepth keys.
    ASSERT_FALSE(com::reg::parse(nested(Tree::kMaxDepth), ok));
    EXPECT_EQ(ok.allKeys().size(), Tree::kMaxDepth);
    for (std::size_t depth : {Tree::kMaxDepth + 1, std::size_t(400000)}) {
        Tree t;
        auto err = com::reg::parse(nested(depth), t);
        ASSERT_TRUE(err) << depth;
        EXPECT_EQ(err->line, 3);
        EXPECT_NE(err->message.find("deeper"), std::string::npos) << err->message;
    }

    Tree deep;
    std::string path = "k";
    for (int i = 1; i < 200000; ++i)
        path += "\\k";
    // setString builds all 200,000 levels without the depth limit that applies when a file is
    // read.
    deep.setString(path, "", "bottom");
    Tree copy = deep;
    EXPECT_EQ(copy.string(path), "bottom");
    EXPECT_TRUE(copy.deleteKey("k"));
}

// The TempRegistry fixture supplies registryFile(), the file that load and update use here.
class RegFile : public TempRegistry {};

TEST_F(RegFile, MissingFileIsEmptyAndUpdateCreatesIt)
{
    Tree t;
    // A registry file that does not exist loads as an empty tree, not as an error.
    EXPECT_EQ(com::reg::load(t), S_OK);
    EXPECT_TRUE(t.allKeys().empty());
    EXPECT_EQ(com::reg::update([](Tree& t) {
                  t.setString("A", "", "1");
                  return S_OK;
              }),
              S_OK);
    std::ifstream in(registryFile());
    std::stringstream ss;
    ss << in.rdbuf();
    // The written file holds exactly the header, the key, its default value and a closing blank
    // line.
    EXPECT_EQ(ss.str(), "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\A]\n@=\"1\"\n\n");
}

// The registry names the programs a person uses: folders it makes are the
// owner's alone, whatever the umask; a folder that exists keeps its mode.
TEST(RegFolder, MadeForTheOwnerOnlyAndAnExistingOneLeftAlone)
{
    support::TempDir top;
    // With the umask cleared, a 0700 mode below can only come from the code itself; the old umask
    // is restored before the checks.
    const mode_t umaskBefore = ::umask(0);
    {
        // Both "made" and "brevalon-com" are missing beforehand, so update has to create two
        // levels.
        support::TempRegistry registry(top / "made" / "brevalon-com");
        EXPECT_EQ(com::reg::update([](Tree& t) {
                      t.setString("A", "", "1");
                      return S_OK;
                  }),
                  S_OK);
    }
    std::filesystem::create_directory(top / "open");
    ::chmod((top / "open").c_str(), 0755);
    {
        support::TempRegistry registry(top / "open");
        // Even an update that changes nothing must leave an existing folder's mode at 0755.
        EXPECT_EQ(com::reg::update([](Tree&) { return S_OK; }), S_OK);
    }
    ::umask(umaskBefore);
    const auto mode = [&](const std::filesystem::path& p) {
        struct stat st{};
        return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    };
    EXPECT_EQ(mode(top / "made"), 0700u);
    EXPECT_EQ(mode(top / "made" / "brevalon-com"), 0700u);
    EXPECT_EQ(mode(top / "open"), 0755u);
}

TEST_F(RegFile, FailedChangeWritesNothing)
{
    // The callback changes the tree and then fails; update returns its HRESULT and stores nothing.
    EXPECT_EQ(com::reg::update([](Tree& t) {
                  t.setString("A", "", "1");
                  return E_FAIL;
              }),
              E_FAIL);
    Tree t;
    com::reg::load(t);
    EXPECT_FALSE(t.exists("A"));
}

TEST_F(RegFile, MalformedFileIsReportedAndKept)
{
    {
        std::ofstream out(registryFile());
        out << "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\A]\ngarbage\n";
    }
    std::string error;
    Tree t;
    // The error names the file line: ":4:" is the "garbage" line.
    EXPECT_EQ(com::reg::load(t, &error), ERROR_INVALID_DATA_HR);
    EXPECT_NE(error.find(":4:"), std::string::npos) << error;
    // update refuses to start from a file it cannot parse, and the bytes below show the file was
    // not replaced.
    EXPECT_EQ(com::reg::update([](Tree&) { return S_OK; }, &error), ERROR_INVALID_DATA_HR);
    std::ifstream in(registryFile());
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\A]\ngarbage\n");
}

TEST_F(RegFile, ConcurrentWritersLoseNothing)
{
    constexpr int kProcs = 4, kEach = 25;
    // Four child processes each add 25 keys with distinct names, so 100 keys must be present if no
    // update overwrites another's work.
    for (int p = 0; p < kProcs; ++p) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int i = 0; i < kEach; ++i) {
                HRESULT hr = com::reg::update([&](Tree& t) {
                    t.setString("K" + std::to_string(p) + "_" + std::to_string(i), "", "v");
                    return S_OK;
                });
                // _exit skips the atexit handlers and static destructors the child shares with the
                // test runner, and the exit code carries the result to the parent.
                if (FAILED(hr))
                    ::_exit(1);
            }
            ::_exit(0);
        }
    }
    for (int p = 0; p < kProcs; ++p) {
        int status = 0;
        ::wait(&status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Tree t;
    ASSERT_EQ(com::reg::load(t), S_OK);
    EXPECT_EQ(t.subkeys("").size(), static_cast<size_t>(kProcs * kEach));
}

// A reader never sees a file half written: each change lands by rename, so
// every load while another process writes succeeds and has every key.
TEST_F(RegFile, ReadersNeverSeeAWriteInProgress)
{
    constexpr std::size_t kGroups = 40, kEach = 50; // 2,000 keys and their 40 parents
    // 2,000 leaf keys plus their 40 group parents, so 2,040 keys are present in every complete
    // load.
    constexpr std::size_t kKeys = kGroups * kEach + kGroups;
    constexpr int kChanges = 200;
    auto key = [](std::size_t i) { return "Group" + std::to_string(i % kGroups) + "\\Key" + std::to_string(i); };
    ASSERT_EQ(com::reg::update([&](Tree& t) {
                  for (std::size_t i = 0; i < kGroups * kEach; ++i)
                      t.setString(key(i), "Value", "some text");
                  return S_OK;
              }),
              S_OK);
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        for (int i = 0; i < kChanges; ++i) {
            HRESULT hr = com::reg::update([&](Tree& t) {
                // Only values change, so the key count stays at kKeys while the writer runs.
                t.setString(key(std::size_t(i)), "Value", "changed " + std::to_string(i));
                return S_OK;
            });
            if (FAILED(hr))
                ::_exit(1);
        }
        ::_exit(0);
    }
    int loads = 0, failures = 0, short_ = 0, status = 0;
    // WNOHANG returns 0 while the writer runs; once it returns the writer's pid, status holds its
    // exit code for the check below.
    while (::waitpid(writer, &status, WNOHANG) == 0) {
        Tree t;
        ++loads;
        if (com::reg::load(t) != S_OK)
            ++failures;
        else if (t.allKeys().size() < kKeys)
            ++short_;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(failures, 0) << "of " << loads << " loads";
    EXPECT_EQ(short_, 0) << "of " << loads << " loads";
    // At least two loads show that reading actually overlapped with writing.
    EXPECT_GT(loads, 1);
}
