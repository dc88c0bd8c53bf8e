#pragma once

#include "tempdir.h"
// Sound files for tests, and a reader for what SDL's "disk" audio driver
// wrote: raw 16-bit little-endian stereo frames at 44100 Hz, the format the
// media control layer asks for.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testmedia {

// A square wave of the given peak amplitude, in the output format, so it
// reaches the output file sample for sample.
void writeWave(const std::filesystem::path& path, std::int16_t amplitude, double seconds);

// One held note of a sustaining General MIDI instrument (church organ).
void writeMidi(const std::filesystem::path& path, double seconds);

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A directory that is removed with everything in it when the object goes.
using TempDir = support::TempDir;

// Points SDL at its "disk" driver writing into a file (call before audio starts).
// The driver starts the file afresh each time the audio output opens.
void useDiskAudio(const std::filesystem::path& outputFile);
// Points SDL at its "dummy" driver: no sound hardware.
void useNoAudio();

class DiskOutput {
public:
    explicit DiskOutput(std::filesystem::path file);

    std::uintmax_t size() const;
    // Waits until the file holds at least `bytes` bytes; false if it stops growing first.
    bool waitForSize(std::uintmax_t bytes) const;
    // The largest absolute sample value in [from, from + length) bytes of the file.
    int peak(std::uintmax_t from, std::uintmax_t length) const;
    // Waits for [from, from + length) to be written, then gives its peak (-1 if never written).
    int peakWhenWritten(std::uintmax_t from, std::uintmax_t length) const;

    // Output written within this many bytes after a command may still predate it:
    // the mixer works a buffer ahead and the driver's file is written through stdio.
    static constexpr std::uintmax_t kLatencyBytes = 64 * 1024;
    // About a quarter of a second of output.
    static constexpr std::uintmax_t kWindowBytes = 44100;

private:
    std::filesystem::path file_;
};

} // namespace testmedia
