#pragma once
// Checks that a file is one a device of the given type can play, before any
// audio is started for it: a Standard MIDI File for the sequencer, a RIFF WAVE
// file for waveaudio. SDL_mixer would take other formats too (Ogg, MP3, VOC,
// AIFF...), which the platform's devices refuse.

#include "mci/command.h"
#include "mci/errors.h"

#include <cstdint>
#include <span>
#include <string>

namespace mci {

// kOk, kFileNotFound (missing, not an ordinary file, unreadable) or kInvalidFile.
Error checkMediaFile(DeviceType type, const std::string& path);

// Standard MIDI File layout (all numbers big-endian):
//
//   "MThd" | length:4 (>= 6) | format:2 (0..2) | tracks:2 (>= 1) | division:2 (!= 0) | ...
//   then chunks of "XXXX" | length:4 | data, at least one of them "MTrk",
//   every chunk lying wholly inside the file (fewer than 8 stray bytes may follow).
bool isMidiData(std::span<const std::uint8_t> bytes);

// "RIFF" | size:4 | "WAVE": the rest is checked by SDL when the file is loaded.
bool isWaveHeader(std::span<const std::uint8_t> bytes);

} // namespace mci
