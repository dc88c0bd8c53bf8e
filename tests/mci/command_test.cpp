/*
 * Checks mci::parseCommand against one table of accepted command strings and one table of rejected
 * ones. Each accepted row gives the expected verb and alias or device name, and for open the
 * device type and file. Each rejected row gives only the error code expected.
 */
#include "mci/command.h"

#include <gtest/gtest.h>

using mci::DeviceType;
using mci::Verb;

namespace {

// Type and file are compared only on Open rows, so their values in the other rows are not checked.
struct GoodCase {
    const char* text;
    Verb verb;
    const char* name;
    DeviceType type;
    const char* file;
};

TEST(ParseCommand, AcceptsTheCommandsAndKeepsTheFileAsWritten)
{
    // The rows show that words match in any case while the alias keeps its case, and that runs of
    // spaces are ignored. Only the first '!' splits device from file, and quotes stay in the file
    // name. Without alias, the name is the file as written.
    const GoodCase cases[] = {
        {"open sequencer!/tmp/a.mid alias midi", Verb::Open, "midi", DeviceType::Sequencer, "/tmp/a.mid"},
        {"open waveaudio!/tmp/B.WAV alias sound", Verb::Open, "sound", DeviceType::WaveAudio, "/tmp/B.WAV"},
        {"  OPEN  WaveAudio!x.wav   ALIAS  Sound  ", Verb::Open, "Sound", DeviceType::WaveAudio, "x.wav"},
        {"open waveaudio!x!y.wav alias s", Verb::Open, "s", DeviceType::WaveAudio, "x!y.wav"},
        {"open waveaudio!\"q\".wav alias s", Verb::Open, "s", DeviceType::WaveAudio, "\"q\".wav"},
        {"open sequencer!song.mid", Verb::Open, "song.mid", DeviceType::Sequencer, "song.mid"},
        {"play midi", Verb::Play, "midi", DeviceType::WaveAudio, ""},
        {"Stop SOUND", Verb::Stop, "SOUND", DeviceType::WaveAudio, ""},
        {"close sound", Verb::Close, "sound", DeviceType::WaveAudio, ""},
        {"status sound MODE", Verb::Status, "sound", DeviceType::WaveAudio, ""},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.text);
        mci::ParseResult r = mci::parseCommand(c.text);
        ASSERT_EQ(r.error, mci::kOk);
        EXPECT_EQ(r.command.verb, c.verb);
        EXPECT_EQ(r.command.name, c.name);
        // Only open carries a device type and a file, so the other verbs are checked on verb and
        // name alone.
        if (c.verb == Verb::Open) {
            EXPECT_EQ(r.command.type, c.type);
            EXPECT_EQ(r.command.file, c.file);
        }
    }
}

struct BadCase {
    const char* text;
    mci::Error error;
};

TEST(ParseCommand, RejectsWithThePlatformsCodes)
{
    // A string of blanks counts as missing, not unknown. A verb fused with its device is one
    // unknown word, and a second alias is reported as duplicate flags rather than as an unknown
    // keyword.
    const BadCase cases[] = {
        {"", mci::kMissingCommandString},
        {"    ", mci::kMissingCommandString},
        {"pause midi", mci::kUnrecognizedCommand},
        {"opensequencer!a.mid", mci::kUnrecognizedCommand},
        {"play", mci::kMissingDeviceName},
        {"play midi now", mci::kUnrecognizedKeyword},
        {"status midi", mci::kMissingParameter},
        {"status midi position", mci::kUnrecognizedKeyword},
        {"status midi mode now", mci::kUnrecognizedKeyword},
        {"open", mci::kMissingDeviceName},
        {"open cdaudio!a.mid alias midi", mci::kInvalidDeviceName},
        {"open !a.mid alias midi", mci::kInvalidDeviceName},
        {"open sequencer alias midi", mci::kFilenameRequired},
        {"open sequencer! alias midi", mci::kFilenameRequired},
        {"open sequencer!a.mid alias", mci::kMissingStringArgument},
        {"open sequencer!a.mid alias m1 alias m2", mci::kDuplicateFlags},
        {"open sequencer!a.mid type midi", mci::kUnrecognizedKeyword},
        // A file name with a blank falls apart into two words.
        {"open waveaudio!/tmp/my song.wav alias sound", mci::kUnrecognizedKeyword},
        // Blanks are spaces only: a tab does not separate words.
        {"play\tmidi", mci::kUnrecognizedCommand},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.text);
        // EXPECT rather than ASSERT, so a run reports every failing row, each labelled by its text
        // through SCOPED_TRACE.
        EXPECT_EQ(mci::parseCommand(c.text).error, c.error);
    }
}

} // namespace
