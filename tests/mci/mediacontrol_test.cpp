/*
 * Drives mci::MediaControl with command strings through send and checks what it asks of a
 * recording backend. The backend is asked to open or close the output, load or free media, and
 * play or stop them. The fixture writes real wave and MIDI files because the control checks a file
 * before reaching the backend; the bad-file test leaves the log empty. Each test compares the
 * exact order of log entries, so that order is what these tests pin down.
 */
#include "mci/mediacontrol.h"

#include "testmedia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the command layer asks of its backend.
class FakeBackend : public mci::Backend {
public:
    // Each FakeMedia holds a reference to this vector and appends to it, including from its
    // destructor.
    std::vector<std::string> log;
    // Also decides the device count, 1 or 0, so one switch models a machine with or without an
    // output.
    bool outputWorks = true;
    bool loadWorks = true;

    unsigned outputDeviceCount() override { return outputWorks ? 1 : 0; }
    bool openOutput() override
    {
        log.push_back(outputWorks ? "output open" : "output refused");
        return outputWorks;
    }
    void closeOutput() override { log.push_back("output closed"); }

    std::unique_ptr<mci::Media> load(mci::DeviceType, const std::string& file, mci::Error& error) override
    {
        // Only the file name is logged, so entries do not depend on the temporary directory's
        // path.
        const std::string name = std::filesystem::path(file).filename().string();
        if (!loadWorks) {
            // Failure is reported both by the error out-parameter and by returning nullptr.
            error = mci::kInvalidFile;
            log.push_back("load refused " + name);
            return nullptr;
        }
        log.push_back("load " + name);
        return std::make_unique<FakeMedia>(log, name);
    }

private:
    class FakeMedia : public mci::Media {
    public:
        FakeMedia(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
        // Logging on destruction shows in the log exactly when the control drops a media object.
        ~FakeMedia() override { log_.push_back("free " + name_); }
        void play() override
        {
            log_.push_back("play " + name_);
            playing_ = true;
        }
        void stop() override
        {
            log_.push_back("stop " + name_);
            playing_ = false;
        }
        bool playing() const override { return playing_; }

    private:
        std::vector<std::string>& log_;
        std::string name_;
        bool playing_ = false;
    };
};

class MediaControlTest : public ::testing::Test {
protected:
    MediaControlTest()
    {
        testmedia::writeWave(dir / "a.wav", 1000, 0.05);
        testmedia::writeWave(dir / "b.wav", 1000, 0.05);
        testmedia::writeMidi(dir / "c.mid", 0.5);
    }

    // The path goes unquoted into the command, and a blank splits a file name into two words. So
    // the temporary directory's path must hold no spaces.
    std::string openWave(const char* file, const char* alias)
    {
        return "open waveaudio!" + (dir / file).string() + " alias " + alias;
    }

    testmedia::TempDir dir;
    FakeBackend backend;
    // Declared after backend, so it is destroyed first. Anything it frees or closes on destruction
    // is logged into a backend that still exists.
    mci::MediaControl control{backend};
};

using Log = std::vector<std::string>;

// The output opens only for the first alias. Closing "one" frees a.wav but keeps the output for
// "two". Closing "two" frees c.mid and then, with no alias left, closes the output.
TEST_F(MediaControlTest, OutputOpensWithTheFirstAliasAndClosesWithTheLast)
{
    EXPECT_EQ(control.send(openWave("a.wav", "one")), mci::kOk);
    EXPECT_EQ(control.send("open sequencer!" + (dir / "c.mid").string() + " alias two"), mci::kOk);
    EXPECT_EQ(control.send("play one"), mci::kOk);
    EXPECT_EQ(control.send("close one"), mci::kOk);
    EXPECT_EQ(control.send("stop two"), mci::kOk);
    EXPECT_EQ(control.send("close two"), mci::kOk);
    EXPECT_EQ(backend.log, (Log{"output open", "load a.wav", "load c.mid", "play a.wav", "free a.wav", "stop c.mid",
                                "free c.mid", "output closed"}));
    EXPECT_EQ(control.openCount(), 0u);
}

TEST_F(MediaControlTest, AliasesIgnoreCaseAndAreUniqueInTheTable)
{
    ASSERT_EQ(control.send(openWave("a.wav", "Sound")), mci::kOk);
    // The duplicate is refused before the backend is asked anything: no second load and no extra
    // output open appear in the log.
    EXPECT_EQ(control.send(openWave("b.wav", "SOUND")), mci::kDuplicateAlias);
    EXPECT_EQ(control.send("play sound"), mci::kOk);
    EXPECT_TRUE(control.isOpen("sOuNd"));
    EXPECT_EQ(backend.log, (Log{"output open", "load a.wav", "play a.wav"}));
}

TEST_F(MediaControlTest, StatusAnswersWhetherTheAliasPlays)
{
    ASSERT_EQ(control.send(openWave("a.wav", "sound")), mci::kOk);
    std::string mode;
    EXPECT_EQ(control.send("status sound mode", &mode), mci::kOk);
    EXPECT_EQ(mode, "stopped");
    control.send("play sound");
    EXPECT_EQ(control.send("status sound mode", &mode), mci::kOk);
    EXPECT_EQ(mode, "playing");
}

TEST_F(MediaControlTest, CommandsOnAnAliasThatIsNotOpenFailAndChangeNothing)
{
    // An alias that is not open gives kInvalidDeviceName for every verb, with no backend call at
    // all.
    for (const char* command : {"play midi", "stop midi", "close midi", "status midi mode"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(control.send(command), mci::kInvalidDeviceName);
    }
    EXPECT_TRUE(backend.log.empty());
}

// A missing file gives kFileNotFound. Text bytes, or a wave opened as sequencer, give
// kInvalidFile. All of this is decided before the backend, so nothing is logged and no alias is
// kept.
TEST_F(MediaControlTest, BadFilesNeverStartTheOutput)
{
    testmedia::writeBytes(dir / "text.mid", {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'});
    EXPECT_EQ(control.send(openWave("missing.wav", "sound")), mci::kFileNotFound);
    EXPECT_EQ(control.send("open sequencer!" + (dir / "text.mid").string() + " alias midi"), mci::kInvalidFile);
    EXPECT_EQ(control.send("open sequencer!" + (dir / "a.wav").string() + " alias midi"), mci::kInvalidFile);
    EXPECT_TRUE(backend.log.empty());
    EXPECT_EQ(control.openCount(), 0u);
}

TEST_F(MediaControlTest, AFailedOpenLeavesNoAliasAndNoOutput)
{
    backend.outputWorks = false;
    // With no output, the error depends on device type: kWaveOutputsUnsuitable for waveaudio,
    // kSeqNoMidiPresent for sequencer.
    EXPECT_EQ(control.send(openWave("a.wav", "sound")), mci::kWaveOutputsUnsuitable);
    EXPECT_EQ(control.send("open sequencer!" + (dir / "c.mid").string() + " alias midi"), mci::kSeqNoMidiPresent);

    backend.outputWorks = true;
    backend.loadWorks = false;
    // Here the output opens but the load fails, so the output is closed again because no alias
    // holds it.
    EXPECT_EQ(control.send(openWave("a.wav", "sound")), mci::kInvalidFile);
    EXPECT_EQ(control.openCount(), 0u);
    EXPECT_EQ(backend.log,
              (Log{"output refused", "output refused", "output open", "load refused a.wav", "output closed"}));
}

TEST_F(MediaControlTest, AFailedLoadKeepsTheOutputOtherAliasesUse)
{
    ASSERT_EQ(control.send(openWave("a.wav", "one")), mci::kOk);
    backend.loadWorks = false;
    // Unlike the previous test, "one" still holds the output, so the failed load of b.wav closes
    // nothing.
    EXPECT_EQ(control.send(openWave("b.wav", "two")), mci::kInvalidFile);
    EXPECT_EQ(backend.log, (Log{"output open", "load a.wav", "load refused b.wav"}));
    EXPECT_TRUE(control.isOpen("one"));
}

TEST(MediaControl, ClosesWhatIsStillOpenWhenItGoes)
{
    testmedia::TempDir dir;
    testmedia::writeWave(dir / "a.wav", 1000, 0.05);
    FakeBackend backend;
    {
        // The inner scope ends the control, and its destructor frees a.wav before closing the
        // output.
        mci::MediaControl control(backend);
        ASSERT_EQ(control.send("open waveaudio!" + (dir / "a.wav").string() + " alias sound"), mci::kOk);
    }
    EXPECT_EQ(backend.log, (Log{"output open", "load a.wav", "free a.wav", "output closed"}));
}

} // namespace
