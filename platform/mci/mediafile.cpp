/*
 * Checks a file's header before any audio starts. checkMediaFile confirms the path is a regular
 * file it can open. For waveaudio it reads the first 12 bytes; for the sequencer it reads the
 * whole file, up to kMaxMidiFileSize. It then hands those bytes to isWaveHeader or isMidiData. A
 * short read is not an error by itself: the format check sees only the bytes read and fails.
 */
#include "mci/mediafile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace mci {
namespace {

// Far larger than any real MIDI file; the synthesizer holds the whole file in memory.
constexpr std::uintmax_t kMaxMidiFileSize = 16u << 20;
constexpr std::size_t kChunkHeaderSize = 8;
constexpr std::size_t kWaveHeaderSize = 12;

std::uint32_t readBE32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::uint16_t readBE16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

bool hasTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

} // namespace

bool isMidiData(std::span<const std::uint8_t> bytes)
{
    const std::size_t size = bytes.size();
    // At least 14 bytes: the MThd chunk header plus its six-byte body.
    if (size < kChunkHeaderSize + 6 || !hasTag(bytes.data(), "MThd"))
        return false;
    const std::uint8_t* header = bytes.data();
    // A header length below 6 is refused. A longer one is allowed, and the chunk walk steps over
    // the extra bytes.
    if (readBE32(header + 4) < 6)
        return false;
    const std::uint16_t format = readBE16(header + 8);
    const std::uint16_t tracks = readBE16(header + 10);
    const std::uint16_t division = readBE16(header + 12);
    if (format > 2 || tracks == 0 || division == 0)
        return false;

    // The walk starts at pos 0, so MThd is the first chunk it measures.
    bool sawTrack = false;
    std::size_t pos = 0;
    // A few stray bytes after the last chunk are common in files found in the wild.
    while (size - pos >= kChunkHeaderSize) {
        const std::uint32_t length = readBE32(bytes.data() + pos + 4);
        // The check compares against what is left rather than adding to pos, so a length near 2^32
        // cannot overflow. Example: with 20 bytes left, a length of 13 fails because 13 > 12.
        if (length > size - pos - kChunkHeaderSize)
            return false;
        if (hasTag(bytes.data() + pos, "MTrk"))
            sawTrack = true;
        pos += kChunkHeaderSize + length;
    }
    return sawTrack;
}

bool isWaveHeader(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= kWaveHeaderSize && hasTag(bytes.data(), "RIFF") && hasTag(bytes.data() + 8, "WAVE");
}

Error checkMediaFile(DeviceType type, const std::string& path)
{
    std::error_code ec;
    // A missing path, a directory or any filesystem error gives kFileNotFound.
    if (!std::filesystem::is_regular_file(path, ec))
        return kFileNotFound;
    const std::uintmax_t fileSize = std::filesystem::file_size(path, ec);
    if (ec)
        return kFileNotFound;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return kFileNotFound;

    if (type == DeviceType::WaveAudio) {
        std::uint8_t header[kWaveHeaderSize];
        in.read(reinterpret_cast<char*>(header), sizeof header);
        // A file under 12 bytes gives a gcount below 12, and isWaveHeader rejects it.
        const auto got = static_cast<std::size_t>(in.gcount());
        return isWaveHeader({header, got}) ? kOk : kInvalidFile;
    }

    // The limit is checked before allocating, so the buffer is at most 16 MiB.
    if (fileSize > kMaxMidiFileSize)
        return kInvalidFile;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The buffer keeps only the bytes actually read, in case the file is shorter than its measured
    // size.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return isMidiData(bytes) ? kOk : kInvalidFile;
}

} // namespace mci
