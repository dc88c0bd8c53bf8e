/*
 * Tests the media layer's two file checks: isMidiData on byte buffers built by hand, and
 * checkMediaFile on files written to a temporary directory. The byte buffers are kept small so
 * each case breaks one named field.
 */
#include "mci/mediafile.h"

#include "testmedia.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// 14 bytes: the tag, a big-endian length of 6, then format, track count and division as big-endian
// 16-bit values with zero high bytes. So each argument only reaches 0 to 255.
Bytes midiHeader(std::uint8_t format, std::uint8_t tracks, std::uint8_t division)
{
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, format, 0, tracks, 0, division};
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The length 4 covers exactly the four bytes after it: a zero delta time and the end-of-track meta
// event.
const Bytes kTrack = {'M', 'T', 'r', 'k', 0, 0, 0, 4, 0x00, 0xFF, 0x2F, 0x00};

TEST(MidiData, AcceptsWellFormedChunksAndRefusesBrokenOnes)
{
    struct Case {
        const char* what;
        Bytes bytes;
        bool midi;
    };
    // Unknown chunks are accepted when their length fits, and three trailing bytes are tolerated.
    // Rejected are a header with no track, and a header length of 5. Also rejected are a track
    // length of 9 with one byte present, 0xFFFFFFFC whose sum with any offset overflows 32 bits,
    // and a header length of 0x7F000000.
    const Case cases[] = {
        {"one track", midiHeader(0, 1, 96) + kTrack, true},
        {"unknown chunk beside the track", midiHeader(1, 1, 96) + Bytes{'X', 'Y', 'Z', 'W', 0, 0, 0, 1, 7} + kTrack,
         true},
        {"a few stray bytes at the end", midiHeader(0, 1, 96) + kTrack + Bytes{0, 0, 0}, true},
        {"empty", {}, false},
        {"header only", midiHeader(0, 1, 96), false},
        {"not a header", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96} + kTrack, false},
        {"header length below 6", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 0, 0, 1, 0, 96} + kTrack, false},
        {"format 3", midiHeader(3, 1, 96) + kTrack, false},
        {"no tracks announced", midiHeader(0, 0, 96) + kTrack, false},
        {"division 0", midiHeader(0, 1, 0) + kTrack, false},
        {"track length past the end", midiHeader(0, 1, 96) + Bytes{'M', 'T', 'r', 'k', 0, 0, 0, 9, 0}, false},
        {"length near 4 GiB", midiHeader(0, 1, 96) + Bytes{'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFC, 0}, false},
        {"header length past the end", Bytes{'M', 'T', 'h', 'd', 0x7F, 0, 0, 0, 0, 0, 0, 1, 0, 96} + kTrack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mci::isMidiData(c.bytes), c.midi);
    }
}

TEST(MediaFile, NamesMissingFilesAndFilesOfTheWrongKind)
{
    testmedia::TempDir dir;
    testmedia::writeWave(dir / "tone.wav", 1000, 0.1);
    testmedia::writeMidi(dir / "note.mid", 0.5);
    testmedia::writeBytes(dir / "text.wav", {'h', 'e', 'l', 'l', 'o'});
    std::filesystem::create_directory(dir / "folder.wav");

    using mci::DeviceType;
    EXPECT_EQ(mci::checkMediaFile(DeviceType::WaveAudio, dir / "tone.wav"), mci::kOk);
    EXPECT_EQ(mci::checkMediaFile(DeviceType::Sequencer, dir / "note.mid"), mci::kOk);
    EXPECT_EQ(mci::checkMediaFile(DeviceType::Sequencer, dir / "tone.wav"), mci::kInvalidFile);
    EXPECT_EQ(mci::checkMediaFile(DeviceType::WaveAudio, dir / "note.mid"), mci::kInvalidFile);
    EXPECT_EQ(mci::checkMediaFile(DeviceType::WaveAudio, dir / "text.wav"), mci::kInvalidFile);
    EXPECT_EQ(mci::checkMediaFile(DeviceType::WaveAudio, dir / "missing.wav"), mci::kFileNotFound);
    // A directory named like a wave file counts as not found, as does an empty path.
    EXPECT_EQ(mci::checkMediaFile(DeviceType::WaveAudio, dir / "folder.wav"), mci::kFileNotFound);
    EXPECT_EQ(mci::checkMediaFile(DeviceType::WaveAudio, ""), mci::kFileNotFound);
}

} // namespace
