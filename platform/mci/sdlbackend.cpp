#include "mci/sdlbackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <unistd.h>

namespace mci {
namespace {

// Needs the audio subsystem initialised.
unsigned countOutputDevices()
{
    const char* driver = SDL_GetCurrentAudioDriver();
    // The "dummy" driver opens a device on any machine and throws the sound
    // away: it is what SDL runs on when there is no audio hardware.
    if (!driver || SDL_strcmp(driver, "dummy") == 0)
        return 0;
    const int count = SDL_GetNumAudioDevices(0);
    // -1 means the driver cannot list its devices but expects its default one to work.
    return count < 0 ? 1u : static_cast<unsigned>(count);
}

bool initAudio()
{
    // Audio implies SDL's event subsystem, which by default catches SIGINT and
    // SIGTERM to queue a quit event nobody here reads: a host could then no
    // longer be interrupted while a sound is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The subsystem is reference-counted, so each init here pairs with one quit.
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

bool anySoundFontReadable(const char* paths)
{
    if (!paths)
        return false;
    std::string list(paths);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        std::string path = list.substr(start, end - start);
        if (!path.empty() && access(path.c_str(), R_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

class WaveMedia : public Media {
public:
    explicit WaveMedia(Mix_Chunk* chunk) : chunk_(chunk) {}
    ~WaveMedia() override
    {
        stop();
        Mix_FreeChunk(chunk_);
    }
    WaveMedia(const WaveMedia&) = delete;
    WaveMedia& operator=(const WaveMedia&) = delete;

    void play() override
    {
        if (playing())
            return;
        channel_ = Mix_PlayChannel(-1, chunk_, 0);
        if (channel_ < 0) {
            // Every channel is busy with another alias: make room for one more.
            Mix_AllocateChannels(Mix_AllocateChannels(-1) + 1);
            channel_ = Mix_PlayChannel(-1, chunk_, 0);
        }
    }

    void stop() override
    {
        if (playing())
            Mix_HaltChannel(channel_);
        channel_ = -1;
    }

    // A channel is reused once its chunk has finished, so check it is still ours.
    bool playing() const override { return channel_ >= 0 && Mix_Playing(channel_) && Mix_GetChunk(channel_) == chunk_; }

private:
    Mix_Chunk* chunk_;
    int channel_ = -1;
};

class MidiMedia : public Media {
public:
    MidiMedia(SdlBackend& backend, Mix_Music* music) : backend_(backend), music_(music) {}
    ~MidiMedia() override
    {
        stop();
        if (backend_.currentMusic == music_)
            backend_.currentMusic = nullptr;
        Mix_FreeMusic(music_);
    }
    MidiMedia(const MidiMedia&) = delete;
    MidiMedia& operator=(const MidiMedia&) = delete;

    void play() override
    {
        if (playing())
            return;
        // Starting a music stream replaces whichever one was playing.
        if (Mix_PlayMusic(music_, 1) == 0)
            backend_.currentMusic = music_;
    }

    void stop() override
    {
        if (playing())
            Mix_HaltMusic();
    }

    bool playing() const override { return backend_.currentMusic == music_ && Mix_PlayingMusic(); }

private:
    SdlBackend& backend_;
    Mix_Music* music_;
};

} // namespace

unsigned SdlBackend::outputDeviceCount()
{
    if (!initAudio())
        return 0;
    const unsigned count = countOutputDevices();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return count;
}

bool SdlBackend::openOutput()
{
    if (!initAudio())
        return false;
    if (countOutputDevices() == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_Init(MIX_INIT_MID);
    // A soundfont the user chose through SDL_SOUNDFONTS wins over ours.
    if (!SDL_getenv("SDL_SOUNDFONTS"))
        Mix_SetSoundFonts(kSoundFont);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void SdlBackend::closeOutput()
{
    currentMusic = nullptr;
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<Media> SdlBackend::load(DeviceType type, const std::string& file, Error& error)
{
    if (type == DeviceType::WaveAudio) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            error = kInvalidFile;
            return nullptr;
        }
        return std::make_unique<WaveMedia>(chunk);
    }

    if (!(Mix_Init(0) & MIX_INIT_MID) || !anySoundFontReadable(Mix_GetSoundFonts())) {
        error = kSeqNoMidiPresent;
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUSType_RW(SDL_RWFromFile(file.c_str(), "rb"), MUS_MID, SDL_TRUE);
    if (!music) {
        error = kInvalidFile;
        return nullptr;
    }
    return std::make_unique<MidiMedia>(*this, music);
}

} // namespace mci
