// The entry points over real SDL audio: the "dummy" driver stands for a
// machine without sound hardware, the "disk" driver records what would be heard.
#include "mci/errors.h"
#include "mci/winmm.h"

#include "testmedia.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The answer text is discarded; callers see only the returned code.
std::uint32_t send(const std::string& command)
{
    char answer[128];
    return mciSendStringA(command.c_str(), answer, sizeof answer, nullptr);
}

TEST(NoSoundHardware, CountsNoDeviceAndOpensNothing)
{
    testmedia::TempDir dir;
    testmedia::writeWave(dir / "tone.wav", 3000, 0.2);
    testmedia::writeMidi(dir / "note.mid", 0.5);
    // The dummy driver gives zero devices. Each open then fails with its device type's own code,
    // leaving no alias for the closes to find.
    testmedia::useNoAudio();

    EXPECT_EQ(waveOutGetNumDevs(), 0u);
    EXPECT_EQ(send("open waveaudio!" + (dir / "tone.wav").string() + " alias sound"), mci::kWaveOutputsUnsuitable);
    EXPECT_EQ(send("open sequencer!" + (dir / "note.mid").string() + " alias midi"), mci::kSeqNoMidiPresent);
    EXPECT_EQ(send("close sound"), mci::kInvalidDeviceName);
    EXPECT_EQ(send("close midi"), mci::kInvalidDeviceName);
}

class DiskAudio : public ::testing::Test {
protected:
    // Members are built before this body runs, with dir first, then outputFile inside it, then
    // output on that file. The driver is chosen before any test body opens audio.
    DiskAudio() { testmedia::useDiskAudio(outputFile); }
    ~DiskAudio() override
    {
        // Closes every alias the tests use so no output stays open into the next test. The codes
        // are ignored because not every test opens all three.
        for (const char* alias : {"sound", "midi", "keep"})
            send(std::string("close ") + alias);
    }

    std::string open(const char* type, const char* file, const char* alias)
    {
        return std::string("open ") + type + "!" + (dir / file).string() + " alias " + alias;
    }

    // The peak of a window of output that starts well after everything sent so far.
    int peakFromNow() const
    {
        // The window starts kLatencyBytes past the present size, so output mixed before the last
        // command is not counted; it then spans about a quarter second.
        return output.peakWhenWritten(output.size() + testmedia::DiskOutput::kLatencyBytes,
                                      testmedia::DiskOutput::kWindowBytes);
    }

    testmedia::TempDir dir;
    std::filesystem::path outputFile = dir / "heard.raw";
    testmedia::DiskOutput output{outputFile};
};

TEST_F(DiskAudio, CountsTheDriversDevice) { EXPECT_GE(waveOutGetNumDevs(), 1u); }

TEST_F(DiskAudio, PlayedWaveIsHeardUntilStopped)
{
    testmedia::writeWave(dir / "tone.wav", 3000, 10);
    testmedia::writeWave(dir / "other.wav", 3000, 1);
    // A second alias keeps the output open once the tone is stopped.
    ASSERT_EQ(send(open("waveaudio", "other.wav", "keep")), mci::kOk);
    // "keep" was opened first, so the output keeps running after "sound" stops and is closed. The
    // file goes on growing with silence, and peakFromNow gives 0 instead of -1.
    ASSERT_EQ(send(open("waveaudio", "tone.wav", "sound")), mci::kOk);
    EXPECT_EQ(peakFromNow(), 0);

    ASSERT_EQ(send("play sound"), mci::kOk);
    // The square wave reaches the file sample for sample, so its peak is exactly the amplitude,
    // 3000.
    EXPECT_EQ(peakFromNow(), 3000);

    ASSERT_EQ(send("stop sound"), mci::kOk);
    EXPECT_EQ(peakFromNow(), 0);
    EXPECT_EQ(send("close sound"), mci::kOk);
    EXPECT_EQ(send("close sound"), mci::kInvalidDeviceName);
}

TEST_F(DiskAudio, PlayedMidiIsHeardUntilStopped)
{
    testmedia::writeMidi(dir / "note.mid", 10);
    testmedia::writeWave(dir / "other.wav", 3000, 1);
    ASSERT_EQ(send(open("waveaudio", "other.wav", "keep")), mci::kOk);
    ASSERT_EQ(send(open("sequencer", "note.mid", "midi")), mci::kOk);

    ASSERT_EQ(send("play midi"), mci::kOk);
    // MIDI is synthesised, so only audible output is required, not an exact level.
    EXPECT_GT(peakFromNow(), 100);

    ASSERT_EQ(send("stop midi"), mci::kOk);
    EXPECT_EQ(peakFromNow(), 0);
}

TEST_F(DiskAudio, StatusFollowsTheFileToItsEnd)
{
    testmedia::writeWave(dir / "short.wav", 3000, 0.2);
    ASSERT_EQ(send(open("waveaudio", "short.wav", "sound")), mci::kOk);
    ASSERT_EQ(send("play sound"), mci::kOk);

    char mode[8];
    // "playing" needs 8 bytes with its terminator, so the 7-byte buffer below gives
    // kParamOverflow.
    EXPECT_EQ(mciSendStringA("status sound mode", mode, sizeof mode, nullptr), mci::kOk);
    EXPECT_STREQ(mode, "playing");
    char tooSmall[7];
    EXPECT_EQ(mciSendStringA("status sound mode", tooSmall, sizeof tooSmall, nullptr), mci::kParamOverflow);

    // The driver plays in real time: the file is over once enough output is written.
    ASSERT_TRUE(output.waitForSize(output.size() + testmedia::DiskOutput::kLatencyBytes + 2 * 44100 * 4 / 5));
    // The wait above covers 2*44100*4/5 = 70560 bytes, 0.4 s of output, beyond the latency margin.
    // That is twice the 0.2 s file's length, so its playing has ended.
    EXPECT_EQ(mciSendStringA("status sound mode", mode, sizeof mode, nullptr), mci::kOk);
    EXPECT_STREQ(mode, "stopped");
}

TEST_F(DiskAudio, AFileSdlCannotDecodeDoesNotOpen)
{
    // The header is right, the rest is not a wave file.
    testmedia::writeBytes(dir / "broken.wav", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E', 'j', 'u', 'n', 'k'});
    // The RIFF and WAVE tags are present but SDL cannot decode the rest, so open fails and no
    // alias is kept for play.
    EXPECT_EQ(send(open("waveaudio", "broken.wav", "sound")), mci::kInvalidFile);
    EXPECT_EQ(send("play sound"), mci::kInvalidDeviceName);
}

TEST(ErrorText, DescribesKnownCodesAndCutsToTheBuffer)
{
    char text[16];
    // A known code returns 1 and its text cut to 15 characters plus terminator. The unknown 9999
    // returns 0 and leaves an empty string.
    EXPECT_EQ(mciGetErrorStringA(mci::kFileNotFound, text, sizeof text), 1);
    EXPECT_STREQ(text, std::string(mci::errorText(mci::kFileNotFound)).substr(0, 15).c_str());
    EXPECT_EQ(mciGetErrorStringA(9999, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

} // namespace
