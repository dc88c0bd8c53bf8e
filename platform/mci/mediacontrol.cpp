/*
 * Parses each string with parseCommand, sends open to open(), and looks every other verb up in
 * devices_ by folded alias. The backend output is opened on the first open that gets past the file
 * check. It is closed when the last alias closes, when a load fails with no alias open, or on
 * destruction. outputOpen_ records whether it is open, so openOutput and closeOutput calls stay
 * paired.
 */
#include "mci/mediacontrol.h"

#include "mci/command.h"
#include "mci/mediafile.h"

namespace mci {
namespace {

Error outputUnavailable(DeviceType type)
{
    return type == DeviceType::Sequencer ? kSeqNoMidiPresent : kWaveOutputsUnsuitable;
}

} // namespace

MediaControl::MediaControl(Backend& backend) : backend_(backend) {}

MediaControl::~MediaControl()
{
    // Destroying the media stops and frees them before the output they play on is closed.
    devices_.clear();
    if (outputOpen_)
        backend_.closeOutput();
}

unsigned MediaControl::outputDeviceCount() { return backend_.outputDeviceCount(); }

bool MediaControl::isOpen(std::string_view alias) const { return devices_.count(foldCase(alias)) != 0; }

Error MediaControl::send(std::string_view text, std::string* answer)
{
    ParseResult parsed = parseCommand(text);
    if (parsed.error != kOk)
        return parsed.error;
    const Command& command = parsed.command;
    if (command.verb == Verb::Open)
        return open(command);

    // play, stop, close or status on an alias that is not open gets kInvalidDeviceName.
    auto it = devices_.find(foldCase(command.name));
    if (it == devices_.end())
        return kInvalidDeviceName;
    switch (command.verb) {
    case Verb::Play: it->second->play(); break;
    case Verb::Stop: it->second->stop(); break;
    case Verb::Close: close(it); break;
    case Verb::Status:
        if (answer)
            *answer = it->second->playing() ? "playing" : "stopped";
        break;
    case Verb::Open: break;
    }
    return kOk;
}

Error MediaControl::open(const Command& command)
{
    std::string alias = foldCase(command.name);
    // The alias check comes first, so a duplicate alias is refused without touching the file.
    if (devices_.count(alias))
        return kDuplicateAlias;
    if (Error error = checkMediaFile(command.type, command.file); error != kOk)
        return error;

    if (!outputOpen_) {
        if (!backend_.openOutput())
            return outputUnavailable(command.type);
        outputOpen_ = true;
    }
    Error error = kInvalidFile;
    std::unique_ptr<Media> media = backend_.load(command.type, command.file, error);
    if (!media) {
        // When nothing else is open, a failed load closes the output again, so it is never left
        // open without media.
        if (devices_.empty()) {
            backend_.closeOutput();
            outputOpen_ = false;
        }
        // error starts as kInvalidFile, and a kOk left in it is also turned into kInvalidFile. So
        // a null medium always reports a failure.
        return error != kOk ? error : kInvalidFile;
    }
    devices_.emplace(std::move(alias), std::move(media));
    return kOk;
}

void MediaControl::close(Devices::iterator device)
{
    devices_.erase(device);
    if (devices_.empty() && outputOpen_) {
        backend_.closeOutput();
        outputOpen_ = false;
    }
}

} // namespace mci
