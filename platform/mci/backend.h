#pragma once
// What the command layer needs from whatever makes the sound. The real one is
// SdlBackend (SDL2_mixer); tests of parsing and alias state use a fake.

#include "mci/command.h"
#include "mci/errors.h"

#include <memory>
#include <string>

namespace mci {

// One file loaded for one alias. Destroying it stops it and frees it.
class Media {
public:
    virtual ~Media() = default;
    // Starts the file from its beginning in the background, unless it is playing already.
    virtual void play() = 0;
    // Silences the file if it is playing; harmless otherwise.
    virtual void stop() = 0;
    // True from play until the file has finished or is stopped.
    virtual bool playing() const = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // The number of wave output devices; 0 when audio cannot start.
    virtual unsigned outputDeviceCount() = 0;

    // Opens the audio output; the command layer calls it before the first
    // load and calls closeOutput once the last medium is gone.
    virtual bool openOutput() = 0;
    virtual void closeOutput() = 0;

    // Loads a file that checkMediaFile accepted, with the output open.
    // Returns null and sets error when the file cannot be played.
    virtual std::unique_ptr<Media> load(DeviceType type, const std::string& file, Error& error) = 0;
};

} // namespace mci
