#pragma once
// The backend that makes real sound: SDL2_mixer, MIDI files through its MIDI
// support (FluidSynth with the General MIDI soundfont of Debian's
// timgm6mb-soundfont), wave files as chunks on mixer channels.

#include "mci/backend.h"

typedef struct _Mix_Music Mix_Music;

namespace mci {

class SdlBackend : public Backend {
public:
    // The output format asked of SDL: 16-bit signed native-endian stereo.
    static constexpr int kFrequency = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kChunkFrames = 2048;
    static constexpr const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

    unsigned outputDeviceCount() override;
    bool openOutput() override;
    void closeOutput() override;
    std::unique_ptr<Media> load(DeviceType type, const std::string& file, Error& error) override;

    // SDL_mixer plays one music stream at a time; the MIDI medium it belongs to.
    Mix_Music* currentMusic = nullptr;
};

} // namespace mci
