/*
 * Writes test media files and reads back what SDL's disk audio driver wrote. Wave fields use
 * little-endian helpers; MIDI uses big-endian ones plus the variable-length delta encoding. Both
 * reach disk through writeBytes, which throws if the stream fails. The audio helpers only set SDL
 * environment variables, and DiskOutput polls the growing output file by size and scans 16-bit
 * samples in a byte range.
 */
#include "testmedia.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace testmedia {
namespace {

constexpr int kRate = 44100;

// Writes the low 16 bits little-endian; higher bits of v are dropped.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

void putTag(std::vector<std::uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(tag[i]));
}

void putBE32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Seven bits per byte, most significant group first, with the high bit set on every byte but the
// last. Example: 1920 ticks (10 s) splits into groups 15 and 0 and is written 0x8F 0x00. Five
// bytes hold 35 bits, enough for any 32-bit value.
void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    std::uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = v & 0x7f;
        v >>= 7;
    } while (v);
    while (n > 1)
        out.push_back(bytes[--n] | 0x80);
    out.push_back(bytes[0]);
}

} // namespace

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

void writeWave(const std::filesystem::path& path, std::int16_t amplitude, double seconds)
{
    // Frames are truncated to whole numbers: 0.05 s gives 2205 frames. At 4 bytes a frame (two
    // 16-bit channels) that is 8820 data bytes.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    const std::uint32_t dataBytes = frames * 4;
    std::vector<std::uint8_t> b;
    putTag(b, "RIFF");
    // The RIFF size counts all bytes after this field: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header make 36, plus the data.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 2); // stereo
    put32(b, kRate);
    put32(b, kRate * 4); // bytes per second
    put16(b, 4);         // bytes per frame
    put16(b, 16);        // bits per sample
    putTag(b, "data");
    put32(b, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        // The sign flips every 50 frames, a 100-frame period or 441 Hz at 44100. Every sample has
        // magnitude amplitude, so a scan of the played output finds exactly that peak.
        const std::int16_t s = (i / 50) % 2 ? amplitude : static_cast<std::int16_t>(-amplitude);
        put16(b, static_cast<std::uint16_t>(s));
        put16(b, static_cast<std::uint16_t>(s));
    }
    writeBytes(path, b);
}

void writeMidi(const std::filesystem::path& path, double seconds)
{
    // 96 ticks a quarter note at the default 120 beats a minute: 192 ticks a second.
    std::vector<std::uint8_t> track;
    track.insert(track.end(), {0x00, 0xC0, 19});      // church organ
    track.insert(track.end(), {0x00, 0x90, 60, 110}); // middle C on
    // The delta before note-off is the note's length: 0.5 s times 192 ticks a second gives 96
    // ticks.
    putVarLen(track, static_cast<std::uint32_t>(seconds * 192));
    track.insert(track.end(), {0x80, 60, 64});           // off
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00}); // end of track

    std::vector<std::uint8_t> b;
    putTag(b, "MThd");
    putBE32(b, 6);
    // Format 0, one track, division 96 ticks a quarter note, each as a big-endian 16-bit value.
    b.insert(b.end(), {0, 0, 0, 1, 0, 96});
    putTag(b, "MTrk");
    // The track bytes are complete before this, so the chunk length matches the events written.
    putBE32(b, static_cast<std::uint32_t>(track.size()));
    b.insert(b.end(), track.begin(), track.end());
    writeBytes(path, b);
}

void useDiskAudio(const std::filesystem::path& outputFile)
{
    // Overwrite is 1, so each call replaces any earlier setting. Both variables must be set before
    // SDL opens audio to take effect.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", outputFile.c_str(), 1);
}

void useNoAudio() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

DiskOutput::DiskOutput(std::filesystem::path file) : file_(std::move(file)) {}

std::uintmax_t DiskOutput::size() const
{
    std::error_code ec;
    const std::uintmax_t n = std::filesystem::file_size(file_, ec);
    // A file not yet created reads as size 0, which waitForSize counts as no growth.
    return ec ? 0 : n;
}

bool DiskOutput::waitForSize(std::uintmax_t bytes) const
{
    // The driver writes in real time; give up only when the file stops growing.
    std::uintmax_t last = size();
    // idle counts consecutive 20 ms polls without growth. Any growth resets it, and more than 100
    // in a row (about two seconds) ends the wait with false.
    int idle = 0;
    while (size() < bytes) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::uintmax_t now = size();
        idle = now == last ? idle + 1 : 0;
        last = now;
        if (idle > 100)
            return false;
    }
    return true;
}

int DiskOutput::peak(std::uintmax_t from, std::uintmax_t length) const
{
    std::ifstream in(file_, std::ios::binary);
    // The start is rounded down to an even byte so reads stay on 16-bit sample boundaries: 7
    // becomes 6.
    in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{1}));
    std::vector<char> bytes(static_cast<std::size_t>(length));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Only the bytes actually read are scanned. A short file gives the peak of what exists, and an
    // odd last byte is skipped by the i + 1 < got test.
    const auto got = static_cast<std::size_t>(in.gcount());
    int peak = 0;
    for (std::size_t i = 0; i + 1 < got; i += 2) {
        const auto s = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                 (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        // abs is taken on int, so a sample of -32768 gives 32768 without overflow.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

int DiskOutput::peakWhenWritten(std::uintmax_t from, std::uintmax_t length) const
{
    // -1 can never be a peak, so it marks "never written" apart from silence, which is 0.
    if (!waitForSize(from + length))
        return -1;
    return peak(from, length);
}

} // namespace testmedia
