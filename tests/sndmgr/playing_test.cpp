// What the sound manager plays, heard through SDL's "disk" audio driver.
#include "component.h"

#include "com/bstr.h"
#include "mci/winmm.h"

namespace {

using testmedia::DiskOutput;

class Playing : public ComponentTest {
protected:
    // The output file is chosen before any manager object exists. The waves last ten seconds, long
    // enough to outlast every measurement; amplitudes 3000 and 20000 let peaks tell them apart.
    Playing()
    {
        testmedia::useDiskAudio(outputFile);
        testmedia::writeWave(dir / "long.wav", 3000, 10);
        testmedia::writeWave(dir / "loud.wav", 20000, 10);
        testmedia::writeMidi(dir / "organ.mid", 10);
    }

    // The peak of a window of output that starts well after everything done so far.
    int peakFromNow() const
    {
        // The window starts kLatencyBytes past the current end, so it covers only audio produced
        // after the previous call. The peak is taken once kWindowBytes more have been written.
        return output.peakWhenWritten(output.size() + DiskOutput::kLatencyBytes, DiskOutput::kWindowBytes);
    }

    // A device of the test's own keeps the output open once the manager has closed its devices.
    void keepOutputOpen()
    {
        // An amplitude of 1 makes this device all but silent, so later peaks come from the
        // manager's sound.
        testmedia::writeWave(dir / "keep.wav", 1, 1);
        // The "waveaudio!file" form names both the device type and the file. The fixture teardown
        // closes the "keep" alias.
        const std::string command = "open waveaudio!" + (dir / "keep.wav").string() + " alias keep";
        ASSERT_EQ(mciSendStringA(command.c_str(), nullptr, 0, nullptr), 0u);
    }

    std::string file(const char* name) const { return (dir / name).string(); }

    // outputFile must be declared before output, which is built from it, because members are
    // constructed in declaration order.
    std::filesystem::path outputFile = dir / "heard.raw";
    DiskOutput output{outputFile};
};

TEST_F(Playing, IsSoundCardSeesTheDriversDevice)
{
    VARIANT_BOOL card = 0;
    ASSERT_EQ(createManager()->IsSoundCard(&card), S_OK);
    EXPECT_EQ(card, VARIANT_TRUE);
}

TEST_F(Playing, AWaveIsHeardUntilStopped)
{
    // The test's own device keeps output being written after the stop, so a peak of 0 shows
    // silence rather than a stream that ended.
    keepOutputOpen();
    auto manager = createManager();
    ASSERT_EQ(playWave(manager.get(), file("long.wav")), VARIANT_TRUE);
    // While the wave plays, the peak of new output equals its amplitude exactly.
    EXPECT_EQ(peakFromNow(), 3000);

    ASSERT_EQ(manager->StopWaveFile(), S_OK);
    EXPECT_EQ(peakFromNow(), 0);
    EXPECT_FALSE(aliasOpen("sound"));
}

TEST_F(Playing, AMidiFileIsHeardUntilStopped)
{
    keepOutputOpen();
    auto manager = createManager();
    ASSERT_EQ(playMidi(manager.get(), file("organ.mid")), VARIANT_TRUE);
    EXPECT_GT(peakFromNow(), 100);

    ASSERT_EQ(manager->StopMidiFile(), S_OK);
    EXPECT_EQ(peakFromNow(), 0);
    EXPECT_FALSE(aliasOpen("midi"));
}

TEST_F(Playing, ASecondWaveReplacesTheFirst)
{
    auto manager = createManager();
    ASSERT_EQ(playWave(manager.get(), file("loud.wav")), VARIANT_TRUE);
    ASSERT_GT(peakFromNow(), 0);
    // Exactly 3000 shows the loud wave was stopped, not mixed with the new one.
    ASSERT_EQ(playWave(manager.get(), file("long.wav")), VARIANT_TRUE);
    // Both together would reach 23000.
    EXPECT_EQ(peakFromNow(), 3000);
}

TEST_F(Playing, StoppingTheMidiFileLeavesTheWavePlaying)
{
    auto manager = createManager();
    ASSERT_EQ(playWave(manager.get(), file("long.wav")), VARIANT_TRUE);
    ASSERT_EQ(playMidi(manager.get(), file("organ.mid")), VARIANT_TRUE);
    // The organ mixed over the wave moves the peak away from the wave's 3000.
    ASSERT_NE(peakFromNow(), 3000); // the organ is heard too

    ASSERT_EQ(manager->StopMidiFile(), S_OK);
    EXPECT_EQ(peakFromNow(), 3000); // the wave, sample for sample, and nothing else
}

TEST_F(Playing, StoppingTheWaveLeavesTheMidiFilePlaying)
{
    auto manager = createManager();
    ASSERT_EQ(playMidi(manager.get(), file("organ.mid")), VARIANT_TRUE);
    ASSERT_EQ(playWave(manager.get(), file("loud.wav")), VARIANT_TRUE);
    // With the 20000 wave mixed over the organ, the peak is at least 20000.
    ASSERT_GE(peakFromNow(), 20000);

    ASSERT_EQ(manager->StopWaveFile(), S_OK);
    const int peak = peakFromNow();
    EXPECT_GT(peak, 100);   // the organ goes on
    EXPECT_LT(peak, 20000); // without the wave
}

TEST_F(Playing, StopAllEndsBothAndEveryObjectSharesTheDevices)
{
    auto first = createManager();
    auto second = createManager();
    ASSERT_EQ(playWave(first.get(), file("long.wav")), VARIANT_TRUE);
    ASSERT_EQ(playMidi(first.get(), file("organ.mid")), VARIANT_TRUE);
    // The devices belong to the process under shared aliases, not to the object that opened them.
    first.reset(); // releasing the object stops nothing
    EXPECT_TRUE(aliasOpen("sound"));
    EXPECT_TRUE(aliasOpen("midi"));

    // A different object closes them, so StopAll acts on the aliases whichever object opened them.
    ASSERT_EQ(second->StopAll(), S_OK);
    EXPECT_FALSE(aliasOpen("sound"));
    EXPECT_FALSE(aliasOpen("midi"));
}

TEST_F(Playing, StopAllWithNothingOpenChangesNothing)
{
    keepOutputOpen();
    ASSERT_EQ(createManager()->StopAll(), S_OK);
    // StopAll closes only the manager's aliases; the test's "keep" device stays open.
    EXPECT_TRUE(aliasOpen("keep"));
    EXPECT_FALSE(aliasOpen("sound"));
    EXPECT_FALSE(aliasOpen("midi"));
    EXPECT_EQ(peakFromNow(), 0);
}

TEST_F(Playing, FilesThatCannotPlayReturnFalseAndLeaveNothingOpen)
{
    // This file is a valid wave, so its refusal comes only from the blank in its name.
    testmedia::writeWave(dir / "with blank.wav", 3000, 1);
    // A name with a trailing blank next to the same name without it.
    testmedia::writeWave(dir / "tone.wav", 3000, 1);
    testmedia::writeWave(dir / "tone.wav ", 3000, 1);
    // Nine bytes of plain text that are neither a wave nor a MIDI file.
    testmedia::writeBytes(dir / "notes.txt", {'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't'});
    // A directory that has a wave file's extension.
    std::filesystem::create_directory(dir / "folder.wav");
    // Cut at the NUL, this name would be long.wav, which plays. A False result therefore shows the
    // whole name was checked.
    const std::string withNul = file("long.wav") + std::string(1, '\0') + "x";

    struct Case {
        const char* what;
        bool wave;
        std::string name;
    };
    const Case cases[] = {
        {"missing wave", true, file("missing.wav")},
        {"missing MIDI", false, file("missing.mid")},
        {"blank in the name", true, file("with blank.wav")},
        {"trailing blank", true, file("tone.wav ")},
        {"neither format as wave", true, file("notes.txt")},
        {"neither format as MIDI", false, file("notes.txt")},
        {"a wave file as MIDI", false, file("long.wav")},
        {"a MIDI file as wave", true, file("organ.mid")},
        {"a directory", true, file("folder.wav")},
        {"empty name", true, ""},
        {"NUL inside the name", true, withNul},
    };
    auto manager = createManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.wave ? playWave(manager.get(), c.name) : playMidi(manager.get(), c.name), VARIANT_FALSE);
        // Both aliases are checked after every case, so a leaked device is pinned to the case that
        // opened it.
        EXPECT_FALSE(aliasOpen("sound"));
        EXPECT_FALSE(aliasOpen("midi"));
    }
}

TEST_F(Playing, AFailedPlayHasAlreadyStoppedWhatPlayedBefore)
{
    auto manager = createManager();
    ASSERT_EQ(playMidi(manager.get(), file("organ.mid")), VARIANT_TRUE);
    // The failed play still closed the organ that was playing: a play closes its alias before it
    // tries the new file.
    EXPECT_EQ(playMidi(manager.get(), file("missing.mid")), VARIANT_FALSE);
    EXPECT_FALSE(aliasOpen("midi"));
}

TEST_F(Playing, NullResultPointersAreRefused)
{
    auto manager = createManager();
    com::Bstr name(com::fromUtf8(file("long.wav")));
    // Each call must fail with E_POINTER and open no device.
    EXPECT_EQ(manager->IsSoundCard(nullptr), E_POINTER);
    EXPECT_EQ(manager->PlayWaveFile(name.get(), nullptr), E_POINTER);
    EXPECT_EQ(manager->PlayMidiFile(name.get(), nullptr), E_POINTER);
    EXPECT_FALSE(aliasOpen("sound"));
}

class NoSoundCard : public ComponentTest {
protected:
    // Set in the constructor, before any manager object is created.
    NoSoundCard() { testmedia::useNoAudio(); }
};

TEST_F(NoSoundCard, IsSoundCardIsFalseAndNothingPlays)
{
    testmedia::writeWave(dir / "tone.wav", 3000, 1);
    testmedia::writeMidi(dir / "organ.mid", 1);
    auto manager = createManager();
    // Starts at 1, which is neither True nor False, so the test sees that the call wrote False.
    VARIANT_BOOL card = 1;
    ASSERT_EQ(manager->IsSoundCard(&card), S_OK);
    EXPECT_EQ(card, VARIANT_FALSE);
    EXPECT_EQ(playWave(manager.get(), (dir / "tone.wav").string()), VARIANT_FALSE);
    EXPECT_EQ(playMidi(manager.get(), (dir / "organ.mid").string()), VARIANT_FALSE);
    EXPECT_FALSE(aliasOpen("sound"));
    EXPECT_FALSE(aliasOpen("midi"));
}

} // namespace
